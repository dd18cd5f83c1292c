// Renders every level pattern and variant to PNG files for looking at.
//   levels_shots [folder] [width height [scale]]   (default /tmp/levels_shots 1920 1080 1)

#include "patterns/levels/cColorBars.h"
#include "patterns/levels/cColorDecoder.h"
#include "patterns/levels/cHorizXrampRanged.h"
#include "patterns/levels/cLumaStepChart.h"
#include "patterns/levels/cVerifyShadowDetail.h"
#include "patterns/levels/cField.h"
#include "patterns/levels/cSingleSteps0to255.h"
#include "patterns/levels/cWIndowPattern.h"
#include "patternshots.h"
#include "platform/drawcontext.h"

#include <QGuiApplication>
#include <cstdio>

// Writes one picture per level pattern variant so they can be looked at. The PatternShots object
// reads the program arguments, with /tmp/levels_shots as its default folder. Each shot call gets a
// file name and a callback that draws into the context it is handed. The callbacks capture the
// pattern objects by reference, and each pattern's Ladjust, plus any mode field it has, is set
// just before the shot that uses it. When no built-in dark picture exists, a synthetic one is
// installed for the shadow detail pattern first. The folder used is printed at the end.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const PatternShots shots(args, QStringLiteral("/tmp/levels_shots"));

    cWIndowPattern window;
    for (int v : {1, 2, 7, 11, 15, 25}) {
        window.Ladjust = v;
        // The level is padded to two digits, so the files run window_01 to window_25 and sort in
        // level order.
        shots.shot(QStringLiteral("window_%1").arg(v, 2, 10, QLatin1Char('0')), [&](auto &g) { window.draw(g, 0.5); });
    }
    cColorBars bars;
    for (int v = 1; v <= bars.LadjustMax; ++v) {
        bars.Ladjust = v;
        bars.colorBarPatchCounter = 2; // the next draw shows the patches
        bars.patchVisible = false;
        shots.shot(QStringLiteral("colorbars_flicker_%1").arg(v), [&](auto &g) { bars.draw(g, true, 0.5); });
        shots.shot(QStringLiteral("colorbars_split_%1").arg(v), [&](auto &g) { bars.draw(g, false, 0.5); });
    }
    cField field;
    for (int v = 1; v <= field.LadjustMax; ++v) {
        field.Ladjust = v;
        shots.shot(QStringLiteral("field_%1").arg(v), [&](auto &g) { field.draw(g); });
    }
    cSingleSteps0to255 steps;
    for (int v = 1; v <= steps.LadjustMax; ++v) {
        steps.Ladjust = v;
        shots.shot(QStringLiteral("singlesteps_%1").arg(v), [&](auto &g) { steps.draw(g); });
    }
    cLumaStepChart luma;
    for (int v = 1; v <= luma.LadjustMax; ++v) {
        luma.Ladjust = v;
        shots.shot(QStringLiteral("lumachart_%1").arg(v), [&](auto &g) { luma.draw(g); });
    }
    cHorizXrampRanged ramps;
    for (int v : {1, 5}) {
        ramps.Ladjust = v;
        // These are the three ramp identifiers of the tests: 0 to 255 at 4 pixels per code with
        // band 1.0, then 0 to 40 (ramps only) and 215 to 255, both at 30 pixels per code with band
        // 0.15.
        shots.shot(QStringLiteral("crossramp3_%1").arg(v), [&](auto &g) { ramps.draw(g, 0, 255, 4, 1.0, false); });
        shots.shot(QStringLiteral("crossramp4_%1").arg(v), [&](auto &g) { ramps.draw(g, 0, 40, 30, 0.15, true); });
        shots.shot(QStringLiteral("crossramp5_%1").arg(v), [&](auto &g) { ramps.draw(g, 215, 255, 30, 0.15, false); });
    }
    cColorDecoder decoder;
    shots.shot(QStringLiteral("colordecoder"), [&](auto &g) { decoder.draw(g); });
    // The built-in picture when there is one, else a dark picture made here.
    if (cVerifyShadowDetail::superdark().isNull()) {
        QImage dark = platform::newPicture(1600, 900);
        // The bands are 100 columns wide and repeat codes 0 to 7, and each 300-row third adds 0, 1
        // or 2, so every pixel is a grey from 0 to 9.
        for (int y = 0; y < 900; ++y)
            for (int x = 0; x < 1600; ++x)
                dark.setPixel(x, y, qRgb((x / 100) % 8 + y / 300, (x / 100) % 8 + y / 300, (x / 100) % 8 + y / 300));
        // The lambda captures dark by value, so the picture outlives this block.
        cVerifyShadowDetail::setSuperdarkProvider([dark] { return dark; });
    }
    cVerifyShadowDetail shadow;
    for (int v : {1, 5}) {
        shadow.Ladjust = v;
        // Emptying the cached tinted picture makes the next draw build it again for the level just
        // set.
        shadow.pictCacheModulateSuperDark = QImage();
        shadow.VSDpictMode = cVerifyShadowDetail::normal;
        shots.shot(QStringLiteral("shadowdetail_%1_normal").arg(v), [&](auto &g) { shadow.draw(g, 0.5); });
        shadow.VSDpictMode = cVerifyShadowDetail::boosted;
        shots.shot(QStringLiteral("shadowdetail_%1_boosted").arg(v), [&](auto &g) { shadow.draw(g, 0.5); });
    }
    std::printf("written to %s\n", qPrintable(shots.folder));
    return 0;
}
