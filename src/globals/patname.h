#pragma once

#include <cstdint>

namespace appGlobals {

// The pattern identifiers, numbered in the order of the Pattern menu. Any
// integer may be stored; a value outside 0 .. 35 draws nothing. The Left and
// Right keys cycle through 0 .. 34; 35 is reached from the menu only.
enum patName : std::int64_t {
    window = 0,
    verifyShadowDetail = 1,
    lumaStepChart = 2,
    crossRamp0to255 = 3,
    crossRampShallow0to40 = 4,
    crossRampShallow215to255 = 5,
    stepsSingle0to255 = 6,
    colorbarsFlicker = 7,
    splitColorbars = 8,
    colorDecoderCheck = 9,
    field = 10,
    hatch = 11,
    shapeGrid = 12,
    dotFocus = 13,
    finePixelGrid = 14,
    quickBrownFox = 15,
    fractalTree = 16,
    fractalWeb = 17,
    sharpness = 18,
    sharpnessHiDPI = 19,
    resolution = 20,
    resolutionHiDPI = 21,
    streakTest = 22,
    crawl = 23,
    flashBlackWhite = 24,
    checkerboardOff = 25,
    checkerboardOn = 26,
    adlGrayDonutLowRangeOff = 27,
    adlGrayDonutLowRangeOn = 28,
    adlGrayDonutHighRangeOff = 29,
    adlGrayDonutHighRangeOn = 30,
    adlWhiteRingOff = 31,
    adlWhiteRingOn = 32,
    adlConstantWindow = 33,
    adlTool = 34,
    pixelCleanLCD = 35,
};

inline constexpr patName toPatName(std::int64_t v) { return static_cast<patName>(v); }

// The last identifier of the Left/Right cycle.
inline constexpr std::int64_t kLastCycledPattern = adlTool;

} // namespace appGlobals
