#include "patternwindow/fullscreenrule.h"

#include "platform/screenfit.h"

#include <algorithm>
#include <cmath>

namespace fullscreenrule {

Step step(bool on, bool entering, const QRect &windowed, const Facts &facts)
{
    Step s;
    s.fullScreen = on;
    s.menuBarVisible = !on;
    s.minimum = on ? QSize(0, 0) : windowedMinimum(facts.area, facts.frame, facts.ratio);
    if (on) {
        s.windowed = entering && facts.placedWindowed ? facts.geometry : windowed;
        // A window manager that does full screen takes the whole screen and
        // leaves off its frame; setting a rectangle as well would fight it.
        // Without one the program sets the screen's rectangle itself.
        if (!facts.managed)
            s.geometry = facts.screen;
    } else {
        // Back to the windowed rectangle, on the screen as it is now: moved
        // onto it, or, when the screen became too small for it, the opening
        // size of this screen.
        // The frame counts: its title bar stays on the screen.
        const QRect room = facts.area.isValid() ? facts.area.marginsRemoved(facts.frame) : facts.area;
        const bool fits = windowed.width() <= room.width() && windowed.height() <= room.height();
        s.windowed = fits || !room.isValid() ? keptWithin(windowed, facts.area, facts.frame)
                                             : keptWithin(centred(openingSize(facts.area.size(), facts.area, facts.frame),
                                                                  facts.area),
                                                          facts.area, facts.frame);
        s.geometry = s.windowed;
    }
    return s;
}

namespace {
// The largest length of at most `wanted` units whose device size, rounded
// up to the window manager's step, stays within `room` units' worth of
// device pixels.
int heldByStep(int wanted, int room, qreal ratio)
{
    const int step = std::max(1, qRound(ratio));
    const auto limit = static_cast<int>(std::floor(room * ratio + 1e-9));
    int units = std::min(wanted, room);
    while (units > 0) {
        const int device = qRound(units * ratio);
        if ((device + step - 1) / step * step <= limit)
            break;
        --units;
    }
    return units;
}
} // namespace

QSize windowedMinimum(const QRect &area, const QMargins &frame, qreal ratio)
{
    if (!area.isValid())
        return kMinimumSize;
    const QSize room = area.marginsRemoved(frame).size();
    return QSize(heldByStep(kMinimumSize.width(), room.width(), ratio),
                 heldByStep(kMinimumSize.height(), room.height(), ratio));
}

QSize openingSize(QSize screen, const QRect &area, const QMargins &frame)
{
    const QSize least = windowedMinimum(area, frame);
    const QSize size(std::max(screen.width() - 120, least.width()), std::max(screen.height() - 80, least.height()));
    return area.isValid() ? size.boundedTo(area.marginsRemoved(frame).size()) : size;
}

QRect centred(QSize size, const QRect &area)
{
    QRect r(QPoint(0, 0), size);
    r.moveCenter(area.center());
    return keptWithin(r, area);
}

QRect keptWithin(const QRect &r, const QRect &area) { return platform::fitFrameInArea(r, area); }

QRect keptWithin(const QRect &client, const QRect &area, const QMargins &frame)
{
    return platform::fitFrameInArea(client.marginsAdded(frame), area).marginsRemoved(frame);
}

} // namespace fullscreenrule
