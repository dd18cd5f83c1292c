#pragma once

#include <QString>
#include <Qt>
#include <functional>
#include <optional>

class QKeyEvent;

namespace platform {

// Keys reach every key handler as one-character strings: Escape is the
// character 27, Return and Enter 13, the arrows 28 (Left), 29 (Right),
// 30 (Up) and 31 (Down); everything else is the typed text. A key event of a
// bare modifier (Shift, Control, Alt, Meta) or without text gives no key.
std::optional<QString> keyFromEvent(const QKeyEvent &event);

// Whether the key is a modifier or lock key on its own (Shift, Control,
// Alt, Meta, Caps Lock ...): pressed alone it types nothing.
bool isModifierKey(int key);

// Whether one of the program's menus is open. While one is, every key
// belongs to it: the menu passes a key it does not use on to its menu bar,
// and from there the key would climb on to the bar's window.
bool menuIsOpen();

// A window's key press: accepts the event and hands its key to `handler`;
// an event that gives no key is ignored, so that it goes on to the parent.
void deliverKey(QKeyEvent &event, const std::function<void(const QString &)> &handler);

inline QString keyOf(char16_t c) { return QString(QChar(c)); }
inline const QString kKeyEscape = keyOf(27);
inline const QString kKeyReturn = keyOf(13);
inline const QString kKeyLeft = keyOf(28);
inline const QString kKeyRight = keyOf(29);
inline const QString kKeyUp = keyOf(30);
inline const QString kKeyDown = keyOf(31);

// Key comparison, ignoring letter case as everywhere in the program.
inline bool keyIs(const QString &key, const QString &what)
{
    return key.compare(what, Qt::CaseInsensitive) == 0;
}
inline bool keyIs(const QString &key, char c) { return keyIs(key, QString(QLatin1Char(c))); }

// The modifier keys held right now (the toolkit's current keyboard state).
// Tests may replace the source.
Qt::KeyboardModifiers currentModifiers();
using ModifierSource = std::function<Qt::KeyboardModifiers()>;
// Installs a source and returns the previous one; an empty source restores the default.
ModifierSource setModifierSource(ModifierSource source);

// "Command" of the toolkit is Control on this platform.
inline bool commandHeld() { return currentModifiers().testFlag(Qt::ControlModifier); }
inline bool controlHeld() { return currentModifiers().testFlag(Qt::ControlModifier); }
inline bool shiftHeld() { return currentModifiers().testFlag(Qt::ShiftModifier); }
inline bool metaHeld() { return currentModifiers().testFlag(Qt::MetaModifier); }

} // namespace platform
