/*
 * Checks the level patterns by pixel probes, names and key handling, and by comparing each
 * pattern's draw with its straight transcription at several canvas sizes. Every picture comes from
 * draw(), which passes a painting callback to straight::render, or from straight::renderClipped.
 * COMPARE_IMAGES prints straight::describeDifference when two pictures differ. Data slots supply
 * table rows, and addSizes gives the shared size list. The probe coordinates are worked out with
 * the same truncation and rounding as the drawings. The shadow detail tests install their picture
 * through the static provider and set it back to nullptr, so no later test calls a lambda whose
 * captures have gone out of scope.
 */
#include <QtTest>

#include "drawing/colormath.h"
#include "drawing/tonefilters.h"
#include "patterns/levels/cColorBars.h"
#include "patterns/levels/cColorDecoder.h"
#include "patterns/levels/cHorizXrampRanged.h"
#include "patterns/levels/cLumaStepChart.h"
#include "patterns/levels/cVerifyShadowDetail.h"
#include "patterns/levels/cField.h"
#include "patterns/levels/cSingleSteps0to255.h"
#include "patterns/levels/cWIndowPattern.h"
#include "platform/color.h"
#include "platform/drawcontext.h"
#include "straight_patterns.h"

using platform::DrawContext;
using namespace patternkeys;

namespace {
// everyVariantDrawsAlikeTwice fails on any pixel still equal to this colour.
const QRgb kGround = qRgb(1, 2, 3);
// Reads one pixel as a QColor so it compares directly with grey() and QColor values.
QColor at(const QImage &img, int x, int y) { return QColor(img.pixel(x, y)); }
QColor grey(int v) { return QColor(v, v, v); }

// Renders a w x h picture through straight::render with the given painting callback.
template <class F> QImage draw(int w, int h, F &&paint) { return straight::render(w, h, paint); }

// When the pictures differ, the failure message is the description straight::describeDifference
// builds.
#define COMPARE_IMAGES(fast, ref) \
    QVERIFY2((fast) == (ref), qPrintable(straight::describeDifference((fast), (ref))))

// These are the sizes every MatchStraight test runs, including odd (801 x 599) and tiny (130 x 40)
// canvases where the rounding differs most.
void addSizes()
{
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::newRow("1920x1080") << 1920 << 1080;
    QTest::newRow("3840x2160") << 3840 << 2160;
    QTest::newRow("1366x768") << 1366 << 768;
    QTest::newRow("1280x720") << 1280 << 720;
    QTest::newRow("801x599") << 801 << 599;
    QTest::newRow("130x40") << 130 << 40;
}
} // namespace

class TstPatternsLevels : public QObject
{
    Q_OBJECT
private slots:
    // ---- grey window ------------------------------------------------------

    void windowLevels_data()
    {
        QTest::addColumn<int>("ladjust");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("caption");
        // The 25 window levels with their codes and the caption text percentCaption must give; row
        // i carries Ladjust i + 1.
        const int codes[25] = {0, 1, 3, 6, 9, 12, 24, 38, 51, 64, 77, 89, 102,
                               115, 128, 140, 153, 166, 179, 191, 204, 217, 230, 242, 255};
        const char *k[25] = {".0", ".4", "1.2", "2.4", "3.5", "4.7", "9.4", "15", "20", "25", "30", "35", "40",
                             "45", "50", "55", "60", "65", "70", "75", "80", "85", "90", "95", "100"};
        for (int i = 0; i < 25; ++i)
            QTest::addRow("level %d", i + 1) << i + 1 << codes[i] << QString::fromLatin1(k[i]) + "% Luma";
    }
    void windowLevels()
    {
        QFETCH(int, ladjust);
        QFETCH(int, code);
        QFETCH(QString, caption);
        cWIndowPattern p;
        const auto lv = p.level(ladjust);
        QCOMPARE(lv.code, code);
        QCOMPARE(cWIndowPattern::percentCaption(lv.percent), caption);
        p.Ladjust = ladjust;
        // Fraction 0 keeps the PLUGE and strips without drift. The probes follow the 576 x 324
        // window at (672, 378): its centre, its top-left and bottom-right pixels, and black one
        // pixel outside each edge.
        const QImage img = draw(1920, 1080, [&](DrawContext &g) { p.draw(g, 0); });
        QCOMPARE(at(img, 960, 540), grey(code));
        QCOMPARE(at(img, 672, 378), grey(code));
        QCOMPARE(at(img, 672 + 575, 378 + 323), code == 255 ? grey(255) : grey(code));
        QCOMPARE(at(img, 671, 540), grey(0));
        QCOMPARE(at(img, 1248, 540), grey(0));
        QCOMPARE(at(img, 960, 377), grey(0));
        QCOMPARE(at(img, 960, 702), grey(0));
        QCOMPARE(p.name(), QStringLiteral("Window Gray"));
    }

    void windowKeys_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("after");
        QTest::addColumn<bool>("used");
        // Up and down wrap between 1 and 25. The grave key and the digits change the level while
        // doKeydown reports them unused: in these rows ` gives 1, digit n gives 2n + 5 and 0 gives
        // 25. The side arrows, letters and two-character strings change nothing.
        QTest::newRow("up wraps") << 25 << kUp << 1 << true;
        QTest::newRow("down wraps") << 1 << kDown << 25 << true;
        QTest::newRow("up") << 7 << kUp << 8 << true;
        QTest::newRow("grave") << 12 << "`" << 1 << false;
        QTest::newRow("1") << 1 << "1" << 7 << false;
        QTest::newRow("5") << 1 << "5" << 15 << false;
        QTest::newRow("9") << 1 << "9" << 23 << false;
        QTest::newRow("0") << 3 << "0" << 25 << false;
        QTest::newRow("left") << 3 << kLeft << 3 << false;
        QTest::newRow("right") << 3 << kRight << 3 << false;
        QTest::newRow("letter") << 3 << "a" << 3 << false;
        QTest::newRow("two digits") << 3 << "12" << 3 << false;
    }
    void windowKeys()
    {
        QFETCH(int, start);
        QFETCH(QString, key);
        QFETCH(int, after);
        QFETCH(bool, used);
        cWIndowPattern p;
        p.Ladjust = start;
        // The return value and the resulting level are checked separately, since several keys
        // change the level without reporting it used.
        QCOMPARE(p.doKeydown(key), used);
        QCOMPARE(p.Ladjust, after);
    }

    void windowPlugeAndNearWhite_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<int>("plugeX");
        QTest::addColumn<int>("plugeTop");
        QTest::addColumn<int>("plugeHeight");
        QTest::addColumn<int>("patch");
        QTest::addColumn<int>("nearWhiteX");
        // At 1920 x 1080 the PLUGE x is trunc(192) plus trunc(1920 * fraction * 0.005), so 192 or
        // 201. Its top 162 and height 756 come from 70 % of the height, with patch 38 and
        // near-white x 1075 or 1088. At 1280 x 720, 720 * 0.7 is just below 504 in doubles, so the
        // height truncates to 503 and the top to trunc(217 / 2) = 108.
        QTest::newRow("1920 fraction 0") << 1920 << 1080 << 0.0 << 192 << 162 << 756 << 38 << 1075;
        QTest::newRow("1920 fraction 1") << 1920 << 1080 << 1.0 << 201 << 162 << 756 << 38 << 1088;
        QTest::newRow("1280x720") << 1280 << 720 << 0.0 << 128 << 108 << 503 << 25 << 716;
    }
    void windowPlugeAndNearWhite()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(double, fraction);
        QFETCH(int, plugeX);
        QFETCH(int, plugeTop);
        QFETCH(int, plugeHeight);
        QFETCH(int, patch);
        QFETCH(int, nearWhiteX);
        cWIndowPattern p;
        p.Ladjust = 25;
        const QImage img = draw(w, h, [&](DrawContext &g) { p.draw(g, fraction); });
        const int levels[4] = {1, 3, 6, 9};
        for (int k = 0; k < 4; ++k) {
            // Each patch's corners and an inner row must hold its level, with black just above,
            // just below and in the one-patch gap to its right.
            const int x = plugeX + 2 * k * patch;
            QCOMPARE(at(img, x, plugeTop), grey(levels[k]));
            QCOMPARE(at(img, x + patch - 1, plugeTop + 5), grey(levels[k]));
            QCOMPARE(at(img, x, plugeTop + plugeHeight - 1), grey(levels[k]));
            QCOMPARE(at(img, x, plugeTop - 1), grey(0));
            QCOMPARE(at(img, x, plugeTop + plugeHeight), grey(0));
            QCOMPARE(at(img, x + patch, plugeTop + 5), grey(0)); // the gap
        }
        QCOMPARE(at(img, plugeX - 1, plugeTop + 5), grey(0));
        // b and top are the straight window's strip width and window top for this size.
        const int b = static_cast<int>(w * 0.015);
        const int top = static_cast<int>((h - static_cast<int>(h * 0.3)) / 2.0);
        const int nearWhite[3] = {249, 252, 254};
        for (int k = 0; k < 3; ++k) {
            QCOMPARE(at(img, nearWhiteX + 2 * k * b, top), grey(nearWhite[k]));
            QCOMPARE(at(img, nearWhiteX + 2 * k * b + b - 1, top + 20), grey(nearWhite[k]));
            // To the right of each strip's last column the white window shows through.
            QCOMPARE(at(img, nearWhiteX + 2 * k * b + b, top + 20), grey(255));
        }
        QCOMPARE(at(img, nearWhiteX - 1, top), grey(255));
    }

    void windowResetsOutOfRangeLevel()
    {
        // draw puts levels outside 1 to 25 back to 1, and code 0 then leaves the window centre
        // black.
        for (int outside : {26, 0, -3}) {
            cWIndowPattern p;
            p.Ladjust = outside;
            const QImage img = draw(200, 100, [&](DrawContext &g) { p.draw(g, 0); });
            QCOMPARE(p.Ladjust, 1);
            QCOMPARE(at(img, 100, 50), grey(0));
        }
    }

    void windowMatchesStraight_data() { addSizes(); }
    void windowMatchesStraight()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        // With fraction 0.37 the drift terms are not whole before truncation: 1920 * 0.37 * 0.005
        // is 3.552.
        for (int ladjust : {1, 15, 25}) {
            cWIndowPattern p;
            p.Ladjust = ladjust;
            const auto lv = p.level(ladjust);
            const QImage fast = draw(w, h, [&](DrawContext &g) { p.draw(g, 0.37); });
            const QImage ref = draw(w, h, [&](DrawContext &g) {
                straight::window(g, lv.code, cWIndowPattern::percentCaption(lv.percent), 0.37);
            });
            COMPARE_IMAGES(fast, ref);
        }
    }

    // ---- colour bars --------------------------------------------------------

    void colorBarsLevelsAndNames_data()
    {
        QTest::addColumn<int>("ladjust");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("pct");
        // Ladjust 1 to 4 give levels 64, 128, 191 and 255; 9, above the range, still gives the
        // full level.
        QTest::newRow("1") << 1 << 64 << "25%";
        QTest::newRow("2") << 2 << 128 << "50%";
        QTest::newRow("3") << 3 << 191 << "75%";
        QTest::newRow("4") << 4 << 255 << "100%";
        QTest::newRow("9") << 9 << 255 << "100%";
    }
    void colorBarsLevelsAndNames()
    {
        QFETCH(int, ladjust);
        QFETCH(int, level);
        QFETCH(QString, pct);
        cColorBars p;
        // A fresh pattern reads as flicker at 75 %, which matches colorBarsKeys, where one press
        // of up from a fresh pattern gives 4.
        QCOMPARE(p.name(), QStringLiteral("Color Bars Flicker 75%")); // before any draw
        p.Ladjust = ladjust;
        QCOMPARE(cColorBars::levelOf(ladjust), level);
        // The name follows the last draw's mode and level: after a split draw it reads Split, and
        // after the flicker draw below, even at 10 x 10, it reads Flicker.
        const QImage img = draw(1920, 1080, [&](DrawContext &g) { p.draw(g, false, 0); });
        QCOMPARE(p.name(), "Color Bars Split " + pct);
        // Row 1 in the middle of each column, below the top strip.
        const QColor row1[7] = {QColor(level, level, level), QColor(level, level, 0), QColor(0, level, level),
                                QColor(0, level, 0), QColor(level, 0, level), QColor(level, 0, 0),
                                QColor(0, 0, level)};
        // The column lefts at 1920 x 1080 come from even(96 + i * 1728 / 7). Probes go 100 in at y
        // 300 in row 1 (rows 54 to 539) and y 620 in row 2 (540 to 701), and 200 in at y 140 in
        // the top strip (54 to 150).
        const int lefts[7] = {96, 342, 590, 836, 1082, 1330, 1576};
        for (int i = 0; i < 7; ++i) {
            QCOMPARE(at(img, lefts[i] + 100, 300), row1[i]);
            QCOMPARE(at(img, lefts[i] + 100, 620), row1[6 - i]); // row 2, reversed
            QCOMPARE(at(img, lefts[i] + 200, 140), QColor(level, level, level)); // top strip
        }
        draw(10, 10, [&](DrawContext &g) { p.draw(g, true, 0); });
        QCOMPARE(p.name(), "Color Bars Flicker " + pct);
    }

    void colorBarsColumns_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<QList<int>>("lefts");
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<int>("hb");
        // At 1920 x 1080, column 0 is 342 - 96 + 1 = 247 wide and column 1 starts at even(342.86)
        // = 342.
        QTest::newRow("1920x1080") << 1920 << 1080 << QList<int>{96, 342, 590, 836, 1082, 1330, 1576}
                                   << QList<int>{247, 249, 247, 247, 249, 247, 249} << 486;
        // At 800 x 600, x0 = 40 and w = 720, so column 1 starts at even(142.86) = 142 and column 0
        // is 103 wide; hb = even(270) = 270.
        QTest::newRow("800x600") << 800 << 600 << QList<int>{40, 142, 246, 348, 450, 554, 656}
                                 << QList<int>{103, 105, 103, 103, 105, 103, 105} << 270;
    }
    void colorBarsColumns()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(QList<int>, lefts);
        QFETCH(QList<int>, widths);
        QFETCH(int, hb);
        cColorBars p;
        p.Ladjust = 2;
        const QImage img = draw(w, h, [&](DrawContext &g) { p.draw(g, false, 0); });
        const int L = 128;
        const QColor row1[7] = {QColor(L, L, L), QColor(L, L, 0), QColor(0, L, L), QColor(0, L, 0),
                                QColor(L, 0, L), QColor(L, 0, 0), QColor(0, 0, L)};
        // int(x + 0.5) equals nearest for these positive values, so at 1080 high y is 54 + 243 =
        // 297.
        const int y = static_cast<int>(0.05 * h + 0.5) + hb / 2; // middle of row 1
        for (int i = 0; i < 7; ++i) {
            const int x = lefts[i];
            const QColor left = i == 0 ? QColor(0, 0, 0) : row1[i - 1];
            // hBar's first column is the half-way mix with the left neighbour; two columns to
            // either side the plain colours show.
            QCOMPARE(at(img, x, y), straight::mix(left, row1[i], 0.5));
            QCOMPARE(at(img, x + 2, y), row1[i]);
            QCOMPARE(at(img, x - 2, y), left);
        }
        // The last bar ends half-way into black on its last column.
        QCOMPARE(at(img, lefts[6] + widths[6] - 1, y), straight::mix(row1[6], Qt::black, 0.5));
        QCOMPARE(at(img, lefts[6] + widths[6] + 1, y), QColor(0, 0, 0));
        // Each bar covers the next bar's first column.
        for (int i = 0; i < 6; ++i)
            QCOMPARE(lefts[i] + widths[i] - 1, lefts[i + 1]);
    }

    void colorBarsPatches_data()
    {
        QTest::addColumn<double>("fraction");
        QTest::addColumn<int>("shift");
        QTest::newRow("fraction 0") << 0.0 << 0;
        // Fraction 1 moves every PLUGE patch right by trunc(15 * 1920 / 1920) = 15.
        QTest::newRow("fraction 1") << 1.0 << 15;
    }
    void colorBarsPatches()
    {
        QFETCH(double, fraction);
        QFETCH(int, shift);
        cColorBars p;
        p.Ladjust = 4;
        const QImage img = draw(1920, 1080, [&](DrawContext &g) { p.draw(g, true, fraction); });
        // White box (219, 702) 494 x 324, in full white.
        QCOMPARE(at(img, 219 + 2, 702 + 300), grey(255));
        QCOMPARE(at(img, 219 + 491, 702 + 300), grey(255));
        QCOMPARE(at(img, 219 + 2, 702 + 324), grey(0));
        // Near-white patches on the box, 15 wide at 280, 310, 340, 370 (+ drift).
        const int nearWhite[4] = {246, 249, 252, 254};
        for (int k = 0; k < 4; ++k) {
            // The probes sit 7 in, the middle of the 15-wide patch. The patches hold b = 321 rows
            // from 702, so row 702 + 321 is the white box again.
            const int x = 280 + 30 * k + shift;
            QCOMPARE(at(img, x + 7, 702), grey(nearWhite[k]));
            QCOMPARE(at(img, x + 7, 702 + 320), grey(nearWhite[k]));
            QCOMPARE(at(img, x + 7, 702 + 321), grey(255));
        }
        // Near-black patches on black at 1317, 1347, 1377, 1407 (+ drift); the
        // first one only in the lower half of the band (from 862, 160 high).
        const int nearBlack[4] = {1, 3, 6, 9};
        for (int k = 0; k < 4; ++k) {
            const int x = 1317 + 30 * k + shift;
            const int top = k == 0 ? 862 : 702;
            const int height = k == 0 ? 160 : 321;
            QCOMPARE(at(img, x + 7, top), grey(nearBlack[k]));
            QCOMPARE(at(img, x + 7, top + height - 1), grey(nearBlack[k]));
            if (k == 0)
                QCOMPARE(at(img, x + 7, top - 1), grey(0));
            QCOMPARE(at(img, x + 7, top + height), grey(0));
        }
        // Border and centre cross in the margin, black bar area below the band.
        QCOMPARE(at(img, 0, 0), grey(191));
        // (960, 10) lies on the centre cross's vertical arm above the bar area and (10, 540) on
        // its horizontal arm. (900, 1020) is inside the black bar area below the band, and (960,
        // 1030) is on the vertical arm in the bottom margin.
        QCOMPARE(at(img, 960, 10), grey(191));
        QCOMPARE(at(img, 10, 540), grey(191));
        QCOMPARE(at(img, 900, 1020), grey(0));
        QCOMPARE(at(img, 960, 1030), grey(191));
    }

    void colorBarsPatchCycle()
    {
        // Hue and saturation patches: 134, 380, ... 170 wide at y 282, 134 high.
        cColorBars p;
        p.Ladjust = 4;
        // This is the visibility over nine flicker draws from a fresh pattern. It turns on at the
        // third draw and then flips every third draw, ending with the counter back at 0.
        const bool expected[9] = {false, false, true, true, true, false, false, false, true};
        const QColor patchColours[7] = {QColor(0, 0, 255), QColor(255, 0, 255), QColor(255, 255, 0),
                                        QColor(255, 255, 255), QColor(0, 255, 255), QColor(255, 255, 255),
                                        QColor(255, 255, 255)};
        const QColor barColours[7] = {QColor(255, 255, 255), QColor(255, 255, 0), QColor(0, 255, 255),
                                      QColor(0, 255, 0), QColor(255, 0, 255), QColor(255, 0, 0), QColor(0, 0, 255)};
        const int px[7] = {134, 380, 628, 874, 1120, 1368, 1614};
        for (int n = 0; n < 9; ++n) {
            const QImage img = draw(1920, 1080, [&](DrawContext &g) { p.draw(g, true, 0); });
            QCOMPARE(p.patchVisible, expected[n]);
            for (int i = 0; i < 7; ++i) {
                // The middle of each patch shows the patch or the bar; when visible, its corners
                // hold the patch colour and the row just below shows the bar again.
                QCOMPARE(at(img, px[i] + 85, 282 + 60), expected[n] ? patchColours[i] : barColours[i]);
                if (expected[n]) {
                    QCOMPARE(at(img, px[i] + 2, 282), patchColours[i]);
                    QCOMPARE(at(img, px[i] + 167, 282 + 133), patchColours[i]);
                    QCOMPARE(at(img, px[i] + 85, 282 + 134), barColours[i]);
                }
            }
        }
        QCOMPARE(p.colorBarPatchCounter, 0);
        // The split mode runs the counter too but never shows the patches.
        const QImage split = draw(1920, 1080, [&](DrawContext &g) { p.draw(g, false, 0); });
        QCOMPARE(p.colorBarPatchCounter, 1);
        QVERIFY(p.patchVisible);
        QCOMPARE(at(split, px[0] + 85, 282 + 60), barColours[0]);
    }

    void colorBarsZeroCanvasChangesNothing()
    {
        cColorBars p;
        // A counter of 2 with patchVisible false would change on a real draw. A null canvas has to
        // leave them and flashes as they were.
        p.colorBarPatchCounter = 2;
        QImage none;
        DrawContext g(none);
        p.draw(g, false, 0.5);
        QCOMPARE(p.colorBarPatchCounter, 2);
        QCOMPARE(p.patchVisible, false);
        QCOMPARE(p.flashes, true);
    }

    void colorBarsKeys()
    {
        cColorBars p;
        // A fresh pattern starts at 3, so up gives 4, up again wraps to 1 and down wraps back to
        // 4. Left and Escape are not handled.
        QVERIFY(p.doKeydown(kUp));
        QCOMPARE(p.Ladjust, 4);
        QVERIFY(p.doKeydown(kUp));
        QCOMPARE(p.Ladjust, 1);
        QVERIFY(p.doKeydown(kDown));
        QCOMPARE(p.Ladjust, 4);
        QVERIFY(!p.doKeydown(kLeft));
        QVERIFY(!p.doKeydown(kEscape));
        QCOMPARE(p.Ladjust, 4);
    }

    void colorBarsMatchStraight_data() { addSizes(); }
    void colorBarsMatchStraight()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        cColorBars p;
        p.Ladjust = 1;
        // Six draws run with fraction 0, 0.2 and so on up to 1, the fifth in split mode, taking
        // the patch cycle through both visibility states. The reference is drawn after the fast
        // draw, so p.patchVisible already holds the value after that draw's toggle, as
        // straight::colorBars expects.
        for (int n = 0; n < 6; ++n) {
            const bool flashes = n != 4;
            const double fraction = n / 5.0;
            const QImage fast = draw(w, h, [&](DrawContext &g) { p.draw(g, flashes, fraction); });
            const QImage ref = draw(w, h, [&](DrawContext &g) {
                straight::colorBars(g, 64, "25%", flashes, p.patchVisible, fraction);
            });
            COMPARE_IMAGES(fast, ref);
        }
    }

    // ---- full field -----------------------------------------------------------

    void field_data()
    {
        QTest::addColumn<int>("ladjust");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("name");
        QTest::newRow("1") << 1 << QColor(255, 255, 255) << "Field - White";
        QTest::newRow("2") << 2 << QColor(255, 255, 0) << "Field - Yellow";
        QTest::newRow("3") << 3 << QColor(255, 0, 255) << "Field - Magenta";
        QTest::newRow("4") << 4 << QColor(0, 255, 255) << "Field - Cyan";
        QTest::newRow("5") << 5 << QColor(255, 0, 0) << "Field - Red";
        QTest::newRow("6") << 6 << QColor(0, 255, 0) << "Field - Green";
        QTest::newRow("7") << 7 << QColor(0, 0, 255) << "Field - Blue";
        QTest::newRow("8") << 8 << QColor(0, 0, 0) << "Field - Black";
        QTest::newRow("9") << 9 << QColor(191, 191, 191) << "Field - 50% Luminance Gray";
        // Levels outside 1 to 9 draw the 191 grey and give an empty name.
        QTest::newRow("0") << 0 << QColor(191, 191, 191) << "";
        QTest::newRow("10") << 10 << QColor(191, 191, 191) << "";
    }
    void field()
    {
        QFETCH(int, ladjust);
        QFETCH(QColor, colour);
        QFETCH(QString, name);
        cField p;
        p.Ladjust = ladjust;
        const QImage img = draw(333, 77, [&](DrawContext &g) { p.draw(g); });
        // The whole picture must equal a plain fill of the colour, at an odd size, edges included.
        QCOMPARE(img, platform::newPicture(333, 77, colour));
        QCOMPARE(p.name(), name);
    }

    void fieldKeys()
    {
        cField p;
        // A fresh field starts at 1: down wraps to 9 and up wraps back to 1. The key w is not
        // handled.
        QVERIFY(p.doKeydown(kDown));
        QCOMPARE(p.Ladjust, 9);
        QVERIFY(p.doKeydown(kUp));
        QCOMPARE(p.Ladjust, 1);
        QVERIFY(!p.doKeydown("w"));
        QCOMPARE(p.Ladjust, 1);
    }

    // ---- single steps ---------------------------------------------------------

    void singleStepsRows_data()
    {
        QTest::addColumn<int>("h");
        QTest::addColumn<QList<int>>("tops");
        // The row tops are trunc(k * h / 8): at 1050 high the pitch is 131.25, giving 0, 131, 262,
        // 393, 525 and so on.
        QTest::newRow("1080") << 1080 << QList<int>{0, 135, 270, 405, 540, 675, 810, 945};
        QTest::newRow("1050") << 1050 << QList<int>{0, 131, 262, 393, 525, 656, 787, 918};
    }
    void singleStepsRows()
    {
        QFETCH(int, h);
        QFETCH(QList<int>, tops);
        cSingleSteps0to255 p;
        const QImage img = draw(1920, h, [&](DrawContext &g) { p.draw(g); });
        for (int k = 0; k < 8; ++k) {
            for (int i = 0; i < 33; ++i) {
                // Step i of 33 begins at i * 1920 / 33, about 58.2 apart, so 20 columns further is
                // inside the step.
                const int x = static_cast<int>(i * 1920.0 / 33) + 20;
                // Even rows rise from 32k and odd rows fall from 32(k + 1), one code per step. The
                // last row falls from the clamped 255 to 224, so its steps are interpolated
                // between those two: step 1 is 254, not 255.
                int level;
                if (k == 7)
                    level = static_cast<int>(std::round(255 + i / 32.0 * (224 - 255))); // 256 clamped to 255
                else
                    level = k % 2 == 0 ? 32 * k + i : 32 * (k + 1) - i;
                QCOMPARE(at(img, x, tops[k]), grey(level));
                // The second probe is each row's last row: the row before the next top, or the
                // canvas's last row for the final row.
                QCOMPARE(at(img, x, tops[k] + (k == 7 ? h - 1 - tops[k] : tops[k + 1] - tops[k] - 1)), grey(level));
            }
        }
        // The last step's last column is half-way into black; the row starts
        // half-way from black on column 0.
        QCOMPARE(at(img, 1919, 1), grey(16));
        QCOMPARE(at(img, 0, tops[1] + 1), grey(32));
        // The expected values put column 0 at the half-way mix with black and column 1 at 90 % of
        // the way from black to the step colour.
        QCOMPARE(at(img, 1, tops[1] + 1), straight::mix(Qt::black, grey(64), 0.9));
    }

    void singleStepsTints_data()
    {
        QTest::addColumn<int>("ladjust");
        QTest::addColumn<QColor>("mask");
        QTest::addColumn<QString>("name");
        QTest::newRow("white") << 1 << QColor(1, 1, 1) << "Single Steps 0 to 255 - White";
        QTest::newRow("cyan") << 4 << QColor(0, 1, 1) << "Single Steps 0 to 255 - Cyan";
        QTest::newRow("red") << 5 << QColor(1, 0, 0) << "Single Steps 0 to 255 - Red";
        QTest::newRow("blue") << 7 << QColor(0, 0, 1) << "Single Steps 0 to 255 - Blue";
        // Ladjust 8 is past the tints and gives a black mask and the name Black.
        QTest::newRow("outside") << 8 << QColor(0, 0, 0) << "Single Steps 0 to 255 - Black";
    }
    void singleStepsTints()
    {
        QFETCH(int, ladjust);
        QFETCH(QColor, mask);
        QFETCH(QString, name);
        cSingleSteps0to255 p;
        p.Ladjust = ladjust;
        QCOMPARE(p.name(), name);
        const QImage img = draw(1920, 1080, [&](DrawContext &g) { p.draw(g); });
        const int level = 64 + 5; // row 3, step 5
        const QColor expected(level * mask.red(), level * mask.green(), level * mask.blue());
        QCOMPARE(at(img, static_cast<int>(5 * 1920.0 / 33) + 20, 300), expected);
    }

    void singleStepsMatchStraight_data() { addSizes(); }
    void singleStepsMatchStraight()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        for (int ladjust : {1, 3}) {
            cSingleSteps0to255 p;
            p.Ladjust = ladjust;
            const QColor tint = appGlobals::colorAdjustL255RGB(ladjust);
            const QImage fast = draw(w, h, [&](DrawContext &g) { p.draw(g); });
            const QImage ref = draw(w, h, [&](DrawContext &g) {
                // Integer division by 255 gives 1 only for a full channel, which is the 0/1 mask
                // straight::singleSteps multiplies by.
                straight::singleSteps(g, tint.red() / 255, tint.green() / 255, tint.blue() / 255);
            });
            COMPARE_IMAGES(fast, ref);
        }
    }

    // ---- luma step chart ------------------------------------------------------

    void lumaLevels()
    {
        // 98 is nearest(255 * 0.1^(1/2.4)), and step J is nearest(255 * J / 40), so step 1 is
        // 6.375 rounded to 6.
        QCOMPARE(cLumaStepChart::surroundLevel(), 98);
        const int steps[][2] = {{0, 0}, {1, 6}, {2, 13}, {3, 19}, {10, 64}, {30, 191}, {39, 249}, {40, 255}};
        for (const auto &st : steps)
            QCOMPARE(cLumaStepChart::stepLevel(st[0]), st[1]);
        const int nb[5] = {3, 5, 8, 10, 13}, nw[5] = {252, 250, 247, 245, 242};
        for (int n = 1; n <= 5; ++n) {
            QCOMPARE(cLumaStepChart::nearBlackLevel(n), nb[n - 1]);
            QCOMPARE(cLumaStepChart::nearWhiteLevel(n), nw[n - 1]);
        }
    }

    void lumaChart_data()
    {
        QTest::addColumn<int>("ladjust");
        QTest::addColumn<QColor>("mask");
        QTest::addColumn<QString>("name");
        QTest::newRow("white") << 1 << QColor(1, 1, 1) << "Luma Step Chart - White";
        QTest::newRow("red") << 5 << QColor(1, 0, 0) << "Luma Step Chart - Red";
        QTest::newRow("cyan") << 4 << QColor(0, 1, 1) << "Luma Step Chart - Cyan";
        QTest::newRow("outside") << 9 << QColor(0, 0, 0) << "Luma Step Chart - Black";
    }
    void lumaChart()
    {
        QFETCH(int, ladjust);
        QFETCH(QColor, mask);
        QFETCH(QString, name);
        auto tint = [&](int v) { return QColor(v * mask.red(), v * mask.green(), v * mask.blue()); };
        cLumaStepChart p;
        p.Ladjust = ladjust;
        QCOMPARE(p.name(), name);
        const QImage img = draw(1920, 1080, [&](DrawContext &g) { p.draw(g); });
        // Surround; steps 44 wide at x = trunc((J + 1) * 1920 / 43); top row
        // from y 126 (361 high), band from 486 (108 high), bottom row from 594.
        QCOMPARE(at(img, 20, 600), tint(98));
        QCOMPARE(at(img, 1900, 100), tint(98));
        for (int J = 0; J <= 40; ++J) {
            // trunc((J + 1) * 1920 / 43) plus 22 is the middle of step bar J.
            const int x = static_cast<int>((J + 1) * 1920.0 / 43) + 22;
            QCOMPARE(at(img, x, 126), tint(cLumaStepChart::stepLevel(J)));
            QCOMPARE(at(img, x, 300), tint(cLumaStepChart::stepLevel(J)));
            QCOMPARE(at(img, x, 594), tint(cLumaStepChart::stepLevel(40 - J)));
            QCOMPARE(at(img, x, 954), tint(cLumaStepChart::stepLevel(40 - J)));
            // Row 955 is the first below the bottom row, which runs 361 rows from 594.
            QCOMPARE(at(img, x, 955), tint(98));
        }
        QCOMPARE(at(img, 600, 125), tint(98));
        // The band: black / 1 % ... left of 960, white / 99 % ... from 960 on.
        const int left[11] = {0, 3, 0, 5, 0, 8, 0, 10, 0, 13, 0};
        const int right[11] = {255, 252, 255, 250, 255, 247, 255, 245, 255, 242, 255};
        for (int J = 0; J <= 10; ++J) {
            // With q = 64 the left-half bars start at 256 + 64J and the right-half bars at 960 +
            // 64J; 30 in is mid-bar.
            const int xl = static_cast<int>(J * (1920 / 30.0) + (960 - 11 * (1920 / 30.0)));
            const int xr = static_cast<int>(J * (1920 / 30.0) + 960);
            QCOMPARE(at(img, xl + 30, 486), tint(left[J]));
            QCOMPARE(at(img, xl + 30, 593), tint(left[J]));
            QCOMPARE(at(img, xr + 30, 540), tint(right[J]));
        }
        // At 256 the band's outer edge blends the surround with the first black bar. At 960 the
        // right half's first white bar blends with black, its left neighbour.
        QCOMPARE(at(img, 256, 540), straight::mix(tint(98), tint(0), 0.5));
        QCOMPARE(at(img, 960, 540), straight::mix(tint(0), tint(255), 0.5));
    }

    void lumaChartGeometry_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("probeX");
        QTest::addColumn<int>("bandX");    // a band bar's first column
        QTest::addColumn<int>("topFirst"); // first row of the top row
        QTest::addColumn<int>("bandFirst");
        QTest::addColumn<int>("gapRow");   // a row of surround between band and bottom row, or -1
        // At 1280 x 1024 the top row starts at trunc(512 - 341.33 - 51.2) = 119. The band fills
        // 460 to 561 and the bottom row starts at trunc(563.2) = 563, so row 562 is surround.
        QTest::newRow("1280x1024") << 1280 << 1024 << 700 << static_cast<int>(2 * (1280 / 30.0) + (640 - 11 * (1280 / 30.0)))
                                   << 119 << 460 << 562;
        // At 1600 x 900 the band ends at 494 and the bottom row starts at 495, so no surround row
        // lies between them.
        QTest::newRow("1600x900 third bar at 319") << 1600 << 900 << 700 << 319 << 105 << 405 << -1;
    }
    void lumaChartGeometry()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(int, probeX);
        QFETCH(int, bandX);
        QFETCH(int, topFirst);
        QFETCH(int, bandFirst);
        QFETCH(int, gapRow);
        cLumaStepChart p;
        const QImage img = draw(w, h, [&](DrawContext &g) { p.draw(g); });
        QCOMPARE(at(img, probeX, topFirst - 1), grey(98));
        // The first row of the top step row must differ from the surround just above it.
        QVERIFY(at(img, probeX, topFirst) != grey(98));
        // The third bar of the left half is black after the 1 % step.
        QCOMPARE(at(img, bandX, bandFirst), straight::mix(grey(3), grey(0), 0.5));
        QCOMPARE(at(img, bandX - 2, bandFirst), grey(3));
        QCOMPARE(at(img, bandX + 2, bandFirst), grey(0));
        if (gapRow >= 0) {
            QCOMPARE(at(img, probeX, gapRow), grey(98));
            QVERIFY(at(img, probeX, gapRow + 1) != grey(98));
        }
    }

    void lumaChartLabelCentre()
    {
        // At 1680 wide the labels of step 20 are centred at 839, not 840.
        const double p = 1680 / 43.0;
        // On paper (p + 20p) + 0.5p is exactly 840, but in doubles it comes out just below, so
        // truncation gives 839. Likewise 2q + (800 - 11q) is 320 on paper and truncates to 319.
        // straight::lumaChart groups its sums the same way.
        QCOMPARE(static_cast<int>((p + 20 * p) + 0.5 * p), 839);
        const double q = 1600 / 30.0;
        QCOMPARE(static_cast<int>(2 * q + (800 - 11 * q)), 319);
    }

    void lumaChartMatchesStraight_data()
    {
        addSizes();
        QTest::newRow("600x1000") << 600 << 1000;
        QTest::newRow("3840x120 title reaches the top row") << 3840 << 120;
    }
    void lumaChartMatchesStraight()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        // Ladjust 1 is white and 6 a tint with a zero channel, so both the full and the masked
        // colours are compared.
        for (int ladjust : {1, 6}) {
            cLumaStepChart p;
            p.Ladjust = ladjust;
            const QColor t = appGlobals::colorAdjustL255RGB(ladjust);
            const QImage fast = draw(w, h, [&](DrawContext &g) { p.draw(g); });
            const QImage ref = draw(w, h, [&](DrawContext &g) {
                straight::lumaChart(g, t.red() / 255, t.green() / 255, t.blue() / 255);
            });
            COMPARE_IMAGES(fast, ref);
        }
    }

    // ---- cross ramps ------------------------------------------------------------

    void crossRampNames()
    {
        cHorizXrampRanged p;
        // name takes the ramp identifier: 3 to 5 have texts, and an unknown one such as 9 leaves
        // only the tint suffix.
        QCOMPARE(p.name(3), QStringLiteral("Cross Ramp 0 to 255 - White"));
        QCOMPARE(p.name(5), QStringLiteral("Cross Ramp Shallow 215 to 255 - White"));
        p.Ladjust = 4;
        QCOMPARE(p.name(4), QStringLiteral("Cross Ramp Shallow 0 to 40 - Cyan"));
        QCOMPARE(p.name(9), QStringLiteral(" - Cyan"));
        p.Ladjust = 7;
        // The tint runs 1 to 7: up from 7 wraps to 1 and down from 1 wraps back to 7. Left is not
        // handled.
        QVERIFY(p.doKeydown(kUp));
        QCOMPARE(p.Ladjust, 1);
        QVERIFY(p.doKeydown(kDown));
        QCOMPARE(p.Ladjust, 7);
        QVERIFY(!p.doKeydown(kLeft));
    }

    void crossRamp0to255()
    {
        cHorizXrampRanged p;
        // Identifier 3 has a 1024-wide ramp from 448 over the full height, rising 0 to 255 in the
        // upper half and falling in the lower half.
        const QImage img = draw(1920, 1080, [&](DrawContext &g) { p.draw(g, 0, 255, 4, 1.0, false); });
        QCOMPARE(at(img, 0, 0), grey(0));
        // Just left of the ramp the dark side area is 0, and the ramp's first columns also round
        // to 0.
        QCOMPARE(at(img, 447, 300), grey(0));
        QCOMPARE(at(img, 449, 300), grey(0));
        QCOMPARE(at(img, 1471, 300), grey(255));
        QCOMPARE(at(img, 1472, 300), grey(255));
        QCOMPARE(at(img, 0, 1079), grey(255));
        QCOMPARE(at(img, 447, 700), grey(255));
        QCOMPARE(at(img, 449, 700), grey(255));
        QCOMPARE(at(img, 1471, 700), grey(0));
        QCOMPARE(at(img, 1919, 700), grey(0));
        for (int k : {0, 1, 100, 1000, 1023}) {
            // The code at ramp column k of 1024 is 255 * k / 1023 rounded; the lower half holds
            // 255 minus it.
            const int level = static_cast<int>(std::round(255.0 * k / 1023));
            QCOMPARE(at(img, 448 + k, 0), grey(level));
            QCOMPARE(at(img, 448 + k, 529), grey(level));
            QCOMPARE(at(img, 448 + k, 1079), grey(255 - level));
        }
        // Ticks at 448 and 1472 from 530 to 550.
        QCOMPARE(at(img, 448, 0), grey(0));
        QCOMPARE(at(img, 448, 530), grey(127));
        QCOMPARE(at(img, 448, 550), grey(127));
        // Below the tick, row 551 shows the lower ramp's first column, 255.
        QCOMPARE(at(img, 448, 551), grey(255));
        QCOMPARE(at(img, 1472, 530), grey(127));
        QCOMPARE(at(img, 1473, 540), grey(0));
    }

    void crossRampShallow()
    {
        cHorizXrampRanged p;
        // Identifier 4: only the two ramps, 1230 wide from 345, between 378 and 701.
        const QImage four = draw(1920, 1080, [&](DrawContext &g) { p.draw(g, 0, 40, 30, 0.15, true); });
        // Columns 344 and 1575 lie just outside the ramp's 345 to 1574, and rows 377 and 702 just
        // outside its 378 to 701.
        QCOMPARE(at(four, 344, 400), grey(0));
        QCOMPARE(at(four, 1575, 400), grey(0));
        QCOMPARE(at(four, 1574, 400), grey(40));
        QCOMPARE(at(four, 1574, 377), grey(0));
        QCOMPARE(at(four, 1574, 378), grey(40));
        QCOMPARE(at(four, 345, 701), grey(40));
        QCOMPARE(at(four, 345, 702), grey(0));
        QCOMPARE(at(four, 345, 540), grey(40));
        QCOMPARE(at(four, 1574, 540), grey(0));
        // Identifier 5 in red: side areas and ticks in the tint.
        p.Ladjust = 5;
        const QImage five = draw(1920, 1080, [&](DrawContext &g) { p.draw(g, 215, 255, 30, 0.15, false); });
        QCOMPARE(at(five, 100, 400), QColor(215, 0, 0));
        QCOMPARE(at(five, 1800, 400), QColor(255, 0, 0));
        QCOMPARE(at(five, 100, 600), QColor(255, 0, 0));
        QCOMPARE(at(five, 1800, 600), QColor(215, 0, 0));
        QCOMPARE(at(five, 100, 300), QColor(0, 0, 0));
        // The ticks take the tint at code 127: red 127 at the ramp's first column and at the
        // column after its end.
        QCOMPARE(at(five, 345, 530), QColor(127, 0, 0));
        QCOMPARE(at(five, 1575, 550), QColor(127, 0, 0));
    }

    void crossRampSideAreasFollowTheRamps()
    {
        // 1050 high, band 157.5: the side areas take the ramps' rows (upper 367
        // to 524, lower 525 to 681), so the ramps cover their middle exactly and
        // no row of a side area shows above or below a ramp.
        cHorizXrampRanged p;
        p.Ladjust = 5;
        const QImage img = draw(1920, 1050, [&](DrawContext &g) { p.draw(g, 215, 255, 30, 0.15, false); });
        for (int x : {100, 1000, 1800}) {
            QCOMPARE(at(img, x, 366), QColor(0, 0, 0));
            QCOMPARE(at(img, x, 682), QColor(0, 0, 0));
            QVERIFY(at(img, x, 367) != QColor(0, 0, 0));
            QVERIFY(at(img, x, 681) != QColor(0, 0, 0));
        }
        QCOMPARE(at(img, 100, 367), QColor(215, 0, 0));
        QCOMPARE(at(img, 1800, 367), QColor(255, 0, 0));
        QCOMPARE(at(img, 100, 681), QColor(255, 0, 0));
        QCOMPARE(at(img, 1800, 681), QColor(215, 0, 0));
    }

    void crossRampOddSizes()
    {
        cHorizXrampRanged p;
        // 1921 wide: the ramp starts at 448 (448.5 truncated).
        const QImage odd = draw(1921, 1080, [&](DrawContext &g) { p.draw(g, 0, 255, 4, 1.0, true); });
        // The 1921-wide ramp is 1024 wide from 448, so column 448 + 1024 is already past it.
        QCOMPARE(at(odd, 447, 100), grey(0));
        QCOMPARE(at(odd, 448 + 1023, 100), grey(255));
        QCOMPARE(at(odd, 448 + 1024, 100), grey(0));
        // 800 wide: the shallow ramp starts at -215.
        const QImage narrow = draw(800, 600, [&](DrawContext &g) { p.draw(g, 0, 40, 30, 0.15, true); });
        // Column 0 is ramp column 215 of 1230, so its code is 40 * 215 / 1229 rounded.
        QCOMPARE(at(narrow, 0, 250), grey(static_cast<int>(std::round(40.0 * 215 / 1229))));
        // 1050 high, band 157.5: upper ramp rows 367 to 524, lower 525 to 681.
        const QImage tall = draw(1920, 1050, [&](DrawContext &g) { p.draw(g, 0, 40, 30, 0.15, true); });
        QCOMPARE(at(tall, 1500, 366), grey(0));
        // The upper ramp holds one code per column over rows 367 to 524, so both ends of a column
        // match. The lower ramp from 525 holds the mirrored code.
        QCOMPARE(at(tall, 1500, 367), at(tall, 1500, 524));
        QVERIFY(at(tall, 1500, 367) != grey(0));
        QVERIFY(at(tall, 1500, 525) != at(tall, 1500, 524));
        QVERIFY(at(tall, 1500, 681) != grey(0));
        QCOMPARE(at(tall, 1500, 682), grey(0));
    }

    void crossRampsMatchStraight_data() { addSizes(); QTest::newRow("1921x1050") << 1921 << 1050; }
    void crossRampsMatchStraight()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        // These are the three identifiers' arguments, as in crossRamp0to255 and crossRampShallow.
        const struct { int lo, hi, ppl; double band; bool only; } ids[] = {
            {0, 255, 4, 1.0, false}, {0, 40, 30, 0.15, true}, {215, 255, 30, 0.15, false}};
        cHorizXrampRanged p;
        // Ladjust 2 draws in yellow, the mask (1, 1, 0) the reference is given.
        p.Ladjust = 2;
        for (const auto &id : ids) {
            auto paint = [&](DrawContext &g) { p.draw(g, id.lo, id.hi, id.ppl, id.band, id.only); };
            const QImage fast = draw(w, h, paint);
            // The same callback drawn through straight::renderClipped must also match the
            // reference.
            const QImage slow = straight::renderClipped(w, h, paint);
            const QImage ref = draw(w, h, [&](DrawContext &g) {
                straight::crossRamps(g, 1, 1, 0, id.lo, id.hi, id.ppl, id.band, id.only);
            });
            COMPARE_IMAGES(fast, ref);
            COMPARE_IMAGES(slow, ref);
        }
    }

    // ---- shadow detail ----------------------------------------------------------

    void shadowDetail()
    {
        // A test picture 1000 x 500 with near-black codes.
        QImage pict = platform::newPicture(1000, 500);
        // Red steps every 40 columns, green along diagonals and blue stays at 20, so every code is
        // 24 or below.
        for (int y = 0; y < 500; ++y)
            for (int x = 0; x < 1000; ++x)
                pict.setPixel(x, y, qRgb(x / 40, (x + y) / 60, 20));
        int loads = 0;
        // The provider counts its calls, which shows whether a draw loaded the picture again or
        // used the cache.
        cVerifyShadowDetail::setSuperdarkProvider([&] { ++loads; return pict; });
        cVerifyShadowDetail p;
        // A fresh pattern starts in normal mode with the white tint.
        QCOMPARE(p.VSDpictMode, int(cVerifyShadowDetail::normal));
        QCOMPARE(p.name(), QStringLiteral("Verify Shadow Detail - White"));

        // 1920 x 1080: the picture 1920 x 960 from the top, black below.
        auto reference = [&](DrawContext &g, const QImage &tinted, bool boosted, double fraction) {
            g.setColor(Qt::black);
            g.fillRect(0, 0, g.width(), g.height());
            const QImage shown = boosted ? appGlobals::boostShadowsPictCreate(tinted) : tinted;
            // The picture is scaled to the full width with its 1000 x 500 aspect kept: at 1920
            // wide that is round(500 * 1.92) = 960 rows.
            const int hs = static_cast<int>(std::round(tinted.height() * (g.width() / 1000.0)));
            g.drawPicture(shown.scaled(g.width(), hs, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), 0, 0);
            if (boosted) {
                g.setTextSize(30);
                g.setColor(QColor(60, 0, 0));
                g.drawString("Boosted", 50, 50);
            }
            // The mini PLUGE is drawn last, over the picture, with 2 % of the width as its size
            // argument.
            straight::miniPluge(g, static_cast<int>(0.02 * g.width()), true, fraction);
        };
        QImage img = draw(1920, 1080, [&](DrawContext &g) { p.draw(g, 0); });
        QCOMPARE(loads, 1);
        QCOMPARE(p.pictCacheModulateSuperDark, pict); // white tint: the picture unchanged
        // The last picture row, 959, matches the one above it, and from row 960 down the canvas is
        // black.
        QCOMPARE(at(img, 1900, 959), at(img, 1900, 958));
        QCOMPARE(at(img, 1900, 960), grey(0));
        QCOMPARE(at(img, 1900, 1079), grey(0));
        COMPARE_IMAGES(img, draw(1920, 1080, [&](DrawContext &g) { reference(g, pict, false, 0); }));

        // Steady frames reuse the cache.
        img = draw(1920, 1080, [&](DrawContext &g) { p.draw(g, 0.5); });
        QCOMPARE(loads, 1);
        COMPARE_IMAGES(img, draw(1920, 1080, [&](DrawContext &g) { reference(g, pict, false, 0.5); }));

        // Boosted, then a tint.
        QVERIFY(p.doKeydown("="));
        QCOMPARE(p.VSDpictMode, int(cVerifyShadowDetail::boosted));
        img = draw(1280, 720, [&](DrawContext &g) { p.draw(g, 1); });
        COMPARE_IMAGES(img, draw(1280, 720, [&](DrawContext &g) { reference(g, pict, true, 1); }));
        QCOMPARE(loads, 1);
        // Down from 1 wraps to 7, blue, and empties the cache. The next draw loads the picture
        // again and caches it modulated by blue.
        QVERIFY(p.doKeydown(kDown));
        QCOMPARE(p.Ladjust, 7);
        QVERIFY(p.pictCacheModulateSuperDark.isNull());
        img = draw(1280, 720, [&](DrawContext &g) { p.draw(g, 1); });
        QCOMPARE(loads, 2);
        const QImage blue = appGlobals::modulateRGBOfPict(pict, QColor(0, 0, 255));
        QCOMPARE(p.pictCacheModulateSuperDark, blue);
        COMPARE_IMAGES(img, draw(1280, 720, [&](DrawContext &g) { reference(g, blue, true, 1); }));
        QCOMPARE(p.name(), QStringLiteral("Verify Shadow Detail - Blue"));
        // + switches back to normal mode.
        QVERIFY(p.doKeydown("+"));
        QCOMPARE(p.VSDpictMode, int(cVerifyShadowDetail::normal));
        img = draw(3840, 2160, [&](DrawContext &g) { p.draw(g, 0.25); });
        COMPARE_IMAGES(img, draw(3840, 2160, [&](DrawContext &g) { reference(g, blue, false, 0.25); }));
        // Through a painter the kernels cannot write: the same pixels.
        img = straight::renderClipped(1280, 720, [&](DrawContext &g) { p.draw(g, 0.25); });
        COMPARE_IMAGES(img, draw(1280, 720, [&](DrawContext &g) { reference(g, blue, false, 0.25); }));

        QVERIFY(p.doKeydown(kUp));
        QCOMPARE(p.Ladjust, 1);
        QVERIFY(!p.doKeydown("a"));
        QVERIFY(!p.doKeydown(kRight));
        // The provider captures pict and loads by reference, so it is cleared before they go out
        // of scope.
        cVerifyShadowDetail::setSuperdarkProvider(nullptr);
    }

    // The picture is left out under the mini PLUGE's black strip: the strip
    // across the picture, across its bottom edge and below it.
    void shadowDetailUnderThePluge_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<bool>("boosted");
        QTest::addColumn<double>("fraction");
        QTest::newRow("across the picture") << 1920 << 1080 << false << 1.0;
        QTest::newRow("across its bottom edge, boosted") << 1920 << 1900 << true << 0.4;
        QTest::newRow("below it") << 600 << 1200 << false << 0.0;
        QTest::newRow("odd size, boosted") << 801 << 599 << true << 0.7;
    }
    void shadowDetailUnderThePluge()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(bool, boosted);
        QFETCH(double, fraction);
        QImage pict = platform::newPicture(1000, 500);
        // Every channel stays below 32 and varies along both axes.
        for (int y = 0; y < 500; ++y)
            for (int x = 0; x < 1000; ++x)
                pict.setPixel(x, y, qRgb((x * 7 + y) % 32, (x + y) / 60, (x ^ y) % 29));
        cVerifyShadowDetail::setSuperdarkProvider([&] { return pict; });
        cVerifyShadowDetail p;
        p.VSDpictMode = boosted ? cVerifyShadowDetail::boosted : cVerifyShadowDetail::normal;
        const QImage fast = draw(w, h, [&](DrawContext &g) { p.draw(g, fraction); });
        const QImage ref = draw(w, h, [&](DrawContext &g) {
            g.setColor(Qt::black);
            g.fillRect(0, 0, w, h);
            const QImage shown = boosted ? appGlobals::boostShadowsPictCreate(pict) : pict;
            g.drawPicture(shown.scaled(w, static_cast<int>(std::round(500 * (w / 1000.0))), Qt::IgnoreAspectRatio,
                                       Qt::SmoothTransformation),
                          0, 0);
            if (boosted) {
                g.setTextSize(30);
                g.setColor(QColor(60, 0, 0));
                g.drawString("Boosted", 50, 50);
            }
            straight::miniPluge(g, static_cast<int>(0.02 * w), true, fraction);
        });
        // The provider is cleared before the comparison, because a failing QCOMPARE returns from
        // the function and would leave the provider pointing at pict.
        cVerifyShadowDetail::setSuperdarkProvider(nullptr);
        COMPARE_IMAGES(fast, ref);
    }

    void shadowDetailWithoutPicture()
    {
        // A missing built-in picture: black ground and the PLUGE, no failure.
        cVerifyShadowDetail::setSuperdarkProvider([] { return QImage(); });
        cVerifyShadowDetail p;
        p.VSDpictMode = cVerifyShadowDetail::boosted;
        const QImage img = draw(1920, 1080, [&](DrawContext &g) { p.draw(g, 0); });
        QCOMPARE(at(img, 1000, 100), grey(0));
        // The code-1 PLUGE patch still shows at (40, 490).
        QCOMPARE(at(img, 40, 490), grey(1));
        QCOMPARE(at(img, 1000, 1000), grey(0));
        // Even with no provider installed, the draw gives a black ground.
        cVerifyShadowDetail::setSuperdarkProvider(nullptr);
        const QImage none = draw(100, 100, [&](DrawContext &g) { p.draw(g, 0); });
        QCOMPARE(at(none, 50, 20), grey(0));
    }

    // ---- colour decoder ---------------------------------------------------------

    void decoderLevels_data()
    {
        QTest::addColumn<int>("K");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("label");
        // levels[K] is nearest(191 + 191 * (K - 10) / 10 * 25 / 100). Labels exist only for even K
        // and are positive for the darker half.
        const int levels[21] = {143, 148, 153, 158, 162, 167, 172, 177, 181, 186, 191,
                                196, 201, 205, 210, 215, 220, 224, 229, 234, 239};
        const char *labels[21] = {"+25%", "", "+20%", "", "+15%", "", "+10%", "", "+5%", "", "0%",
                                  "", "-5%", "", "-10%", "", "-15%", "", "-20%", "", "-25%"};
        for (int K = 0; K <= 20; ++K)
            QTest::addRow("%d", K) << K << levels[K] << QString::fromLatin1(labels[K]);
    }
    void decoderLevels()
    {
        QFETCH(int, K);
        QFETCH(int, level);
        QFETCH(QString, label);
        QCOMPARE(cColorDecoder::barLevel(K), level);
        if (K % 2 == 0)
            QCOMPARE(cColorDecoder::barLabel(K), label);
    }

    void decoderGeometry_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<QList<int>>("xs");
        QTest::addColumn<int>("barWidth");
        QTest::addColumn<int>("top0");
        QTest::addColumn<int>("pitch"); // K = 10's top is top0 + 10 * pitch (rounded)
        QTest::addColumn<int>("top10");
        QTest::addColumn<int>("barHeight");
        // At 1920 x 1080 the bars start at 360, 840 and 1320 and are 192 x 46. K = 0 starts at
        // round(67.5) = 68 and K = 10 at round(517.5) = 518.
        QTest::newRow("1920x1080") << 1920 << 1080 << QList<int>{360, 840, 1320} << 192 << 68 << 45 << 518 << 46;
        // At 1366 wide, 11 * 1366 / 16 = 939.1 rounds to 939 and is then made even, 938; the width
        // even(136.6) is 136.
        QTest::newRow("1366x768") << 1366 << 768 << QList<int>{256, 598, 938} << 136 << 48 << 32 << 368 << 33;
        QTest::newRow("1280x720") << 1280 << 720 << QList<int>{240, 560, 880} << 128 << 45 << 30 << 345 << 31;
    }
    void decoderGeometry()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(QList<int>, xs);
        QFETCH(int, barWidth);
        QFETCH(int, top0);
        QFETCH(int, top10);
        QFETCH(int, barHeight);
        cColorDecoder p;
        const QImage img = draw(w, h, [&](DrawContext &g) { p.draw(g); });
        const QColor ground(191, 191, 191);
        for (int col = 0; col < 3; ++col) {
            auto primary = [&](int v) { return QColor(col == 0 ? v : 0, col == 1 ? v : 0, col == 2 ? v : 0); };
            const int x = xs[col];
            QCOMPARE(at(img, x + 10, top0), primary(143));
            QCOMPARE(at(img, x + 10, top0 - 1), ground);
            QCOMPARE(at(img, x + 10, top10), primary(191));
            QCOMPARE(at(img, x + 10, top10 - 1), primary(186)); // bar 9 covered by bar 10's first row
            QCOMPARE(at(img, x + barWidth - 4, top10 + barHeight - 2), primary(191));
            QCOMPARE(at(img, x + 10, top10 + barHeight - 1), primary(196)); // covered by bar 11
            // The bar's first and last columns are half-way mixes with the grey surround.
            QCOMPARE(at(img, x, top10 + 5), straight::mix(ground, primary(191), 0.5));
            QCOMPARE(at(img, x + barWidth - 1, top10 + 5), straight::mix(primary(191), ground, 0.5));
            QCOMPARE(at(img, x + barWidth + 2, top10 + 5), ground);
        }
        QCOMPARE(p.name(), QStringLiteral("Color Decoder - White"));
    }

    void decoderNames()
    {
        cColorDecoder p;
        p.Ladjust = 9;
        // Level 9 names the grey tint and 10, outside the range, gives an empty name. Down from 1
        // wraps to 9.
        QCOMPARE(p.name(), QStringLiteral("Color Decoder - 50% Luminance Gray"));
        p.Ladjust = 10;
        QCOMPARE(p.name(), QString());
        p.Ladjust = 1;
        QVERIFY(p.doKeydown(kDown));
        QCOMPARE(p.Ladjust, 9);
    }

    void decoderMatchesStraight_data() { addSizes(); QTest::newRow("600x400") << 600 << 400; }
    void decoderMatchesStraight()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        cColorDecoder p;
        const QImage fast = draw(w, h, [&](DrawContext &g) { p.draw(g); });
        const QImage ref = draw(w, h, [&](DrawContext &g) { straight::colorDecoder(g); });
        COMPARE_IMAGES(fast, ref);
    }

    // ---- all patterns -----------------------------------------------------------

    void emptyCanvasDrawsNothing()
    {
        // A null image serves as the canvas: every pattern has to return without drawing or
        // failing, and the image stays null.
        QImage none;
        DrawContext g(none);
        cWIndowPattern().draw(g, 0.5);
        cColorBars().draw(g, true, 0.5);
        cField().draw(g);
        cSingleSteps0to255().draw(g);
        cLumaStepChart().draw(g);
        cHorizXrampRanged().draw(g, 0, 255, 4, 1.0, false);
        cVerifyShadowDetail().draw(g, 0.5);
        cColorDecoder().draw(g);
        QVERIFY(none.isNull());
    }

    void everyVariantDrawsAlikeTwice()
    {
        cWIndowPattern window;
        cColorBars bars;
        cField field;
        cSingleSteps0to255 steps;
        cLumaStepChart luma;
        cHorizXrampRanged ramps;
        cColorDecoder decoder;
        struct Entry { cPatternMaker *p; std::function<void(DrawContext &)> paint; };
        // Each entry pairs the object whose Ladjust range is walked with its draw call; the three
        // ramp identifiers share one object.
        const Entry entries[] = {
            {&window, [&](DrawContext &g) { window.draw(g, 0.25); }},
            {&bars, [&](DrawContext &g) { bars.patchVisible = true; bars.colorBarPatchCounter = 0; bars.draw(g, true, 0.25); }},
            {&field, [&](DrawContext &g) { field.draw(g); }},
            {&steps, [&](DrawContext &g) { steps.draw(g); }},
            {&luma, [&](DrawContext &g) { luma.draw(g); }},
            {&ramps, [&](DrawContext &g) { ramps.draw(g, 0, 255, 4, 1.0, false); }},
            {&ramps, [&](DrawContext &g) { ramps.draw(g, 0, 40, 30, 0.15, true); }},
            {&ramps, [&](DrawContext &g) { ramps.draw(g, 215, 255, 30, 0.15, false); }},
            {&decoder, [&](DrawContext &g) { decoder.draw(g); }},
        };
        for (const Entry &e : entries) {
            // Each level from 1 to the pattern's LadjustMax is drawn twice at 640 x 360, and the
            // two pictures must be identical. For the colour bars, the reset of patchVisible and
            // the counter inside the callback gives both renders the same patch state.
            for (int v = 1; v <= e.p->LadjustMax; ++v) {
                e.p->Ladjust = v;
                const QImage a = draw(640, 360, e.paint);
                const QImage b = draw(640, 360, e.paint);
                QCOMPARE(a, b);
                // Every pixel is painted.
                bool ground = false;
                for (int y = 0; y < a.height() && !ground; ++y)
                    for (int x = 0; x < a.width() && !ground; ++x)
                        ground = a.pixel(x, y) == kGround;
                QVERIFY(!ground);
            }
        }
    }
};

QTEST_MAIN(TstPatternsLevels)
#include "tst_patterns_levels.moc"
