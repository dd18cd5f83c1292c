#pragma once

#include <QColor>

// The program-wide drawing constants. They are fixed at start-up and only
// read afterwards; modulationMode alone changes, set by the sharpness and
// resolution charts around their chroma sweeps and put back to 0.
namespace appGlobals {

inline constexpr double pi = 3.14159265358979323846; // 2 x arcsine(1)
inline constexpr int BlackL = 0;
inline constexpr int WhiteL = 255;
inline constexpr int Gray50L = 128;
inline constexpr int Gray75L = 191; // BlackL + 0.75 x (WhiteL - BlackL), rounded
// The grey that stands for the mean brightness of a full-swing sine burst.
inline constexpr int sinXbrightnessRGBequiv = 165;

inline const QColor BlackColor{BlackL, BlackL, BlackL};
inline const QColor Gray50Color{Gray50L, Gray50L, Gray50L};
inline const QColor Gray75Color{Gray75L, Gray75L, Gray75L};
inline const QColor WhiteColor{WhiteL, WhiteL, WhiteL};

// 0 grey, 1 Cb modulation, any other value Cr modulation of the levels
// drawn through grayModColor and of the frequency sweeps.
inline int modulationMode = 0;

} // namespace appGlobals
