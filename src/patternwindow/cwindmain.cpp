#include "patternwindow/cwindmain.h"

#include "globals/appglobals.h"
#include "globals/applicationlink.h"
#include "globals/filetypes.h"
#include "controls/mainmenubar.h"
#include "drawing/fractals.h"
#include "projector/window/cwindjvcprojectorcontrol.h"
#include "patternwindow/allpatterns.h"
#include "patternwindow/canvaspixels.h"
#include "patternwindow/menubarreveal.h"
#include "patternwindow/cframetimer.h"
#include "patternwindow/patternregistry.h"
#include "projector/link/zoneoverlay.h"
#include "platform/drawcontext.h"
#include "platform/exceptions.h"
#include "platform/keys.h"
#include "platform/screenfit.h"
#include "platform/windowmanager.h"
#include "platform/windowsonmonitors.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <algorithm>

// ---------------------------------------------------------------- canvas

cMainCanvas::cMainCanvas(cWindMain *owner) : QWidget(owner), owner_(owner)
{
    setObjectName(QStringLiteral("mainCanvas"));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Every paint covers the whole canvas (the pattern, or black where no
    // pattern is drawn), so the toolkit erases nothing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
}

void cMainCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // When this paint lands on the window's backing store and covers the
    // whole canvas, the frame is drawn on the store's pixels as on a
    // picture: patterns that write pixels do so in place, instead of
    // composing the frame off-screen and copying it through the painter.
    QImage store = directPaintAllowed_ ? canvaspixels::backingStorePicture(painter, *this) : QImage();
    lastPaintWasDirect_ = !store.isNull();
    if (lastPaintWasDirect_) {
        painter.end();
        platform::DrawContext g(store);
        owner_->mainCanvas_Paint(g);
    } else {
        platform::DrawContext g(painter, width(), height(), devicePixelRatioF());
        owner_->mainCanvas_Paint(g);
        painter.end();
    }
    emit owner_->framePainted();
}

namespace {

// The pointer's position over `receiver`, the widget a mouse event was
// delivered to, in units with their fractions: at a device pixel ratio
// above 1 the pointer's device pixel lies between whole units. The toolkit
// hands a widget the position rounded to whole units; the window's own
// (scene) position keeps the fractions. An event made for the widget alone,
// whose scene position is not the window's, keeps its own position.
QPointF unroundedPosition(const QWidget &receiver, const QMouseEvent &event)
{
    const QPoint offset = receiver.mapTo(receiver.window(), QPoint(0, 0));
    if (event.scenePosition().toPoint() - offset != event.position().toPoint())
        return event.position();
    return event.scenePosition() - QPointF(offset);
}

} // namespace

void cMainCanvas::mouseMoveEvent(QMouseEvent *event)
{
    owner_->pointerOnCanvasEdge_ = false;
    const QPointF p = unroundedPosition(*this, *event);
    owner_->mainCanvas_MouseMove(p.x(), p.y());
}

void cMainCanvas::leaveEvent(QEvent *) { owner_->mainCanvas_MouseExit(); }

void cMainCanvas::resizeEvent(QResizeEvent *) { owner_->Event_Resized(); }

bool cMainCanvas::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride
        && owner_->canvasShortcutOverride(static_cast<QKeyEvent *>(event)))
        return true;
    return QWidget::event(event);
}

// ---------------------------------------------------------------- window

cWindMain::cWindMain()
{
    Layout();
    _CreateControls0();
    AddMenuHandlers();
    Event_Open();
    // Shown, back from minimised or full screen, and when the screens change.
    platform::setPlaceRule(this, [this] { keepWindowedOnAMonitor(); });
}

cWindMain::~cWindMain()
{
    if (auto *bar = MainMenuBar::instance())
        bar->setEnablingHook(nullptr);
    QGuiApplication::restoreOverrideCursor();
}

void cWindMain::Layout()
{
    setMenuBar(new QMenuBar(this));
    MainMenuBar::instance()->attachTo(menuBar(), this);
    MainMenuBar::instance()->setEnablingHook([this] { Event_EnableMenuItems(); });
    setWindowTitle(QStringLiteral("Tessivar"));
    resize(1920, 1080);
    setMinimumSize(fullscreenrule::kMinimumSize);
    setMaximumSize(32000, 32000);
    // No close button of its own: the window goes away when the application quits.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    // Pointer moves on the canvas's last half unit come to the window.
    setMouseTracking(true);
}

void cWindMain::_CreateControls0()
{
    mainCanvas_ = new cMainCanvas(this);
    setCentralWidget(mainCanvas_);

    mouseHideTimer_ = new _wrapper_mouseHideTimer;
    mouseHideTimer_->setParent(this);
    mouseHideTimer_->setObjectName(QStringLiteral("mouseHideTimer"));
    mouseHideTimer_->_SetWindow(this);
    mouseHideTimer_->setSingleShot(true);
    mouseHideTimer_->setInterval(1500);
    connect(mouseHideTimer_, &QTimer::timeout, this, &cWindMain::mouseHideTimer_Action);
    // Enabled from its creation: the pointer hides 1.5 s after the window is
    // made, also when it never moves.
    mouseHideTimer_->start();

    menuBarReveal_ = new cMenuBarReveal(this);
}

void cWindMain::Event_Open()
{
    if (!textAndButtonSizesFixed_) {
        appGlobals::fixTextSizesAndButtonsForWindowsAndLinux(this);
        textAndButtonSizesFixed_ = true;
    }
    setAcceptDrops(true);
    currentPattern = appGlobals::window;
    setFullScreenState(false);
    QSize screen(1920, 1080);
    QRect area;
    if (const QScreen *s = QGuiApplication::primaryScreen()) {
        screen = s->size();
        area = s->availableGeometry();
    }
    setMinimumSize(fullscreenrule::windowedMinimum(area, {}, devicePixelRatioF()));
    resize(fullscreenrule::openingSize(screen, area));
    // Until the window has been on screen windowed, leaving full screen
    // brings it back at this size, centred on the screen.
    if (const QScreen *s = QGuiApplication::primaryScreen())
        windowedGeometry_ = fullscreenrule::centred(size(), s->availableGeometry());

    frametimer_ = std::make_unique<cFrameTimer>();
    frametimer_->setSingleShot(false);
    frametimer_->ShouldDoAction = false;
    frametimer_->setInterval(33);
    frametimer_->start();
}

void cWindMain::Event_Activate()
{
    mainCanvas_->setFocusPolicy(Qt::StrongFocus);
    mainCanvas_->setFocus(Qt::ActiveWindowFocusReason);
}

void cWindMain::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange && appGlobals::winJVCprojectorControl)
        appGlobals::winJVCprojectorControl->keepInFront();
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Event_Activate();
    else if (event->type() == QEvent::ActivationChange && menuBarReveal_)
        menuBarReveal_->windowDeactivated();
    QMainWindow::changeEvent(event);
}

void cWindMain::closeEvent(QCloseEvent *event)
{
    // Closing the main window from outside ends the application; the window
    // itself only goes away when the application quits.
    appGlobals::cApplicationLink *app = appGlobals::application();
    if (app && !app->quitRequested()) {
        event->ignore();
        app->quitApplication();
        return;
    }
    QMainWindow::closeEvent(event);
}

void cWindMain::Event_Resized()
{
    // The cached pictures have the old size: each renders again at its next draw.
    platform::requireObject(appGlobals::patSharpness)->clearCache();
    platform::requireObject(appGlobals::patResolution)->clearCache();
    platform::requireObject(appGlobals::patFractalTree)->releasePictures();
    platform::requireObject(appGlobals::patFractalWeb)->releasePictures();
    mainCanvas_->update();
    if (menuBarReveal_)
        menuBarReveal_->windowChanged();
    if (appGlobals::winJVCprojectorControl)
        appGlobals::winJVCprojectorControl->keepInFront();
}

void cWindMain::keyPressEvent(QKeyEvent *event)
{
    // A key the open menu did not use, handed on through its menu bar: it
    // belongs to the menu and does nothing here.
    if (platform::menuIsOpen()) {
        event->accept();
        return;
    }
    // F10 opens the first menu; in full screen the bar shows for it.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::NoModifier) {
        event->accept();
        menuBarReveal_->openFirstMenu();
        return;
    }
    platform::deliverKey(*event, [this](const QString &key) { Event_KeyDown(key); });
}

void cWindMain::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Alt && menuBarReveal_)
        menuBarReveal_->altReleased();
    QMainWindow::keyReleaseEvent(event);
}

void cWindMain::repaintCanvasNow() { mainCanvas_->repaint(); }

// ---------------------------------------------------------------- paint and dispatch

void cWindMain::mainCanvas_Paint(platform::DrawContext &g)
{
    if (const auto *app = appGlobals::application(); app && app->isQuitting())
        return;
    // Patterns cover the whole canvas; where no pattern is drawn the erased
    // canvas shows black.
    if (!patternregistry::find(currentPattern))
        g.painter().fillRect(QRect(0, 0, g.width(), g.height()), Qt::black);
    drawCurrentPattern(g);
    auto *projector = appGlobals::winJVCprojectorControl;
    if (projector && projector->isVisible())
        vornJVCcomms::drawZoneRect(g, projector->zoneCoordX, projector->zoneCoordY, projectorwindow::colorActive());
}

void cWindMain::drawCurrentPattern(platform::DrawContext &g)
{
    using patternregistry::Animation;
    using patternregistry::Fraction;
    if (g.width() == 0 || g.height() == 0)
        return;
    g.setTextFont(QStringLiteral("Arial"));
    cFrameTimer *timer = platform::requireObject(frametimer_.get(), "frametimer");
    timer->ShouldDoAction = false;

    QString text;
    if (const patternregistry::Entry *row = patternregistry::find(currentPattern)) {
        platform::requireObject(row->pattern(), row->singleton);
        switch (row->animation) {
        case Animation::on:
            timer->ShouldDoAction = true;
            break;
        case Animation::doAnimate:
            timer->ShouldDoAction = row->doAnimate();
            break;
        case Animation::staysFalse:
            break;
        }
        // A pattern whose draw failed is not animated again until it is
        // chosen anew, so a failing draw makes one report, not one per frame.
        if (failedPattern_ == currentPattern)
            timer->ShouldDoAction = false;

        patternregistry::DrawInputs in;
        switch (row->fraction) {
        case Fraction::reversingSine:
            in.fraction = timer->animationReversingSineFraction();
            break;
        case Fraction::ramp:
            in.fraction = timer->animationRampFraction();
            break;
        case Fraction::rampLong:
            in.fraction = timer->animationRampLongFraction();
            break;
        case Fraction::rampVeryLong:
            in.fraction = timer->animationRampVeryLongFraction();
            break;
        case Fraction::none:
            break;
        }
        in.scaleX = g.scaleX();
        in.mouseIsWithin = mouseIsWithin;
        in.mouseX = mousePos_.x();
        in.mouseY = mousePos_.y();
        lastDrawInputs_ = in;
        try {
            row->draw(g, in);
            text = row->title(currentPattern);
        } catch (...) {
            failedPattern_ = currentPattern;
            timer->ShouldDoAction = false;
            throw;
        }
    }
    if (windowTitle().compare(text, Qt::CaseInsensitive) != 0)
        setWindowTitle(text);
}

void cWindMain::setPattern(std::int64_t p)
{
    currentPattern = appGlobals::toPatName(p);
    // The fractal trees keep their band copies for the next render (about a
    // picture): given back once another pattern is shown.
    if (currentPattern != appGlobals::fractalTree && currentPattern != appGlobals::fractalWeb)
        appGlobals::fractal::releaseKeptMemory();
    failedPattern_ = -1;
    mainCanvas_->update();
    mouseHideTimerStart();
}

void cWindMain::setColorForAlignment(vornJVCcomms::colorToAdjust c)
{
    switch (currentPattern) {
    case appGlobals::hatch:
        platform::requireObject(appGlobals::patHatch)->setColorForAlignment(c);
        break;
    case appGlobals::fractalTree:
        platform::requireObject(appGlobals::patFractalTree)->setColorForAlignment(c);
        break;
    case appGlobals::fractalWeb:
        platform::requireObject(appGlobals::patFractalWeb)->setColorForAlignment(c);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- pointer and full screen

void cWindMain::mainCanvas_MouseMove(double x, double y)
{
    mousePos_ = QPointF(x, y);
    mouseIsWithin = true;
    if (currentPattern == appGlobals::adlTool)
        mainCanvas_->update();
    mouseHideTimerStart();
    showPointer();
    menuBarReveal_->pointerMovedOnCanvas(mousePos_.toPoint());
}

void cWindMain::mouseMoveEvent(QMouseEvent *event)
{
    // The toolkit picks the widget under the pointer by its position
    // rounded to whole units, so on the last half unit of the canvas's
    // columns or rows (a device pixel at scales above 1) the move comes to
    // the window: where the pointer is on the canvas it is the canvas's.
    const QPointF p = unroundedPosition(*this, *event) - QPointF(mainCanvas_->mapTo(this, QPoint(0, 0)));
    if (p.x() >= 0 && p.y() >= 0 && p.x() < mainCanvas_->width() && p.y() < mainCanvas_->height()) {
        pointerOnCanvasEdge_ = true;
        mainCanvas_MouseMove(p.x(), p.y());
    } else if (pointerOnCanvasEdge_) {
        pointerOnCanvasEdge_ = false;
        mainCanvas_MouseExit();
    }
    QMainWindow::mouseMoveEvent(event);
}

void cWindMain::leaveEvent(QEvent *event)
{
    if (pointerOnCanvasEdge_) {
        pointerOnCanvasEdge_ = false;
        mainCanvas_MouseExit();
    }
    QMainWindow::leaveEvent(event);
}

void cWindMain::mainCanvas_MouseExit()
{
    mouseIsWithin = false;
    if (currentPattern == appGlobals::adlTool)
        mainCanvas_->update();
    if (changingFullscreenState) {
        changingFullscreenState = false;
        return;
    }
    mouseHideTimer_->stop();
    showPointer();
}

void cWindMain::mouseHideTimer_Action()
{
    // Over the menus the pointer stays visible.
    if (menuBarReveal_ && menuBarReveal_->isShown())
        return;
    hidePointer();
}

void cWindMain::menuBarRevealed()
{
    mouseHideTimer_->stop();
    showPointer();
}

void cWindMain::menuBarConcealed()
{
    // The keys belong to the canvas again (the bar may have held them).
    if (isActiveWindow() && (!focusWidget() || focusWidget() == menuBarReveal_->bar()))
        mainCanvas_->setFocus(Qt::OtherFocusReason);
    mouseHideTimerStart();
}

void cWindMain::mouseHideTimerStart()
{
    mouseHideTimer_->setSingleShot(true);
    mouseHideTimer_->start(); // restarts the full 1.5 s
}

void cWindMain::showPointer()
{
    pointerHidden_ = false;
    mainCanvas_->unsetCursor();
}

void cWindMain::hidePointer()
{
    pointerHidden_ = true;
    mainCanvas_->setCursor(Qt::BlankCursor);
}

bool cWindMain::FullScreen() const { return fullScreen_; }

void cWindMain::setFullScreenState(bool b)
{
    if (fullScreen_ == b)
        return;
    fullScreen_ = b;
    switchFullScreen(b, true);
}

fullscreenrule::Facts cWindMain::fullScreenFacts() const
{
    fullscreenrule::Facts f;
    if (const QScreen *s = screen()) {
        f.screen = s->geometry();
        f.area = s->availableGeometry();
    }
    f.geometry = geometry();
    const QWindow *w = windowHandle();
    f.placedWindowed = isVisible() && w && w->isExposed() && !windowState().testFlag(Qt::WindowFullScreen);
    f.managed = platform::fullScreenIsManaged();
    f.frame = windowedFrame();
    f.ratio = devicePixelRatioF();
    return f;
}

void cWindMain::switchFullScreen(bool on, bool entering)
{
    const fullscreenrule::Step step = fullscreenrule::step(on, entering, windowedGeometry_, fullScreenFacts());
    windowedGeometry_ = step.windowed;
    // In full screen the pattern covers the whole screen: the menu bar hides,
    // its shortcuts keep working through the actions added to the window.
    menuBar()->setVisible(step.menuBarVisible);
    // The canvas takes the menu bar's place (or gives it back) at once, not
    // at the next layout pass.
    if (QLayout *l = layout())
        l->activate();
    setMinimumSize(step.minimum);
    setWindowState(windowState().setFlag(Qt::WindowFullScreen, step.fullScreen));
    // The rectangle goes to the platform window: the widget's own geometry
    // call would drop the full-screen flag from the widget's state while the
    // platform keeps it, and every later switch would then go astray.
    if (step.geometry.isValid())
        if (QWindow *w = windowHandle())
            w->setGeometry(step.geometry);
    // Windowed again: once a window manager has framed it (a window started
    // in full screen had no frame to leave room for yet), the whole frame
    // on its monitor.
    if (!on)
        QTimer::singleShot(platform::kScreensSettleMs, this, [this] { keepWindowedOnAMonitor(); });
    if (menuBarReveal_)
        menuBarReveal_->windowChanged();
}

void cWindMain::takeFullScreenPlaceAgain()
{
    if (!fullScreen_)
        return;
    const QScreen *s = screen();
    const bool inPlace = windowState().testFlag(Qt::WindowFullScreen) && !menuBar()->isVisible()
        && (!s || !isVisible() || geometry() == s->geometry());
    if (!inPlace)
        switchFullScreen(true, false);
}

QMargins cWindMain::windowedFrame() const
{
    // In full screen a window manager draws no frame: the one it drew
    // around the windowed window is the one it draws again.
    if (!windowState().testFlag(Qt::WindowFullScreen))
        if (const QMargins now = platform::frameExtents(this); !now.isNull())
            lastFrame_ = now;
    return lastFrame_;
}

void cWindMain::keepWindowedOnAMonitor()
{
    if (fullScreen_ || !isVisible() || isMinimized() || windowState().testFlag(Qt::WindowFullScreen))
        return;
    const QMargins frame = windowedFrame();
    const QRect client = platform::askedGeometry(this);
    const QRect outer = client.marginsAdded(frame);
    const QList<platform::Monitor> all = platform::monitors();
    // The minimum follows the monitor the window stands on, so that the
    // rule can shrink it there. A maximised window gets it too: a window
    // manager that maximises a window opening as large as the screen (as
    // metacity does) fits it under its title bar only once the minimum
    // leaves room for the frame; its place is the manager's.
    const int on = platform::monitorHolding(outer, all);
    setMinimumSize(fullscreenrule::windowedMinimum(on < 0 ? QRect() : all.at(on).area, frame, devicePixelRatioF()));
    if (windowState().testFlag(Qt::WindowMaximized))
        return;
    const QRect kept = platform::fitFrameOnAMonitor(outer, all).marginsRemoved(frame);
    if (kept != client)
        setGeometry(kept);
}

void cWindMain::followScreen(QScreen *s)
{
    disconnect(screenGeometryConnection_);
    if (s)
        screenGeometryConnection_ = connect(s, &QScreen::geometryChanged, this, [this] { takeFullScreenPlaceAgain(); });
}

void cWindMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!screenFollowed_ && windowHandle()) {
        screenFollowed_ = true;
        connect(windowHandle(), &QWindow::screenChanged, this, [this](QScreen *s) {
            followScreen(s);
            takeFullScreenPlaceAgain();
        });
        followScreen(windowHandle()->screen());
    }
}

void cWindMain::afterDialog(bool wasFullScreen)
{
    // A window manager may take the window out of full screen while a dialog
    // is over it, and may hand the keys to another window (or to none) when
    // the dialog closes: the window comes back in the state it had, with the
    // focus on the canvas, and the pointer hides again.
    if (wasFullScreen)
        fullScreen_ = true;
    // (Run again a moment later, it keeps a full screen the user has left
    // since, by "f" or Escape, left.)
    const auto restore = [this, wasFullScreen] {
        // Minimised by the user: it stays so until the user restores it.
        if (isMinimized())
            return;
        if (wasFullScreen)
            takeFullScreenPlaceAgain();
        if (!isVisible())
            return;
        raise();
        // The windows that stay above this one (the projector control
        // window) stay so: without a window manager nothing else keeps them
        // there.
        for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (child->isWindow() && child->isVisible())
                child->raise();
        platform::activateWindow(this);
        mainCanvas_->setFocus(Qt::ActiveWindowFocusReason);
    };
    platform::giveKeysBack(this, kAfterDialogRecheckMs, restore, [this, wasFullScreen] {
        return wasFullScreen && fullScreen_ && !windowState().testFlag(Qt::WindowFullScreen);
    });
    mouseHideTimerStart();
}

void cWindMain::takeTheKeysBack()
{
    const appGlobals::cApplicationLink *app = appGlobals::application();
    if (app && (app->isQuitting() || app->quitRequested()))
        return;
    afterDialog(fullScreen_);
}
