#pragma once

#include <QtGlobal>

// The user's edits of the zone data, the zone marks and the interpolation
// between marked points. None of them sends anything to the projector; the
// projector control window starts the upload where the data must go out.
namespace vornJVCcomms {

// A stored value nudged by delta: computed as a whole number and held to
// -31..31 (a stored 127 nudged by +1 gives 31).
qint8 nudgedZoneValue(qint8 stored, qint64 delta);

// Nudges point (x, y) of colour c by (dH, dV) when x and y are 0..10.
// Makes both records first when absent (red, then blue). safeToSend unchanged.
void ZoneDataHVmodifyZoneAtXYstored(int c, qint64 dH, qint64 dV, qint64 x, qint64 y);
// Nudges all 121 points of colour c; each point is clamped on its own.
void ZoneDataHVmodifyAllZonesStored(int c, qint64 dH, qint64 dV);
// Marks colour c not safe to send, sets its 121 points to 0 (bytes 242..255
// stay) and tells the window.
void ZoneHVdataZero(int c);
// Marks colour c safe to send. No notification: the window tells itself.
void ZoneHVdataMarkAsSafe(int c);
// Marks both colours not safe to send (another projector was chosen: the
// records hold the previous one's data). No notification: the window tells
// itself.
void ZoneHVdataMarkNotSafe();

// ---- Marks (one set for both panels) -------------------------------------
// Each operation that changes marks reports the number of marked points
// through raiseEventZonesMarked.
void ZoneAtXYtoggleMark(qint64 x, qint64 y);
void ZoneAtXYmark(qint64 x, qint64 y);
// Marks the 17 points of the smart pattern (corners, edge centres, centre and
// the inner ring), reporting after each.
void ZoneAtXYSmartMark();
void ZoneAtXYclearAllMarks();
void ZoneClearAllMarks();
// Unmarks the mark with the earliest stamp (first in row order on equal
// stamps) and reports the remaining count; without marks nothing happens.
void ZoneClearOldestMark();
int zoneMarkedCount();

// Fills the unmarked points of the marks' bounding rectangle in colour c:
// first the top and bottom rows between the rectangle's corners, then every
// column between its top and bottom values. Values are truncated toward zero
// and held to -31..31. Marked points and points outside never change.
void ZoneInterpolateBetweenMarked(int c);

// The stamp clock: microseconds, strictly increasing from call to call, so
// that marks made in one burst still have a definite order.
double nextMarkStamp();

} // namespace vornJVCcomms
