/*
 * Tests the level-drawing routines: bars, steps, ramps, batched fills, direct image access, text
 * helpers, packed and run-length pictures, tone filters, the mini PLUGE and stamped text. Most
 * tests draw one scene through the routine under test and again through the straight::
 * transcriptions or plain DrawContext calls, then require identical images. Many repeat the fast
 * draw through renderClipped so the fallback path must match as well. Pictures start on a (1, 2,
 * 3) ground so stray or missing pixels show up. The stamped-text tests call clearTextStamps first,
 * because the cache of kept text pictures persists from one call, and one test, to the next.
 */
#include <QtTest>

#include "drawing/barssteps.h"
#include "drawing/pluge.h"
#include "drawing/ramps.h"
#include "drawing/texthelpers.h"
#include "drawing/textstamps.h"
#include "drawing/tonefilters.h"
#include "platform/color.h"
#include "platform/drawcontext.h"
#include "straight_levels.h"

using namespace appGlobals;
using platform::DrawContext;

namespace {
// Reads only the red channel, which is enough on the grey images where it is used.
int grayAt(const QImage &img, int x, int y) { return qRed(img.pixel(x, y)); }
QColor colourAt(const QImage &img, int x, int y) { return QColor(img.pixel(x, y)); }
QColor grey0() { return QColor(0, 0, 0); }
QColor grey255() { return QColor(255, 255, 255); }
} // namespace

class TstDrawingLevels : public QObject
{
    Q_OBJECT
private slots:
    // ---- drawHBar -------------------------------------------------------

    void hBarEdges_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<QList<int>>("levels"); // columns x - 3 .. x + w + 2
        // For w = 12 there are w + 6 = 18 levels. The left edge runs 0, 0, 20, 100, 180, 200, 200
        // from the blend weights, and the right edge mirrors it.
        QTest::newRow("wide") << 12
            << QList<int>{0, 0, 20, 100, 180, 200, 200, 200, 200, 200, 200, 200, 200, 180, 100, 20, 0, 0};
        // Five wide: x + 1 keeps the 90 % left blend, x + 3 the bar colour.
        QTest::newRow("five") << 5 << QList<int>{0, 0, 20, 100, 180, 200, 200, 100, 20, 0, 0};
        // One wide: only the blend into the right colour shows.
        QTest::newRow("one") << 1 << QList<int>{200, 200, 180, 100, 20, 0, 0};
    }
    // The direct path and the clipped fallback must both produce the listed levels on the bar's
    // first row (5) and last row (14).
    void hBarEdges()
    {
        QFETCH(int, w);
        QFETCH(QList<int>, levels);
        const int x = 20;
        for (bool clipped : {false, true}) {
            auto paint = [&](DrawContext &g) {
                drawHBar(g, platform::gray(0), platform::gray(200), platform::gray(0), x, 5, w, 10);
            };
            const QImage img = clipped ? straight::renderClipped(60, 20, paint) : straight::render(60, 20, paint);
            for (int i = 0; i < levels.size(); ++i) {
                QCOMPARE(grayAt(img, x - 3 + i, 5), levels[i]);
                QCOMPARE(grayAt(img, x - 3 + i, 14), levels[i]);
            }
            // Nothing outside columns x - 3 .. x + w + 2 and rows 5 .. 14.
            QCOMPARE(img.pixel(x - 4, 10), qRgb(1, 2, 3));
            QCOMPARE(img.pixel(x + w + 3, 10), qRgb(1, 2, 3));
            QCOMPARE(img.pixel(x + 1, 4), qRgb(1, 2, 3));
            QCOMPARE(img.pixel(x + 1, 15), qRgb(1, 2, 3));
        }
    }

    void hBarFlatAndState()
    {
        // The 3 x 5 pen set beforehand must come back as 1 x 1. When all three colours are equal,
        // every blend is c, so columns 7 to 20 (x - 3 to xr + 3) are flat c.
        const QColor c(10, 120, 230);
        QColor after;
        double penW = 0, penH = 0;
        const QImage img = straight::render(40, 10, [&](DrawContext &g) {
            g.setPenSize(3, 5);
            drawHBar(g, c, c, c, 10, 2, 8, 4);
            after = g.color();
            penW = g.penWidth();
            penH = g.penHeight();
        });
        for (int x = 7; x <= 20; ++x)
            QCOMPARE(colourAt(img, x, 3), c);
        QCOMPARE(img.pixel(6, 3), qRgb(1, 2, 3));
        QCOMPARE(img.pixel(21, 3), qRgb(1, 2, 3));
        QCOMPARE(penW, 1.0);
        QCOMPARE(penH, 1.0);
        QCOMPARE(after, c);

        // The colour left behind is the right neighbour's, opaque.
        straight::render(40, 10, [&](DrawContext &g) {
            // The right colour has alpha 100. The colour left set afterwards must be its opaque
            // form.
            drawHBar(g, Qt::black, Qt::white, QColor(7, 8, 9, 100), 10, 2, 8, 4);
            after = g.color();
        });
        QCOMPARE(after, QColor(7, 8, 9));
    }

    void hBarDegenerateDrawsNothing()
    {
        // Zero or negative width or height must leave the picture identical to a fresh ground
        // picture.
        for (auto [w, h] : {std::pair{0, 5}, std::pair{5, 0}, std::pair{-3, 5}, std::pair{5, -1}}) {
            const QImage img = straight::render(30, 10, [&](DrawContext &g) {
                drawHBar(g, Qt::white, Qt::white, Qt::white, 10, 3, w, h);
            });
            QCOMPARE(img, platform::newPicture(30, 10, QColor(1, 2, 3)));
        }
    }

    void hBarMatchesStraight_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        // Rows place the bar, with its three-column blends, cut by each edge of the 64 x 48
        // picture, only 2 x 2 in size, or wholly outside it.
        QTest::newRow("inside") << 10 << 4 << 37 << 21;
        QTest::newRow("left cut") << -2 << 0 << 9 << 50;
        QTest::newRow("right cut") << 58 << 10 << 30 << 7;
        QTest::newRow("above and below") << 5 << -10 << 20 << 100;
        QTest::newRow("narrow") << 30 << 30 << 2 << 2;
        QTest::newRow("outside") << 100 << 5 << 10 << 10;
    }
    void hBarMatchesStraight()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, w);
        QFETCH(int, h);
        const QColor l(250, 3, 40), b(17, 201, 99), r(0, 128, 255);
        const QImage fast = straight::render(64, 48, [&](DrawContext &g) { drawHBar(g, l, b, r, x, y, w, h); });
        const QImage ref = straight::render(64, 48, [&](DrawContext &g) { straight::hBar(g, l, b, r, x, y, w, h); });
        // On failure, the message names the first differing pixel and both of its values.
        QVERIFY2(fast == ref, qPrintable(straight::describeDifference(fast, ref)));
    }

    void hBarTranslucentBarBlendsLikeAFill()
    {
        // A bar colour with alpha is filled as the toolkit fills it.
        const QColor half(255, 0, 0, 128);
        // In the reference the bar fill keeps its alpha, but the edge columns go through mix and
        // are opaque. The fast routine must reproduce both.
        const QImage fast = straight::render(40, 10, [&](DrawContext &g) {
            drawHBar(g, Qt::black, half, Qt::black, 10, 2, 20, 5);
        });
        const QImage ref = straight::render(40, 10, [&](DrawContext &g) {
            straight::hBar(g, Qt::black, half, Qt::black, 10, 2, 20, 5);
        });
        QCOMPARE(fast, ref);
    }

    // ---- drawHSteps -----------------------------------------------------

    void hStepsLevels()
    {
        // 33 steps from 0 to 32 are one code apart.
        const QImage img = straight::render(1920, 4, [](DrawContext &g) {
            // With 33 steps, f = i/32, so step i is exactly code i. Each step is read 10 columns
            // in, clear of the blend columns.
            drawHSteps(g, 33, Qt::black, platform::gray(0), platform::gray(32), Qt::black, 0, 0, 1920, 4);
        });
        for (int i = 0; i < 33; ++i) {
            const int left = static_cast<int>(i * 1920.0 / 33);
            QCOMPARE(grayAt(img, left + 10, 2), i);
        }
    }

    void hStepsEdges_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("stepWidth");
        QTest::addColumn<QList<int>>("someLefts");
        // someLefts lists truncated values of i·w/33. For 1920, step 6 is at 349.09, so 349, and
        // the last entry is step 32 at 1861.8, so 1861. stepWidth is 59 for 1920 and 50 for 1650.
        QTest::newRow("1920") << 1920 << 59 << QList<int>{0, 58, 116, 174, 232, 290, 349, 1861};
        QTest::newRow("1650") << 1650 << 50 << QList<int>{0, 50, 100, 150, 1600};
    }
    void hStepsEdges()
    {
        QFETCH(int, w);
        QFETCH(int, stepWidth);
        QFETCH(QList<int>, someLefts);
        // Steps six codes apart: the first column of step i is half-way from
        // 6(i - 1) to 6i, that is 6i - 3; two columns on it is 6i.
        const QImage img = straight::render(w + 10, 3, [&](DrawContext &g) {
            drawHSteps(g, 33, Qt::black, platform::gray(0), platform::gray(192), Qt::black, 0, 0, w, 3);
        });
        for (int i = 0; i < 33; ++i) {
            const int left = static_cast<int>(static_cast<double>(i * w) / 33);
            if (i > 0)
                QCOMPARE(grayAt(img, left, 1), 6 * i - 3);
            QCOMPARE(grayAt(img, left + 2, 1), 6 * i);
        }
        for (int i = 0; i < someLefts.size(); ++i) {
            // The final entry of each list belongs to step 32, not to step 7 or step 4.
            const int step = i == someLefts.size() - 1 ? 32 : i;
            QCOMPARE(static_cast<int>(static_cast<double>(step * w) / 33), someLefts[i]);
        }
        // The last step's last column is half-way into the right colour.
        const int lastLeft = static_cast<int>(32.0 * w / 33);
        QCOMPARE(grayAt(img, lastLeft + stepWidth - 1, 1), 96);
        QCOMPARE(grayAt(img, lastLeft + stepWidth + 1, 1), 0);
    }

    void hStepsTwoSteps()
    {
        // The two steps start at 10 and 60 and are each int(50 + 0.98) = 50 wide. Column 10 is the
        // 0.5 blend with white, and column 8 (offset -2, weight 0) is pure white. Column 109 is
        // the second bar's xr (0.5 toward green), and column 111 is pure green.
        const QColor from(200, 0, 0), to(0, 0, 200);
        QColor after;
        double penH = 0;
        const QImage img = straight::render(120, 3, [&](DrawContext &g) {
            g.setPenSize(4, 4);
            drawHSteps(g, 2, Qt::white, from, to, Qt::green, 10, 0, 100, 3);
            after = g.color();
            penH = g.penHeight();
        });
        QCOMPARE(after, QColor(Qt::green)); // the state of the last bar drawn
        QCOMPARE(penH, 1.0);
        QCOMPARE(colourAt(img, 30, 1), from);
        QCOMPARE(colourAt(img, 90, 1), to);
        QCOMPARE(colourAt(img, 10, 1), straight::mix(Qt::white, from, 0.5));
        QCOMPARE(colourAt(img, 8, 1), QColor(Qt::white));
        QCOMPARE(colourAt(img, 109, 1), straight::mix(to, Qt::green, 0.5));
        QCOMPARE(colourAt(img, 111, 1), QColor(Qt::green));
    }

    void hStepsCountChecked_data()
    {
        QTest::addColumn<int>("steps");
        QTest::newRow("52") << 52;
        QTest::newRow("1") << 1;
        QTest::newRow("0") << 0;
        QTest::newRow("-4") << -4;
    }
    // Every out-of-range count must throw before drawing, so the image must remain exactly the
    // fresh ground.
    void hStepsCountChecked()
    {
        QFETCH(int, steps);
        QImage img = platform::newPicture(100, 10, QColor(1, 2, 3));
        {
            DrawContext g(img);
            QVERIFY_THROWS_EXCEPTION(std::out_of_range,
                drawHSteps(g, steps, Qt::black, Qt::white, Qt::black, Qt::black, 0, 0, 100, 10));
        }
        QCOMPARE(img, platform::newPicture(100, 10, QColor(1, 2, 3)));
    }

    void hStepsFiftyOneAndMatchesStraight_data()
    {
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("w");
        // "40 over 30" gives steps 0.75 columns apart but 1 column wide. The truncated left edges
        // repeat, and later steps overdraw earlier ones.
        QTest::newRow("51 over 1001") << 51 << 1001;
        QTest::newRow("33 over 1366") << 33 << 1366;
        QTest::newRow("7 over 97") << 7 << 97;
        QTest::newRow("40 over 30") << 40 << 30;
    }
    void hStepsFiftyOneAndMatchesStraight()
    {
        QFETCH(int, steps);
        QFETCH(int, w);
        const QColor l(9, 9, 9), f(255, 10, 0), t(3, 250, 128), r(60, 70, 80);
        // The same call is drawn on the direct path and through the clipped fallback, and both
        // must equal the transcription.
        auto fastPaint = [&](DrawContext &g) { drawHSteps(g, steps, l, f, t, r, 3, 2, w, 9); };
        const QImage fast = straight::render(w + 10, 14, fastPaint);
        const QImage slow = straight::renderClipped(w + 10, 14, fastPaint);
        const QImage ref = straight::render(w + 10, 14, [&](DrawContext &g) {
            straight::hSteps(g, steps, l, f, t, r, 3, 2, w, 9);
        });
        QVERIFY2(fast == ref, qPrintable(straight::describeDifference(fast, ref)));
        QVERIFY2(slow == ref, qPrintable(straight::describeDifference(slow, ref)));
    }

    // ---- BarBatch ---------------------------------------------------------

    void batchKeepsDrawingOrder()
    {
        // Overlapping fills: later ones win, whatever the bands.
        auto ops = [](auto &&fill) {
            // The first and last fills reach past the 45 x 45 picture, so they must also be
            // clipped correctly.
            fill(0, 0, 50, 40, qRgb(10, 10, 10));
            fill(5, 5, 20, 20, qRgb(200, 0, 0));
            fill(15, 0, 10, 40, qRgb(0, 200, 0));
            fill(10, 10, 30, 5, qRgb(0, 0, 200));
            fill(-5, 30, 70, 20, qRgb(50, 60, 70));
        };
        // The batch collects fills in order and writes them onto the image in render. Afterwards
        // the batch must be empty.
        QImage fast = platform::newPicture(45, 45, QColor(1, 2, 3));
        BarBatch batch;
        ops([&](int x, int y, int w, int h, QRgb c) { batch.fill(x, y, w, h, c); });
        batch.render(fast);
        QVERIFY(batch.empty());
        const QImage ref = straight::render(45, 45, [&](DrawContext &g) {
            ops([&](int x, int y, int w, int h, QRgb c) {
                g.setColor(QColor(c));
                g.fillRect(x, y, w, h);
            });
        });
        QCOMPARE(fast, ref);
    }

    void directImageOnlyWhenSafe()
    {
        QImage img = platform::newPicture(10, 10);
        {
            DrawContext g(img);
            // Only a plain context gives a direct image. Each condition is checked on its own:
            // transparency 25, a clip, a translation and opacity 0.5 each give null, and each is
            // undone before the next is tried.
            QVERIFY(directImage(g) != nullptr);
            g.setTransparency(25);
            QVERIFY(directImage(g) == nullptr);
            g.setTransparency(0);
            g.painter().setClipRect(0, 0, 5, 5);
            QVERIFY(directImage(g) == nullptr);
            g.painter().setClipping(false);
            g.painter().translate(3, 0);
            QVERIFY(directImage(g) == nullptr);
            g.painter().resetTransform();
            g.painter().setOpacity(0.5);
            QVERIFY(directImage(g) == nullptr);
            g.painter().setOpacity(1.0);
            QVERIFY(directImage(g) != nullptr);
        }
        QImage rgb888(10, 10, QImage::Format_RGB888);
        rgb888.fill(Qt::black);
        // An RGB888 target never gives a direct image.
        DrawContext g(rgb888);
        QVERIFY(directImage(g) == nullptr);
    }

    void paintDirectOnAnotherDevice()
    {
        // On a picture the kernels cannot write, paint goes through an
        // off-screen picture and gives the same pixels.
        QImage rgb888(40, 20, QImage::Format_RGB888);
        rgb888.fill(Qt::black);
        {
            DrawContext g(rgb888);
            paintDirect(g, [](DrawContext &c) {
                // Inside paintDirect the context does give a direct image, even though the outer
                // RGB888 context does not.
                QVERIFY(directImage(c) != nullptr);
                drawHBar(c, Qt::black, QColor(100, 150, 200), Qt::black, 10, 5, 20, 10);
            });
        }
        const QImage ref = straight::render(40, 20, [](DrawContext &g) {
            g.setColor(Qt::black);
            g.fillRect(0, 0, 40, 20);
            straight::hBar(g, Qt::black, QColor(100, 150, 200), Qt::black, 10, 5, 20, 10);
        });
        // The RGB888 result is converted to RGB32 so it can be compared with render's picture.
        QCOMPARE(rgb888.convertToFormat(QImage::Format_RGB32), ref);
    }

    // The off-screen picture takes every text setting of g: text drawn in
    // it without setting a font is drawn as on g itself.
    void paintDirectKeepsTheTextStyle_data()
    {
        QTest::addColumn<int>("style");
        QTest::newRow("bold by name") << 0;
        QTest::newRow("italic") << 1;
        QTest::newRow("underline") << 2;
    }
    void paintDirectKeepsTheTextStyle()
    {
        QFETCH(int, style);
        // In the clipped run paintDirect has no direct image and must go off screen, while the
        // unclipped run draws on the image itself. Both must give the same text.
        const auto paint = [style](bool clipped) {
            const auto draw = [style](DrawContext &g) {
                g.setTextFont(style == 0 ? QStringLiteral("Arial BOLD") : QStringLiteral("Arial"));
                g.setTextSize(20);
                g.setItalic(style == 1);
                g.setUnderline(style == 2);
                paintDirect(g, [](DrawContext &c) {
                    c.setColor(platform::rgb(20, 20, 20));
                    c.fillRect(0, 0, c.width(), c.height());
                    c.setColor(Qt::white);
                    c.drawString(QStringLiteral("Level 16"), 10, 30);
                });
            };
            return clipped ? straight::renderClipped(160, 50, draw) : straight::render(160, 50, draw);
        };
        const QImage direct = paint(false), offScreen = paint(true);
        QVERIFY2(offScreen == direct, qPrintable(straight::describeDifference(offScreen, direct)));
    }

    // ---- text and outline helpers --------------------------------------

    void centredStringIsNotRounded()
    {
        // Drawn at x - width / 2 exactly, as the plain call with that position.
        const QString s = QStringLiteral("50%");
        double width = 0;
        const QImage centred = straight::render(200, 40, [&](DrawContext &g) {
            g.setTextSize(18);
            g.setColor(Qt::white);
            // The width is measured with the same font settings, so the plain draw uses the
            // identical unrounded x.
            width = g.stringWidth(s);
            drawCenteredString(g, s, 100, 30);
        });
        const QImage plain = straight::render(200, 40, [&](DrawContext &g) {
            g.setTextSize(18);
            g.setColor(Qt::white);
            g.drawString(s, 100 - width / 2, 30);
        });
        QCOMPARE(centred, plain);
    }

    void textWithShadowKeepsColourAndDrawsNoStrayLine()
    {
        QColor after;
        const QImage img = straight::render(200, 60, [&](DrawContext &g) {
            g.setTextSize(20);
            g.setColor(QColor(250, 200, 10));
            drawTextWithShadow(g, QStringLiteral("APL 12.5%"), 60, 40);
            after = g.color();
        });
        // The caller's colour must be restored after the shadow. Ground at (0, 0) and (0, 1) shows
        // nothing was drawn from the origin.
        QCOMPARE(after, QColor(250, 200, 10));
        QCOMPARE(img.pixel(0, 0), qRgb(1, 2, 3));
        QCOMPARE(img.pixel(0, 1), qRgb(1, 2, 3));
        // The shadow is drawn first, then the text in the caller's colour on top.
        const QImage ref = straight::render(200, 60, [&](DrawContext &g) {
            g.setTextSize(20);
            g.setColor(Qt::black);
            g.drawString(QStringLiteral("APL 12.5%"), 61, 41);
            g.setColor(QColor(250, 200, 10));
            g.drawString(QStringLiteral("APL 12.5%"), 60, 40);
        });
        QCOMPARE(img, ref);
    }

    void smoothedOval()
    {
        QColor after;
        double penW = 0;
        const QImage img = straight::render(100, 100, [&](DrawContext &g) {
            g.setColor(QColor(1, 1, 1));
            g.setPenSize(2, 2);
            // The box is 10, 20, 60.5 x 40. The third argument is expected to fill the box's
            // corners and centre, while the caller's colour and 2-pixel pen must survive the call.
            drawSmoothedOval(g, Qt::white, QColor(0, 0, 90), 10, 20, 60.5, 40);
            after = g.color();
            penW = g.penWidth();
        });
        QCOMPARE(after, QColor(1, 1, 1));
        QCOMPARE(penW, 2.0);
        // Corners and centre of the box are ground, the outline is lit, and
        // its edges are soft (some pixels between ground and oval colour).
        QCOMPARE(colourAt(img, 11, 21), QColor(0, 0, 90));
        QCOMPARE(colourAt(img, 68, 58), QColor(0, 0, 90));
        QCOMPARE(colourAt(img, 40, 40), QColor(0, 0, 90));
        // (40, 20) lies on the top edge of the box, where the outline must be bright.
        QVERIFY(qRed(img.pixel(40, 20)) > 200);
        bool soft = false;
        for (int y = 20; y < 60 && !soft; ++y)
            for (int x = 10; x < 70 && !soft; ++x) {
                const int r = qRed(img.pixel(x, y));
                soft = r > 20 && r < 230;
            }
        QVERIFY(soft);
        // Outside the box nothing is drawn.
        QCOMPARE(img.pixel(9, 40), qRgb(1, 2, 3));
        QCOMPARE(img.pixel(40, 19), qRgb(1, 2, 3));
    }

    void smoothedOvalOnEmptyCanvas()
    {
        QImage none;
        DrawContext g(none);
        drawSmoothedOval(g, Qt::white, Qt::black, 0, 0, 10.3, 5); // nothing to draw on, nothing fails
        const QImage tiny = straight::render(20, 20, [](DrawContext &c) {
            drawSmoothedOval(c, Qt::white, Qt::black, 2, 2, 0.2, 10); // under a quarter pixel: nothing
        });
        QCOMPARE(tiny, platform::newPicture(20, 20, QColor(1, 2, 3)));
    }

    // ---- kept pictures ----------------------------------------------------

    // Packed pictures and runs of one colour give back the picture they were
    // made from, at widths that leave a tail after the vector loops, dark
    // (16 bits a pixel) and bright (24 bits).
    void keptPicturesRoundTrip_data()
    {
        // Widths of 13 and 21 leave tail pixels after whole vector blocks. Channels that stay at
        // or below 31 expect 2 bytes a pixel, and a maximum of 32 already expects 3.
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("brightness");
        QTest::addColumn<int>("bytes");
        QTest::newRow("dark 13") << 13 << 31 << 2;
        QTest::newRow("dark 64") << 64 << 31 << 2;
        QTest::newRow("bright 13") << 13 << 255 << 3;
        QTest::newRow("one channel at 32") << 21 << 32 << 3;
    }
    void keptPicturesRoundTrip()
    {
        QFETCH(int, w);
        QFETCH(int, brightness);
        QFETCH(int, bytes);
        const int h = 7;
        QImage p(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                p.setPixel(x, y, qRgb((x * 7 + y) % (brightness + 1), (x / 3) % (brightness + 1),
                                      y < 3 ? brightness : (x * y) % (brightness + 1)));
        pixelkernels::PackedPicture packed;
        QVERIFY(packed.pack(p));
        QCOMPARE(packed.bytesPerPixel(), bytes);
        QImage out(w + 5, h + 2, QImage::Format_RGB32);
        out.fill(qRgb(1, 2, 3));
        QImage expected = out.copy();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                expected.setPixel(x, y, p.pixel(x, y));
        pixelkernels::PixelSurface surface;
        QVERIFY(pixelkernels::pixelSurface(&out, surface));
        // Even when asked for h + 2 rows and w + 5 columns, unpacking may change only the
        // picture's own w x h area; the rest keeps the ground.
        packed.unpackRows(surface, h + 2, w + 5);
        QCOMPARE(out, expected);

        // The runs are painted back over red at 0, 0 and must reproduce p exactly.
        const pixelkernels::RunRows runs(p);
        QImage again(w, h, QImage::Format_RGB32);
        again.fill(Qt::red);
        QVERIFY(pixelkernels::pixelSurface(&again, surface));
        runs.paint(surface, 0, 0, w, h);
        QCOMPARE(again, p);
        for (int y = 0; y < h; ++y)
            QVERIFY(!runs.sameAsAbove(y)); // the red channel differs from row to row

        // A repeated row is marked as such.
        QImage repeated(w, 3, QImage::Format_RGB32);
        repeated.fill(qRgb(9, 9, 9));
        repeated.setPixel(w - 1, 2, qRgb(200, 0, 0));
        const pixelkernels::RunRows marked(repeated);
        QVERIFY(!marked.sameAsAbove(0));
        QVERIFY(marked.sameAsAbove(1));
        QVERIFY(!marked.sameAsAbove(2));
    }

    // Spans of a packed picture, at random ends (before the row, past it,
    // empty, reversed) on random rows, dark and bright: exactly the span's
    // pixels, clipped to the row, and nothing else.
    void packedPictureSpans()
    {
        // A linear congruential generator with a constant seed, so every run draws the same
        // colours and spans. Dropping the low 8 bits avoids their short cycles.
        quint32 v = 5;
        const auto next = [&v](int bound) {
            v = v * 1664525u + 1013904223u;
            return int((v >> 8) % quint32(bound));
        };
        for (const int brightness : {31, 255}) {
            const int w = 203, h = 5;
            QImage p(w, h, QImage::Format_RGB32);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    p.setPixel(x, y, qRgb(next(brightness + 1), next(brightness + 1), next(brightness + 1)));
            pixelkernels::PackedPicture packed;
            QVERIFY(packed.pack(p));
            for (int c = 0; c < 400; ++c) {
                // y goes from -1 to h, and x0 and x1 from -20 to w + 19. This covers rows outside
                // the picture, spans beyond either end, empty spans and reversed spans.
                const int y = next(h + 2) - 1, x0 = next(w + 40) - 20, x1 = next(w + 40) - 20;
                // The marker value must survive at every pixel outside the clipped span.
                std::vector<QRgb> row(std::size_t(w), 0x12345678u);
                packed.unpackSpan(y, row.data(), x0, x1);
                for (int x = 0; x < w; ++x) {
                    const bool in = y >= 0 && y < h && x >= x0 && x < x1;
                    const QRgb want = in ? p.pixel(x, y) : 0x12345678u;
                    if (row[std::size_t(x)] != want)
                        QFAIL(qPrintable(QStringLiteral("brightness %1, row %2, span %3..%4, pixel %5")
                                             .arg(brightness).arg(y).arg(x0).arg(x1).arg(x)));
                }
            }
        }
    }

    void packedPictureRefusesTransparency()
    {
        QImage p(4, 2, QImage::Format_ARGB32);
        p.fill(qRgba(10, 10, 10, 255));
        // A single pixel at alpha 254 is enough for pack to refuse and leave the packed picture
        // null. A null image is refused as well.
        p.setPixel(3, 1, qRgba(10, 10, 10, 254));
        pixelkernels::PackedPicture packed;
        QVERIFY(!packed.pack(p));
        QVERIFY(packed.isNull());
        QVERIFY(!packed.pack(QImage()));
    }

    // ---- drawHRamp ------------------------------------------------------

    void rampColumns()
    {
        // With 256 columns, t = k/255, so column k holds exactly code k.
        const QImage r256 = straight::render(256, 4, [](DrawContext &g) {
            drawHRamp(g, false, grey0(), grey255(), 0, 0, 256, 4);
        });
        for (int k = 0; k < 256; ++k)
            QCOMPARE(grayAt(r256, k, 3), k);
        const QImage r1024 = straight::render(1024, 2, [](DrawContext &g) {
            drawHRamp(g, false, grey0(), grey255(), 0, 0, 1024, 2);
        });
        // Traced values: k = 3 gives round(0.748) = 1, k = 6 gives round(1.496) = 1, and k = 7
        // gives round(1.745) = 2.
        const int expected[][2] = {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {6, 1}, {7, 2}, {1023, 255}};
        for (const auto &e : expected)
            QCOMPARE(grayAt(r1024, e[0], 1), e[1]);
        for (int k = 0; k < 1024; ++k)
            QCOMPARE(grayAt(r1024, k, 0), static_cast<int>(std::round(255.0 * k / 1023)));
    }

    void rampMatchesStraight_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::newRow("inside") << 5 << 3 << 90 << 20;
        // Rows where the ramp overhangs both sides, starts far above the top, is one column wide
        // or lies wholly outside the 120 x 40 picture.
        QTest::newRow("cut both sides") << -215 << 10 << 1230 << 15;
        QTest::newRow("above the top") << 10 << -540 << 60 << 600;
        QTest::newRow("one wide") << 20 << 5 << 1 << 10;
        QTest::newRow("outside") << 200 << 5 << 10 << 10;
    }
    void rampMatchesStraight()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, w);
        QFETCH(int, h);
        const QColor from(215, 0, 3), to(40, 255, 128);
        auto paint = [&](DrawContext &g) { drawHRamp(g, false, from, to, x, y, w, h); };
        const QImage ref = straight::render(120, 40, [&](DrawContext &g) { straight::hRamp(g, from, to, x, y, w, h); });
        const QImage fast = straight::render(120, 40, paint);
        const QImage slow = straight::renderClipped(120, 40, paint);
        QVERIFY2(fast == ref, qPrintable(straight::describeDifference(fast, ref)));
        QVERIFY2(slow == ref, qPrintable(straight::describeDifference(slow, ref)));
        if (w == 1)
            QCOMPARE(colourAt(fast, x, y), from); // a one-column ramp shows its first colour
    }

    void rampDegenerateDrawsNothing()
    {
        const QImage blank = platform::newPicture(50, 20, QColor(1, 2, 3));
        // Zero or negative sizes draw nothing. Then the empty image below checks that a context
        // with no pixels does not fail.
        for (auto [w, h] : {std::pair{0, 5}, std::pair{5, 0}, std::pair{-5, 5}}) {
            QCOMPARE(straight::render(50, 20, [&](DrawContext &g) {
                         drawHRamp(g, false, Qt::black, Qt::white, 0, 0, w, h);
                     }),
                     blank);
        }
        QImage none;
        DrawContext g(none);
        drawHRamp(g, false, Qt::black, Qt::white, 0, 0, 10, 10);
    }

    // ---- tone filters ---------------------------------------------------

    void boostTable_data()
    {
        QTest::addColumn<int>("in");
        QTest::addColumn<int>("out");
        // Pairs of input and expected output. Inputs 40, 41 and 42 all expect 160.
        const int rows[][2] = {{0, 0}, {1, 4}, {10, 40}, {20, 80}, {40, 160}, {41, 160}, {42, 160}, {43, 161},
                               {64, 170}, {100, 186}, {128, 198}, {192, 227}, {235, 246}, {253, 254},
                               {254, 254}, {255, 255}};
        for (const auto &r : rows)
            QTest::addRow("%d", r[0]) << r[0] << r[1];
    }
    void boostTable()
    {
        QFETCH(int, in);
        QFETCH(int, out);
        QCOMPARE(boostShadowsTable()[in], out);
        // Red holds in and blue holds 255 - in, so one picture checks two table entries. Green at
        // 0 must stay 0.
        const QImage src = platform::newPicture(3, 2, QColor(in, 0, 255 - in));
        const QImage boosted = boostShadowsPictCreate(src);
        QCOMPARE(boosted.pixel(2, 1), qRgb(out, 0, boostShadowsTable()[255 - in]));
    }

    void highlightsToBlack_data()
    {
        QTest::addColumn<QColor>("in");
        QTest::addColumn<QColor>("out");
        // Greys expect 128 and above to become black while 127 is kept. Red and magenta are
        // expected unchanged.
        QTest::newRow("white") << QColor(255, 255, 255) << QColor(0, 0, 0);
        QTest::newRow("grey 128") << QColor(128, 128, 128) << QColor(0, 0, 0);
        QTest::newRow("grey 127") << QColor(127, 127, 127) << QColor(127, 127, 127);
        QTest::newRow("red") << QColor(255, 0, 0) << QColor(255, 0, 0);
        QTest::newRow("magenta") << QColor(255, 0, 255) << QColor(255, 0, 255);
        QTest::newRow("yellow") << QColor(255, 255, 0) << QColor(28, 29, 0);
        QTest::newRow("cyan") << QColor(0, 255, 255) << QColor(0, 76, 76);
        QTest::newRow("green") << QColor(0, 255, 0) << QColor(0, 105, 0);
        QTest::newRow("black") << QColor(0, 0, 0) << QColor(0, 0, 0);
    }
    void highlightsToBlack()
    {
        QFETCH(QColor, in);
        QFETCH(QColor, out);
        const QImage src = platform::newPicture(2, 2, in);
        const QImage dark = darkenHilightsInPictViaYCbCr(src);
        QCOMPARE(colourAt(dark, 1, 1), out);
        QCOMPARE(src, platform::newPicture(2, 2, in)); // the source is unchanged
    }

    void highlightsStayBelowTheirBounds()
    {
        // Over every input the results stay at or below 127 (red, blue) and 105 (green).
        QImage all(4096, 4096, QImage::Format_RGB32);
        for (int y = 0; y < 4096; ++y)
            for (int x = 0; x < 4096; ++x)
                all.setPixel(x, y, 0xff000000u | QRgb(y * 4096 + x));
        const QImage dark = darkenHilightsInPictViaYCbCr(all);
        int maxR = 0, maxG = 0, maxB = 0;
        for (int y = 0; y < 4096; ++y) {
            const QRgb *row = reinterpret_cast<const QRgb *>(dark.constScanLine(y));
            const QRgb *src = reinterpret_cast<const QRgb *>(all.constScanLine(y));
            for (int x = 0; x < 4096; ++x) {
                const double luma = 0.299 * (qRed(src[x]) / 255.0) + 0.587 * (qGreen(src[x]) / 255.0)
                    + 0.114 * (qBlue(src[x]) / 255.0);
                if (luma > 0.5) {
                    maxR = std::max(maxR, qRed(row[x]));
                    maxG = std::max(maxG, qGreen(row[x]));
                    maxB = std::max(maxB, qBlue(row[x]));
                }
            }
        }
        QVERIFY(maxR <= 127);
        QVERIFY(maxG <= 105);
        QVERIFY(maxB <= 127);
    }

    void tint_data()
    {
        QTest::addColumn<QColor>("tint");
        QTest::addColumn<QColor>("in");
        QTest::addColumn<QColor>("out");
        QTest::newRow("white copies") << QColor(255, 255, 255) << QColor(12, 130, 250) << QColor(12, 130, 250);
        QTest::newRow("black") << QColor(0, 0, 0) << QColor(12, 130, 250) << QColor(0, 0, 0);
        QTest::newRow("red") << QColor(255, 0, 0) << QColor(12, 130, 250) << QColor(12, 0, 0);
        QTest::newRow("grey 128, 255") << QColor(128, 128, 128) << QColor(255, 255, 255) << QColor(128, 128, 128);
        QTest::newRow("grey 128, 1") << QColor(128, 128, 128) << QColor(1, 1, 1) << QColor(1, 1, 1);
    }
    void tint()
    {
        QFETCH(QColor, tint);
        QFETCH(QColor, in);
        QFETCH(QColor, out);
        const QImage src = platform::newPicture(3, 3, in);
        // One pixel of the result is checked, and the source must be unchanged.
        QCOMPARE(colourAt(modulateRGBOfPict(src, tint), 2, 2), out);
        QCOMPARE(src, platform::newPicture(3, 3, in));
        // Every entry is i x channel / 255 rounded.
        const auto table = modulateTable(tint.green());
        for (int i = 0; i < 256; ++i)
            QCOMPARE(table[i], static_cast<int>(std::round(i * tint.green() / 255.0)));
    }

    void filtersRefuseEmptyPictures()
    {
        // A null picture and pictures with zero width or zero height all give a null result, while
        // a 1 x 1 picture keeps its size.
        const QImage empties[] = {QImage(), QImage(0, 10, QImage::Format_RGB32), QImage(10, 0, QImage::Format_RGB32)};
        for (const QImage &e : empties) {
            QVERIFY(boostShadowsPictCreate(e).isNull());
            QVERIFY(darkenHilightsInPictViaYCbCr(e).isNull());
            QVERIFY(modulateRGBOfPict(e, Qt::white).isNull());
        }
        const QImage one = platform::newPicture(1, 1, QColor(10, 20, 30));
        QCOMPARE(boostShadowsPictCreate(one).size(), QSize(1, 1));
        QCOMPARE(darkenHilightsInPictViaYCbCr(one).size(), QSize(1, 1));
        QCOMPARE(modulateRGBOfPict(one, Qt::white).size(), QSize(1, 1));
    }

    void filtersLayTransparentPartsOnBlack()
    {
        QImage src(2, 1, QImage::Format_ARGB32);
        src.setPixel(0, 0, qRgba(200, 100, 50, 255));
        src.setPixel(1, 0, qRgba(200, 100, 50, 0));
        // With a white tint, the opaque pixel keeps its colour and the fully transparent one comes
        // out black in an RGB32 result.
        const QImage copy = modulateRGBOfPict(src, Qt::white);
        QCOMPARE(copy.format(), QImage::Format_RGB32);
        QCOMPARE(copy.pixel(0, 0), qRgb(200, 100, 50));
        QCOMPARE(copy.pixel(1, 0), qRgb(0, 0, 0));
    }

    // ---- mini PLUGE -----------------------------------------------------

    void miniPluge_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("height");
        // left is l + d, top is t and height is s. At 1280 x 720: l = int(25.6) = 25, s = 72 and t
        // = (720 - 72)/2 = 324.
        QTest::newRow("1920x1080") << 1920 << 1080 << 0.0 << 38 << 486 << 108;
        QTest::newRow("1920x1080 fraction 1") << 1920 << 1080 << 1.0 << 47 << 486 << 108;
        QTest::newRow("1280x720") << 1280 << 720 << 0.0 << 25 << 324 << 72;
    }
    void miniPluge()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(double, fraction);
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(int, height);
        // Uses the same 2 % of the width as l, for example 38 at 1920.
        const int pw = static_cast<int>(w * 0.02);
        QColor after;
        double size = 0;
        const QImage strip = straight::render(w, h, [&](DrawContext &g) {
            drawBlackMiniPluge(g, pw, true, fraction);
            after = g.color();
            size = g.textSize();
        }, QColor(50, 50, 50));
        // The labels leave colour (18, 18, 18) and text size 18 set on g.
        QCOMPARE(after, QColor(18, 18, 18));
        QCOMPARE(size, 18.0);
        const int levels[4] = {1, 3, 6, 9};
        for (int k = 0; k < 4; ++k) {
            // Each patch is checked at its first and last columns, with ground just above and
            // below it. The gap column after it must be the black strip.
            const int x = left + 2 * k * pw;
            QCOMPARE(grayAt(strip, x, top), levels[k]);
            QCOMPARE(grayAt(strip, x + pw - 1, top + 3), levels[k]);
            QCOMPARE(grayAt(strip, x, top - 1), 50);
            QCOMPARE(grayAt(strip, x, top + height), 50);
            QCOMPARE(grayAt(strip, x + pw, top + 3), 0); // the gaps are the black strip
        }
        // The strip runs from x 0 to one bar width beyond the last bar.
        QCOMPARE(grayAt(strip, 0, top), 0);
        QCOMPARE(grayAt(strip, left + 8 * pw - 1, top), 0);
        QCOMPARE(grayAt(strip, left + 8 * pw, top), 50);

        // Without the strip, x 0 and the gaps keep the 50 ground, while the patches are still
        // drawn.
        const QImage bare = straight::render(w, h, [&](DrawContext &g) { drawBlackMiniPluge(g, pw, false, fraction); },
                                             QColor(50, 50, 50));
        QCOMPARE(grayAt(bare, 0, top), 50);
        QCOMPARE(grayAt(bare, left + pw, top + 3), 50);
        QCOMPARE(grayAt(bare, left, top + 3), 1);

        const QImage ref = straight::render(w, h, [&](DrawContext &g) { straight::miniPluge(g, pw, true, fraction); },
                                            QColor(50, 50, 50));
        QCOMPARE(strip, ref);
    }

    // ---- stamped text -----------------------------------------------------

    // Text stamped from a kept picture equals text drawn through the
    // context, on its first use and its later ones, over two grounds, and
    // falls back to drawing where a stamp cannot match: near the edges, over
    // a ground that is not flat, through a clipped painter.
    void stampedTextMatchesDrawn_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("font");
        QTest::addColumn<double>("size");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<bool>("stripe"); // a column of another colour through the text
        const QString arial = QStringLiteral("ARIAL");
        // The first glyph's cached image reaches left of its ink: a picture
        // cut close to the ink blends it differently.
        QTest::newRow("fraction 62.5/64") << "100%" << arial << 36.0 << false << 100.9765625 << 60.0 << false;
        QTest::newRow("whole position") << "0%" << arial << 18.0 << false << 100.0 << 60.0 << false;
        QTest::newRow("both fractional") << "Luma Step Chart, Nyquist T1-stepped" << arial << 24.0 << false << 57.3
                                         << 70.6 << false;
        QTest::newRow("fractional size") << "+25%" << arial << 27.5 << false << 33.25 << 80.5 << false;
        QTest::newRow("bold") << "Saturation" << arial << 20.0 << true << 40.5 << 50.0 << false;
        QTest::newRow("bold by name") << "Saturation" << QStringLiteral("Arial BOLD") << 20.0 << false << 40.5 << 50.0
                                      << false;
        QTest::newRow("left edge") << "100%" << arial << 36.0 << false << 1.0 << 60.0 << false;
        QTest::newRow("top edge") << "100%" << arial << 36.0 << false << 100.0 << 20.0 << false;
        QTest::newRow("bottom edge") << "gypq" << arial << 36.0 << false << 100.0 << 115.0 << false;
        // The stripe at x + 10 runs through the text, so the ground under it is not flat.
        QTest::newRow("ground not flat") << "100%" << arial << 36.0 << false << 100.5 << 60.0 << true;
        QTest::newRow("blank") << "   " << arial << 18.0 << false << 100.0 << 60.0 << false;
    }
    void stampedTextMatchesDrawn()
    {
        QFETCH(QString, text);
        QFETCH(QString, font);
        QFETCH(double, size);
        QFETCH(bool, bold);
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(bool, stripe);
        // Clearing first makes the first stamped draw create its pictures. The grounds 100, 0, 100
        // then check that going back to a ground already used still matches.
        clearTextStamps();
        for (const QColor &ground : {QColor(100, 100, 100), QColor(0, 0, 0), QColor(100, 100, 100)}) {
            const auto paint = [&](bool stamped) {
                return [&, stamped](DrawContext &g) {
                    g.setColor(ground);
                    g.fillRect(0, 0, g.width(), g.height());
                    if (stripe) {
                        g.setColor(platform::rgb(7, 8, 9));
                        g.fillRect(x + 10, 0, 1, g.height());
                    }
                    g.setTextFont(font);
                    g.setTextSize(size);
                    g.setBold(bold);
                    g.setColor(platform::rgb(40, 200, 90));
                    if (stamped)
                        drawStringStamped(g, text, x, y);
                    else
                        g.drawString(text, x, y);
                };
            };
            const QImage drawn = straight::render(400, 120, paint(false));
            QCOMPARE(drawn.isNull(), false);
            // Two stamped draws: the first may create the kept picture, and the second must reuse
            // it and still match.
            for (int use = 0; use < 2; ++use) {
                const QImage stamped = straight::render(400, 120, paint(true));
                QVERIFY2(stamped == drawn, qPrintable(straight::describeDifference(stamped, drawn)));
            }
            // The clipped painter takes the drawing path, which must also match.
            const QImage clipped = straight::renderClipped(400, 120, paint(true));
            QVERIFY2(clipped == drawn, qPrintable(straight::describeDifference(clipped, drawn)));
        }
    }

    // The same text at the same place, first plainly (so that its picture is
    // kept), then in a variant that draws other pixels: the variant must not
    // be served the kept picture, nor the kept width.
    void stampedTextVariantsKeptApart_data()
    {
        QTest::addColumn<QString>("variant");
        // Each variant changes one setting that alters the pixels or the width of the same string
        // at the same place.
        for (const char *v : {"bold by name", "italic", "underline", "colour in 16 bits", "painter antialiasing",
                              "vertical subpixel positions", "right to left"})
            QTest::newRow(v) << QString::fromLatin1(v);
    }
    void stampedTextVariantsKeptApart()
    {
        QFETCH(QString, variant);
        clearTextStamps();
        const QString s = QStringLiteral("Saturation 75%");
        const auto paint = [&](bool varied, bool stamped) {
            return [&, varied, stamped](DrawContext &g) {
                g.setColor(platform::rgb(30, 30, 30));
                g.fillRect(0, 0, g.width(), g.height());
                g.setTextFont(QStringLiteral("Arial"));
                g.setTextSize(22);
                QColor colour = platform::rgb(128, 128, 128);
                if (varied) {
                    if (variant == QLatin1String("bold by name"))
                        g.setTextFont(QStringLiteral("Arial BOLD"));
                    else if (variant == QLatin1String("italic"))
                        g.setItalic(true);
                    else if (variant == QLatin1String("underline"))
                        g.setUnderline(true);
                    else if (variant == QLatin1String("colour in 16 bits"))
                        colour = QColor::fromRgba64(0x7f80, 0x7f80, 0x7f80); // the same 8-bit colour
                    else if (variant == QLatin1String("painter antialiasing"))
                        g.painter().setRenderHint(QPainter::Antialiasing, true);
                    else if (variant == QLatin1String("vertical subpixel positions"))
                        g.painter().setRenderHint(QPainter::VerticalSubpixelPositioning, true);
                    else
                        g.painter().setLayoutDirection(Qt::RightToLeft);
                }
                g.setColor(colour);
                const double x = 40.25, y = 60.4;
                // The width is drawn as a 2-pixel bar under the text, so a wrong kept width shows
                // up as different pixels.
                const double width = stamped ? stampedStringWidth(g, s) : g.stringWidth(s);
                g.fillRect(x, y + 8, width, 2); // the width shows as a bar
                if (stamped)
                    drawStringStamped(g, s, x, y);
                else
                    g.drawString(s, x, y);
            };
        };
        // Plain, varied, plain: the variant comes after the plain version was kept, and the last
        // plain run checks that the variant did not replace it.
        for (bool varied : {false, true, false}) {
            const QImage drawn = straight::render(400, 120, paint(varied, false));
            const QImage stamped = straight::render(400, 120, paint(varied, true));
            QVERIFY2(stamped == drawn, qPrintable(straight::describeDifference(stamped, drawn)));
        }
    }

    // One text, font, colour and ground value drawn on frames of the three
    // 32-bit formats in turn, opaque and translucent grounds: a picture kept
    // for one format is not laid on another, where the same value means
    // another colour.
    void stampedTextAcrossFormats()
    {
        clearTextStamps();
        const QString s = QStringLiteral("Red 50%");
        // An opaque and a half-alpha ground, each on three formats over two rounds. The second
        // round meets pictures kept during the first.
        for (const uint ground : {0xff404040u, 0x80404040u}) {
            for (int round = 0; round < 2; ++round) {
                for (const QImage::Format f : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied,
                                               QImage::Format_ARGB32}) {
                    QImage images[2];
                    for (int stamped = 0; stamped < 2; ++stamped) {
                        QImage &img = images[stamped];
                        img = QImage(300, 100, f);
                        // fill with a uint writes the same raw value into every format, so the
                        // colour that value shows depends on the format.
                        img.fill(ground);
                        DrawContext g(img);
                        g.setTextFont(QStringLiteral("Arial"));
                        g.setTextSize(20);
                        g.setColor(QColor(250, 20, 20, 160));
                        if (stamped)
                            drawStringStamped(g, s, 30.5, 50);
                        else
                            g.drawString(s, 30.5, 50);
                    }
                    QVERIFY2(images[1] == images[0], qPrintable(QStringLiteral("format %1, ground %2: ").arg(int(f)).arg(ground, 8, 16)
                                                               + straight::describeDifference(images[1], images[0])));
                }
            }
        }
    }

    // A painter whose viewport moves and scales what it draws (a transform
    // the world transform does not show): the direct writers stand aside,
    // and stamped text lands where drawn text does.
    void stampedTextThroughAViewport_data()
    {
        QTest::addColumn<QRect>("viewport");
        QTest::newRow("moved") << QRect(10, 5, 300, 100);
        QTest::newRow("doubled") << QRect(0, 0, 600, 200);
    }
    void stampedTextThroughAViewport()
    {
        QFETCH(QRect, viewport);
        clearTextStamps();
        QImage images[2];
        for (int stamped = 0; stamped < 2; ++stamped) {
            images[stamped] = platform::newPicture(600, 200, QColor(1, 2, 3));
            QPainter p(&images[stamped]);
            p.setWindow(0, 0, 300, 100);
            p.setViewport(viewport);
            DrawContext g(p, 300, 100);
            // A context built on a painter exposes no image, so the direct writers cannot be used.
            QCOMPARE(g.image(), nullptr);
            g.setTextSize(20);
            g.setColor(platform::rgb(200, 200, 200));
            if (stamped)
                drawStringStamped(g, QStringLiteral("50%"), 40, 50);
            else
                g.drawString(QStringLiteral("50%"), 40, 50);
        }
        QVERIFY2(images[1] == images[0], qPrintable(straight::describeDifference(images[1], images[0])));
    }

    // Long text that changes on every frame fills the kept pictures past
    // their bound: the cache starts again and every frame stays right.
    // Text too large to stamp is drawn as it is.
    void stampedTextPastTheBound()
    {
        clearTextStamps();
        const auto paint = [](int n, double size, bool stamped) {
            return [n, size, stamped](DrawContext &g) {
                g.setColor(platform::rgb(20, 30, 40));
                g.fillRect(0, 0, g.width(), g.height());
                g.setTextFont(QStringLiteral("ARIAL"));
                g.setTextSize(size);
                g.setColor(platform::rgb(250, 250, 250));
                // The text is the four digits of 1000 + n repeated 20 times, 80 digits in all, so
                // each frame's text differs.
                const QString s = QString::number(1000 + n).repeated(20);
                if (stamped)
                    drawStringStamped(g, s, 100.5, 120);
                else
                    g.drawString(s, 100.5, 120);
            };
        };
        // About 0.4 MB a picture: the bound of 16 MB is passed after about 40.
        for (int n = 0; n < 60; ++n) {
            // Sixty frames with k = n % 48: frames 48 to 59 repeat k = 0 to 11 after the cache has
            // restarted.
            const int k = n % 48; // the first ones come back after the restart
            QCOMPARE(straight::render(2800, 200, paint(k, 56, true)), straight::render(2800, 200, paint(k, 56, false)));
        }
        // Sizes 100 and 160 on a 400-high picture are the sizes the comment above calls too large
        // to stamp.
        for (double size : {100.0, 160.0})
            QCOMPARE(straight::render(2800, 400, paint(0, size, true)), straight::render(2800, 400, paint(0, size, false)));
    }

    void stampedWidthAndCentre()
    {
        // ga is drawn with the plain helpers and gb with the stamped ones, under identical
        // settings, so the pictures must match.
        QImage a = platform::newPicture(300, 80), b = platform::newPicture(300, 80);
        DrawContext ga(a), gb(b);
        for (DrawContext *g : {&ga, &gb}) {
            g->setTextFont(QStringLiteral("ARIAL"));
            g->setTextSize(31);
            g->setColor(platform::rgb(200, 200, 200));
        }
        const QString s = QStringLiteral("75%");
        QCOMPARE(stampedStringWidth(gb, s), ga.stringWidth(s));
        QCOMPARE(stampedStringWidth(gb, s), ga.stringWidth(s)); // remembered
        gb.setTextSize(12); // another size is another width
        QCOMPARE(stampedStringWidth(gb, s), gb.stringWidth(s));
        gb.setTextSize(31);
        // Both centring helpers must place the string at the same x, giving identical pictures.
        drawCenteredString(ga, s, 150, 50);
        drawCenteredStringStamped(gb, s, 150, 50);
        QCOMPARE(b, a);
    }
};

QTEST_MAIN(TstDrawingLevels)
#include "tst_drawing_levels.moc"
