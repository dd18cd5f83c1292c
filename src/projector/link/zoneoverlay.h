#pragma once

#include "projector/link/linkstate.h"

#include <QColor>
#include <QString>

#include <array>
#include <vector>

namespace platform { class DrawContext; }

// The zone overlay on the pattern window: a box around the selected zone
// point (or a frame around the canvas while the whole panel is adjusted), an
// oval moved by the point's H and V, the point's values, direction arrows, a
// caption naming the mode, optionally the values of all 121 points, and a
// box around every marked point.
//
// It is made in two steps: zoneOverlay() turns the state (canvas size,
// selected point, the link's records, modes and marks) into a plain list of
// shapes and texts, and drawZoneOverlay() draws that list. Nothing is kept
// between paints.
namespace vornJVCcomms {

// Everything the overlay is computed from.
struct ZoneOverlayState
{
    int width = 0;                 // canvas, in drawing units
    int height = 0;
    qint64 x = 5;                  // selected point, 0..10 (not checked)
    qint64 y = 5;
    int colour = red;              // the panel being aligned: red (0) or blue (other)
    bool safeToSend = false;       // of that panel's record
    bool selectMode = true;        // arrows select (true) or adjust (false)
    bool wholePanel = false;       // nudges move all 121 points
    bool valueDisplay = false;     // write the values of every point
    std::array<std::array<qint8, 11>, 11> h{};   // [x][y], of the panel being aligned
    std::array<std::array<qint8, 11>, 11> v{};
    MarkGrid marks{};              // [x][y]
};

// Reads the state of colour c from the link: its record (made, all zero and
// not safe, when absent), the window's modes, the marks and the value display.
ZoneOverlayState zoneOverlayState(int width, int height, qint64 x, qint64 y, int c);

struct ZoneOverlayItem
{
    // rect and oval: outline of (a, b, c, d) = left, top, width, height, the
    // pen inside it; line: from (a, b) to (c, d); text: its baseline starts at (a, b).
    enum class Kind { rect, oval, line, text };
    // What the item shows, so that a reader can pick items out.
    enum class Role { frame, box, oval, pointValues, arrow, caption, value, mark };

    Kind kind;
    Role role;
    QColor colour;
    int pen = 0;                   // width and height of the pen; 0 for texts
    double a = 0, b = 0, c = 0, d = 0;
    QString text;
};

struct ZoneOverlay
{
    static constexpr int kTextSize = 18;
    std::vector<ZoneOverlayItem> items;   // in drawing order

    bool isEmpty() const { return items.empty(); }
};

// Cell size of the grid: trunc(W / 10) by trunc(H / 10).
inline int zoneCellWidth(int width) { return width / 10; }
inline int zoneCellHeight(int height) { return height / 10; }

// The overlay for the given state; empty when the canvas has no area.
ZoneOverlay zoneOverlay(const ZoneOverlayState &s);

// Draws the items in order at text size 18 (in the context's current font).
void drawZoneOverlay(platform::DrawContext &g, const ZoneOverlay &overlay);

// The pattern window's call: the overlay at the selected point (x, y), for
// the panel colour c that the projector control window's red button chooses.
void drawZoneRect(platform::DrawContext &g, int x, int y, int c);

} // namespace vornJVCcomms
