#include "platform/randomsource.h"

#include <random>

namespace platform {
namespace {
std::mt19937_64 &engine()
{
    static std::mt19937_64 e{std::random_device{}()};
    return e;
}
} // namespace

double randomUniform()
{
    // generate_canonical can return exactly 1.0 on some libraries; keep [0, 1).
    double v = std::generate_canonical<double, 53>(engine());
    return v < 1.0 ? v : 0.0;
}

void setRandomSeed(std::uint64_t seed) { engine().seed(seed); }

} // namespace platform
