#pragma once

// The about and key-help window: a floating window on a dark grey ground
// with the ornament picture, the product text, an OK button and, right of a
// thin white rule, the list of the pattern window's keys. Any key typed into
// it hides it and goes on to the pattern window's key map; however it hides,
// the pattern window takes the keys again.

#include <QMargins>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QScrollArea;

class cwindAbout : public QWidget
{
    Q_OBJECT
public:
    cwindAbout();

    // The key help: 37 lines joined by carriage returns.
    static QString keyHelpText();
    // The product text: "Tessivar" and a few lines about the program.
    static QString productText();

    QLabel *Label1() const { return label1_; }
    QLabel *Label2() const { return label2_; }
    QPushButton *PushButton1() const { return pushButton1_; }
    QLabel *Canvas1() const { return canvas1_; }
    QWidget *Line1() const { return line1_; }

    // Shows the window and brings it to the front with the keys (also when
    // it was on its way out).
    void Show();

    // Hiding, while the program runs and a window manager chooses the active
    // window: the pattern window is asked to take the keys first, and this
    // window goes only once it has them (kHandOverBoundMs at the most).
    // Keys typed meanwhile still reach this window and go on to the pattern
    // window's key map; none reaches another window the manager might pick.
    void setVisible(bool visible) override;
    // Whether the window is shown but on its way out.
    bool isGoing() const { return going_; }
    static constexpr int kHandOverBoundMs = 300;

    // Puts the window's top-left corner 50 right of and 50 below the given
    // window's, once: as soon as that shown window has really been placed
    // (its first expose after showing). Right after show() a window manager
    // has not placed it yet, and its position reads (0, 0).
    void placeBesideOnceShown(QWidget *window);

    void PushButton1_Action();
    bool Event_KeyDown(const QString &key);
    // True cancels the close (the window only hides) while the application is not quitting.
    bool Event_CancelClose(bool appQuitting);

    // The window keeps its whole frame on the available area of the monitor
    // that holds most of it, also when the monitors change. On a desktop too
    // small for it (1280 x 720 under a window manager, or any screen at a
    // large enough scale) it is made as tall (and as wide) as the area
    // allows: the key help then scrolls in its column and OK sits as far
    // above the bottom as in the full-size window. Where the design height
    // fits again it comes back.
    static constexpr int kDesignHeight = 692;
    // The client rectangle for a window whose client area would stand at
    // `client`, with the given frame around it, by the one rule
    // (platform::fitFrameInArea): moved the least that keeps the frame on
    // the area, shrunk only where it cannot fit.
    static QRect fittedGeometry(const QRect &client, const QMargins &frame, const QRect &area);
    // Sizes and moves the window to fit the screen as it is now; it runs as
    // the window shows, and, as its place rule (platform::setPlaceRule),
    // once a window manager has framed it and whenever the monitors change
    // while it is shown.
    void fitToScreen();
    // Whether the key help lies in a scrolling column (the window was made
    // shorter than its design), and that column.
    bool keyHelpScrolls() const;
    QScrollArea *keyHelpScroll() const { return keyHelpScroll_; }
    // Tests give the frame a window manager would draw; an empty function
    // reads it from the window again.
    void setFrameProbe(std::function<QMargins()> probe) { frameProbe_ = std::move(probe); }

    bool textAndButtonSizesFixed() const { return textAndButtonSizesFixed_; }
    bool menuBarVisible() const { return menuBarVisible_; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void Layout();
    void _CreateControls0();
    void Event_Open();
    void goNow();
    void stopGoing();
    // The frame around the window: as drawn once framed, before that the
    // last one seen or the pattern window's, the best guess at hand.
    QMargins frameNow() const;
    // The controls' places for a window of this height.
    void layOutForHeight(int height);

    QLabel *label1_ = nullptr;
    QLabel *label2_ = nullptr;
    QPushButton *pushButton1_ = nullptr;
    QLabel *canvas1_ = nullptr;
    QWidget *line1_ = nullptr;
    bool textAndButtonSizesFixed_ = false;
    bool menuBarVisible_ = true;
    bool going_ = false;
    QTimer goingBound_;
    QMetaObject::Connection focusWatch_;
    QScrollArea *keyHelpScroll_ = nullptr;
    // Made shorter than it was to fit the screen.
    bool shortened_ = false;
    mutable QMargins lastFrame_;
    std::function<QMargins()> frameProbe_;
};
