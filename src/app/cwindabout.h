#pragma once

// The about and key-help window: a floating window on a dark grey ground
// with the ornament picture, the product text, an OK button and, right of a
// thin white rule, the list of the pattern window's keys. Any key typed into
// it hides it and goes on to the pattern window's key map; however it hides,
// the pattern window takes the keys again.

#include <QTimer>
#include <QWidget>

class QLabel;
class QPushButton;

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

    bool textAndButtonSizesFixed() const { return textAndButtonSizesFixed_; }
    bool menuBarVisible() const { return menuBarVisible_; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void Layout();
    void _CreateControls0();
    void Event_Open();
    void goNow();
    void stopGoing();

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
};
