#pragma once

// Stand-in for the settings code, which the application shell and the
// pattern window call but which is built elsewhere.

namespace appGlobals {
// Loads "Tessivar Settings.xml" and applies it; the stand-in applies nothing.
void settingsLoadandApplySettings();
// Writes the settings file at once; the stand-in only counts the calls.
void settingsSave();
inline int settingsSaveCount = 0;
} // namespace appGlobals
