#include "platform/windowsonmonitors.h"

#include "platform/screenfit.h"
#include "platform/windowmanager.h"

#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QWindowStateChangeEvent>

namespace platform {

namespace {

const char *const kShownNotYetFramed = "tessivarShownNotYetFramed";

QHash<const QWidget *, std::function<void()>> &rules()
{
    static QHash<const QWidget *, std::function<void()>> r;
    return r;
}

bool watched(const QWidget *w) { return w && w->isWindow(); }

// A minimised window is looked at once it is restored.
void look(QWidget *w)
{
    if (!watched(w) || !w->isVisible() || w->isMinimized())
        return;
    const auto rule = rules().constFind(w);
    if (rule == rules().constEnd())
        keepOnAMonitor(w);
    else if (*rule)
        (*rule)();
}

// Looks at the window at once (after the events now in the queue) and again
// once a window manager has made its own moves.
void lookNowAndOnceSettled(QWidget *w)
{
    const QPointer<QWidget> p(w);
    QTimer::singleShot(0, w, [p] { look(p); });
    QTimer::singleShot(kScreensSettleMs, w, [p] { look(p); });
}

class Watch : public QObject
{
public:
    explicit Watch(QObject *parent) : QObject(parent)
    {
        whenScreensChange(this, [] {
            for (QWidget *w : QApplication::topLevelWidgets())
                look(w);
        });
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            if (auto *w = qobject_cast<QWidget *>(object); watched(w))
                w->setProperty(kShownNotYetFramed, true);
            break;
        case QEvent::Expose:
            // The first exposure after a show: mapped, and framed where a
            // window manager frames it.
            if (auto *window = qobject_cast<QWindow *>(object); window && window->isExposed())
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (w->windowHandle() == window && w->property(kShownNotYetFramed).toBool()) {
                        w->setProperty(kShownNotYetFramed, QVariant());
                        lookNowAndOnceSettled(w);
                    }
            break;
        case QEvent::WindowStateChange:
            // Back from minimised. (Out of full screen or a maximised
            // state a window takes the place its own rule gives it.)
            if (auto *w = qobject_cast<QWidget *>(object); watched(w)
                && static_cast<QWindowStateChangeEvent *>(event)->oldState().testFlag(Qt::WindowMinimized)
                && !w->isMinimized())
                lookNowAndOnceSettled(w);
            break;
        default:
            break;
        }
        return false;
    }
};

} // namespace

void keepWindowsOnMonitors()
{
    static QPointer<Watch> watch;
    if (watch || !qApp)
        return;
    watch = new Watch(qApp);
    qApp->installEventFilter(watch);
}

void setPlaceRule(QWidget *window, std::function<void()> rule)
{
    rules().insert(window, std::move(rule));
    QObject::connect(window, &QObject::destroyed, [window] { rules().remove(window); });
}

QRect askedGeometry(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    return handle ? handle->geometry() : window->geometry();
}

void keepOnAMonitor(QWidget *window)
{
    const QMargins frame = frameExtents(window);
    const QRect outer = askedGeometry(window).marginsAdded(frame);
    const QRect fitted = fitFrameOnAMonitor(outer, monitors());
    if (fitted != outer)
        window->setGeometry(fitted.marginsRemoved(frame));
}

} // namespace platform
