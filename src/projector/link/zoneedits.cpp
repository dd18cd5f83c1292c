/*
 * Edits the stored zone records and the shared mark grids in memory. Nudges read a point, add a
 * delta cut to plus or minus 1000, and write it back held to -31..31; zeroing also marks the
 * record not safe to send and raises the notification. The zoneMarked and zoneMarkedMicroseconds
 * grids, indexed [x][y], are shared by both colours. Each mark gets a stamp from nextMarkStamp, so
 * ZoneClearOldestMark can find the earliest one, and every change to the marks reports the new
 * count. Interpolation reads and writes points through ZoneDataHVatZoneXYretrieve and
 * ZoneDataHVatZoneXYstore, filling the marks' bounding rectangle.
 */
#include "projector/link/zoneedits.h"

#include "projector/link/linkstate.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vornJVCcomms {

namespace {
constexpr int kGrid = cZoneDataRecord::kGrid;

// Any delta beyond this pushes every stored value past the bounds, so larger
// ones are cut to it before adding; the sum can then never overflow.
constexpr qint64 kDeltaCut = 1000;

// The read gives the raw stored bytes, which may lie outside -31..31; nudgedZoneValue brings both
// back into range.
void nudgePoint(cZoneDataRecord &record, int x, int y, qint64 dH, qint64 dV)
{
    qint8 h = 0;
    qint8 v = 0;
    record.point(x, y, h, v);
    const qint8 newH = nudgedZoneValue(h, dH);
    const qint8 newV = nudgedZoneValue(v, dV);
    record.setPoint(x, y, newH, newV);
}

// One end value of the interpolation: a + t (b - a), truncated toward zero.
int lerpTruncated(int a, int b, double t)
{
    // E.g. a = -3, b = 4, t = 0.5 gives 0.5, truncated to 0; with a = 3, b = -4 it gives -0.5,
    // truncated to 0 as well.
    return static_cast<int>(std::trunc(a + t * double(b - a)));
}

struct HV
{
    int h = 0;
    int v = 0;
};

// Widens the retrieved signed bytes to ints for the interpolation arithmetic.
HV readPoint(int c, int x, int y)
{
    qint8 h = 0;
    qint8 v = 0;
    ZoneDataHVatZoneXYretrieve(c, h, v, x, y);
    return {h, v};
}
} // namespace

qint8 nudgedZoneValue(qint8 stored, qint64 delta)
{
    // A huge delta such as the largest qint64 becomes 1000; a stored 127 plus 1000 is 1127, then
    // held to 31.
    const qint64 d = std::clamp<qint64>(delta, -kDeltaCut, kDeltaCut);
    return static_cast<qint8>(clampZoneValue(qint64(stored) + d));
}

void ZoneDataHVmodifyZoneAtXYstored(int c, qint64 dH, qint64 dV, qint64 x, qint64 y)
{
    // Called before the grid check, so even an out-of-grid call leaves both records created.
    makeBothZoneRecords();
    if (!cZoneDataRecord::validPoint(x, y))
        return;
    nudgePoint(zoneRecord(c), int(x), int(y), dH, dV);
}

void ZoneDataHVmodifyAllZonesStored(int c, qint64 dH, qint64 dV)
{
    makeBothZoneRecords();
    cZoneDataRecord &record = zoneRecord(c);
    for (int y = 0; y < kGrid; ++y)
        for (int x = 0; x < kGrid; ++x)
            nudgePoint(record, x, y, dH, dV);
}

void ZoneHVdataZero(int c)
{
    makeBothZoneRecords();
    cZoneDataRecord &record = zoneRecord(c);
    record.setSafeToSend(false);
    for (int y = 0; y < kGrid; ++y)
        for (int x = 0; x < kGrid; ++x)
            record.setPoint(x, y, 0, 0);
    raiseEventZoneDataNotSafeToSend();
}

void ZoneHVdataMarkAsSafe(int c)
{
    makeBothZoneRecords();
    zoneRecord(c).setSafeToSend(true);
}

void ZoneHVdataMarkNotSafe()
{
    // Does not create records; an absent one is skipped.
    for (auto *record : {zoneDataRED.get(), zoneDataBLUE.get()})
        if (record)
            record->setSafeToSend(false);
}

double nextMarkStamp()
{
    // Function-local statics: the clock starts on the first call and last persists between calls.
    static QElapsedTimer clock;
    static double last = 0;
    if (!clock.isValid())
        clock.start();
    // Nanoseconds are divided down to whole microseconds before the +1.
    const double now = double(clock.nsecsElapsed() / 1000) + 1.0; // never 0, which means "unmarked"
    // Two calls in the same microsecond, both reading 5, return 5 and then 6.
    last = std::max(now, last + 1.0);
    return last;
}

int zoneMarkedCount()
{
    int count = 0;
    // Each element of zoneMarked is one column of flags.
    for (const auto &column : zoneMarked)
        count += int(std::count(column.begin(), column.end(), true));
    return count;
}

void ZoneAtXYtoggleMark(qint64 x, qint64 y)
{
    if (!cZoneDataRecord::validPoint(x, y))
        return;
    bool &marked = zoneMarked[x][y];
    marked = !marked;
    // An unmarked point carries stamp 0.
    zoneMarkedMicroseconds[x][y] = marked ? nextMarkStamp() : 0.0;
    raiseEventZonesMarked(zoneMarkedCount());
}

void ZoneAtXYmark(qint64 x, qint64 y)
{
    if (!cZoneDataRecord::validPoint(x, y))
        return;
    zoneMarked[x][y] = true;
    zoneMarkedMicroseconds[x][y] = nextMarkStamp();
    raiseEventZonesMarked(zoneMarkedCount());
}

void ZoneAtXYSmartMark()
{
    // Marked in the listed order, each with a fresh stamp, so already-marked points are re-stamped
    // and the oldest-mark order follows this list.
    static constexpr int kPoints[17][2] = {
        {0, 0}, {5, 0}, {10, 0}, {0, 5}, {5, 5}, {10, 5}, {0, 10}, {5, 10}, {10, 10},
        {1, 1}, {5, 1}, {9, 1}, {1, 5}, {9, 5}, {1, 9}, {5, 9}, {9, 9},
    };
    for (const auto &p : kPoints)
        ZoneAtXYmark(p[0], p[1]);
}

void ZoneAtXYclearAllMarks()
{
    // Only the flags are cleared; stamps stay, but ZoneClearOldestMark looks at a stamp only where
    // the flag is set.
    for (auto &column : zoneMarked)
        column.fill(false);
    raiseEventZonesMarked(0);
}

void ZoneClearAllMarks()
{
    ZoneAtXYclearAllMarks();
}

void ZoneClearOldestMark()
{
    // Stamps only grow, so the scan starts above every stamp there can be.
    double smallest = std::numeric_limits<double>::infinity();
    int candidateX = -1;
    int candidateY = -1;
    for (int y = 0; y < kGrid; ++y) {
        for (int x = 0; x < kGrid; ++x) {
            // Strict < keeps the first of equal stamps in scan order, rows from the top and each
            // row from the left.
            if (zoneMarked[x][y] && zoneMarkedMicroseconds[x][y] < smallest) {
                smallest = zoneMarkedMicroseconds[x][y];
                candidateX = x;
                candidateY = y;
            }
        }
    }
    // No marked point was found.
    if (candidateX < 0)
        return;
    zoneMarked[candidateX][candidateY] = false;
    zoneMarkedMicroseconds[candidateX][candidateY] = 0.0;
    raiseEventZonesMarked(zoneMarkedCount());
}

void ZoneInterpolateBetweenMarked(int c)
{
    // Starts outside the 0..10 grid so the first mark replaces all four; maxX stays -1 only when
    // nothing is marked.
    int minX = 12, maxX = -1, minY = 12, maxY = -1;
    for (int y = 0; y < kGrid; ++y) {
        for (int x = 0; x < kGrid; ++x) {
            if (!zoneMarked[x][y])
                continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    if (maxX < 0 || maxY < 0)
        return;

    // The four corners are read once, before any row is written.
    const HV topLeft = readPoint(c, minX, minY);
    const HV topRight = readPoint(c, maxX, minY);
    const HV bottomLeft = readPoint(c, minX, maxY);
    const HV bottomRight = readPoint(c, maxX, maxY);

    // Needs at least one point between the corners; for minX 0 and maxX 10, x = 5 gives t = 0.5.
    if (maxX - minX >= 2) {
        for (int x = minX + 1; x <= maxX - 1; ++x) {
            const double t = double(x - minX) / double(maxX - minX);
            if (!zoneMarked[x][minY])
                ZoneDataHVatZoneXYstore(c, lerpTruncated(topLeft.h, topRight.h, t),
                                        lerpTruncated(topLeft.v, topRight.v, t), x, minY);
            if (!zoneMarked[x][maxY])
                ZoneDataHVatZoneXYstore(c, lerpTruncated(bottomLeft.h, bottomRight.h, t),
                                        lerpTruncated(bottomLeft.v, bottomRight.v, t), x, maxY);
        }
    }

    // The column pass reads top and bottom after the row pass has written them, so each column
    // runs between interpolated row values.
    if (maxY - minY >= 2) {
        for (int x = minX; x <= maxX; ++x) {
            const HV top = readPoint(c, x, minY);
            const HV bottom = readPoint(c, x, maxY);
            // The ends give t = 0 and t = 1, so an unmarked end point is rewritten with the value
            // it already holds.
            for (int y = minY; y <= maxY; ++y) {
                const double t = double(y - minY) / double(maxY - minY);
                if (!zoneMarked[x][y])
                    ZoneDataHVatZoneXYstore(c, lerpTruncated(top.h, bottom.h, t),
                                            lerpTruncated(top.v, bottom.v, t), x, y);
            }
        }
    }
}

} // namespace vornJVCcomms
