#pragma once

// Creation and release of the program-wide state of globals/appglobals.h:
// the pattern singletons and the three windows.
namespace appGlobals {

// Creates everything in appglobals.h, in the fixed order. A failure stops
// it at that step; what was made before stays.
void initialize();

// Shutdown: drops the projector control window, the pattern window and the
// about window, in this order. Patterns and other globals stay.
void releaseWindows();

// Puts every global back to its start value and frees the patterns, so that
// tests can run initialize again. Not used by the program.
void resetForTests();

} // namespace appGlobals
