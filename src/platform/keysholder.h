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

} // namespace platform
