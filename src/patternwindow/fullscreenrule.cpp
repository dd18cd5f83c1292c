#include "patternwindow/fullscreenrule.h"

#include <algorithm>

namespace fullscreenrule {

Step step(bool on, bool entering, const QRect &windowed, const Facts &facts)
{
    Step s;
    s.fullScreen = on;
    s.menuBarVisible = !on;
    s.minimum = on ? QSize(0, 0) : windowedMinimum(facts.area);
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
        const bool fits = windowed.width() <= facts.area.width() && windowed.height() <= facts.area.height();
        s.windowed = fits || !facts.area.isValid() ? keptWithin(windowed, facts.area)
                                                   : centred(openingSize(facts.area.size(), facts.area), facts.area);
        s.geometry = s.windowed;
    }
    return s;
}

QSize windowedMinimum(const QRect &area)
{
    return area.isValid() ? kMinimumSize.boundedTo(area.size()) : kMinimumSize;
}

QSize openingSize(QSize screen, const QRect &area)
{
    const QSize least = windowedMinimum(area);
    return QSize(std::max(screen.width() - 120, least.width()), std::max(screen.height() - 80, least.height()));
}

QRect centred(QSize size, const QRect &area)
{
    QRect r(QPoint(0, 0), size);
    r.moveCenter(area.center());
    return keptWithin(r, area);
}

QRect keptWithin(const QRect &r, const QRect &area)
{
    if (!area.isValid() || !r.isValid())
        return r;
    QRect k(r.topLeft(), r.size().boundedTo(area.size()));
    k.moveLeft(std::clamp(k.left(), area.left(), area.right() + 1 - k.width()));
    k.moveTop(std::clamp(k.top(), area.top(), area.bottom() + 1 - k.height()));
    return k;
}

} // namespace fullscreenrule
