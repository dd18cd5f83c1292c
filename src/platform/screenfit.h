#pragma once

// Where a window may stand: the main screen's available area, and the
// smallest move that keeps a window's frame wholly inside it.

#include <QPoint>
#include <QRect>

namespace platform {

// The main screen's available area (without the rows a desktop keeps for its
// panels); the whole screen where nothing keeps rows for itself.
QRect availableScreenArea();

// The top-left corner at which a frame of the given rectangle lies wholly
// inside the area, moved the least from where it stands. A frame wider or
// taller than the area keeps its left or top edge inside it, so that its
// title bar and close box can still be reached.
QPoint keepFrameInArea(const QRect &frame, const QRect &area);

} // namespace platform
