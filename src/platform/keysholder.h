#pragma once

// Who has the keys on a bare X server, where no window manager moves the
// input focus: told from what the server says, the input focus and the
// top-level window under the pointer. With the focus on the root window or
// on PointerRoot (a fresh server's), the keys go to the window under the
// pointer, whoever's it is.

namespace platform {

enum class XInputFocus
{
    none,        // no window: keys reach nobody
    pointerRoot, // the window under the pointer
    root,        // the root: also the window under the pointer
    window,      // one window
};

struct BareXFocusFacts
{
    XInputFocus focus = XInputFocus::none;
    bool focusOurs = false;       // the focus window is one of ours (focus == window)
    bool pointerOnWindow = false; // the pointer is over a top-level window, not the bare root
    bool pointerOnOurs = false;   // that window is one of ours
};

enum class KeysHolder
{
    us,
    anotherProgram,
    nobody,
};

KeysHolder keysHolderWithoutManager(const BareXFocusFacts &facts);

// A window of ours has just shown on a bare X server: whether it takes the
// keys. Not while a shown window of ours holds them, nor while another
// program's window has them (the user typing there: a window that shows
// at start never takes them from it).
bool shownWindowTakesTheKeys(bool keysHeldByUs, KeysHolder holder);

// The pointer has left our windows on a bare X server, where the keys
// follow the pointer unless a window holds the focus: what becomes of the
// keys now (looked at again while `watch`).
enum class PointerAway
{
    watch,             // look again soon: a menu of ours is open, or the pointer is on the bare root
    keysFollowPointer, // the pointer is on another program's window: that program gets the keys
    done,              // nothing to do: the pointer is back on ours, or another program holds the focus
};

// On another program's window the pointer takes the keys with it, whether
// they came to us through the pointer or a window of ours holds the focus
// (given at start, by a click, by a window of ours that showed): that
// program gets the keys, as it would without us. On the bare root the keys
// stay where they are (they would reach nobody) until the pointer is on a
// window again. While a menu of ours is open it holds the keys; its close
// is waited for.
PointerAway keysWhenPointerAway(const BareXFocusFacts &facts, bool menuOpen);

} // namespace platform
