/*
 * Keeps the pattern window in one file-wide pointer shared by every pattern, and steps a pattern's
 * variant on Up and Down with wrap-around.
 */
#include "patterns/patternmaker.h"

namespace {

cPatternWindowLink *g_window = nullptr;

} // namespace

void cPatternMaker::setWindow(cPatternWindowLink *window) { g_window = window; }

cPatternWindowLink *cPatternMaker::window() { return g_window; }

bool cPatternMaker::standardVariantKeys(const QString &key)
{
    if (key.compare(patternkeys::kUp, Qt::CaseInsensitive) == 0) {
        Ladjust = Ladjust + 1;
        // With LadjustMax 7, for example, Up from 7 gives 8, which wraps to 1.
        if (Ladjust > LadjustMax)
            Ladjust = 1;
        return true;
    }
    if (key.compare(patternkeys::kDown, Qt::CaseInsensitive) == 0) {
        Ladjust = Ladjust - 1;
        if (Ladjust < 1)
            Ladjust = LadjustMax;
        return true;
    }
    return false;
}
