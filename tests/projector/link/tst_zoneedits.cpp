// Nudges, zeroing, vouching, marks and interpolation.
#include "linktestsupport.h"

#include "projector/link/linkstate.h"
#include "projector/link/zoneedits.h"

#include <QTest>

using namespace vornJVCcomms;

namespace {
// Exercises the zone-editing calls on the red and blue records: nudges clamped to -31..31 for one
// point or a whole panel, zeroing a panel, vouching for it as safe, the mark grid with its
// microsecond stamps, and interpolation between the marked rectangle's corners. Points are written
// with setPoint straight into a record's bytes and read back with pointOf through the library's
// own retrieve call. tailOf gives the bytes after the 121 points, so tests can check that edits
// leave them alone. The recording window m_window collects what the link reports, and its marks
// list holds the marked count after each change.
struct P
{
    int h;
    int v;
};

// H goes into the byte at offsetOf(x, y) and V into the byte after it, both narrowed through
// qint8.
void setPoint(int c, int x, int y, int h, int v)
{
    zoneRecord(c).setByteAt(cZoneDataRecord::offsetOf(x, y), qint8(h));
    zoneRecord(c).setByteAt(cZoneDataRecord::offsetOf(x, y) + 1, qint8(v));
}

// Both outputs start at 0, so a failed read shows up as the point (0, 0).
P pointOf(int c, int x, int y)
{
    qint8 h = 0, v = 0;
    ZoneDataHVatZoneXYretrieve(c, h, v, x, y);
    return {h, v};
}

// 11 x 11 points of two bytes each fill 242 bytes, so this is bytes 242..255, which no zone edit
// may change.
QByteArray tailOf(int c)
{
    return zoneRecord(c).stringOfBlock().mid(242);
}
} // namespace

// Test slots run one after another on the link's shared records, marks and window.
class TstZoneEdits : public LinkTestCase
{
    Q_OBJECT

private slots:
    // The three rows marked "mended" wrapped through a signed byte before the
    // clamp and landed on the wrong side (or did not move); sums are whole numbers now.
    void nudgeValue_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<qint64>("delta");
        QTest::addColumn<int>("result");
        // 30 + 4 = 34, clamped to 31.
        QTest::newRow("30 +4") << 30 << qint64(4) << 31;
        QTest::newRow("31 +1") << 31 << qint64(1) << 31;
        QTest::newRow("-31 -4") << -31 << qint64(-4) << -31;
        QTest::newRow("5 -36") << 5 << qint64(-36) << -31;
        QTest::newRow("0 +40") << 0 << qint64(40) << 31;
        // 0 + 200 = 200, clamped to 31 as a whole number; taken as a byte, 200 would have been
        // -56.
        QTest::newRow("0 +200 (mended)") << 0 << qint64(200) << 31;
        QTest::newRow("0 +256 (mended)") << 0 << qint64(256) << 31;
        // A stored value already outside the range is clamped too: 127 + 1 gives 31.
        QTest::newRow("127 +1 (mended)") << 127 << qint64(1) << 31;
        // -100 + 1 = -99 is still below -31, so it is raised to -31.
        QTest::newRow("-100 +1") << -100 << qint64(1) << -31;
        QTest::newRow("-128 -1") << -128 << qint64(-1) << -31;
        // 3 - 4 = -1 lies inside the range and is kept.
        QTest::newRow("3 -4") << 3 << qint64(-4) << -1;
        // The sum must not overflow even at the qint64 limits: the maximum gives 31 and the
        // minimum gives -31.
        QTest::newRow("huge delta") << 0 << std::numeric_limits<qint64>::max() << 31;
        QTest::newRow("huge negative delta") << 0 << std::numeric_limits<qint64>::min() << -31;
    }
    void nudgeValue()
    {
        QFETCH(int, stored);
        QFETCH(qint64, delta);
        QFETCH(int, result);
        QCOMPARE(int(nudgedZoneValue(qint8(stored), delta)), result);

        // The same through a point nudge, on H and (with the negated delta) on V.
        setPoint(red, 3, 4, stored, -stored > 127 ? 127 : -stored);
        // The V delta is 0, so only H is compared; V was seeded with -stored, capped at 127 for a
        // stored value of -128.
        ZoneDataHVmodifyZoneAtXYstored(red, delta, 0, 3, 4);
        QCOMPARE(pointOf(red, 3, 4).h, result);
    }

    void nudgePointTouchesOnlyThatPoint()
    {
        // The whole block, tail included, holds seeded bytes, so a stray write anywhere shows in
        // the compare.
        const QByteArray before = seededBytes(256, 21);
        zoneRecord(red).storeStringAsBlock(before);
        setPoint(red, 3, 4, 31, 7);
        // Set beforehand to show that a nudge which changes nothing leaves the flag on.
        zoneRecord(red).setSafeToSend(true);
        const QByteArray start = zoneRecord(red).stringOfBlock();

        ZoneDataHVmodifyZoneAtXYstored(red, 1, 0, 3, 4);

        QCOMPARE(zoneRecord(red).stringOfBlock(), start); // H was at 31 already
        QVERIFY(zoneDataRED->safeToSend());
        // H 31 - 4 = 27 and V 7 + 4 = 11; only these two bytes may differ from start.
        ZoneDataHVmodifyZoneAtXYstored(red, -4, 4, 3, 4);
        QByteArray expected = start;
        expected[cZoneDataRecord::offsetOf(3, 4)] = char(27);
        expected[cZoneDataRecord::offsetOf(3, 4) + 1] = char(11);
        QCOMPARE(zoneRecord(red).stringOfBlock(), expected);
        QVERIFY(zoneDataBLUE); // both records are made
        // Nudges report nothing to the window: no events and no log lines.
        QVERIFY(m_window.events.isEmpty());
        QVERIFY(m_window.lines.empty());
    }

    void nudgeOutsideGridMakesRecordsOnly_data()
    {
        QTest::addColumn<qint64>("x");
        QTest::addColumn<qint64>("y");
        // x = 11 and y = -1 lie just outside the 0..10 grid.
        QTest::newRow("x 11") << qint64(11) << qint64(3);
        QTest::newRow("y -1") << qint64(3) << qint64(-1);
    }
    void nudgeOutsideGridMakesRecordsOnly()
    {
        QFETCH(qint64, x);
        QFETCH(qint64, y);
        // An out-of-grid nudge still creates both records, all zeros, and leaves red's flag off.
        ZoneDataHVmodifyZoneAtXYstored(blue, 4, 4, x, y);
        QVERIFY(zoneDataRED);
        QVERIFY(zoneDataBLUE);
        QCOMPARE(zoneDataRED->stringOfBlock(), QByteArray(256, '\0'));
        QCOMPARE(zoneDataBLUE->stringOfBlock(), QByteArray(256, '\0'));
        QVERIFY(!zoneDataRED->safeToSend());
    }

    void nudgeWholePanel()
    {
        QByteArray block(256, '\0');
        // Tail bytes 0xA0..0xAD, so keeping the tail is visible.
        for (int i = 242; i < 256; ++i)
            block[i] = char(0xA0 + i - 242);
        zoneRecord(blue).storeStringAsBlock(block);
        // V 30 + 4 clamps to 31 at (6, 2); an H delta of 0 keeps -5.
        setPoint(blue, 6, 2, -5, 30);
        ZoneDataHVmodifyAllZonesStored(blue, 0, 4);
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 11; ++x) {
                const P p = pointOf(blue, x, y);
                const bool special = x == 6 && y == 2;
                QCOMPARE(p.h, special ? -5 : 0);
                QCOMPARE(p.v, special ? 31 : 4);
            }
        QCOMPARE(tailOf(blue), block.mid(242));
        // Only blue is nudged; the red record exists and stays all zeros.
        QCOMPARE(zoneDataRED->stringOfBlock(), QByteArray(256, '\0'));
    }

    void zeroOnePanel()
    {
        const QByteArray redBlock = seededBytes(256, 31);
        const QByteArray blueBlock = seededBytes(256, 32);
        zoneRecord(red).storeStringAsBlock(redBlock);
        zoneRecord(blue).storeStringAsBlock(blueBlock);
        // Both are flagged safe so the test can show that zeroing clears only blue's flag.
        ZoneHVdataMarkAsSafe(red);
        ZoneHVdataMarkAsSafe(blue);

        ZoneHVdataZero(blue);

        // Zeroing clears the 242 point bytes and keeps blue's tail.
        QByteArray expected(242, '\0');
        expected += blueBlock.mid(242);
        QCOMPARE(zoneDataBLUE->stringOfBlock(), expected);
        QVERIFY(!zoneDataBLUE->safeToSend());
        QCOMPARE(zoneDataRED->stringOfBlock(), redBlock);
        QVERIFY(zoneDataRED->safeToSend());
        // The window hears one not-safe report for the one zeroed panel.
        QCOMPARE(m_window.notSafe, 1);

        // A nudge after zeroing changes the data; the flag stays off.
        ZoneDataHVmodifyZoneAtXYstored(blue, 1, 0, 0, 0);
        QCOMPARE(pointOf(blue, 0, 0).h, 1);
        QVERIFY(!zoneDataBLUE->safeToSend());
    }

    void vouchWithoutRecords()
    {
        // Vouching creates each missing record, all zeros, and sets its flag without any window
        // event.
        ZoneHVdataMarkAsSafe(red);
        ZoneHVdataMarkAsSafe(blue);
        QVERIFY(zoneDataRED && zoneDataRED->safeToSend());
        QVERIFY(zoneDataBLUE && zoneDataBLUE->safeToSend());
        QCOMPARE(zoneDataBLUE->stringOfBlock(), QByteArray(256, '\0'));
        QVERIFY(m_window.events.isEmpty());
    }

    // ---- marks -------------------------------------------------------------

    void toggleTwice()
    {
        // m_window.marks gets the marked count after each toggle: 1, 2, then 1 after the untoggle.
        ZoneAtXYtoggleMark(2, 2);
        ZoneAtXYtoggleMark(4, 7);
        QVERIFY(zoneMarked[4][7]);
        // A later mark gets a larger stamp.
        QVERIFY(zoneMarkedMicroseconds[4][7] > zoneMarkedMicroseconds[2][2]);
        ZoneAtXYtoggleMark(4, 7);
        QVERIFY(!zoneMarked[4][7]);
        // Unmarking resets the stamp to 0.0.
        QCOMPARE(zoneMarkedMicroseconds[4][7], 0.0);
        QCOMPARE(m_window.marks, (std::vector<int>{1, 2, 1}));
    }

    void toggleOutsideGrid()
    {
        // Points outside 0..10 are ignored: no report and no mark.
        ZoneAtXYtoggleMark(11, 0);
        ZoneAtXYtoggleMark(0, -1);
        ZoneAtXYmark(-1, 0);
        QVERIFY(m_window.marks.empty());
        QCOMPARE(zoneMarkedCount(), 0);
    }

    void smartMarkRefreshesExistingMark()
    {
        // The smart mark sets 17 points: the 3 x 3 grid at 0, 5 and 10, plus eight inner points at
        // 1, 5 and 9. (5, 5) is already among them.
        ZoneAtXYtoggleMark(5, 5);
        m_window.marks.clear();
        ZoneAtXYSmartMark();
        // Re-marking (5, 5) counts once, so the total is 17, but it still gives a report: 2, 3, 4,
        // 5, then 5 again, then up to 17.
        QCOMPARE(zoneMarkedCount(), 17);
        QCOMPARE(m_window.marks.size(), std::size_t(17));
        QCOMPARE(m_window.marks.back(), 17);
        // The first smart point joins the one existing mark, so the first count is 2.
        QCOMPARE(m_window.marks.front(), 2);
        // (5,5) is the fifth point: its stamp now lies between the fourth's and the sixth's.
        QVERIFY(zoneMarkedMicroseconds[5][5] > zoneMarkedMicroseconds[0][5]);
        QVERIFY(zoneMarkedMicroseconds[5][5] < zoneMarkedMicroseconds[10][5]);
    }

    // Removing the oldest mark takes the smart mark's points in marking order.
    void clearOldestFollowsMarkingOrder()
    {
        ZoneAtXYSmartMark();
        m_window.marks.clear();
        // Marking order of the smart mark: the outer 3 x 3 row by row, then the inner eight.
        const int order[17][2] = {{0, 0}, {5, 0}, {10, 0}, {0, 5}, {5, 5}, {10, 5}, {0, 10}, {5, 10}, {10, 10},
                                  {1, 1}, {5, 1}, {9, 1}, {1, 5}, {9, 5}, {1, 9}, {5, 9}, {9, 9}};
        for (int i = 0; i < 17; ++i) {
            QVERIFY(zoneMarked[order[i][0]][order[i][1]]);
            ZoneClearOldestMark();
            QVERIFY2(!zoneMarked[order[i][0]][order[i][1]], qPrintable(QString::number(i)));
            QCOMPARE(zoneMarkedMicroseconds[order[i][0]][order[i][1]], 0.0);
            // Each removal reports one fewer mark: 16, 15, and so on down to 0.
            QCOMPARE(m_window.marks.back(), 16 - i);
        }
        ZoneClearOldestMark(); // nothing left: no report
        // Still 17 reports: clearing with no marks left added none.
        QCOMPARE(m_window.marks.size(), std::size_t(17));
    }

    void clearOldestEqualStampsTakesFirstInRows()
    {
        // Marks are set directly with chosen stamps; [1][3] and [2][3] tie as oldest at 100.
        zoneMarked[7][1] = true;
        zoneMarked[2][3] = true;
        zoneMarked[1][3] = true;
        zoneMarkedMicroseconds[7][1] = 500;
        zoneMarkedMicroseconds[2][3] = 100;
        zoneMarkedMicroseconds[1][3] = 100;
        ZoneClearOldestMark();
        // Of the tied pair, [1][3] comes first in the scan and is the one cleared; the count
        // reported is 2.
        QVERIFY(!zoneMarked[1][3]);
        QVERIFY(zoneMarked[2][3]);
        QVERIFY(zoneMarked[7][1]);
        QCOMPARE(m_window.marks, std::vector<int>{2});
    }

    void remarkMakesNewest()
    {
        ZoneAtXYmark(1, 1);
        ZoneAtXYmark(2, 2);
        // Re-marking (1, 1) gives it a new stamp, so (2, 2) becomes the oldest while the count
        // stays 2.
        ZoneAtXYmark(1, 1);
        QCOMPARE(zoneMarkedCount(), 2);
        ZoneClearOldestMark();
        QVERIFY(!zoneMarked[2][2]);
        QVERIFY(zoneMarked[1][1]);
    }

    void clearAllKeepsStamps()
    {
        ZoneAtXYmark(3, 3);
        const double stamp = zoneMarkedMicroseconds[3][3];
        ZoneAtXYclearAllMarks();
        QCOMPARE(zoneMarkedCount(), 0);
        QCOMPARE(m_window.marks.back(), 0);
        // Clearing all marks leaves the old stamps in place.
        QCOMPARE(zoneMarkedMicroseconds[3][3], stamp);
        ZoneClearOldestMark(); // a stale stamp is never read
        // Only the mark and the clear-all gave reports.
        QCOMPARE(m_window.marks.size(), std::size_t(2));
        // ZoneClearAllMarks also reports a count of 0.
        ZoneClearAllMarks();
        QCOMPARE(m_window.marks.back(), 0);
    }

    void stampsStrictlyIncrease()
    {
        // 10000 stamps in a row must strictly increase, so no two marks can tie through their
        // stamps.
        double last = nextMarkStamp();
        for (int i = 0; i < 10000; ++i) {
            const double next = nextMarkStamp();
            QVERIFY(next > last);
            last = next;
        }
    }

    // ---- interpolation ----------------------------------------------------

    void interpolateWorkedExample()
    {
        // Corners of the rectangle x 0..4, y 0..2; every other point starts at zero.
        setPoint(red, 0, 0, 10, -5);
        setPoint(red, 4, 0, 0, 3);
        setPoint(red, 0, 2, -7, 0);
        setPoint(red, 4, 2, 1, -1);
        setPoint(red, 7, 1, 9, 9); // outside the rectangle
        // These two marks are opposite corners and set the rectangle.
        ZoneAtXYtoggleMark(0, 0);
        ZoneAtXYtoggleMark(4, 2);
        const QByteArray tail = tailOf(red);

        ZoneInterpolateBetweenMarked(red);

        // Bilinear blend of the corners, truncated toward zero. At (2, 1) H is 5 on the top edge
        // and -3 on the bottom edge, giving 1. At (1, 1) H is 7.5 and -5, giving 1.25, stored as
        // 1.
        const P expected[3][5] = {
            {{10, -5}, {7, -3}, {5, -1}, {2, 1}, {0, 3}},
            {{1, -2}, {1, -1}, {1, 0}, {0, 0}, {0, 1}},
            {{-7, 0}, {-5, 0}, {-3, 0}, {-1, 0}, {1, -1}},
        };
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 11; ++x) {
                const P got = pointOf(red, x, y);
                P want{0, 0};
                // Outside the rectangle points keep their seeded value: zero, or 9, 9 at (7, 1).
                if (x <= 4 && y <= 2)
                    want = expected[y][x];
                if (x == 7 && y == 1)
                    want = {9, 9};
                QVERIFY2(got.h == want.h && got.v == want.v,
                         qPrintable(QStringLiteral("(%1,%2) got (%3,%4)").arg(x).arg(y).arg(got.h).arg(got.v)));
            }
        QCOMPARE(tailOf(red), tail);
        QVERIFY(!zoneDataBLUE); // only the colour given is touched
        // Interpolation leaves the marks in place.
        QCOMPARE(zoneMarkedCount(), 2);
    }

    void interpolateSingleRow()
    {
        setPoint(blue, 0, 3, -20, 10);
        setPoint(blue, 10, 3, 20, -10);
        setPoint(blue, 5, 3, 25, 25);
        setPoint(blue, 5, 4, 6, 6);
        // Three marks on row 3 give a rectangle one row high, from x 0 to x 10.
        ZoneAtXYtoggleMark(0, 3);
        ZoneAtXYtoggleMark(5, 3);
        ZoneAtXYtoggleMark(10, 3);
        ZoneInterpolateBetweenMarked(blue);
        for (int x = 1; x <= 9; ++x) {
            if (x == 5)
                continue;
            // t runs along the 10-unit span. At x = 3, H is -20 + 12 = -8 and V is 10 - 6 = 4.
            const double t = x / 10.0;
            QCOMPARE(pointOf(blue, x, 3).h, int(std::trunc(-20 + t * 40)));
            QCOMPARE(pointOf(blue, x, 3).v, int(std::trunc(10 + t * -20)));
        }
        QCOMPARE(pointOf(blue, 5, 3).h, 25); // marked: kept, and it does not split the row
        QCOMPARE(pointOf(blue, 5, 4).h, 6);  // other rows untouched
    }

    void interpolateSingleColumn()
    {
        setPoint(red, 4, 1, 8, -8);
        setPoint(red, 4, 9, -8, 8);
        setPoint(red, 3, 5, 2, 2);
        ZoneAtXYtoggleMark(4, 1);
        ZoneAtXYtoggleMark(4, 9);
        ZoneInterpolateBetweenMarked(red);
        for (int y = 2; y <= 8; ++y) {
            // t is measured from y = 1 over 8 units; at y = 5 it is 0.5, so H is 8 - 8 = 0.
            const double t = (y - 1) / 8.0;
            QCOMPARE(pointOf(red, 4, y).h, int(std::trunc(8 + t * -16)));
            QCOMPARE(pointOf(red, 4, y).v, int(std::trunc(-8 + t * 16)));
        }
        // Column 3 is outside the one-column rectangle and stays unchanged.
        QCOMPARE(pointOf(red, 3, 5).h, 2);
    }

    void interpolateNarrowRectangleChangesNothing_data()
    {
        QTest::addColumn<QList<QPoint>>("marks");
        // One mark, two diagonal neighbours (a 2 x 2 rectangle made only of corners) and no marks
        // leave no point to fill.
        QTest::newRow("one mark") << QList<QPoint>{{5, 5}};
        QTest::newRow("diagonal neighbours") << QList<QPoint>{{2, 3}, {3, 4}};
        QTest::newRow("no marks") << QList<QPoint>{};
    }
    void interpolateNarrowRectangleChangesNothing()
    {
        QFETCH(QList<QPoint>, marks);
        const QByteArray block = seededBytes(256, 41);
        zoneRecord(red).storeStringAsBlock(block);
        for (const QPoint &p : marks)
            ZoneAtXYtoggleMark(p.x(), p.y());
        ZoneInterpolateBetweenMarked(red);
        // The block, tail included, must come back byte for byte.
        QCOMPARE(zoneDataRED->stringOfBlock(), block);
    }

    void interpolateWholeGridFromCorners()
    {
        setPoint(red, 0, 0, -30, -30);
        setPoint(red, 10, 0, 30, -30);
        setPoint(red, 0, 10, -30, 30);
        setPoint(red, 10, 10, 30, 30);
        ZoneAtXYtoggleMark(0, 0);
        ZoneAtXYtoggleMark(10, 10);
        ZoneInterpolateBetweenMarked(red);
        QCOMPARE(pointOf(red, 5, 5).h, 0);
        QCOMPARE(pointOf(red, 5, 5).v, 0);
        // (1, 0): -30 + 0.1 * 60 = -24; at y = 0 the bottom corners carry no weight.
        QCOMPARE(pointOf(red, 1, 0).h, -24);
        QCOMPARE(pointOf(red, 0, 1).v, -24);
        // (9, 9): -30 + 0.9 * 60 = 24.
        QCOMPARE(pointOf(red, 9, 9).h, 24);
    }

    void interpolateWithoutRecord()
    {
        ZoneAtXYtoggleMark(0, 0);
        ZoneAtXYtoggleMark(6, 6);
        // Interpolating a missing record creates it; zeros in give zeros out, and its flag stays
        // off.
        ZoneInterpolateBetweenMarked(blue);
        QVERIFY(zoneDataBLUE);
        QCOMPARE(zoneDataBLUE->stringOfBlock(), QByteArray(256, '\0'));
        QVERIFY(!zoneDataBLUE->safeToSend());
    }

    // Corner values from the projector may lie outside -31..31; the
    // difference is taken as a whole number, not wrapped through a byte.
    void interpolateWideValuesDoNotWrap()
    {
        setPoint(red, 0, 0, -100, 100);
        setPoint(red, 2, 0, 100, -100);
        ZoneAtXYtoggleMark(0, 0);
        ZoneAtXYtoggleMark(2, 0);
        ZoneInterpolateBetweenMarked(red);
        // (1, 0) is half way: -100 + 0.5 * 200 = 0 for H, and 100 - 100 = 0 for V.
        QCOMPARE(pointOf(red, 1, 0).h, 0);
        QCOMPARE(pointOf(red, 1, 0).v, 0);
        QCOMPARE(pointOf(red, 0, 0).h, -100); // marked corners are never changed
    }
};

static RegisterLinkTest<TstZoneEdits> registerZoneEdits("TstZoneEdits");
#include "tst_zoneedits.moc"
