/*
 * Turns grey levels, YCbCr triples and scheme indexes into colours and names, and computes BT.709
 * luma with several display transfer curves plus small unit conversions. grayMod reads the shared
 * modulationMode to choose plain grey or a level carried on Cb or Cr.
 */
#include "drawing/colormath.h"

#include "drawing/constants.h"
#include "platform/color.h"
#include "platform/numeric.h"

#include <algorithm>
#include <cmath>

namespace appGlobals {
namespace {
struct Rgb3 { int r, g, b; };

Rgb3 ycbcrToRgb(int Y, int Cb, int Cr)
{
    // Components are not clamped here: Y = 255, Cr = 255 gives red 255 + 1.403 x 127, about 433.
    const int red = platform::RoundInt(Y + 1.403 * (Cr - 128));
    const int green = platform::RoundInt(Y - 0.714 * (Cr - 128) - 0.344 * (Cb - 128));
    const int blue = platform::RoundInt(Y + 1.773 * (Cb - 128));
    return {red, green, blue};
}

Rgb3 grayMod(int level)
{
    level = std::clamp(level, 0, 255);
    if (modulationMode == 0)
        return {level, level, level};
    // The level moves Cb around a fixed Y of 50: level 0 gives Round(139.8) = 140, and level 255
    // gives Round(241.8) = 242.
    if (modulationMode == 1)
        return ycbcrToRgb(50, platform::RoundInt((level - 128) * 0.4 + 191), 128);
    // The same for Cr at Y 86, where level 128 gives Cr 191.
    return ycbcrToRgb(86, 128, platform::RoundInt((level - 128) * 0.44 + 191));
}
} // namespace

QColor grayModColor(int level)
{
    const Rgb3 c = grayMod(level);
    return platform::rgb(c.r, c.g, c.b);
}

QRgb grayModRgb(int level)
{
    const Rgb3 c = grayMod(level);
    return platform::packedRgb(c.r, c.g, c.b);
}

QColor YCbCr2RGB(int Y, int Cb, int Cr)
{
    const Rgb3 c = ycbcrToRgb(Y, Cb, Cr);
    return platform::rgb(c.r, c.g, c.b);
}

QColor colorAdjustL255RGB(int index)
{
    switch (index) {
    case 1: return platform::rgb(255, 255, 255);
    case 2: return platform::rgb(255, 255, 0);
    case 3: return platform::rgb(255, 0, 255);
    case 4: return platform::rgb(0, 255, 255);
    case 5: return platform::rgb(255, 0, 0);
    case 6: return platform::rgb(0, 255, 0);
    case 7: return platform::rgb(0, 0, 255);
    default: return platform::rgb(0, 0, 0);
    }
}

QString colorAdjustL255RGBname(int index)
{
    static const char *const names[] = {"White", "Yellow", "Magenta", "Cyan", "Red", "Green", "Blue"};
    // names[index - 1] lines up with the cases of colorAdjustL255RGB.
    if (index >= 1 && index <= 7)
        return QString::fromLatin1(names[index - 1]);
    return QStringLiteral("Black");
}

QColor colorAdjustLFractalTree(int scheme)
{
    // Schemes pair up: 1 and 2 give white, 3 and 4 the second colour, and so on to 13 and 14; 0
    // and below fall to black.
    switch ((scheme + 1) / 2) {
    case 1: return platform::rgb(255, 255, 255);
    case 2: return platform::rgb(255, 191, 0);
    case 3: return platform::rgb(0, 140, 255);
    case 4: return platform::rgb(255, 0, 0);
    case 5: return platform::rgb(0, 255, 0);
    case 6: return platform::rgb(0, 0, 255);
    case 7: return platform::rgb(161, 0, 255);
    default: return platform::rgb(0, 0, 0);
    }
}

QString colorAdjustLFractalTreeName(int scheme)
{
    if (scheme < 1 || scheme > 14)
        return QString();
    static const char *const colours[] = {"White", "Yellow", "Cyan", "Red", "Green", "Blue", "Magenta"};
    const QString c = QString::fromLatin1(colours[(scheme - 1) / 2]);
    // Odd schemes put the colour on black, even ones black on the colour: 7 gives Red on Black, 8
    // gives Black on Red.
    return scheme % 2 == 1 ? c + QStringLiteral(" on Black") : QStringLiteral("Black on ") + c;
}

void convertRGBfractionToLuminance(double red, double green, double blue, double &luma,
                                   double &luminance22, double &luminance24, double &luminance1886)
{
    luma = 0.2126 * red + 0.7152 * green + 0.0722 * blue;
    luminance22 = std::pow(luma, 2.2);
    luminance24 = std::pow(luma, 2.4);
    // k scales the curve so luma 1 gives exactly 1. Below luma 0.35 a cubic scaled by 0.3683^-0.4
    // takes over; it meets the 2.6 power at luma 0.35, where luma + 0.0183 = 0.3683.
    const double k = 1.0 / std::pow(1.0183, 2.6);
    if (luma < 0.35)
        luminance1886 = k * std::pow(0.3683, 2.6 - 3.0) * std::pow(luma + 0.0183, 3.0);
    else
        luminance1886 = k * std::pow(luma + 0.0183, 2.6);
}

// The natural log divided by ln 10, so log10(1000) gives 3 up to rounding.
double log10(double x) { return std::log(x) / 2.302585092994046; }

double spacing2TVL(double cyclesPerPixel, int screenHeight)
{
    // Two television lines per cycle: 0.25 cycles per pixel on 1080 rows gives 540.
    return screenHeight * cyclesPerPixel * 2;
}

} // namespace appGlobals
