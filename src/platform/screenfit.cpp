#include "platform/screenfit.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace platform {

QRect availableScreenArea()
{
    if (const QScreen *s = QGuiApplication::primaryScreen())
        return s->availableGeometry();
    return QRect(0, 0, 1920, 1080);
}

namespace {

// One axis: the start of a span of the given length inside [first, last].
int keepSpanInside(int start, int length, int first, int last)
{
    start = std::min(start, last - length + 1);
    return std::max(start, first);
}

} // namespace

QPoint keepFrameInArea(const QRect &frame, const QRect &area)
{
    return QPoint(keepSpanInside(frame.left(), frame.width(), area.left(), area.right()),
                  keepSpanInside(frame.top(), frame.height(), area.top(), area.bottom()));
}

} // namespace platform
