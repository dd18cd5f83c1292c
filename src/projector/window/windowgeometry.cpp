#include "projector/window/windowgeometry.h"

#include "platform/screenfit.h"

namespace projectorwindow {

int openingTop(int screenHeight) { return static_cast<int>(0.05 * static_cast<double>(screenHeight)); }

int outOfWayTop(int screenHeight, int zoneRow)
{
    const double h = static_cast<double>(screenHeight);
    const int cell = static_cast<int>(h / 10.0);
    const int zoneTop = cell * zoneRow - cell; // top of a box two cells high around the point
    if (static_cast<double>(zoneTop) < 0.4 * h)
        return static_cast<int>(0.7 * h);
    return static_cast<int>(0.05 * h);
}

QPoint placeOnScreen(QPoint asked, const PlaceFacts &facts)
{
    const QMargins &m = facts.frame;
    QRect frame(asked - QPoint(m.left(), m.top()), facts.size.grownBy(m));
    frame.moveLeft(platform::keepFrameInArea(frame, facts.area).x());
    const QRect &bar = facts.menuBar;
    if (!bar.isEmpty() && frame.left() <= bar.right() && frame.right() >= bar.left() && frame.top() <= bar.bottom()
        && frame.bottom() >= bar.top())
        frame.moveTop(bar.bottom() + 1);
    frame.moveTop(platform::keepFrameInArea(frame, facts.area).y());
    return frame.topLeft() + QPoint(m.left(), m.top());
}

int widthForTriangle1(bool value, int triangle1Left, int triangle1Width, int triangle2Left, int triangle2Width)
{
    return value ? triangle1Left + triangle1Width + 4 : triangle2Left + triangle2Width + 4;
}

int widthForTriangle2(bool value, int triangle2Left, int triangle2Width)
{
    return value ? triangle2Left + triangle2Width + 4 : kWidthBand3;
}

} // namespace projectorwindow
