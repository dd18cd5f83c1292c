// The projector control window as a window: creation, title, folding to the
// title bar, the close box, clicks on its surface, the three widths, the
// protocol log, the move out of the way of the selected zone and the reports
// from the projector link.

#include "projector/window/cwindjvcprojectorcontrol.h"

#include "globals/appglobals.h"
#include "globals/applicationlink.h"
#include "globals/lifecycle.h"
#include "controls/icontextbesidebutton.h"
#include "patternwindow/cwindmain.h"
#include "patternwindow/menubarreveal.h"
#include "platform/screenfit.h"
#include "platform/windowsonmonitors.h"
#include "platform/windowmanager.h"
#include "projector/window/windowcontrols.h"
#include "projector/window/windowgeometry.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextCursor>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <functional>

namespace {

// The pattern window's menu bar on the screen: in full screen the bar that
// shows over the top of the pattern when asked for, windowed the window's
// own; none while the pattern window is not shown windowed.
QRect patternMenuBarOnScreen()
{
    const cWindMain *pattern = appGlobals::winMain;
    if (!pattern)
        return {};
    if (pattern->FullScreen()) {
        const cMenuBarReveal *reveal = pattern->menuBarReveal();
        const QScreen *screen = pattern->screen();
        if (!reveal || !screen)
            return {};
        const QRect s = screen->geometry();
        return QRect(s.topLeft(), QSize(s.width(), reveal->barHeight()));
    }
    const QMenuBar *bar = pattern->menuBar();
    if (!pattern->isVisible() || pattern->isMinimized() || !bar || !bar->isVisible())
        return {};
    return QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size());
}

// Tells the control window when the pattern window moves, changes its size
// or goes into or out of full screen: its menu bar goes with it. Many such
// events come together; the window looks once they are through.
class PatternWindowWatch : public QObject
{
public:
    PatternWindowWatch(QObject *owner, std::function<void()> changed) : QObject(owner), changed_(std::move(changed))
    {
        pending_.setSingleShot(true);
        pending_.setInterval(0);
        connect(&pending_, &QTimer::timeout, this, [this] { changed_(); });
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::WindowStateChange:
            pending_.start();
            break;
        default:
            break;
        }
        return false;
    }

private:
    std::function<void()> changed_;
    QTimer pending_;
};

// Shows a function every event of the program.
class EveryEvent : public QObject
{
public:
    EveryEvent(QObject *owner, std::function<void(QObject *, QEvent *)> seen) : QObject(owner), seen_(std::move(seen))
    {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        seen_(watched, event);
        return false;
    }

private:
    std::function<void(QObject *, QEvent *)> seen_;
};

} // namespace

cWindJVCprojectorControl::cWindJVCprojectorControl(QWidget *parent) : QWidget(parent)
{
    Layout();
    CreateControls();
    // The folded title where no window manager draws a title bar.
    m_foldedStrip = new QLabel(this);
    m_foldedStrip->setObjectName(QStringLiteral("foldedTitleStrip"));
    m_foldedStrip->setAutoFillBackground(true);
    m_foldedStrip->setIndent(6);
    m_foldedStrip->hide();
    // Keys reach the window itself, never a control it happened to pick.
    setFocusPolicy(Qt::ClickFocus);
    setFocus(Qt::OtherFocusReason);
    vornJVCcomms::setWindow(this);
    if (appGlobals::winMain)
        appGlobals::winMain->installEventFilter(new PatternWindowWatch(this, [this] { patternWindowChanged(); }));
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &cWindJVCprojectorControl::focusWindowChanged);
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget *, QWidget *now) { focusWidgetChanged(now); });
    platform::whenScreensChange(this, [this] { placeAgain(projectorwindow::Again::ScreensChanged); });
    m_altTapWatch = new EveryEvent(this, [this](QObject *watched, QEvent *event) { altTapEvent(watched, event); });
    platform::whenInputGrabbedAway(this, [this] { m_altAlone = false; });
    // The window keeps its own place (above), shown or hidden.
    platform::setPlaceRule(this, {});
    Event_Open();
    lifecycle::step(QStringLiteral("projector window"));
}

cWindJVCprojectorControl::~cWindJVCprojectorControl()
{
    delete m_altTapWatch;
    m_altTapWatch = nullptr;
    // The controls go after this, and the focus moves as they go: the
    // application's focus reports must no longer reach this window.
    disconnect(qApp, nullptr, this, nullptr);
    if (vornJVCcomms::window() == this)
        vornJVCcomms::setWindow(nullptr);
}

QString cWindJVCprojectorControl::activeTitle() const
{
    return windowTitlebase + QStringLiteral(" - ") + textFieldJVCprojectorName->text();
}

QString cWindJVCprojectorControl::foldedTitle() const
{
    return activeTitle() + QStringLiteral(" (Click Here to Activate)");
}

void cWindJVCprojectorControl::invalidatePatternWindow()
{
    if (appGlobals::winMain)
        appGlobals::winMain->mainCanvas()->update();
}

// ---- after a dialog ------------------------------------------------------------

cWindJVCprojectorControl::DialogScope::DialogScope(cWindJVCprojectorControl *w)
    : w_(w),
      patternWasFullScreen_(appGlobals::winMain && appGlobals::winMain->FullScreen()
                            && appGlobals::winMain->windowState().testFlag(Qt::WindowFullScreen))
{
}

void cWindJVCprojectorControl::afterDialog(bool patternWasFullScreen)
{
    platform::giveKeysBack(this, kAfterDialogRecheckMs, [this, patternWasFullScreen] {
        // Only a full screen that a window manager took away while the
        // dialog was up comes back, through the pattern window's own rule;
        // nothing else of the pattern window changes.
        if (cWindMain *pattern = appGlobals::winMain; pattern && patternWasFullScreen)
            pattern->takeFullScreenPlaceAgain();
        if (!isVisible())
            return;
        raise();
        platform::activateWindow(this);
        setFocus(Qt::ActiveWindowFocusReason);
    });
}

// ---- creation ------------------------------------------------------------------

void cWindJVCprojectorControl::Event_Open()
{
    if (!textAndButtonSizesFixed) {
        appGlobals::fixTextSizesAndButtonsForWindowsAndLinux(this);
        textAndButtonSizesFixed = true;
    }
    // No menu bar of its own: nothing to switch off on this platform.
    placeTop(projectorwindow::TopAsked{});
    setButtonsAndStateZonesObtainedFromProjector(true);
    for (iconTextBesideButton *b : {btnIrisManual, btnIrisAuto1, btnIrisAuto2})
        b->setBackColor(QColor(240, 240, 240));
}

void cWindJVCprojectorControl::setButtonsAndStateZonesObtainedFromProjector(bool obtained)
{
    if (!obtained)
        return;
    btnConnect->setText(QStringLiteral("Connect && Get"));
    for (QPushButton *b : {btnZoneUPLOAD, btnZoneSave, btnZoneUPLOADBLUE, btnZoneUPLOADRED})
        b->setEnabled(true);
    btnVouchAsSafe->setText(QStringLiteral("Trusted Data"));
}

// ---- folding -----------------------------------------------------------------------

bool cWindJVCprojectorControl::titleBarShown() const
{
    if (m_titleBarProbe)
        return m_titleBarProbe();
    // Under X a window manager frames the window; without one the window has
    // no frame, and so no title bar to show the folded title on.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        const QWindow *handle = windowHandle();
        return handle && !handle->frameMargins().isNull();
    }
    return true;
}

void cWindJVCprojectorControl::setFoldedHeight(int height)
{
    // The new size goes to the window manager with the place the toolkit
    // knows. While the user drags the window by its title bar (which takes
    // the keys from it, and so folds it) that place is the one it had
    // before the drag, and the window would be taken back there: the size
    // waits until the drag is over and the toolkit has heard of the move
    // (a second at the most).
    constexpr int kTriesMs = 50;
    constexpr int kMostTries = 20;
    m_foldHeightAsked = height;
    if (!platform::placeKnownToToolkit(this) && m_foldTries < kMostTries) {
        if (!m_foldPending) {
            m_foldPending = true;
            QTimer::singleShot(kTriesMs, this, [this] {
                m_foldPending = false;
                ++m_foldTries;
                setFoldedHeight(m_foldHeightAsked);
            });
        }
        return;
    }
    m_foldTries = 0;
    // A fixed size, so that the folded height is not held at a minimum; what
    // the platform then gives is taken as it is.
    setFixedSize(width(), height);
}

void cWindJVCprojectorControl::Event_Deactivate()
{
    m_folded = true;
    if (titleBarShown()) {
        m_foldedStrip->hide();
        setFoldedHeight(projectorwindow::kFoldedHeight);
    } else {
        // Without a title bar a 3-pixel strip would say nothing: fold to one
        // line that carries the folded title itself.
        m_foldedStrip->setText(foldedTitle());
        m_foldedStrip->setGeometry(0, 0, width(), foldedStripHeight());
        m_foldedStrip->raise();
        m_foldedStrip->show();
        setFoldedHeight(foldedStripHeight());
    }
    setWindowTitle(foldedTitle());
}

void cWindJVCprojectorControl::Event_Activate()
{
    m_folded = false;
    m_foldedStrip->hide();
    setFoldedHeight(appGlobals::gStoredWinJVCprojectorControlHeight);
    setWindowTitle(activeTitle());
}

int cWindJVCprojectorControl::foldedStripHeight() const { return fontMetrics().height() + 6; }

void cWindJVCprojectorControl::focusWindowChanged(QWindow *focus)
{
    // The list's and the popup's own windows belong to this window's use.
    if (focus && (focus->type() == Qt::Popup || focus->type() == Qt::ToolTip))
        return;
    // Activation is this window's own: Qt counts a tool window as active
    // while its parent is, which would keep it unfolded over the pattern.
    const bool active = focus && focus == windowHandle();
    if (active == m_active)
        return;
    m_active = active;
    followActivation();
    if (active && isVisible())
        platform::raiseNowAndOnceSettled(this, kAfterDialogRecheckMs);
}

void cWindJVCprojectorControl::patternWindowChanged()
{
    if (m_activationPending)
        followActivation();
    if (isVisible())
        placeAgain(projectorwindow::Again::Followed);
}

bool cWindJVCprojectorControl::minimisedNow() const
{
    const cWindMain *pattern = appGlobals::winMain;
    return isMinimized() || (pattern && pattern->isMinimized());
}

void cWindJVCprojectorControl::followActivation()
{
    // Minimised (with the pattern window), the window keeps its size until
    // it is restored: a window manager may show a minimised window that
    // changes its size again (openbox does).
    m_activationPending = minimisedNow();
    if (m_activationPending)
        return;
    if (m_active)
        Event_Activate();
    else
        Event_Deactivate();
}

void cWindJVCprojectorControl::keepInFront()
{
    if (m_active && isVisible())
        raise();
}

// ---- close box ------------------------------------------------------------------------

bool cWindJVCprojectorControl::Event_CancelClose(bool appQuitting)
{
    if (appQuitting)
        return false;
    invalidatePatternWindow();
    hide();
    return true;
}

void cWindJVCprojectorControl::Event_Close()
{
    const appGlobals::cApplicationLink *app = appGlobals::application();
    if ((!app || !app->isQuitting()) && appGlobals::winMain)
        invalidatePatternWindow();
}

void cWindJVCprojectorControl::closeEvent(QCloseEvent *event)
{
    const appGlobals::cApplicationLink *app = appGlobals::application();
    const bool quitting = app && (app->isQuitting() || app->quitRequested());
    if (Event_CancelClose(quitting)) {
        event->ignore();
        return;
    }
    event->accept();
    Event_Close();
}

// ---- clicks on the surface ------------------------------------------------------------

bool cWindJVCprojectorControl::Event_MouseDown(int, int) { return true; }

void cWindJVCprojectorControl::Event_MouseUp(int, int)
{
    show();
    raise();
    activateWindow();
    // The window itself takes the keys, so that they run its key map and
    // never land in a text field, the log or the list.
    setFocus(Qt::MouseFocusReason);
}

void cWindJVCprojectorControl::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    if (Event_MouseDown(p.x(), p.y()))
        event->accept();
    else
        event->ignore();
}

void cWindJVCprojectorControl::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    Event_MouseUp(p.x(), p.y());
    event->accept();
}

// ---- place, shown and hidden -------------------------------------------------------

projectorwindow::PlaceFacts cWindJVCprojectorControl::placeFacts() const
{
    projectorwindow::PlaceFacts facts;
    facts.monitors = platform::monitors();
    facts.area = facts.monitors.constFirst().area;
    facts.frame = m_frame;
    facts.size = QSize(width(), std::max(height(), appGlobals::gStoredWinJVCprojectorControlHeight));
    facts.menuBar = patternMenuBarOnScreen();
    return facts;
}

void cWindJVCprojectorControl::setProgramsPlace(QPoint place)
{
    m_programsPlace = place;
    if (geometry().topLeft() != place)
        setGeometry(QRect(place, size()));
}

void cWindJVCprojectorControl::placeTop(const projectorwindow::TopAsked &asked)
{
    m_askedTop = asked;
    projectorwindow::PlaceFacts facts = placeFacts();
    // Never shown, the window stands on no monitor yet: it opens on the
    // main one.
    if (!m_programsPlace && !isVisible())
        facts.monitors = {facts.monitors.constFirst()};
    setProgramsPlace(projectorwindow::placeOnMonitor(geometry().topLeft(), asked, facts));
}

void cWindJVCprojectorControl::placeAgain(projectorwindow::Again why)
{
    if (!isVisible()) {
        // Hidden: the place it comes back to when shown goes with the
        // monitors.
        if (why == projectorwindow::Again::ScreensChanged && m_placeWhenHidden) {
            const bool programs = m_placeWhenHidden == m_programsPlace;
            m_placeWhenHidden =
                projectorwindow::placeAgain(*m_placeWhenHidden, programs, why, m_askedTop, placeFacts());
            if (programs)
                m_programsPlace = m_placeWhenHidden;
        }
        return;
    }
    // Minimised, nothing is to be seen or reached: the window stays put
    // (a window manager may take a move as a reason to show it again);
    // monitors that changed meanwhile are minded once it is restored.
    if (minimisedNow()) {
        m_screensChangedMeanwhile = m_screensChangedMeanwhile || why == projectorwindow::Again::ScreensChanged;
        return;
    }
    if (m_screensChangedMeanwhile) {
        m_screensChangedMeanwhile = false;
        why = projectorwindow::Again::ScreensChanged;
    }
    const QPoint at = geometry().topLeft();
    const bool programs = m_programsPlace == at;
    const QPoint place = projectorwindow::placeAgain(at, programs, why, m_askedTop, placeFacts());
    if (programs)
        setProgramsPlace(place);
    else if (place != at)
        setGeometry(QRect(place, size()));
}

void cWindJVCprojectorControl::framed()
{
    m_frame = platform::frameExtents(this);
    placeAgain(projectorwindow::Again::Followed);
}

void cWindJVCprojectorControl::setVisible(bool visible)
{
    if (!visible && isVisible()) {
        m_placeWhenHidden = geometry().topLeft();
    } else if (visible && !isVisible()) {
        if (m_placeWhenHidden && geometry().topLeft() != *m_placeWhenHidden)
            setGeometry(QRect(*m_placeWhenHidden, size()));
        m_awaitingFrame = true;
    }
    QWidget::setVisible(visible);
    if (visible && windowHandle())
        windowHandle()->installEventFilter(this); // once: a filter is never put twice
}

void cWindJVCprojectorControl::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // The pattern window, whose Controller item calls this window up,
    // holds the keys again (a window manager would pick the next window
    // itself). Only when the program hid it: a window manager hiding it
    // (minimised with the pattern window, another desktop) has the user's
    // own command behind it, which taking the keys would undo.
    if (appGlobals::winMain && !event->spontaneous())
        appGlobals::winMain->takeTheKeysBack();
}

void cWindJVCprojectorControl::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Qt would hand the focus to the first field that takes it (the log).
    if (!focusWidget())
        setFocus(Qt::OtherFocusReason);
}

// ---- widths ------------------------------------------------------------------------------

void cWindJVCprojectorControl::setWindowWidth(int w)
{
    setFixedSize(w, height());
    if (m_foldedStrip->isVisible())
        m_foldedStrip->setGeometry(0, 0, w, foldedStripHeight());
    // A field that went out of sight gives the keys back to the window.
    if (QWidget *focus = focusWidget(); focus && focus != this && !m_folded) {
        const QList<QWidget *> inSight = fieldsInSight();
        if (std::none_of(inSight.begin(), inSight.end(), [focus](QWidget *f) { return f == focus || f->isAncestorOf(focus); }))
            leaveField();
    }
}

void cWindJVCprojectorControl::DisclosureTriangle1_Action(cDisclosureTriangle *triangle)
{
    setWindowWidth(projectorwindow::widthForTriangle1(triangle->value(), triangle->x(), triangle->width(),
                                                      DisclosureTriangle2->x(), DisclosureTriangle2->width()));
}

void cWindJVCprojectorControl::DisclosureTriangle2_Action(cDisclosureTriangle *triangle)
{
    setWindowWidth(projectorwindow::widthForTriangle2(triangle->value(), triangle->x(), triangle->width()));
}

// ---- log -----------------------------------------------------------------------------------

void cWindJVCprojectorControl::logText(const QString &s, bool force)
{
    if (!CheckBoxVerbose->isChecked() && !force)
        return;
    // Appended at the end whatever the user's cursor or selection in the log.
    QTextCursor end(tShow->document());
    end.movePosition(QTextCursor::End);
    end.insertText(s + QLatin1Char('\n'));
    QScrollBar *bar = tShow->verticalScrollBar();
    bar->setValue(bar->maximum());
    if (tShow->document()->characterCount() - 1 > kLogLimit)
        tShow->setPlainText(tShow->toPlainText().right(kLogKept));
}

// ---- out of the way ----------------------------------------------------------------------

void cWindJVCprojectorControl::moveWindowOutOfWay()
{
    placeTop({projectorwindow::TopAsked::Kind::OutOfWay, zoneCoordY});
}

// ---- reports ---------------------------------------------------------------------------------

void cWindJVCprojectorControl::eventZoneDataVouched()
{
    for (QPushButton *b : {btnZoneUPLOAD, btnZoneSave, btnZoneUPLOADBLUE, btnZoneUPLOADRED})
        b->setEnabled(true);
    btnVouchAsSafe->setText(QStringLiteral("Trusted Data"));
}

void cWindJVCprojectorControl::eventZoneDataNotSafeToSend()
{
    for (QPushButton *b : {btnZoneUPLOAD, btnZoneSave, btnZoneUPLOADBLUE, btnZoneUPLOADRED})
        b->setEnabled(false);
    btnVouchAsSafe->setText(QStringLiteral("Vouch as Safe"));
}

void cWindJVCprojectorControl::eventZonesMarked(int count) { btnInterpolate->setEnabled(count >= 2); }

void cWindJVCprojectorControl::eventProjectorIrisManual() { PopupMenuIris->setEnabled(true); }

void cWindJVCprojectorControl::eventProjectorIrisAuto() { PopupMenuIris->setEnabled(false); }

void cWindJVCprojectorControl::eventGammaDataNotSafeToSend()
{
    btnZoneUPLOAD->setEnabled(false);
    btnZoneSave->setEnabled(false);
    btnVouchAsSafe->setText(QStringLiteral("Vouch as Safe"));
}

bool cWindJVCprojectorControl::wholePanelAdjustMode() const { return checkMarkWholePanel->isChecked(); }
