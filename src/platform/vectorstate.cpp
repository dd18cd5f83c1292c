/*
 * Zeroes the upper vector register halves on x86 processors with AVX; on other builds the call
 * does nothing.
 */
#include "platform/vectorstate.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TESSIVAR_X86 1
#endif

namespace platform {

#ifdef TESSIVAR_X86
namespace {
__attribute__((target("avx"))) void zeroUpperHalves() { _mm256_zeroupper(); }
} // namespace
#endif

void clearUpperVectorState()
{
#ifdef TESSIVAR_X86
    // Probed once; later calls only branch.
    static const bool hasAvx = __builtin_cpu_supports("avx");
    if (hasAvx)
        zeroUpperHalves();
#endif
}

} // namespace platform
