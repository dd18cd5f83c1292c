#pragma once

#include <QString>
#include <cmath>
#include <cstdint>

namespace platform {

// Rounds to the nearest integer with an exact half going away from zero
// (127.5 gives 128, -2.5 gives -3). This is the program's only rounding.
inline std::int64_t Round(double x) { return static_cast<std::int64_t>(std::round(x)); }
inline int RoundInt(double x) { return static_cast<int>(std::round(x)); }

// Turns a double into an integer by dropping the fraction (toward zero).
inline int Trunc(double x) { return static_cast<int>(x); }

// v as an int when it is a whole number (within 1e-9) that an int holds.
inline bool wholeNumber(double v, int &out)
{
    const double r = std::round(v);
    if (std::abs(v - r) > 1e-9 || std::abs(r) > 1e9)
        return false;
    out = static_cast<int>(r);
    return true;
}

// Rounds x to the nearest integer; an odd result moves one step toward zero
// (3 gives 2, -3 gives -2, 1 and -1 give 0).
std::int64_t even(double x);

// Formats a number with a mask: "0" is a digit always shown, "#" a digit
// shown only where it is significant, "." the decimal point, "+" the sign
// (always shown), "-" a minus sign for negative values; anything else stands
// for itself. The value is rounded half away from zero to the mask's last
// digit. A result with no digit at all shows "0".
//   formatMask(0.4, "#.0") == ".4"     formatMask(6.66, "#.0") == "6.7"
//   formatMask(1000, "###") == "1000"  formatMask(5, "+##") == "+5"
QString formatMask(double value, const QString &mask);

} // namespace platform
