/*
 * Name and version string of the program, usable at compile time.
 */
#pragma once

namespace platform {
inline constexpr const char *kApplicationName = "Tessivar";
inline constexpr const char *kLongVersion = "2024.10.13.01";
}
