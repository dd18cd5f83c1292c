/*
 * Turns the window placement rules into plain calculations on client points, frame margins and
 * monitor rectangles. placeOnScreen fits a frame into one area, placeOnMonitor first chooses the
 * monitor and its top, and placeAgain decides whether to re-place the window at all. The width
 * helpers give the window width from the triangles' positions.
 */
#include "projector/window/windowgeometry.h"

#include "platform/screenfit.h"

namespace projectorwindow {

namespace {

QRect unfoldedFrame(QPoint client, const PlaceFacts &facts)
{
    const QMargins &m = facts.frame;
    // The frame's top-left is the client's top-left moved out by the left and top margins, and its
    // size is the unfolded client size grown by all four margins.
    return QRect(client - QPoint(m.left(), m.top()), facts.size.grownBy(m));
}

} // namespace

int openingTop(int screenHeight) { return static_cast<int>(0.05 * static_cast<double>(screenHeight)); }

int outOfWayTop(int screenHeight, int zoneRow)
{
    const double h = static_cast<double>(screenHeight);
    // At H = 1080 a cell is 108. Row 4 gives a zone top of 324, which is below 432 = 0.4H, so the
    // result is 756. Row 5 gives 432, which is not below 432, so the result is 54.
    const int cell = static_cast<int>(h / 10.0);
    const int zoneTop = cell * zoneRow - cell; // top of a box two cells high around the point
    if (static_cast<double>(zoneTop) < 0.4 * h)
        return static_cast<int>(0.7 * h);
    return static_cast<int>(0.05 * h);
}

QPoint placeOnScreen(QPoint asked, const PlaceFacts &facts)
{
    const QMargins &m = facts.frame;
    QRect frame = unfoldedFrame(asked, facts);
    // Only the horizontal part of the fit is taken here; the vertical fit waits until the menu bar
    // has had its say.
    frame.moveLeft(platform::keepFrameInArea(frame, facts.area).x());
    const QRect &bar = facts.menuBar;
    // Overlap is tested with inclusive edges, so a frame touching the bar's last row is still
    // moved just below it.
    if (!bar.isEmpty() && frame.left() <= bar.right() && frame.right() >= bar.left() && frame.top() <= bar.bottom()
        && frame.bottom() >= bar.top())
        frame.moveTop(bar.bottom() + 1);
    // Applied after the menu-bar move, so a frame pushed off the bottom is pulled back up, over
    // the bar if need be.
    frame.moveTop(platform::keepFrameInArea(frame, facts.area).y());
    return frame.topLeft() + QPoint(m.left(), m.top());
}

int topOnMonitor(const TopAsked &asked, const QRect &monitor)
{
    const int top = asked.kind == TopAsked::Kind::Opening ? openingTop(monitor.height())
                                                          : outOfWayTop(monitor.height(), asked.zoneRow);
    return monitor.top() + top;
}

QPoint placeOnMonitor(QPoint client, const TopAsked &asked, const PlaceFacts &facts)
{
    // A negative index means no monitor holds the frame; the given area then serves as both the
    // screen for the top and the fitting area.
    const int i = platform::monitorHolding(unfoldedFrame(client, facts), facts.monitors);
    PlaceFacts on = facts;
    QRect screen = facts.area;
    if (i >= 0) {
        screen = facts.monitors.at(i).screen;
        on.area = facts.monitors.at(i).area;
    }
    return placeOnScreen(QPoint(client.x(), topOnMonitor(asked, screen)), on);
}

QPoint placeAgain(QPoint client, bool programsPlace, Again why, const TopAsked &asked, const PlaceFacts &facts)
{
    // A place the program gave is always recomputed. A place the user chose is kept as it stands
    // unless the screens changed.
    if (programsPlace)
        return placeOnMonitor(client, asked, facts);
    if (why != Again::ScreensChanged)
        return client;
    const QMargins &m = facts.frame;
    // The window's size is its own (its bands): of the one rule only the
    // move applies.
    return platform::fitFrameOnAMonitor(unfoldedFrame(client, facts), facts.monitors).topLeft()
        + QPoint(m.left(), m.top());
}

int widthForTriangle1(bool value, int triangle1Left, int triangle1Width, int triangle2Left, int triangle2Width)
{
    // The 4 leaves a margin right of the triangle; with value true and left 411, width 27 this
    // gives 442, kWidthBand1.
    return value ? triangle1Left + triangle1Width + 4 : triangle2Left + triangle2Width + 4;
}

int widthForTriangle2(bool value, int triangle2Left, int triangle2Width)
{
    return value ? triangle2Left + triangle2Width + 4 : kWidthBand3;
}

} // namespace projectorwindow
