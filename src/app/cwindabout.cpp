#include "app/cwindabout.h"

#include "app/app.h"
#include "globals/appglobals.h"
#include "globals/resources.h"
#include "patternwindow/cwindmain.h"
#include "platform/exceptions.h"
#include "platform/keys.h"
#include "platform/screenfit.h"
#include "platform/windowmanager.h"
#include "platform/windowsonmonitors.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace {

constexpr QPoint kOffsetFromPatternWindow(50, 50);

// Runs an action at a shown window's first expose, once, then goes away. A
// window manager places and frames a window before it maps it, so the first
// expose comes after both; a move may come before it (openbox reports the
// reparenting into its frame as a move to the unplaced position).
class OnFirstExpose : public QObject
{
public:
    OnFirstExpose(QObject *owner, std::function<void()> action) : QObject(owner), action_(std::move(action)) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            action_();
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> action_;
};

bool appQuitting()
{
    const App *app = App::instance();
    return app && (app->quitRequested() || app->IsQuitting);
}

// The design places of the controls that move when the window is shorter.
constexpr QRect kKeyHelpPlace(452, 6, 364, 662);
constexpr QRect kOkPlace(20, 647, 124, 28);
constexpr QRect kRulePlace(413, 23, 1, 578);

} // namespace

QString cwindAbout::keyHelpText()
{
    const QString tab(QChar(9));
    const QString eight(8, QLatin1Char(' '));
    const QString nine(9, QLatin1Char(' '));
    const QString five(5, QLatin1Char(' '));
    const QStringList lines = {
        QStringLiteral("Keyboard functions"),
        QString(),
        QStringLiteral("? help"),
        QStringLiteral("< or left arrow - previous pattern"),
        QStringLiteral("> or right arrow - next pattern"),
        QStringLiteral("f or Esc - toggle full screen"),
        QStringLiteral("up down arrow - set color for steps, ramps, fields, hatch,fractals"),
        QString(),
        QString(QChar(96)) + QStringLiteral("1234567890 - window patterns from 0 to 100%"),
        eight + QStringLiteral("(up down arrows adjust luma)"),
        tab + QStringLiteral("black PLUGE at RGB 1, 3, 6, 9"),
        tab + QStringLiteral("100% window PLUGE at RGB 249, 252, 255"),
        QStringLiteral("v - verify shadows pict"),
        QStringLiteral("g - steps, ramps "),
        QStringLiteral("c - color bars, color decoder"),
        QStringLiteral("h - hatch"),
        QStringLiteral("d - dots focus"),
        QStringLiteral("q - quick brown fox"),
        QStringLiteral("t - fractal tree"),
        QStringLiteral("b - fractal web"),
        QStringLiteral("w - full field"),
        QStringLiteral("s - sharpness (+Shift for Hi-DPI)"),
        QStringLiteral("r - resolution (+Shift for Hi-DPI)"),
        QStringLiteral("o - streak test, on/off checkboard"),
        QStringLiteral("a - ADL Gray Donut, White Ring, Gray Window"),
        nine + QStringLiteral("(up down arrows adjust ADL)"),
        QStringLiteral("p - picture ADL% tool"),
        nine + QStringLiteral("Within ADL tool"),
        nine + QStringLiteral("s - save image with measurements"),
        nine + QStringLiteral("L - Luma or Luminance histogram"),
        nine + QStringLiteral("= key Boost shadow detail"),
        nine + QStringLiteral("- key darkens highlights"),
        nine + QStringLiteral("space hide measurements"),
        QStringLiteral("/ - measure current pattern ADL"),
        QString(),
        QStringLiteral("Pixel Clean LCD "),
        five + QStringLiteral("(CAUTION, flashes screen rapidly. Via menu only.)"),
    };
    return lines.join(QChar(13));
}

QString cwindAbout::productText()
{
    return QStringLiteral("Tessivar\n\n"
                          "Exact full-screen test patterns for calibrating displays and video "
                          "projectors, and control of JVC projectors over the network, with "
                          "editing of the red and blue panels' zone alignment.\n\n"
                          "Version ")
        + QString::fromLatin1("2024.10.13.01");
}

cwindAbout::cwindAbout()
{
    Layout();
    _CreateControls0();
    goingBound_.setSingleShot(true);
    goingBound_.setInterval(kHandOverBoundMs);
    connect(&goingBound_, &QTimer::timeout, this, &cwindAbout::goNow);
    // Framed, back from minimised, and when the monitors change: the window
    // fits the monitor it is on now.
    platform::setPlaceRule(this, [this] { fitToScreen(); });
}

void cwindAbout::Layout()
{
    setWindowFlags(Qt::Tool);
    setWindowTitle(QStringLiteral("Tessivar"));
    resize(836, 692);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(63, 63, 63));
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
}

void cwindAbout::_CreateControls0()
{
    label1_ = new QLabel(this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setGeometry(20, 214, 381, 245);
    label1_->setWordWrap(true);
    label1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label1_->setText(productText());

    label2_ = new QLabel(this);
    label2_->setObjectName(QStringLiteral("Label2"));
    label2_->setGeometry(kKeyHelpPlace);
    label2_->setWordWrap(true);
    label2_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A label breaks lines at LF only; the text itself keeps its CRs.
    label2_->setText(keyHelpText().replace(QChar(13), QChar(10)));

    pushButton1_ = new QPushButton(QStringLiteral("OK"), this);
    pushButton1_->setObjectName(QStringLiteral("PushButton1"));
    pushButton1_->setGeometry(kOkPlace);
    pushButton1_->setDefault(true);
    // Every key belongs to the window, none to the button.
    pushButton1_->setFocusPolicy(Qt::NoFocus);
    connect(pushButton1_, &QPushButton::clicked, this, &cwindAbout::PushButton1_Action);

    canvas1_ = new QLabel(this);
    canvas1_->setObjectName(QStringLiteral("Canvas1"));
    canvas1_->setGeometry(19, 26, 262, 158);
    canvas1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (const QImage *ornament = ornament256())
        canvas1_->setPixmap(QPixmap::fromImage(*ornament));

    line1_ = new QWidget(this);
    line1_->setObjectName(QStringLiteral("Line1"));
    line1_->setGeometry(kRulePlace);
    line1_->setAutoFillBackground(true);
    QPalette pal = line1_->palette();
    pal.setColor(QPalette::Window, Qt::white);
    line1_->setPalette(pal);

    setFocusPolicy(Qt::StrongFocus);
}

void cwindAbout::Show()
{
    show();
    raise();
    platform::activateWindow(this);
}

void cwindAbout::setVisible(bool visible)
{
    if (visible) {
        stopGoing();
        QWidget::setVisible(true);
        return;
    }
    if (going_)
        return;
    cWindMain *pattern = appGlobals::winMain;
    if (isVisible() && !appQuitting() && pattern && pattern->isVisible() && !pattern->isMinimized()
        && pattern->windowHandle() && platform::activationIsManaged()) {
        // The manager would otherwise pick the next window itself as this
        // one goes (metacity: the window on top, the projector window).
        going_ = true;
        focusWatch_ = connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *focus) {
            if (appGlobals::winMain && focus == appGlobals::winMain->windowHandle())
                goNow();
        });
        goingBound_.start();
        platform::activateWindow(pattern);
        return;
    }
    QWidget::setVisible(false);
}

void cwindAbout::changeEvent(QEvent *event)
{
    // Holding the keys, it stands in front (of the folded projector window too).
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible())
        platform::raiseNowAndOnceSettled(this, cWindMain::kAfterDialogRecheckMs);
    QWidget::changeEvent(event);
}

void cwindAbout::goNow()
{
    if (!going_)
        return;
    stopGoing();
    QWidget::setVisible(false);
}

void cwindAbout::stopGoing()
{
    going_ = false;
    disconnect(focusWatch_);
    goingBound_.stop();
}

void cwindAbout::placeBesideOnceShown(QWidget *window)
{
    QWindow *handle = window ? window->windowHandle() : nullptr;
    if (!handle || !window->isVisible()) {
        // Not on screen: nothing will place it; take its position as it is.
        if (window)
            move(window->pos() + kOffsetFromPatternWindow);
        return;
    }
    // Once the shown window has really been placed.
    handle->installEventFilter(new OnFirstExpose(this, [this, anchor = QPointer<QWidget>(window)] {
        if (anchor)
            move(anchor->pos() + kOffsetFromPatternWindow);
    }));
}

void cwindAbout::showEvent(QShowEvent *event)
{
    Event_Open();
    fitToScreen();
    QWidget::showEvent(event);
}

// ---- fitting the screen ----------------------------------------------------------

QRect cwindAbout::fittedGeometry(const QRect &client, const QMargins &frame, const QRect &area)
{
    return platform::fitFrameInArea(client.marginsAdded(frame), area).marginsRemoved(frame);
}

QMargins cwindAbout::frameNow() const
{
    if (frameProbe_)
        return frameProbe_();
    if (const QMargins own = platform::frameExtents(this); !own.isNull())
        lastFrame_ = own;
    else if (lastFrame_.isNull() && appGlobals::winMain)
        return platform::frameExtents(appGlobals::winMain);
    return lastFrame_;
}

void cwindAbout::fitToScreen()
{
    const QMargins frame = frameNow();
    const QPoint corner(frame.left(), frame.top());
    // Before it shows, the place asked for with move() is the frame's; once
    // shown, the client area's place is known.
    const QPoint clientTopLeft = isVisible() ? geometry().topLeft() : pos() + corner;
    const int asked = shortened_ ? kDesignHeight : height();
    // On the monitor that holds most of the frame, never the main one by
    // default: a window the user put on another monitor stays there.
    const QRect area = platform::availableAreaFor(QRect(clientTopLeft, QSize(width(), asked)).marginsAdded(frame));
    const QRect fitted = fittedGeometry(QRect(clientTopLeft, QSize(width(), asked)), frame, area);
    if (fitted.height() != height()) {
        shortened_ = fitted.height() < asked;
        layOutForHeight(fitted.height());
    }
    // A window that fits is left as it is.
    if (fitted != QRect(clientTopLeft, size()))
        setGeometry(fitted);
}

bool cwindAbout::keyHelpScrolls() const { return keyHelpScroll_ && keyHelpScroll_->widget() == label2_; }

void cwindAbout::layOutForHeight(int height)
{
    if (height >= kDesignHeight) {
        if (keyHelpScrolls()) {
            keyHelpScroll_->takeWidget();
            label2_->setParent(this);
            label2_->setGeometry(kKeyHelpPlace);
            label2_->show();
            keyHelpScroll_->hide();
        }
        pushButton1_->setGeometry(kOkPlace);
        line1_->setGeometry(kRulePlace);
        return;
    }
    if (!keyHelpScroll_) {
        keyHelpScroll_ = new QScrollArea(this);
        keyHelpScroll_->setObjectName(QStringLiteral("keyHelpScroll"));
        keyHelpScroll_->setFrameShape(QFrame::NoFrame);
        keyHelpScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Every key belongs to the window: it hides it and goes on to the
        // pattern window. The wheel and the scroll bar scroll.
        keyHelpScroll_->setFocusPolicy(Qt::NoFocus);
        keyHelpScroll_->verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
        keyHelpScroll_->setAutoFillBackground(false);
        keyHelpScroll_->viewport()->setAutoFillBackground(false);
    }
    if (!keyHelpScrolls()) {
        label2_->setGeometry(QRect(QPoint(0, 0), kKeyHelpPlace.size()));
        keyHelpScroll_->setWidget(label2_);
    }
    const int barWidth = keyHelpScroll_->verticalScrollBar()->sizeHint().width();
    keyHelpScroll_->setGeometry(kKeyHelpPlace.x(), kKeyHelpPlace.y(), kKeyHelpPlace.width() + barWidth,
                                height - 2 * kKeyHelpPlace.y());
    keyHelpScroll_->show();
    // OK as far above the bottom as in the full-size window; the rule ends
    // as far above OK.
    const int okTop = height - (kDesignHeight - kOkPlace.y());
    pushButton1_->move(kOkPlace.x(), okTop);
    const int ruleBottom = okTop - (kOkPlace.y() - kRulePlace.bottom());
    line1_->setGeometry(kRulePlace.x(), kRulePlace.y(), 1,
                        std::min(kRulePlace.height(), ruleBottom - kRulePlace.y() + 1));
}

void cwindAbout::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // However the window goes (OK, its close box, a typed key), the window
    // it was called up from takes the keys again: the pattern window, whose
    // "?" key and Help item are the only ways here. A window manager would
    // otherwise pick the next window itself, maybe the projector window.
    // (Not when the window manager hid it, minimised: the user's command.)
    if (appGlobals::winMain && !event->spontaneous())
        appGlobals::winMain->takeTheKeysBack();
}

void cwindAbout::Event_Open()
{
    if (!textAndButtonSizesFixed_) {
        appGlobals::fixTextSizesAndButtonsForWindowsAndLinux(this);
        textAndButtonSizesFixed_ = true;
    }
    menuBarVisible_ = false;
}

void cwindAbout::PushButton1_Action()
{
    platform::requireObject(appGlobals::winAbout, "winAbout")->setVisible(false);
}

bool cwindAbout::Event_KeyDown(const QString &key)
{
    hide();
    return platform::requireObject(appGlobals::winMain, "winMain")->doKeyDown(key);
}

void cwindAbout::keyPressEvent(QKeyEvent *event)
{
    platform::deliverKey(*event, [this](const QString &key) { Event_KeyDown(key); });
}

bool cwindAbout::Event_CancelClose(bool appQuitting)
{
    if (appQuitting)
        return false;
    hide();
    return true;
}

void cwindAbout::closeEvent(QCloseEvent *event)
{
    if (Event_CancelClose(appQuitting()))
        event->ignore();
    else
        event->accept();
}
