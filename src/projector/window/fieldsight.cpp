/*
 * Tests whether a rectangle in the toolkit's scaled global units lies wholly on the monitors. It
 * maps the rectangle to device pixels through the window's monitor and maps each monitor through
 * its own scale. It then checks that nothing of the rectangle lies outside their union.
 */
#include "projector/window/fieldsight.h"

#include <QRegion>

#include <cmath>

namespace projectorwindow {

namespace {

int onDevice(int origin, int at, double scale)
{
    // Only the distance from the origin is scaled: origin 1920, at 2773, scale 1.5 gives 1920 +
    // lround(1279.5) = 3200.
    return origin + static_cast<int>(std::lround((at - origin) * scale));
}

} // namespace

bool wholeOnMonitors(const QRect &rect, const ScaledMonitor &windowsMonitor, const QList<ScaledMonitor> &monitors)
{
    if (monitors.isEmpty())
        return true;
    const QPoint o = windowsMonitor.geometry.topLeft();
    const double s = windowsMonitor.scale;
    const QRect device(QPoint(onDevice(o.x(), rect.left(), s), onDevice(o.y(), rect.top(), s)),
                       QPoint(onDevice(o.x(), rect.right() + 1, s) - 1, onDevice(o.y(), rect.bottom() + 1, s) - 1));
    QRegion all;
    for (const ScaledMonitor &m : monitors) {
        const QPoint mo = m.geometry.topLeft();
        all += QRect(mo, QPoint(onDevice(mo.x(), m.geometry.right() + 1, m.scale) - 1,
                                onDevice(mo.y(), m.geometry.bottom() + 1, m.scale) - 1));
    }
    return QRegion(device).subtracted(all).isEmpty();
}

} // namespace projectorwindow
