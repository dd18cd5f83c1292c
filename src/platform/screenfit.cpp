/*
 * Turns the screens Qt reports into a list of monitors whose available areas are trimmed to whole
 * units, finds the monitor a frame overlaps most or lies nearest to, and moves a frame onto that
 * area, shrinking it only where it must. Every lookup goes through monitors(), which asks Qt again
 * on each call, so results follow the screens as they are at that moment. Moving and fitting work
 * one axis at a time through keepSpanInside. ScreensWatch, a child of the caller's object, turns
 * screen signals into one run of the action and repeats it once later.
 */
#include "platform/screenfit.h"

#include <QGuiApplication>
#include <QObject>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

QRect wholeUnitsWithin(const QRect &area, qreal ratio)
{
    // An invalid area, a ratio of zero or less, or a whole ratio returns the area unchanged,
    // because at a whole ratio each unit is already a whole number of pixels.
    if (!area.isValid() || ratio <= 0 || ratio == std::floor(ratio))
        return area;
    // Qt rounds a screen's device length to the nearest unit, so the device
    // length n lies between (n - 0.5) and (n + 0.5) units: of those device
    // pixels, the fewest that round to n, the whole units they hold.
    const auto inner = [ratio](int units) {
        // For 781 units at 1.75: (781 - 0.5) x 1.75 = 1365.875 rounds up to 1366 device pixels,
        // 1366 / 1.75 = 780.57 rounds down to 780 units. The tiny epsilons keep exact products
        // from tipping ceil or floor a step too far, and min never lets the result grow past the
        // given length.
        const auto device = static_cast<int>(std::ceil((units - 0.5) * ratio - 1e-9));
        return std::min(units, static_cast<int>(std::floor(device / ratio + 1e-9)));
    };
    // Only the size shrinks; the top-left corner stays where Qt put it.
    return QRect(area.topLeft(), QSize(inner(area.width()), inner(area.height())));
}

QRect areaOf(const QScreen *screen)
{
    return screen ? wholeUnitsWithin(screen->availableGeometry(), screen->devicePixelRatio()) : QRect();
}

QList<Monitor> monitors()
{
    QList<Monitor> all;
    // The primary screen goes in first so that constFirst() in availableScreenArea is the main
    // monitor; the loop skips it so it is not listed twice.
    const QScreen *main = QGuiApplication::primaryScreen();
    if (main)
        all << Monitor{main->geometry(), areaOf(main)};
    for (const QScreen *s : QGuiApplication::screens())
        if (s != main)
            all << Monitor{s->geometry(), areaOf(s)};
    // The fallback keeps the list non-empty, so constFirst() and at() in the callers always have
    // an element to read.
    if (all.isEmpty())
        all << Monitor{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080)};
    return all;
}

QRect availableScreenArea() { return monitors().constFirst().area; }

QRect availableAreaFor(const QRect &frame)
{
    const QList<Monitor> all = monitors();
    // std::max turns a -1 into index 0, the main monitor.
    return all.at(std::max(0, monitorHolding(frame, all))).area;
}

namespace {

// One axis: the start of a span of the given length inside [first, last].
int keepSpanInside(int start, int length, int first, int last)
{
    // Clamping to the far end first and the near end last means that a span longer than the range
    // starts at first: length 1200 in [0, 999] gives min(start, -200), then max(-200, 0) = 0.
    start = std::min(start, last - length + 1);
    return std::max(start, first);
}

// How far one axis's span lies outside [first, last] (0 where they meet).
long long gap(int start, int end, int first, int last)
{
    // QRect's right() and bottom() are inclusive, so spans that only touch give 0. The result is
    // widened to long long before subtracting.
    if (end < first)
        return static_cast<long long>(first) - end;
    if (start > last)
        return static_cast<long long>(start) - last;
    return 0;
}

// A squared distance is enough to compare how near monitors are, without a square root.
long long squared(long long a, long long b) { return a * a + b * b; }

} // namespace

int monitorHolding(const QRect &frame, const QList<Monitor> &monitors)
{
    // best stays -1 only when the list is empty.
    int best = -1;
    long long bestShared = 0;
    long long bestGap = std::numeric_limits<long long>::max();
    for (int i = 0; i < monitors.size(); ++i) {
        const QRect &area = monitors.at(i).area;
        const QRect shared = frame.intersected(area);
        const long long size = shared.isEmpty() ? 0 : static_cast<long long>(shared.width()) * shared.height();
        const long long apart = squared(gap(frame.left(), frame.right(), area.left(), area.right()),
                                        gap(frame.top(), frame.bottom(), area.top(), area.bottom()));
        // Most shared first; among frames sharing nothing, the nearest.
        if (size > bestShared || (bestShared == 0 && size == 0 && apart < bestGap)) {
            // The strict > and < keep the first of equal candidates. Once some monitor shares
            // pixels, bestShared is above 0 and the gap no longer counts.
            best = i;
            bestShared = size;
            bestGap = apart;
        }
    }
    return best;
}

QPoint keepFrameInArea(const QRect &frame, const QRect &area)
{
    return QPoint(keepSpanInside(frame.left(), frame.width(), area.left(), area.right()),
                  keepSpanInside(frame.top(), frame.height(), area.top(), area.bottom()));
}

QRect fitFrameInArea(const QRect &frame, const QRect &area)
{
    if (!area.isValid())
        return frame;
    // boundedTo shrinks only the width or height that exceeds the area; the frame is then moved
    // inside it.
    QRect fitted(frame.topLeft(), frame.size().boundedTo(area.size()));
    fitted.moveTopLeft(keepFrameInArea(fitted, area));
    return fitted;
}

QRect fitFrameOnAMonitor(const QRect &frame, const QList<Monitor> &monitors)
{
    const int i = monitorHolding(frame, monitors);
    // A -1 here means an empty list, which leaves the frame as it is.
    return i < 0 ? frame : fitFrameInArea(frame, monitors.at(i).area);
}

namespace {

// Gathers the screens' reports into one run of the action, and one more
// once the window manager has settled.
class ScreensWatch : public QObject
{
public:
    // The watch is a child of owner, so Qt deletes it and drops its connections when the owner is
    // destroyed.
    ScreensWatch(QObject *owner, std::function<void()> action) : QObject(owner), action_(std::move(action))
    {
        now_.setSingleShot(true);
        now_.setInterval(0);
        settled_.setSingleShot(true);
        settled_.setInterval(kScreensSettleMs);
        // Each signal restarts now_. A zero-interval single shot fires after the event loop has
        // handled the pending signals, so a burst gives one run. Restarting settled_ after every
        // run places the second run kScreensSettleMs after the last burst.
        connect(&now_, &QTimer::timeout, this, [this] {
            action_();
            settled_.start();
        });
        connect(&settled_, &QTimer::timeout, this, [this] { action_(); });
        // A screen that is added is watched as well, so later changes to its geometry also trigger
        // the action.
        connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen *s) {
            watch(s);
            changed();
        });
        connect(qGuiApp, &QGuiApplication::screenRemoved, this, [this] { changed(); });
        connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, [this] { changed(); });
        for (QScreen *s : QGuiApplication::screens())
            watch(s);
    }

private:
    void watch(QScreen *s)
    {
        connect(s, &QScreen::geometryChanged, this, [this] { changed(); });
        connect(s, &QScreen::availableGeometryChanged, this, [this] { changed(); });
    }
    void changed() { now_.start(); }

    std::function<void()> action_;
    QTimer now_;
    QTimer settled_;
};

} // namespace

// Nothing is returned; the watch is owned by owner from here on.
void whenScreensChange(QObject *owner, const std::function<void()> &action) { new ScreensWatch(owner, action); }

} // namespace platform
