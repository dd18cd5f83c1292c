#pragma once

// The menus in full screen. There the window's own menu bar is hidden and the
// pattern covers the whole screen; a second bar with the same menus shows
// over the top of the pattern when asked for: while the pointer rests at the
// screen's top edge, when Alt is pressed (Alt with a menu's letter opens that
// menu) and with F10 (the first menu). It hides again when its menu closes or
// the pointer leaves it. It lies over the canvas and never moves or resizes
// it; hidden, it covers nothing.

#include <QObject>
#include <QPointer>
#include <QTimer>

class QKeyEvent;
class QMenuBar;
class cWindMain;

class cMenuBarReveal : public QObject
{
    Q_OBJECT
public:
    explicit cMenuBarReveal(cWindMain *window);

    QMenuBar *bar() const { return bar_; }
    bool isShown() const;
    // The rows the bar covers at the top of the canvas when it shows.
    int barHeight() const;

    // How long the pointer rests at the top edge before the bar shows.
    static constexpr int kTopEdgeRestMs = 250;

    // A key about to reach the canvas (its shortcut-override step, before
    // any shortcut is looked up): in full screen, Alt alone or with another
    // key shows the bar, so that the menus' letters reach it.
    void keyComing(const QKeyEvent &event);
    // Alt let go: without a menu open or the bar taking the keys, the bar
    // hides again.
    void altReleased();
    // F10 (and, from the projector control window, a tapped Alt): the first
    // menu opens, in full screen on this bar, which shows for it, windowed
    // on the window's own.
    void openFirstMenu();
    // A pointer move over the canvas, in the canvas's coordinates.
    void pointerMovedOnCanvas(QPoint position);
    // The pointer's rest at the top edge is over (the rest timer's end).
    void topEdgeRested();
    // The window went into or out of full screen, or the canvas changed size.
    void windowChanged();
    // Another window took the keys (Alt+Tab, a click elsewhere): the bar
    // goes, unless one of its menus is open.
    void windowDeactivated();

    // Shows the bar over the top of the canvas; `byKeyboard` when Alt or F10
    // asked for it (it then stays while it takes the keys), otherwise the
    // pointer did (it stays while the pointer is over it).
    void reveal(bool byKeyboard);
    // Hides the bar and gives the keys back to the canvas.
    void conceal();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Whether the bar still has a reason to show; hides it when not.
    void recheck();
    void menuClosed();
    // Ends a bar's keyboard mode (a title marked for the keys) when no menu
    // is open; the keys go back to the widget that had them.
    void endKeyboardMode(QMenuBar *bar);
    bool menuOpen() const;
    bool pointerOverBar() const;
    void placeBar();
    // A key reaching a bar (this one, or the window's own): true when it
    // ended the bar's keyboard mode and went on to the pattern window.
    bool keyInKeyboardMode(QMenuBar *bar, QKeyEvent *event);

    cWindMain *window_;
    QMenuBar *bar_;
    QTimer topEdgeTimer_;
    bool byKeyboard_ = false;
    bool droppingKeyboardMode_ = false;
};
