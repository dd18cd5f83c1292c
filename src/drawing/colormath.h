#pragma once

#include <QColor>
#include <QString>

namespace appGlobals {

// The colour of a grey level (clamped to 0..255) under modulationMode:
// plain grey, or the level carried by Cb (mode 1) or Cr (any other mode).
QColor grayModColor(int level);
// The packed form of grayModColor for direct pixel writes.
QRgb grayModRgb(int level);

// Video YCbCr to RGB with the three-decimal BT.601 coefficients, each
// component rounded (and clamped to 0..255 by the colour factory).
QColor YCbCr2RGB(int Y, int Cb, int Cr);

// The seven full-level tints of the variants (1 White .. 7 Blue, else black).
QColor colorAdjustL255RGB(int index);
QString colorAdjustL255RGBname(int index);

// The fourteen colour schemes of the fractal patterns (else black, "").
QColor colorAdjustLFractalTree(int scheme);
QString colorAdjustLFractalTreeName(int scheme);

// BT.709 luma of channel fractions (0..1), and the light output under the
// powers 2.2 and 2.4 and the BT.1886 annex 1 curve.
void convertRGBfractionToLuminance(double red, double green, double blue, double &luma,
                                   double &luminance22, double &luminance24, double &luminance1886);

double log10(double x);
// Television lines of a pattern with the given cycles per pixel on a
// picture screenHeight pixels tall.
double spacing2TVL(double cyclesPerPixel, int screenHeight);

} // namespace appGlobals
