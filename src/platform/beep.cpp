/*
 * Each beep goes to a replaceable sink held in one function-local static, falling back to the
 * desktop alert only when a GUI application exists.
 */
#include "platform/beep.h"

#include <QApplication>

namespace platform {
namespace {
BeepSink &currentSink()
{
    static BeepSink sink;
    return sink;
}
} // namespace

void beep()
{
    // An empty sink tests false, so the default path runs.
    if (auto &sink = currentSink())
        sink();
    else if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QApplication::beep();
}

BeepSink setBeepSink(BeepSink sink)
{
    BeepSink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

} // namespace platform
