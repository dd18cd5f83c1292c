/*
 * Keeps the registered application link in one file-local pointer and forwards the even-rounding
 * helper to the platform layer.
 */
#include "globals/appglobals.h"

#include "globals/applicationlink.h"
#include "platform/numeric.h"

namespace appGlobals {
namespace {

// Stays nullptr until an application registers.
cApplicationLink *g_application = nullptr;

} // namespace

void setApplication(cApplicationLink *app) { g_application = app; }

cApplicationLink *application() { return g_application; }

std::int64_t even(double x) { return platform::even(x); }

void fixTextSizesAndButtonsForWindowsAndLinux(QWidget *w) { (void)w; }

} // namespace appGlobals
