#include <QtTest>

#include "drawing/barssteps.h"
#include "drawing/texthelpers.h"
#include "platform/color.h"
#include "platform/drawcontext.h"
#include "straight_levels.h"

using namespace appGlobals;
using platform::DrawContext;

namespace {
int grayAt(const QImage &img, int x, int y) { return qRed(img.pixel(x, y)); }
QColor colourAt(const QImage &img, int x, int y) { return QColor(img.pixel(x, y)); }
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
        QTest::newRow("wide") << 12
            << QList<int>{0, 0, 20, 100, 180, 200, 200, 200, 200, 200, 200, 200, 200, 180, 100, 20, 0, 0};
        // Five wide: x + 1 keeps the 90 % left blend, x + 3 the bar colour.
        QTest::newRow("five") << 5 << QList<int>{0, 0, 20, 100, 180, 200, 200, 100, 20, 0, 0};
        // One wide: only the blend into the right colour shows.
        QTest::newRow("one") << 1 << QList<int>{200, 200, 180, 100, 20, 0, 0};
    }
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
            drawHBar(g, Qt::black, Qt::white, QColor(7, 8, 9, 100), 10, 2, 8, 4);
            after = g.color();
        });
        QCOMPARE(after, QColor(7, 8, 9));
    }

    void hBarDegenerateDrawsNothing()
    {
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
        QVERIFY2(fast == ref, qPrintable(straight::describeDifference(fast, ref)));
    }

    void hBarTranslucentBarBlendsLikeAFill()
    {
        // A bar colour with alpha is filled as the toolkit fills it.
        const QColor half(255, 0, 0, 128);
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
            fill(0, 0, 50, 40, qRgb(10, 10, 10));
            fill(5, 5, 20, 20, qRgb(200, 0, 0));
            fill(15, 0, 10, 40, qRgb(0, 200, 0));
            fill(10, 10, 30, 5, qRgb(0, 0, 200));
            fill(-5, 30, 70, 20, qRgb(50, 60, 70));
        };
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
            QVERIFY(directImage(g) != nullptr);
            g.setTransparency(25);
            QVERIFY(directImage(g) == nullptr);
            g.setTransparency(0);
            g.painter().setClipRect(0, 0, 5, 5);
            QVERIFY(directImage(g) == nullptr);
        }
        QImage rgb888(10, 10, QImage::Format_RGB888);
        rgb888.fill(Qt::black);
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
                QVERIFY(directImage(c) != nullptr);
                drawHBar(c, Qt::black, QColor(100, 150, 200), Qt::black, 10, 5, 20, 10);
            });
        }
        const QImage ref = straight::render(40, 20, [](DrawContext &g) {
            g.setColor(Qt::black);
            g.fillRect(0, 0, 40, 20);
            straight::hBar(g, Qt::black, QColor(100, 150, 200), Qt::black, 10, 5, 20, 10);
        });
        QCOMPARE(rgb888.convertToFormat(QImage::Format_RGB32), ref);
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
};

QTEST_MAIN(TstDrawingLevels)
#include "tst_drawing_levels.moc"
