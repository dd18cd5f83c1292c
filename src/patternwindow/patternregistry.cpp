#include "patternwindow/patternregistry.h"

#include "globals/appglobals.h"
#include "patternwindow/allpatterns.h"

namespace patternregistry {
namespace {

using namespace appGlobals;
using F = Fraction;
using A = Animation;
using G = platform::DrawContext;
using In = DrawInputs;

template<auto *Global>
cPatternMaker *single()
{
    return *Global;
}

template<auto *Global>
QString plainTitle(patName)
{
    return (*Global)->name();
}

template<auto *Global>
QString titleOf(patName p)
{
    return (*Global)->name(p);
}

template<auto *Global>
bool animates()
{
    return (*Global)->doAnimate;
}

#define ROW_BASE(id, member, global, args, frac, anim, byId, keys, menu) \
    {id, member, #global, args, frac, anim, byId, keys, menu, &single<&global>,

const Entry kTable[] = {
    ROW_BASE(window, "window", patWindow, "reversing sine", F::reversingSine, A::on, false, true, "PatternWindow")
     [](G &g, const In &in) { patWindow->draw(g, in.fraction); }, &plainTitle<&patWindow>, nullptr},
    ROW_BASE(verifyShadowDetail, "verifyShadowDetail", patVerifyShadowDetail, "reversing sine", F::reversingSine, A::on, false, true, "PatternVerifyShadowDetail")
     [](G &g, const In &in) { patVerifyShadowDetail->draw(g, in.fraction); }, &plainTitle<&patVerifyShadowDetail>, nullptr},
    ROW_BASE(lumaStepChart, "lumaStepChart", patLumaStepChart, "none", F::none, A::staysFalse, false, true, "PatternLumaStepChart")
     [](G &g, const In &) { patLumaStepChart->draw(g); }, &plainTitle<&patLumaStepChart>, nullptr},
    ROW_BASE(crossRamp0to255, "crossRamp0to255", patHorizXrampRanged, "0, 255, 4, 1.0, false", F::none, A::staysFalse, true, true, "PatternCrossRamp0to255")
     [](G &g, const In &) { patHorizXrampRanged->draw(g, 0, 255, 4, 1.0, false); }, &titleOf<&patHorizXrampRanged>, nullptr},
    ROW_BASE(crossRampShallow0to40, "crossRampShallow0to40", patHorizXrampRanged, "0, 40, 30, 0.15, true", F::none, A::staysFalse, true, true, "PatternCrossRampShallow0to40")
     [](G &g, const In &) { patHorizXrampRanged->draw(g, 0, 40, 30, 0.15, true); }, &titleOf<&patHorizXrampRanged>, nullptr},
    ROW_BASE(crossRampShallow215to255, "crossRampShallow215to255", patHorizXrampRanged, "215, 255, 30, 0.15, false", F::none, A::staysFalse, true, true, "PatternCrossRampShallow215to255")
     [](G &g, const In &) { patHorizXrampRanged->draw(g, 215, 255, 30, 0.15, false); }, &titleOf<&patHorizXrampRanged>, nullptr},
    ROW_BASE(stepsSingle0to255, "stepsSingle0to255", patSingleSteps0to255, "none", F::none, A::staysFalse, false, true, "PatternStepsSingle0to255")
     [](G &g, const In &) { patSingleSteps0to255->draw(g); }, &plainTitle<&patSingleSteps0to255>, nullptr},
    ROW_BASE(colorbarsFlicker, "colorbarsFlicker", patColorBars, "true, reversing sine", F::reversingSine, A::on, false, true, "PatternColorbarsFlicker")
     [](G &g, const In &in) { patColorBars->draw(g, true, in.fraction); }, &plainTitle<&patColorBars>, nullptr},
    ROW_BASE(splitColorbars, "splitColorbars", patColorBars, "false, reversing sine", F::reversingSine, A::on, false, true, "PatternSplitColorbars")
     [](G &g, const In &in) { patColorBars->draw(g, false, in.fraction); }, &plainTitle<&patColorBars>, nullptr},
    ROW_BASE(colorDecoderCheck, "colorDecoderCheck", patColorDecoder, "none", F::none, A::staysFalse, false, false, "PatternColorDecoderCheck")
     [](G &g, const In &) { patColorDecoder->draw(g); }, &plainTitle<&patColorDecoder>, nullptr},
    ROW_BASE(field, "field", patField, "none", F::none, A::staysFalse, false, true, "PatternField")
     [](G &g, const In &) { patField->draw(g); }, &plainTitle<&patField>, nullptr},
    ROW_BASE(hatch, "hatch", patHatch, "ramp", F::ramp, A::on, false, true, "PatternHatchMenu")
     [](G &g, const In &in) { patHatch->draw(g, in.fraction); }, &plainTitle<&patHatch>, nullptr},
    ROW_BASE(shapeGrid, "shapeGrid", patShapeGrid, "ramp", F::ramp, A::on, false, true, "PatternShapeGrid")
     [](G &g, const In &in) { patShapeGrid->draw(g, in.fraction); }, &plainTitle<&patShapeGrid>, nullptr},
    ROW_BASE(dotFocus, "dotFocus", patDotFocus, "none", F::none, A::staysFalse, false, true, "PatternDotFocus")
     [](G &g, const In &) { patDotFocus->draw(g); }, &plainTitle<&patDotFocus>, nullptr},
    ROW_BASE(finePixelGrid, "finePixelGrid", patFinePixelGrid, "none", F::none, A::staysFalse, false, true, "PatternFinePixelGrid")
     [](G &g, const In &) { patFinePixelGrid->draw(g); }, &plainTitle<&patFinePixelGrid>, nullptr},
    ROW_BASE(quickBrownFox, "quickBrownFox", patQuickBrownFox, "none", F::none, A::staysFalse, false, true, "PatternQuickBrownFox")
     [](G &g, const In &) { patQuickBrownFox->draw(g); }, &plainTitle<&patQuickBrownFox>, nullptr},
    ROW_BASE(fractalTree, "fractalTree", patFractalTree, "scale > 1", F::none, A::staysFalse, false, true, "PatternFractalTree")
     [](G &g, const In &in) { patFractalTree->draw(g, in.scaleX > 1.0); }, &plainTitle<&patFractalTree>, nullptr},
    ROW_BASE(fractalWeb, "fractalWeb", patFractalWeb, "scale > 1", F::none, A::staysFalse, false, true, "PatternFractalWeb")
     [](G &g, const In &in) { patFractalWeb->draw(g, in.scaleX > 1.0); }, &plainTitle<&patFractalWeb>, nullptr},
    ROW_BASE(sharpness, "sharpness", patSharpness, "false", F::none, A::staysFalse, true, false, "PatternSharpness")
     [](G &g, const In &) { patSharpness->draw(g, false); }, &titleOf<&patSharpness>, nullptr},
    ROW_BASE(sharpnessHiDPI, "sharpnessHiDPI", patSharpness, "true", F::none, A::staysFalse, true, false, "PatternSharpnessHiDPI")
     [](G &g, const In &) { patSharpness->draw(g, true); }, &titleOf<&patSharpness>, nullptr},
    ROW_BASE(resolution, "resolution", patResolution, "false", F::none, A::staysFalse, true, false, "PatternResolution")
     [](G &g, const In &) { patResolution->draw(g, false); }, &titleOf<&patResolution>, nullptr},
    ROW_BASE(resolutionHiDPI, "resolutionHiDPI", patResolution, "true", F::none, A::staysFalse, true, false, "PatternResolutionHiDPI")
     [](G &g, const In &) { patResolution->draw(g, true); }, &titleOf<&patResolution>, nullptr},
    ROW_BASE(streakTest, "streakTest", patStreakTest, "long ramp", F::rampLong, A::doAnimate, false, true, "PatternStreakTest")
     [](G &g, const In &in) { patStreakTest->draw(g, in.fraction); }, &plainTitle<&patStreakTest>, &animates<&patStreakTest>},
    ROW_BASE(crawl, "crawl", patCrawl, "very long ramp", F::rampVeryLong, A::doAnimate, false, true, "PatternCrawl")
     [](G &g, const In &in) { patCrawl->draw(g, in.fraction); }, &plainTitle<&patCrawl>, &animates<&patCrawl>},
    ROW_BASE(flashBlackWhite, "flashBlackWhite", patFlashBlackWhite, "long ramp", F::rampLong, A::doAnimate, false, true, "PatternFlashBlackWhite")
     [](G &g, const In &in) { patFlashBlackWhite->draw(g, in.fraction); }, &plainTitle<&patFlashBlackWhite>, &animates<&patFlashBlackWhite>},
    ROW_BASE(checkerboardOff, "checkerboardOff", patCheckerBoard, "false", F::none, A::staysFalse, true, true, "PatternCheckerboard")
     [](G &g, const In &) { patCheckerBoard->draw(g, false); }, &titleOf<&patCheckerBoard>, nullptr},
    ROW_BASE(checkerboardOn, "checkerboardOn", patCheckerBoard, "true", F::none, A::staysFalse, true, true, nullptr)
     [](G &g, const In &) { patCheckerBoard->draw(g, true); }, &titleOf<&patCheckerBoard>, nullptr},
    ROW_BASE(adlGrayDonutLowRangeOff, "adlGrayDonutLowRangeOff", patADLdonutFixed, "false, 0.0001, reversing sine", F::reversingSine, A::on, true, true, "PatternADLGrayDonutLowRange")
     [](G &g, const In &in) { patADLdonutFixed->draw(g, false, 0.0001, in.fraction); }, &titleOf<&patADLdonutFixed>, nullptr},
    ROW_BASE(adlGrayDonutLowRangeOn, "adlGrayDonutLowRangeOn", patADLdonutFixed, "true, 0.0001, reversing sine", F::reversingSine, A::on, true, true, nullptr)
     [](G &g, const In &in) { patADLdonutFixed->draw(g, true, 0.0001, in.fraction); }, &titleOf<&patADLdonutFixed>, nullptr},
    ROW_BASE(adlGrayDonutHighRangeOff, "adlGrayDonutHighRangeOff", patADLdonutFixed, "false, 0.001, reversing sine", F::reversingSine, A::on, true, true, "PatternADLGrayDonutHighRange")
     [](G &g, const In &in) { patADLdonutFixed->draw(g, false, 0.001, in.fraction); }, &titleOf<&patADLdonutFixed>, nullptr},
    ROW_BASE(adlGrayDonutHighRangeOn, "adlGrayDonutHighRangeOn", patADLdonutFixed, "true, 0.001, reversing sine", F::reversingSine, A::on, true, true, nullptr)
     [](G &g, const In &in) { patADLdonutFixed->draw(g, true, 0.001, in.fraction); }, &titleOf<&patADLdonutFixed>, nullptr},
    ROW_BASE(adlWhiteRingOff, "adlWhiteRingOff", patADLwhiteRing, "255, false, 0.01, reversing sine", F::reversingSine, A::on, true, true, "PatternADLWhiteRing")
     [](G &g, const In &in) { patADLwhiteRing->draw(g, 255, false, 0.01, in.fraction); }, &titleOf<&patADLwhiteRing>, nullptr},
    ROW_BASE(adlWhiteRingOn, "adlWhiteRingOn", patADLwhiteRing, "255, true, 0.01, reversing sine", F::reversingSine, A::on, true, true, nullptr)
     [](G &g, const In &in) { patADLwhiteRing->draw(g, 255, true, 0.01, in.fraction); }, &titleOf<&patADLwhiteRing>, nullptr},
    ROW_BASE(adlConstantWindow, "adlConstantWindow", patADLconstantWindow, "0.0001", F::none, A::staysFalse, false, true, "PatternADLConstantWindow")
     [](G &g, const In &) { patADLconstantWindow->draw(g, 0.0001); }, &plainTitle<&patADLconstantWindow>, nullptr},
    ROW_BASE(adlTool, "adlTool", patADLtool, "mouseIsWithin, pointer x, pointer y", F::none, A::staysFalse, false, true, "PatternADLTool")
     [](G &g, const In &in) { patADLtool->draw(g, in.mouseIsWithin, in.mouseX, in.mouseY); }, &plainTitle<&patADLtool>, nullptr},
    ROW_BASE(pixelCleanLCD, "pixelCleanLCD", patPixelCleanLCD, "long ramp", F::rampLong, A::doAnimate, false, true, "PatternPixelCleanLCD")
     [](G &g, const In &in) { patPixelCleanLCD->draw(g, in.fraction); }, &plainTitle<&patPixelCleanLCD>, &animates<&patPixelCleanLCD>},
};

#undef ROW_BASE

static_assert(std::size(kTable) == 36, "one row per identifier 0 .. 35");

} // namespace

std::span<const Entry> table() { return kTable; }

const Entry *find(std::int64_t id)
{
    if (id < 0 || id >= std::int64_t(std::size(kTable)))
        return nullptr;
    return &kTable[id];
}

const Entry *findByMenuItem(const QString &itemName)
{
    for (const Entry &e : kTable) {
        if (e.menuItem && itemName == QLatin1String(e.menuItem))
            return &e;
    }
    return nullptr;
}

} // namespace patternregistry
