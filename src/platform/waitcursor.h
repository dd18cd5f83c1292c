#pragma once

#include <QCursor>
#include <QGuiApplication>

namespace platform {

// Shows the wait cursor for its lifetime: one setOverrideCursor when made,
// one restoreOverrideCursor when it goes, however the scope is left (an
// exception included). Without a GUI application it does nothing.
class WaitCursor
{
public:
    WaitCursor()
        : active_(qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr)
    {
        if (active_)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~WaitCursor()
    {
        if (active_)
            QGuiApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

private:
    bool active_;
};

} // namespace platform
