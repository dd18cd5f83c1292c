#pragma once

// The state that the whole program shares: the three windows, the one
// instance of each pattern class, the preferences store, texts, constants
// and grey levels. appGlobals::initialize (app/creation.h) creates all of it
// once, as the first step of opening the application; nothing creates a
// second window or pattern afterwards.

#include "globals/patname.h"
#include "drawing/constants.h"

#include <QString>
#include <cstdint>

class QWidget;
class cXML_Pref_Handler;
class cwindAbout;
class cWindMain;
class cWindJVCprojectorControl;

class cColorBars;
class cWIndowPattern;
class cHorizXrampRanged;
class cQuickBrownFoxPattern;
class cDotFocus;
class cStreakTest;
class cCrawl;
class cFlashBlackWhite;
class cPixelCleanLCD;
class cHatch;
class cFinePixelGrid;
class cField;
class cColorDecoder;
class cShapeGrid;
class cCheckerboard;
class cADLtool;
class cVerifyShadowDetail;
class cFractalTree;
class cFractalWeb;
class cSingleSteps0to255;
class cSharpness;
class cResolution;
class cLumaStepChart;
class cADLdonutFixed;
class cADLwhiteRing;
class cADLconstantWindow;

namespace appGlobals {

inline QString cr;       // carriage return (13)
inline QString lf;       // line feed (10)
inline QString tab;      // horizontal tab (9)
inline QString gammaChr; // the Greek small letter gamma (U+03B3)

inline cXML_Pref_Handler *prefs = nullptr;

// pi, modulationMode, the grey levels and their colours, and
// sinXbrightnessRGBequiv are in drawing/constants.h.

// The name of the picture in the measuring tool.
inline QString sampledPictFilename;

// The pattern singletons, in creation order.
inline cColorBars *patColorBars = nullptr;
inline cWIndowPattern *patWindow = nullptr;
inline cHorizXrampRanged *patHorizXrampRanged = nullptr;
inline cQuickBrownFoxPattern *patQuickBrownFox = nullptr;
inline cDotFocus *patDotFocus = nullptr;
inline cStreakTest *patStreakTest = nullptr;
inline cCrawl *patCrawl = nullptr;
inline cFlashBlackWhite *patFlashBlackWhite = nullptr;
inline cPixelCleanLCD *patPixelCleanLCD = nullptr;
inline cHatch *patHatch = nullptr;
inline cFinePixelGrid *patFinePixelGrid = nullptr;
inline cField *patField = nullptr;
inline cColorDecoder *patColorDecoder = nullptr;
inline cShapeGrid *patShapeGrid = nullptr;
inline cCheckerboard *patCheckerBoard = nullptr;
inline cADLtool *patADLtool = nullptr;
inline cVerifyShadowDetail *patVerifyShadowDetail = nullptr;
inline cFractalTree *patFractalTree = nullptr;
inline cFractalWeb *patFractalWeb = nullptr;
inline cSingleSteps0to255 *patSingleSteps0to255 = nullptr;
inline cSharpness *patSharpness = nullptr;
inline cResolution *patResolution = nullptr;
inline cLumaStepChart *patLumaStepChart = nullptr;
inline cADLdonutFixed *patADLdonutFixed = nullptr;
inline cADLwhiteRing *patADLwhiteRing = nullptr;
inline cADLconstantWindow *patADLconstantWindow = nullptr;

// The windows. The about and projector control windows are created hidden.
inline cwindAbout *winAbout = nullptr;
inline cWindMain *winMain = nullptr;
inline cWindJVCprojectorControl *winJVCprojectorControl = nullptr;

inline int gStoredWinJVCprojectorControlHeight = 317;
inline int exceptionUnhandledCount = 0;

inline constexpr const char *kDefaultSampledPictFilename = "Default RGB 128.jpg";

// The nearest even integer toward zero of Round(x): 2.6 gives 2, -3.2 gives -2.
std::int64_t even(double x);

// Each window calls this once when it opens; it changes nothing on this platform.
void fixTextSizesAndButtonsForWindowsAndLinux(QWidget *w);

} // namespace appGlobals
