#pragma once

#include "platform/keysholder.h"

#include <QMargins>
#include <QPoint>
#include <optional>
#include <functional>

class QObject;
class QWidget;

namespace platform {

// Whether something outside the program puts windows into full screen when
// asked: on X, a running window manager that announces the full-screen
// state; on other platforms the platform itself. On a bare X server (a
// machine that drives a projector with no window manager) nobody does, and
// the program sizes its window to the screen itself.
bool fullScreenIsManaged();

// Tests answer the question themselves; an empty function restores the real
// answer. Returns the previous function.
using FullScreenManagedProbe = std::function<bool()>;
FullScreenManagedProbe setFullScreenManagedProbe(FullScreenManagedProbe probe);

// Whether a window manager decides which window is active (on X, one that
// announces the active-window hint). Such a manager picks the next active
// window itself when the active one goes, maybe another window of ours,
// before a request of ours for a particular one arrives. Without one the
// keys move exactly in the order the program asks.
bool activationIsManaged();
// Tests answer the question themselves; an empty function restores the real
// answer. Returns the previous function.
FullScreenManagedProbe setActivationManagedProbe(FullScreenManagedProbe probe);

// Without a window manager nobody moves the X input focus between windows:
// a window that shows gets none, and one that goes leaves it on the root
// window, where keys reach no window at all. From this call on the program
// does what a manager would, on a bare X server only: a window of ours that
// shows while none holds the keys takes them (unless another program's
// window has them: the focus on it, or following the pointer that rests on
// it), and when the window holding them goes, the open dialog (or else the
// window it belonged to) takes them. The keys still follow the pointer: a
// key that reaches a window of ours through the pointer acts there as after
// a click (menus, shortcuts, a tapped Alt) without taking the X focus, and
// once the pointer rests on another program's window that program gets the
// keys, also from a window of ours that held the focus (see
// keysWhenPointerAway). Called once, at start-up; a call after
// setBareXKeys in tests starts it there.
void keepKeysWithoutManager();

// What the program reads and asks of the X input focus on a bare X server
// (keepKeysWithoutManager): the program's own X connection, or a test's fake.
class BareXKeys
{
public:
    virtual ~BareXKeys() = default;
    // The input focus and the window under the pointer now.
    virtual BareXFocusFacts facts() = 0;
    // Whether the focus is on a shown window of ours; on that window.
    virtual bool keysHeldByUs() = 0;
    virtual bool focusIsOn(const QWidget *window) = 0;
    // The window takes the keys (the X focus on it).
    virtual void giveKeysTo(QWidget *window) = 0;
    // The keys follow the pointer again (the focus PointerRoot).
    virtual void keysFollowPointer() = 0;
};
// Puts a fake in place of the X connection; nullptr puts the connection
// back. Returns the previous fake.
BareXKeys *setBareXKeys(BareXKeys *keys);
// How often the program looks again while the pointer is away from our
// windows and the keys may have to follow it.
constexpr int kPointerAwayLookMs = 100;

// Calls `grabbed` whenever the window manager (or another program) takes
// the pointer away from a window of ours, for instance to move it by Alt
// and a drag or click: X then tells the window that the pointer left it for
// a grab. Such a press reaches none of our windows as a mouse press. On X
// only; the connection goes with `context`.
void whenInputGrabbedAway(QObject *context, std::function<void()> grabbed);

// Asks for the window to become the active window and take the keys. Under
// an X window manager the request carries the server's time of now: the
// toolkit's own request carries the time of the last input the program saw,
// and when the window manager itself took the user's last action (its close
// box, Alt+F4) that time is older than the action, so a manager that keeps
// windows from stealing the keys (metacity) refuses the request and hands
// the keys to a window of its own choosing.
void activateWindow(QWidget *window);

// Gives the keys back to a window once another window of ours has gone (a
// dialog, the about window, the projector control window). `restore`
// activates the window (through activateWindow) and puts the focus where it
// belongs; it runs at once, and once more after `recheckMs` when by then the
// window does not have the keys (a window manager may give them to another
// window of ours as one goes, metacity does) or `needsAgain` says so. While
// a window shown in the meantime is up (a dialog, a menu, the about window
// again), nothing runs again.
void giveKeysBack(QWidget *window, int recheckMs, const std::function<void()> &restore,
                  const std::function<bool()> &needsAgain = {});

// For a window that has just become the active one: raises it now, and
// again after `settleMs` while it still holds the keys. A window manager may
// restack as it settles a change (metacity now and then keeps a full-screen
// window, or a utility window of it, over the window just activated), and
// keys would then go to a window the user cannot see.
void raiseNowAndOnceSettled(QWidget *window, int settleMs);

// The margins of the frame a window manager drew around the window as the
// user sees it (the title bar above), without the invisible borders some
// managers add for resizing; none where nothing frames the window, or
// before a manager has framed it.
QMargins frameExtents(const QWidget *window);

// Whether the toolkit knows where the window stands now, so that a change of
// its size can be sent without taking it back to an old place: false while
// a mouse button is held (a window manager may be moving it by its title
// bar) and while the X server has it elsewhere than the toolkit believes
// (the news of a move has not come through yet). True off X.
// Judged in the toolkit's own units: the server's device position goes
// through the monitor whose pixels hold it (its origin plus the offset from
// there over its ratio), as the toolkit places a window on a scaled monitor
// that is not at the desktop's origin. Only a button held with the pointer
// on the window (its frame included) waits; one held over another
// program's window does not.
bool placeKnownToToolkit(const QWidget *window);

// What the X server says of a window for placeKnownToToolkit: its top-left
// corner in device pixels, whether a mouse button is held, and whether the
// pointer is on the window or its frame. Tests give the facts themselves
// (an empty function restores the server's); a probe answering nothing
// means "off X".
struct ServerPlace
{
    QPoint device;
    bool buttonHeld = false;
    bool pointerOnIt = false;
};
using ServerPlaceProbe = std::function<std::optional<ServerPlace>(const QWidget *window)>;
ServerPlaceProbe setServerPlaceProbe(ServerPlaceProbe probe);

} // namespace platform
