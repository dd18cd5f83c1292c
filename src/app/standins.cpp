#include "app/standins.h"

#include "app/lifecycle.h"

namespace appGlobals {

void settingsLoadandApplySettings() { lifecycle::step(QStringLiteral("settings applied")); }

void settingsSave() { ++settingsSaveCount; }

} // namespace appGlobals
