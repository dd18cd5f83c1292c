#pragma once

// The pattern window's one rule for going into and out of full screen,
// whatever asks for it (a key, a menu item, the settings at start, a dialog
// that ends, a screen that changed size): what the window's menu bar,
// state and rectangle become, and which windowed rectangle it keeps.

#include <QMargins>
#include <QRect>
#include <QSize>

namespace fullscreenrule {

// What the switch needs to know about the window and its screen.
struct Facts
{
    QRect screen;          // the screen's rectangle
    QRect area;            // the part of it free for windows (without panels)
    QRect geometry;        // the window's client rectangle now
    // The window is on screen, windowed, where a window manager (or the
    // user) put it: its rectangle is the one to come back to.
    bool placedWindowed = false;
    // A window manager puts windows into full screen (and back) itself.
    bool managed = true;
    // The frame a window manager draws around the windowed window (none
    // without one): every windowed place leaves room for it on the area.
    QMargins frame;
    // Device pixels to a unit on the window's screen.
    qreal ratio = 1;
};

// What to do.
struct Step
{
    bool fullScreen = false;       // the window's full-screen state
    bool menuBarVisible = true;
    // The client rectangle the program sets after the state, or an invalid
    // rectangle when the window manager sizes the window.
    QRect geometry;
    // The windowed rectangle the window keeps from now on.
    QRect windowed;
    // The window's smallest size, set before the state: none in full
    // screen, so that the window is exactly the screen however small (a
    // scaled screen may be shorter than the windowed minimum).
    QSize minimum;
};

// Into full screen (on) or out of it. `entering` is false when the window
// is full screen already and only takes its place again (after a dialog,
// after the screen changed): the kept windowed rectangle stays.
Step step(bool on, bool entering, const QRect &windowed, const Facts &facts);

// The window's smallest size, windowed.
inline constexpr QSize kMinimumSize(800, 600);
// The smallest size a windowed window has in a free area with the given
// frame around it: kMinimumSize, but never more than the area less the
// frame (without an area, kMinimumSize). The one place the windowed minimum
// comes from, at the start, out of full screen and when the screens change.
// At a fractional ratio the toolkit tells the window manager to size the
// window in steps of round(ratio) device pixels, and a manager that honours
// them rounds the minimum up to the next step: the minimum is then as much
// smaller as keeps that rounded size within the area less the frame.
QSize windowedMinimum(const QRect &area, const QMargins &frame = {}, qreal ratio = 1);
// The window's size when it opens on a screen of the given size with the
// given free area: the screen less 120 x 80, at least the smallest size,
// and never more than the area less the frame.
QSize openingSize(QSize screen, const QRect &area, const QMargins &frame = {});
// The opening size centred in the free area: where a window that was never
// on screen windowed comes back to.
QRect centred(QSize size, const QRect &area);
// r moved, and shrunk where it is larger, to lie within area (the one rule,
// platform::fitFrameInArea).
QRect keptWithin(const QRect &r, const QRect &area);
// The client rectangle kept within the area with its frame around it.
QRect keptWithin(const QRect &client, const QRect &area, const QMargins &frame);

} // namespace fullscreenrule
