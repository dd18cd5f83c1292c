#pragma once

#include <cstdint>

namespace platform {

// The program-wide uniform random source: doubles in [0, 1). Seeded from the
// system's entropy at start; tests call setSeed for repeatable sequences.
double randomUniform();
void setRandomSeed(std::uint64_t seed);

} // namespace platform
