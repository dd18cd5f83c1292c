/*
 * Data-driven Qt tests for the rect type, where each foo_data slot fills named columns with rows
 * and the slot foo fetches one row at a time with QFETCH. Results are compared through show(),
 * which turns an optional rect into text so an absent result and a present one compare and print
 * plainly. The rows pin down several behaviours: intersection and union with missing or empty
 * inputs, point hits, the edge-shifting and scaling operations with their rounding, and the right
 * and bottom edges. makeRectTests hands out a new test object.
 */
#include "controls_tests.h"

#include "controls/rect.h"

#include <QtTest>

#include <optional>

using OptRect = std::optional<rect>;
// Lets QTest columns and QFETCH carry std::optional<rect>; without it the addColumn<OptRect> calls
// would not compile.
Q_DECLARE_METATYPE(OptRect)

namespace {
// Prints "none" for an empty optional and otherwise left, top, width and height, so comparing two
// strings also tells an absent rect from any present one.
QString show(const OptRect &r)
{
    if (!r)
        return QStringLiteral("none");
    return QStringLiteral("(%1, %2, %3, %4)").arg(r->left).arg(r->top).arg(r->width).arg(r->height);
}
} // namespace

// QTest runs the private slots in declaration order, and each foo_data slot supplies the rows for
// foo.
class TstRect : public QObject
{
    Q_OBJECT
private slots:
    void intersection_data()
    {
        QTest::addColumn<OptRect>("a");
        QTest::addColumn<OptRect>("b");
        QTest::addColumn<OptRect>("expected");
        // Intersection treats edges as half-open: a right edge at 10 and a left edge at 10 share
        // no area, so the result is none.
        QTest::newRow("meeting at an edge") << OptRect(rect(0, 0, 10, 10)) << OptRect(rect(10, 0, 10, 10)) << OptRect();
        QTest::newRow("meeting at a corner") << OptRect(rect(0, 0, 10, 10)) << OptRect(rect(10, 10, 5, 5)) << OptRect();
        // The overlap is [9,10) on both axes, which is one pixel at (9, 9).
        QTest::newRow("one pixel overlap") << OptRect(rect(0, 0, 10, 10)) << OptRect(rect(9, 9, 10, 10))
                                           << OptRect(rect(9, 9, 1, 1));
        QTest::newRow("inside, a first") << OptRect(rect(0, 0, 100, 100)) << OptRect(rect(10, 20, 5, 5))
                                         << OptRect(rect(10, 20, 5, 5));
        QTest::newRow("inside, b first") << OptRect(rect(10, 20, 5, 5)) << OptRect(rect(0, 0, 100, 100))
                                         << OptRect(rect(10, 20, 5, 5));
        // A wide flat bar crosses a tall thin one: x overlaps on [20,30) and y on [10,20), giving
        // 10 x 10 at (20, 10).
        QTest::newRow("crossing") << OptRect(rect(0, 10, 50, 10)) << OptRect(rect(20, 0, 10, 40))
                                  << OptRect(rect(20, 10, 10, 10));
        QTest::newRow("apart") << OptRect(rect(0, 0, 10, 10)) << OptRect(rect(30, 0, 10, 10)) << OptRect();
        QTest::newRow("apart vertically") << OptRect(rect(0, 0, 10, 10)) << OptRect(rect(0, 30, 10, 10)) << OptRect();
        QTest::newRow("a missing") << OptRect() << OptRect(rect(0, 0, 10, 10)) << OptRect();
        QTest::newRow("b missing") << OptRect(rect(0, 0, 10, 10)) << OptRect() << OptRect();
        // A rect with width 0 or a negative height counts as empty, so it intersects nothing even
        // when it lies inside a.
        QTest::newRow("width 0") << OptRect(rect(0, 0, 10, 10)) << OptRect(rect(2, 2, 0, 5)) << OptRect();
        QTest::newRow("negative height") << OptRect(rect(0, 0, 10, 10)) << OptRect(rect(2, 8, 5, -3)) << OptRect();
        // These lefts do not fit in 32 bits; x overlaps on [5000000050, 5000000100) and y on [5,
        // 10).
        QTest::newRow("beyond 32 bits") << OptRect(rect(5000000000LL, 0, 100, 10))
                                        << OptRect(rect(5000000050LL, 5, 100, 10))
                                        << OptRect(rect(5000000050LL, 5, 50, 5));
        // The zone box against a 1920 x 1080 screen, as the projector window asks.
        QTest::newRow("zone box on screen") << OptRect(rect(1700, 900, 300, 200)) << OptRect(rect(0, 0, 1920, 1080))
                                            << OptRect(rect(1700, 900, 220, 180));
    }
    void intersection()
    {
        QFETCH(OptRect, a);
        QFETCH(OptRect, b);
        QFETCH(OptRect, expected);
        // Keeps a copy of a so the second compare proves intersection leaves its first argument
        // unchanged.
        const OptRect before = a;
        QCOMPARE(show(rect::intersection(a, b)), show(expected));
        QCOMPARE(show(a), show(before));
    }

    void unionOf_data()
    {
        QTest::addColumn<OptRect>("a");
        QTest::addColumn<OptRect>("b");
        QTest::addColumn<OptRect>("expected");
        // The union is the bounding box: right is max(10, 25) and bottom is max(10, 35), so it is
        // 25 x 35 from the origin.
        QTest::newRow("apart: bounding box") << OptRect(rect(0, 0, 10, 10)) << OptRect(rect(20, 30, 5, 5))
                                             << OptRect(rect(0, 0, 25, 35));
        // Left is min(5, 0) = 0 and top is min(5, 8) = 5. Right is max(15, 8) = 15 and bottom is
        // max(15, 28) = 28, giving 15 x 23.
        QTest::newRow("overlapping") << OptRect(rect(5, 5, 10, 10)) << OptRect(rect(0, 8, 8, 20))
                                     << OptRect(rect(0, 5, 15, 23));
        QTest::newRow("a missing") << OptRect() << OptRect(rect(3, 4, 5, 6)) << OptRect(rect(3, 4, 5, 6));
        // An empty rect, whether from zero height or negative width, is dropped instead of
        // stretching the box, so the other rect comes back as is.
        QTest::newRow("b of height 0") << OptRect(rect(3, 4, 5, 6)) << OptRect(rect(100, 100, 5, 0))
                                       << OptRect(rect(3, 4, 5, 6));
        QTest::newRow("a of width -1") << OptRect(rect(-50, -50, -1, 5)) << OptRect(rect(3, 4, 5, 6))
                                       << OptRect(rect(3, 4, 5, 6));
        // With no non-empty input the union is none, not a zero-size rect.
        QTest::newRow("both empty") << OptRect(rect(0, 0, 0, 0)) << OptRect() << OptRect();
        QTest::newRow("both missing") << OptRect() << OptRect() << OptRect();
    }
    void unionOf()
    {
        QFETCH(OptRect, a);
        QFETCH(OptRect, b);
        QFETCH(OptRect, expected);
        QCOMPARE(show(rect::unionOf(a, b)), show(expected));
    }

    void copyOf()
    {
        QCOMPARE(show(rect::CopyOf(std::nullopt)), QStringLiteral("none"));
        rect original(1, 2, 3, 4);
        OptRect copy = rect::CopyOf(original);
        QVERIFY(copy);
        QCOMPARE(*copy, original);
        // Changing the copy must leave the original alone, so CopyOf has to return a separate
        // value.
        copy->left = 99;
        QCOMPARE(original.left, 1);
    }

    void pointTests_data()
    {
        QTest::addColumn<qint64>("x");
        QTest::addColumn<qint64>("y");
        QTest::addColumn<qint64>("margin"); // -1: xyWithin
        QTest::addColumn<bool>("inside");
        // All on (0, 0, 10, 10).
        QTest::newRow("far corner counts") << qint64(10) << qint64(10) << qint64(-1) << true;
        // Point tests include the far edge, so both (0, 0) and (10, 10) count, unlike the
        // half-open edges of intersection.
        QTest::newRow("origin counts") << qint64(0) << qint64(0) << qint64(-1) << true;
        QTest::newRow("right of it") << qint64(11) << qint64(5) << qint64(-1) << false;
        QTest::newRow("left of it") << qint64(-1) << qint64(0) << qint64(-1) << false;
        QTest::newRow("below it") << qint64(5) << qint64(11) << qint64(-1) << false;
        // A margin of 2 widens the range to [-2, 12] on each axis, so (12, -2) is inside while x =
        // 13 or y = -3 is outside.
        QTest::newRow("sloppy: within the margin") << qint64(12) << qint64(-2) << qint64(2) << true;
        QTest::newRow("sloppy: beyond the margin") << qint64(13) << qint64(0) << qint64(2) << false;
        QTest::newRow("sloppy: above the margin") << qint64(5) << qint64(-3) << qint64(2) << false;
    }
    void pointTests()
    {
        QFETCH(qint64, x);
        QFETCH(qint64, y);
        QFETCH(qint64, margin);
        QFETCH(bool, inside);
        const rect r(0, 0, 10, 10);
        // A negative margin selects the plain xyWithin test, matching the -1 marker in the column.
        QCOMPARE(margin < 0 ? r.xyWithin(x, y) : r.xyWithinSloppy(x, y, margin), inside);
    }

    void operations_data()
    {
        QTest::addColumn<OptRect>("start");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QList<double>>("args");
        QTest::addColumn<OptRect>("expected");
        // Arguments run left, top, right, bottom: contracting by 4 moves left and top to 4 and
        // takes 8 off each size.
        QTest::newRow("contract by 4") << OptRect(rect(0, 0, 10, 10)) << "contract" << QList<double>{4, 4, 4, 4}
                                       << OptRect(rect(4, 4, 2, 2));
        // 10 - 12 would give -2, so contract clamps the size at 0 while still moving left and top
        // by 6.
        QTest::newRow("contract by 6 clamps the size") << OptRect(rect(0, 0, 10, 10)) << "contract"
                                                       << QList<double>{6, 6, 6, 6} << OptRect(rect(6, 6, 0, 0));
        // Left becomes 10 - 1 = 9 and top 10 - 2 = 8. Width becomes 5 + 1 + 3 = 9 and height 5 + 2
        // + 4 = 11.
        QTest::newRow("expand 1 2 3 4") << OptRect(rect(10, 10, 5, 5)) << "expand" << QList<double>{1, 2, 3, 4}
                                        << OptRect(rect(9, 8, 9, 11));
        // expand does not clamp: left moves to 3 and width becomes 2 - 3 = -1.
        QTest::newRow("expand by negatives does not clamp") << OptRect(rect(0, 0, 2, 2)) << "expand"
                                                            << QList<double>{-3, 0, 0, 0} << OptRect(rect(3, 0, -1, 2));
        // Height keeps the aspect ratio: 5 * 20 / 10 = 10.
        QTest::newRow("scaleToWidth 20") << OptRect(rect(0, 0, 10, 5)) << "scaleToWidth" << QList<double>{20}
                                         << OptRect(rect(0, 0, 20, 10));
        // The new height is 1 * 2 / 3, about 0.67, which rounds to 1 instead of truncating to 0.
        QTest::newRow("scaleToWidth 2 rounds 2/3") << OptRect(rect(0, 0, 3, 1)) << "scaleToWidth"
                                                   << QList<double>{2} << OptRect(rect(0, 0, 2, 1));
        // A zero width, either as the source here or as the target below, leaves the rect
        // unchanged.
        QTest::newRow("scaleToWidth of width 0") << OptRect(rect(1, 1, 0, 5)) << "scaleToWidth" << QList<double>{20}
                                                 << OptRect(rect(1, 1, 0, 5));
        QTest::newRow("scaleToWidth to 0") << OptRect(rect(1, 1, 10, 5)) << "scaleToWidth" << QList<double>{0}
                                           << OptRect(rect(1, 1, 10, 5));
        // All four values are scaled, left and top included: 2, 4, 10 and 6 become 3, 6, 15 and 9.
        QTest::newRow("multiplyLTWHby 1.5") << OptRect(rect(2, 4, 10, 6)) << "multiplyLTWHby" << QList<double>{1.5}
                                            << OptRect(rect(3, 6, 15, 9));
        // Halves round away from zero: -2.5 becomes -3, 2.5 becomes 3, 1.5 becomes 2 and -1.5
        // becomes -2.
        QTest::newRow("multiplyLTWHby halves away from zero") << OptRect(rect(-5, 5, 3, -3)) << "multiplyLTWHby"
                                                              << QList<double>{0.5} << OptRect(rect(-3, 3, 2, -2));
        // scaleBy keeps left and top and scales only width and height.
        QTest::newRow("scaleBy 2") << OptRect(rect(3, 3, 5, 5)) << "scaleBy" << QList<double>{2.0}
                                   << OptRect(rect(3, 3, 10, 10));
        QTest::newRow("scaleBy 0.5") << OptRect(rect(0, 0, 6, 4)) << "scaleBy" << QList<double>{0.5}
                                     << OptRect(rect(0, 0, 3, 2));
        // 5 * 0.5 = 2.5 becomes 3 and 3 * 0.5 = 1.5 becomes 2.
        QTest::newRow("scaleBy 0.5 rounds halves up") << OptRect(rect(7, 7, 5, 3)) << "scaleBy" << QList<double>{0.5}
                                                      << OptRect(rect(7, 7, 3, 2));
        QTest::newRow("setRect") << OptRect(rect()) << "setRect" << QList<double>{1, 2, 3, 4}
                                 << OptRect(rect(1, 2, 3, 4));
    }
    void operations()
    {
        QFETCH(OptRect, start);
        QFETCH(QString, operation);
        QFETCH(QList<double>, args);
        QFETCH(OptRect, expected);
        // Every row gives a start value, so the optional is always engaged here.
        rect r = *start;
        // Truncates a double toward zero; the rows for the integer operations hold only whole
        // numbers, so nothing is lost.
        auto i = [&](int n) { return static_cast<std::int64_t>(args.at(n)); };
        // An unrecognised operation name fails the row instead of letting it pass silently.
        if (operation == "contract")
            r.contract(i(0), i(1), i(2), i(3));
        else if (operation == "expand")
            r.expand(i(0), i(1), i(2), i(3));
        else if (operation == "scaleToWidth")
            r.scaleToWidth(i(0));
        else if (operation == "multiplyLTWHby")
            r.multiplyLTWHby(args.at(0));
        else if (operation == "scaleBy")
            r.scaleBy(args.at(0));
        else if (operation == "setRect")
            r.setRect(i(0), i(1), i(2), i(3));
        else
            QFAIL("unknown operation");
        QCOMPARE(show(r), show(expected));
    }

    void edges()
    {
        const rect r(5, 6, 10, 20);
        // right and bottom are left + width and top + height, here 5 + 10 and 6 + 20.
        QCOMPARE(r.right(), std::int64_t(15));
        QCOMPARE(r.bottom(), std::int64_t(26));
    }
};

QObject *makeRectTests()
{
    // Builds a fresh test object on each call; this function keeps no reference to it.
    return new TstRect;
}

#include "tst_rect.moc"
