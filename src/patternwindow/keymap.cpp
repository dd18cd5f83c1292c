// The pattern window's key map: the current pattern's own handler first,
// then the window's keys in a fixed order; a key that nobody uses beeps.

#include "globals/appglobals.h"
#include "globals/applicationlink.h"
#include "patternwindow/allpatterns.h"
#include "patternwindow/cwindmain.h"
#include "patternwindow/patternregistry.h"
#include "platform/beep.h"
#include "platform/exceptions.h"
#include "platform/keys.h"

namespace {

using platform::keyIs;

bool isDigitKey(const QString &key)
{
    return key.size() == 1 && key.at(0) >= QLatin1Char('0') && key.at(0) <= QLatin1Char('9');
}

void quitApplication()
{
    if (appGlobals::cApplicationLink *app = appGlobals::application())
        app->quitApplication();
}

} // namespace

bool cWindMain::doKeyDown(const QString &key)
{
    using namespace appGlobals;

    // Keys typed with Control, Alt or Meta held never act as plain keys (Alt
    // and Meta belong to the menu bar); the quit combination (Control with
    // "q") is the one exception.
    const bool quitCombination = keyIs(key, 'q') && platform::controlHeld();
    const bool altHeld = platform::currentModifiers().testFlag(Qt::AltModifier);
    if ((platform::controlHeld() || altHeld || platform::metaHeld()) && !quitCombination) {
        platform::beep();
        repaintCanvasNow();
        return true;
    }

    // Step 1: the current pattern's own handler.
    if (const patternregistry::Entry *row = patternregistry::find(currentPattern); row && row->takesKeys) {
        cPatternMaker *pattern = platform::requireObject(row->pattern(), row->singleton);
        if (pattern->doKeydown(key)) {
            repaintCanvasNow();
            return true;
        }
    }

    // Step 2: the window's keys; the first match acts.
    if (key == platform::kKeyEscape || keyIs(key, 'f')) {
        changingFullscreenState = true;
        setFullScreenState(!FullScreen());
        mouseHideTimerStart();
    } else if (key == QLatin1String("?")) {
        platform::requireObject(application(), "application")->showAboutWindow();
    } else if (key == platform::kKeyLeft || key == QLatin1String("<")) {
        // "<" and ">" step as the arrows do, as the key help says.
        setPattern(currentPattern - 1 < 0 ? kLastCycledPattern : currentPattern - 1);
    } else if (key == platform::kKeyRight || key == QLatin1String(">")) {
        setPattern(currentPattern + 1 > kLastCycledPattern ? 0 : currentPattern + 1);
    } else if (key == QString(QChar(96)) || isDigitKey(key)) {
        setPattern(appGlobals::window);
    } else if (keyIs(key, 'v')) {
        setPattern(verifyShadowDetail);
    } else if (keyIs(key, 'g')) {
        setPattern(lumaStepChart);
    } else if (keyIs(key, 'c')) {
        setPattern(colorbarsFlicker);
    } else if (keyIs(key, 'h')) {
        setPattern(hatch);
    } else if (keyIs(key, 'd')) {
        setPattern(dotFocus);
    } else if (keyIs(key, 'q')) {
        if (platform::commandHeld() || platform::controlHeld())
            quitApplication();
        else
            setPattern(quickBrownFox);
    } else if (keyIs(key, 'x')) {
        quitApplication();
    } else if (keyIs(key, 't')) {
        platform::requireObject(patFractalTree)->clearCache();
        setPattern(fractalTree);
    } else if (keyIs(key, 'b')) {
        platform::requireObject(patFractalWeb)->clearCache();
        setPattern(fractalWeb);
    } else if (keyIs(key, 'r')) {
        setPattern(platform::shiftHeld() ? resolutionHiDPI : resolution);
    } else if (keyIs(key, 'w')) {
        setPattern(field);
        platform::requireObject(patField)->Ladjust = 1;
    } else if (keyIs(key, 's')) {
        setPattern(platform::shiftHeld() ? sharpnessHiDPI : sharpness);
    } else if (keyIs(key, 'o')) {
        setPattern(checkerboardOff);
    } else if (keyIs(key, 'l')) {
        setPattern(streakTest);
    } else if (keyIs(key, 'a')) {
        setPattern(adlGrayDonutLowRangeOff);
    } else if (keyIs(key, 'p')) {
        setPattern(adlTool);
        platform::requireObject(patADLtool)->dataDisplay = true;
    } else if (key == QLatin1String("/")) {
        if (!renderCurrentPatternForTool())
            return true; // nothing to render: no paint
    } else {
        platform::beep();
    }

    // Step 3: paint at once.
    repaintCanvasNow();
    return true;
}
