// Renders every motion and average-level pattern and variant at a few
// fractions to PNG files for looking at.
//   motion_shots [folder] [width height [scale]]   (default /tmp/motion_shots 1920 1080 1)

#include "globals/appglobals.h"
#include "patterns/motion/cADLconstantWindow.h"
#include "patterns/motion/cADLdonutFixed.h"
#include "patterns/motion/cADLwhiteRing.h"
#include "patterns/motion/cCrawl.h"
#include "patterns/motion/cFlashBlackWhite.h"
#include "patterns/motion/cPixelCleanLCD.h"
#include "patterns/motion/cStreakTest.h"
#include "patternshots.h"
#include "platform/drawcontext.h"

#include <QGuiApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    appGlobals::gammaChr = QString(QChar(0x03B3));
    const QStringList args = app.arguments();
    const PatternShots shots(args, QStringLiteral("/tmp/motion_shots"));

    const double fractions[] = {0.0, 0.125, 0.25, 0.6, 0.75};
    cStreakTest streak;
    // Each streak level from 1 through LadjustMax inclusive is shot at every fraction; the level
    // is zero-padded to two digits and t keeps its own form, so level 3 at 0.25 becomes
    // "streak_03_t0.25".
    for (int v = 1; v <= streak.LadjustMax; ++v) {
        streak.Ladjust = v;
        for (double t : fractions)
            shots.shot(QStringLiteral("streak_%1_t%2").arg(v, 2, 10, QLatin1Char('0')).arg(t), [&](auto &g) { streak.draw(g, t); });
    }
    cCrawl crawl;
    // The crawl is shot only at levels 1 and 2, and its names carry no padding, such as
    // "crawl_2_t0.6".
    for (int v = 1; v <= 2; ++v) {
        crawl.Ladjust = v;
        for (double t : fractions)
            shots.shot(QStringLiteral("crawl_%1_t%2").arg(v).arg(t), [&](auto &g) { crawl.draw(g, t); });
    }
    cFlashBlackWhite flash;
    for (int v : {1, 5, 10}) {
        flash.Ladjust = v;
        for (double t : fractions)
            shots.shot(QStringLiteral("flash_%1_t%2").arg(v, 2, 10, QLatin1Char('0')).arg(t), [&](auto &g) { flash.draw(g, t); });
    }
    cPixelCleanLCD clean;
    // Each level is shot twice in a row with the same arguments and t fixed at 0, so any
    // difference between draw0 and draw1 can only come from state the pattern keeps between draws.
    for (int v : {3, 10})
        for (int k = 0; k < 2; ++k) {
            clean.Ladjust = v;
            shots.shot(QStringLiteral("pixelclean_%1_draw%2").arg(v, 2, 10, QLatin1Char('0')).arg(k), [&](auto &g) { clean.draw(g, 0); });
        }
    cADLdonutFixed donut;
    cADLwhiteRing ring;
    cADLconstantWindow window;
    for (int v : {1, 12, 40}) {
        // One chained assignment gives all three average-level patterns the same level, so their
        // shots line up by number.
        donut.Ladjust = ring.Ladjust = window.Ladjust = v;
        // Donut and ring are shot only at the two ends of the fraction range.
        for (double t : {0.0, 1.0}) {
            const QString s = QStringLiteral("%1_t%2").arg(v, 2, 10, QLatin1Char('0')).arg(t);
            shots.shot(QStringLiteral("donut_low_off_") + s, [&](auto &g) { donut.draw(g, false, 0.0001, t); });
            shots.shot(QStringLiteral("donut_low_on_") + s, [&](auto &g) { donut.draw(g, true, 0.0001, t); });
            shots.shot(QStringLiteral("donut_high_off_") + s, [&](auto &g) { donut.draw(g, false, 0.001, t); });
            shots.shot(QStringLiteral("donut_high_on_") + s, [&](auto &g) { donut.draw(g, true, 0.001, t); });
            shots.shot(QStringLiteral("ring_off_") + s, [&](auto &g) { ring.draw(g, 255, false, 0.01, t); });
            shots.shot(QStringLiteral("ring_on_") + s, [&](auto &g) { ring.draw(g, 255, true, 0.01, t); });
        }
        // The window takes no fraction, so it is shot once per level, outside the fraction loop.
        shots.shot(QStringLiteral("window_%1").arg(v, 2, 10, QLatin1Char('0')), [&](auto &g) { window.draw(g, 0.0001); });
    }
    // These extra levels are set on the window alone; donut and ring keep level 40 from the last
    // pass.
    for (int v : {9, 29}) {
        window.Ladjust = v;
        shots.shot(QStringLiteral("window_%1").arg(v, 2, 10, QLatin1Char('0')), [&](auto &g) { window.draw(g, 0.0001); });
    }
    return 0;
}
