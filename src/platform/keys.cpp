/*
 * Turns toolkit key events into the one-character key strings that key handlers receive, and
 * reports which modifiers are held. keyFromEvent drops bare modifier and lock keys, maps Escape,
 * Return and the arrows to fixed control characters, and passes typed text on. deliverKey wraps it
 * so that an event with no key stays unaccepted. currentModifiers reads a replaceable
 * function-local source and falls back to the application's modifier state while none is
 * installed.
 */
#include "platform/keys.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>

namespace platform {
namespace {
// Function-local static, so the source exists on first use from any caller, however early.
ModifierSource &source()
{
    static ModifierSource s;
    return s;
}
} // namespace

bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
        return true;
    default:
        return false;
    }
}

std::optional<QString> keyFromEvent(const QKeyEvent &event)
{
    // Lock keys count too, so Caps Lock alone gives no key whatever text it carries.
    if (isModifierKey(event.key()))
        return std::nullopt;
    switch (event.key()) {
    case Qt::Key_Escape:
        return kKeyEscape;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return kKeyReturn;
    case Qt::Key_Left:
        return kKeyLeft;
    case Qt::Key_Right:
        return kKeyRight;
    case Qt::Key_Up:
        return kKeyUp;
    case Qt::Key_Down:
        return kKeyDown;
    default:
        break;
    }
    const QString text = event.text();
    if (text.isEmpty())
        return std::nullopt;
    // With Control held the text is a control character (Ctrl+Q gives 17);
    // hand on the letter itself so the key map sees "q" with Control held.
    if (text.size() == 1 && text.at(0).unicode() < 32 && event.key() >= Qt::Key_A
        && event.key() <= Qt::Key_Z)
        return QString(QChar(u'a' + (event.key() - Qt::Key_A)));
    return text;
}

// Only a QMenu counts as the active popup; any other popup widget gives false.
bool menuIsOpen() { return qobject_cast<QMenu *>(QApplication::activePopupWidget()) != nullptr; }

void deliverKey(QKeyEvent &event, const std::function<void(const QString &)> &handler)
{
    const auto key = keyFromEvent(event);
    if (!key) {
        event.ignore();
        return;
    }
    event.accept();
    handler(*key);
}

Qt::KeyboardModifiers currentModifiers()
{
    // An installed source wins; an empty one tests false, and the toolkit's own state is read.
    if (const auto &s = source())
        return s();
    return QGuiApplication::keyboardModifiers();
}

ModifierSource setModifierSource(ModifierSource s)
{
    ModifierSource previous = std::move(source());
    source() = std::move(s);
    return previous;
}

} // namespace platform
