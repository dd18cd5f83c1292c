#include <QtTest>

#include "drawing/colormath.h"
#include "patterns/levels/cColorBars.h"
#include "patterns/levels/cField.h"
#include "patterns/levels/cSingleSteps0to255.h"
#include "patterns/levels/cWIndowPattern.h"
#include "platform/color.h"
#include "platform/drawcontext.h"
#include "straight_patterns.h"

using platform::DrawContext;
using namespace patternkeys;

namespace {
const QRgb kGround = qRgb(1, 2, 3);
QColor at(const QImage &img, int x, int y) { return QColor(img.pixel(x, y)); }
QColor grey(int v) { return QColor(v, v, v); }

template <class F> QImage draw(int w, int h, F &&paint) { return straight::render(w, h, paint); }

#define COMPARE_IMAGES(fast, ref) \
    QVERIFY2((fast) == (ref), qPrintable(straight::describeDifference((fast), (ref))))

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
            const int x = plugeX + 2 * k * patch;
            QCOMPARE(at(img, x, plugeTop), grey(levels[k]));
            QCOMPARE(at(img, x + patch - 1, plugeTop + 5), grey(levels[k]));
            QCOMPARE(at(img, x, plugeTop + plugeHeight - 1), grey(levels[k]));
            QCOMPARE(at(img, x, plugeTop - 1), grey(0));
            QCOMPARE(at(img, x, plugeTop + plugeHeight), grey(0));
            QCOMPARE(at(img, x + patch, plugeTop + 5), grey(0)); // the gap
        }
        QCOMPARE(at(img, plugeX - 1, plugeTop + 5), grey(0));
        const int b = static_cast<int>(w * 0.015);
        const int top = static_cast<int>((h - static_cast<int>(h * 0.3)) / 2.0);
        const int nearWhite[3] = {249, 252, 254};
        for (int k = 0; k < 3; ++k) {
            QCOMPARE(at(img, nearWhiteX + 2 * k * b, top), grey(nearWhite[k]));
            QCOMPARE(at(img, nearWhiteX + 2 * k * b + b - 1, top + 20), grey(nearWhite[k]));
            QCOMPARE(at(img, nearWhiteX + 2 * k * b + b, top + 20), grey(255));
        }
        QCOMPARE(at(img, nearWhiteX - 1, top), grey(255));
    }

    void windowResetsOutOfRangeLevel()
    {
        cWIndowPattern p;
        p.Ladjust = 26;
        const QImage img = draw(200, 100, [&](DrawContext &g) { p.draw(g, 0); });
        QCOMPARE(p.Ladjust, 1);
        QCOMPARE(at(img, 100, 50), grey(0));
    }

    void windowMatchesStraight_data() { addSizes(); }
    void windowMatchesStraight()
    {
        QFETCH(int, w);
        QFETCH(int, h);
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
        QCOMPARE(p.name(), QStringLiteral("Color Bars Flicker 75%")); // before any draw
        p.Ladjust = ladjust;
        QCOMPARE(cColorBars::levelOf(ladjust), level);
        const QImage img = draw(1920, 1080, [&](DrawContext &g) { p.draw(g, false, 0); });
        QCOMPARE(p.name(), "Color Bars Split " + pct);
        // Row 1 in the middle of each column, below the top strip.
        const QColor row1[7] = {QColor(level, level, level), QColor(level, level, 0), QColor(0, level, level),
                                QColor(0, level, 0), QColor(level, 0, level), QColor(level, 0, 0),
                                QColor(0, 0, level)};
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
        QTest::newRow("1920x1080") << 1920 << 1080 << QList<int>{96, 342, 590, 836, 1082, 1330, 1576}
                                   << QList<int>{247, 249, 247, 247, 249, 247, 249} << 486;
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
        const int y = static_cast<int>(0.05 * h + 0.5) + hb / 2; // middle of row 1
        for (int i = 0; i < 7; ++i) {
            const int x = lefts[i];
            const QColor left = i == 0 ? QColor(0, 0, 0) : row1[i - 1];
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
        QCOMPARE(img, platform::newPicture(333, 77, colour));
        QCOMPARE(p.name(), name);
    }

    void fieldKeys()
    {
        cField p;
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
                const int x = static_cast<int>(i * 1920.0 / 33) + 20;
                int level;
                if (k == 7)
                    level = static_cast<int>(std::round(255 + i / 32.0 * (224 - 255))); // 256 clamped to 255
                else
                    level = k % 2 == 0 ? 32 * k + i : 32 * (k + 1) - i;
                QCOMPARE(at(img, x, tops[k]), grey(level));
                QCOMPARE(at(img, x, tops[k] + (k == 7 ? h - 1 - tops[k] : tops[k + 1] - tops[k] - 1)), grey(level));
            }
        }
        // The last step's last column is half-way into black; the row starts
        // half-way from black on column 0.
        QCOMPARE(at(img, 1919, 1), grey(16));
        QCOMPARE(at(img, 0, tops[1] + 1), grey(32));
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
                straight::singleSteps(g, tint.red() / 255, tint.green() / 255, tint.blue() / 255);
            });
            COMPARE_IMAGES(fast, ref);
        }
    }

    // ---- all patterns -----------------------------------------------------------

    void emptyCanvasDrawsNothing()
    {
        QImage none;
        DrawContext g(none);
        cWIndowPattern().draw(g, 0.5);
        cColorBars().draw(g, true, 0.5);
        cField().draw(g);
        cSingleSteps0to255().draw(g);
        QVERIFY(none.isNull());
    }

    void everyVariantDrawsAlikeTwice()
    {
        cWIndowPattern window;
        cColorBars bars;
        cField field;
        cSingleSteps0to255 steps;
        struct Entry { cPatternMaker *p; std::function<void(DrawContext &)> paint; };
        const Entry entries[] = {
            {&window, [&](DrawContext &g) { window.draw(g, 0.25); }},
            {&bars, [&](DrawContext &g) { bars.patchVisible = true; bars.colorBarPatchCounter = 0; bars.draw(g, true, 0.25); }},
            {&field, [&](DrawContext &g) { field.draw(g); }},
            {&steps, [&](DrawContext &g) { steps.draw(g); }},
        };
        for (const Entry &e : entries) {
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
