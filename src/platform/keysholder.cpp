/*
 * Pure decisions over a snapshot of X focus facts: who holds the keys, whether a newly shown
 * window takes them, and what happens once the pointer leaves our windows. Nothing here talks to
 * the server.
 */
#include "platform/keysholder.h"

namespace platform {

KeysHolder keysHolderWithoutManager(const BareXFocusFacts &facts)
{
    switch (facts.focus) {
    case XInputFocus::none:
        return KeysHolder::nobody;
    case XInputFocus::window:
        return facts.focusOurs ? KeysHolder::us : KeysHolder::anotherProgram;
    case XInputFocus::pointerRoot:
    case XInputFocus::root:
        break;
    }
    // Root or PointerRoot focus: the keys go to the window under the pointer, and over the bare
    // root they reach nobody.
    if (!facts.pointerOnWindow)
        return KeysHolder::nobody;
    return facts.pointerOnOurs ? KeysHolder::us : KeysHolder::anotherProgram;
}

bool shownWindowTakesTheKeys(bool keysHeldByUs, KeysHolder holder)
{
    return !keysHeldByUs && holder != KeysHolder::anotherProgram;
}

PointerAway keysWhenPointerAway(const BareXFocusFacts &facts, bool menuOpen)
{
    if (facts.pointerOnWindow && facts.pointerOnOurs)
        return PointerAway::done;
    if (facts.focus == XInputFocus::window && !facts.focusOurs)
        return PointerAway::done;
    if (menuOpen || !facts.pointerOnWindow)
        return PointerAway::watch;
    return PointerAway::keysFollowPointer;
}

} // namespace platform
