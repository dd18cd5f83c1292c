/*
 * Builds and tears down the program-wide objects in appGlobals. initialize fills the text
 * constants and creates the preference handler, then every pattern singleton, then the About,
 * pattern and projector control windows, linking the patterns to the pattern window. Each pattern
 * is owned by one list while its global keeps a raw pointer. releaseWindows deletes the windows in
 * reverse order of creation, unlinking the patterns from the pattern window before it goes.
 * resetForTests also frees the patterns and the prefs and puts every global back to its start
 * value, so initialize can run again.
 */
#include "app/creation.h"

#include "app/cwindabout.h"
#include "globals/appglobals.h"
#include "globals/lifecycle.h"
#include "globals/resources.h"
#include "prefs/xmlprefhandler.h"
#include "patternwindow/allpatterns.h"
#include "patternwindow/cwindmain.h"
#include "platform/exceptions.h"
#include "projector/window/cwindjvcprojectorcontrol.h"

#include <cmath>
#include <memory>
#include <vector>

namespace appGlobals {
namespace {

// The pattern singletons live here from start-up to the end of the process.
std::vector<std::unique_ptr<cPatternMaker>> &ownedPatterns()
{
    // Owns each pattern until resetForTests clears it; the pattern globals only point into it.
    static std::vector<std::unique_ptr<cPatternMaker>> patterns;
    return patterns;
}

template<typename T>
void create(T *&global)
{
    // The global takes the raw pointer before ownership moves into the list; the object itself
    // does not move, so the pointer stays valid until the list is cleared.
    auto p = std::make_unique<T>();
    global = p.get();
    ownedPatterns().push_back(std::move(p));
}

} // namespace

void initialize()
{
    // Character codes 13, 10, 9 and 947 give carriage return, line feed, tab and the Greek small
    // gamma.
    cr = QString(QChar(13));
    lf = QString(QChar(10));
    tab = QString(QChar(9));
    gammaChr = QString(QChar(947));

    // Created with new and deleted only in resetForTests.
    prefs = new cXML_Pref_Handler;
    lifecycle::step(QStringLiteral("prefs"));

    // pi, the grey levels, their colours and sinXbrightnessRGBequiv are
    // constants; only modulationMode changes later.
    modulationMode = 0;
    sampledPictFilename = QString::fromLatin1(kDefaultSampledPictFilename);

    // The shadow-detail pattern takes its picture from the built-in resources.
    cVerifyShadowDetail::setSuperdarkProvider([] {
        // A missing resource yields a null QImage rather than a null pointer.
        const QImage *picture = superdark();
        return picture ? *picture : QImage();
    });
    create(patColorBars);
    create(patWindow);
    create(patHorizXrampRanged);
    create(patQuickBrownFox);
    create(patDotFocus);
    create(patStreakTest);
    create(patCrawl);
    create(patFlashBlackWhite);
    create(patPixelCleanLCD);
    create(patHatch);
    create(patFinePixelGrid);
    create(patField);
    create(patColorDecoder);
    create(patShapeGrid);
    create(patCheckerBoard);
    create(patADLtool);
    create(patVerifyShadowDetail);
    create(patFractalTree);
    create(patFractalWeb);
    create(patSingleSteps0to255);
    create(patSharpness);
    create(patResolution);
    create(patLumaStepChart);
    create(patADLdonutFixed);
    create(patADLwhiteRing);
    create(patADLconstantWindow);
    lifecycle::step(QStringLiteral("patterns"));

    winAbout = new cwindAbout;
    lifecycle::step(QStringLiteral("about window"));
    winMain = new cWindMain;
    // From here the patterns are linked to winMain; releaseWindows removes the link before
    // deleting the window.
    cPatternMaker::setWindow(winMain);
    lifecycle::step(QStringLiteral("pattern window"));
    // A child of the pattern window, so that it stays above the full-screen
    // pattern under every window manager.
    winJVCprojectorControl = new cWindJVCprojectorControl(winMain);
    gStoredWinJVCprojectorControlHeight = winJVCprojectorControl->height();
}

void releaseWindows()
{
    // The projector window is a child of winMain: deleting winMain first would delete it through
    // Qt's parent ownership and leave this pointer dangling.
    delete winJVCprojectorControl;
    winJVCprojectorControl = nullptr;
    lifecycle::step(QStringLiteral("projector window released"));
    // Unlinked before winMain is deleted, so no pattern keeps a pointer to the freed window.
    cPatternMaker::setWindow(nullptr);
    delete winMain;
    winMain = nullptr;
    lifecycle::step(QStringLiteral("pattern window released"));
    delete winAbout;
    winAbout = nullptr;
    lifecycle::step(QStringLiteral("about window released"));
}

void resetForTests()
{
    releaseWindows();
    // Clearing the list destroys every pattern, so each global is nulled next instead of pointing
    // at freed memory.
    ownedPatterns().clear();
    patColorBars = nullptr;
    patWindow = nullptr;
    patHorizXrampRanged = nullptr;
    patQuickBrownFox = nullptr;
    patDotFocus = nullptr;
    patStreakTest = nullptr;
    patCrawl = nullptr;
    patFlashBlackWhite = nullptr;
    patPixelCleanLCD = nullptr;
    patHatch = nullptr;
    patFinePixelGrid = nullptr;
    patField = nullptr;
    patColorDecoder = nullptr;
    patShapeGrid = nullptr;
    patCheckerBoard = nullptr;
    patADLtool = nullptr;
    patVerifyShadowDetail = nullptr;
    patFractalTree = nullptr;
    patFractalWeb = nullptr;
    patSingleSteps0to255 = nullptr;
    patSharpness = nullptr;
    patResolution = nullptr;
    patLumaStepChart = nullptr;
    patADLdonutFixed = nullptr;
    patADLwhiteRing = nullptr;
    patADLconstantWindow = nullptr;
    delete prefs;
    prefs = nullptr;
    // The text constants, counters and stored height go back to their start values, so a following
    // initialize sees the state of a fresh process.
    cr.clear();
    lf.clear();
    tab.clear();
    gammaChr.clear();
    sampledPictFilename.clear();
    modulationMode = 0;
    gStoredWinJVCprojectorControlHeight = 317;
    exceptionUnhandledCount = 0;
}

} // namespace appGlobals
