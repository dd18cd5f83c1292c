#include "patternwindow/menubarreveal.h"

#include "controls/mainmenubar.h"
#include "patternwindow/cwindmain.h"
#include "platform/keys.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

namespace {

// Alt let go on its own puts the bar into keyboard mode (its first menu
// marked; the arrows, Return and the letters choose), as desktop users
// expect; the application's own style may not do that.
class AltNavigationStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_MenuBar_AltKeyNavigation)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
    // In keyboard mode the marked menu shows as marked, as when it is open.
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        if (element == CE_MenuBarItem && option && option->state.testFlag(State_Selected) && widget
            && widget->hasFocus()) {
            if (const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option)) {
                QStyleOptionMenuItem marked(*item);
                marked.state |= State_Sunken;
                QProxyStyle::drawControl(element, &marked, painter, widget);
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

// Whether the menu bar uses the key in keyboard mode (Alt tapped): a menu's
// letter, the arrows, Return, Escape and F10; the modifier keys alone and
// every key with Alt held belong to it as well.
bool barUsesKey(const QMenuBar &bar, const QKeyEvent &event)
{
    switch (event.key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_F10:
        return true;
    default:
        break;
    }
    if (platform::isModifierKey(event.key()) || event.modifiers().testFlag(Qt::AltModifier))
        return true;
    const QString text = event.text();
    if (text.size() != 1)
        return false;
    const QKeyCombination typed(Qt::AltModifier, Qt::Key(text.at(0).toUpper().unicode()));
    for (const QAction *menu : bar.actions()) {
        const QKeySequence letter = QKeySequence::mnemonic(menu->text());
        if (menu->isVisible() && !letter.isEmpty() && letter[0] == typed)
            return true;
    }
    return false;
}

// Alt with another key is a combination, never a tap. The bars' own rule
// for a tapped Alt forgets an Alt press once another key goes down, except
// Meta: X reports Super as Meta, and the bars take Alt and Meta for one key
// (so Alt held, Super tapped, Alt let go put the bar into keyboard mode, and
// so did Alt and Super let go in either order). This program-wide watch
// makes the bars forget the Alt press as soon as any other key goes down,
// whatever widget or window it is typed into.
class AltComboWatch : public QObject
{
public:
    AltComboWatch(QObject *parent, QList<QPointer<QMenuBar>> bars) : QObject(parent), bars_(std::move(bars))
    {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() != Qt::Key_Alt)
            for (QMenuBar *bar : bars_)
                if (bar)
                    forgetAltPress(bar);
        return false;
    }

private:
    // A bar waiting for Alt to be let go stops waiting at any of several
    // events passing its watch (a click, a shortcut, the window's activation
    // changing); handed one of them directly, it forgets the Alt press and
    // ends its watch. A bar that waits for nothing ignores it.
    static void forgetAltPress(QMenuBar *bar)
    {
        QEvent change(QEvent::ActivationChange);
        static_cast<QObject *>(bar)->eventFilter(bar, &change);
    }

    QList<QPointer<QMenuBar>> bars_;
};

} // namespace

cMenuBarReveal::cMenuBarReveal(cWindMain *window) : QObject(window), window_(window)
{
    bar_ = new QMenuBar(window);
    bar_->setObjectName(QStringLiteral("fullScreenMenuBar"));
    bar_->setNativeMenuBar(false);
    auto *style = new AltNavigationStyle;
    style->setParent(bar_);
    bar_->setStyle(style);
    MainMenuBar::instance()->addMenusTo(bar_);
    bar_->hide();
    bar_->installEventFilter(this);
    // The window's own bar, windowed, marks its title the same way in
    // keyboard mode (else a tapped Alt would move the keys into it with
    // nothing on the screen to say so), and ends that mode the same way.
    window->menuBar()->setStyle(style);
    window->menuBar()->installEventFilter(this);
    new AltComboWatch(this, {bar_, window->menuBar()});
    for (MenuItem *m : MainMenuBar::instance()->menus())
        connect(m->menu(), &QMenu::aboutToHide, this, [this] {
            // Moving to the next menu hides this one first: look once the
            // step is over.
            QTimer::singleShot(0, this, &cMenuBarReveal::menuClosed);
        });
    topEdgeTimer_.setSingleShot(true);
    topEdgeTimer_.setInterval(kTopEdgeRestMs);
    connect(&topEdgeTimer_, &QTimer::timeout, this, &cMenuBarReveal::topEdgeRested);
}

bool cMenuBarReveal::isShown() const { return bar_->isVisible(); }

void cMenuBarReveal::keyComing(const QKeyEvent &event)
{
    if (!window_->FullScreen() || isShown())
        return;
    if (event.key() == Qt::Key_Alt || event.modifiers().testFlag(Qt::AltModifier))
        reveal(true);
}

void cMenuBarReveal::altReleased()
{
    if (isShown() && byKeyboard_)
        recheck();
}

void cMenuBarReveal::openFirstMenu()
{
    QMenuBar *bar = bar_;
    if (window_->FullScreen()) {
        reveal(true);
    } else {
        bar = window_->menuBar();
        if (!window_->isVisible() || window_->isMinimized() || !bar || !bar->isVisible())
            return;
    }
    const QList<QAction *> menus = bar->actions();
    if (!menus.isEmpty())
        bar->setActiveAction(menus.first());
}

void cMenuBarReveal::pointerMovedOnCanvas(QPoint position)
{
    // On the canvas the pointer is off the bar.
    if (isShown()) {
        recheck();
        return;
    }
    if (window_->FullScreen() && !isShown() && position.y() <= 0) {
        if (!topEdgeTimer_.isActive())
            topEdgeTimer_.start();
    } else {
        topEdgeTimer_.stop();
    }
}

void cMenuBarReveal::topEdgeRested()
{
    // A move away from the edge stops the timer; the pointer is still there
    // unless it left the canvas.
    if (window_->FullScreen() && window_->mouseIsWithin && window_->MousePosition().y() <= 0)
        reveal(false);
}

void cMenuBarReveal::windowChanged()
{
    if (!window_->FullScreen()) {
        topEdgeTimer_.stop();
        if (isShown())
            conceal();
    } else if (isShown()) {
        placeBar();
    }
}

void cMenuBarReveal::windowDeactivated()
{
    // Some platforms make an open menu the active window, and leave it so
    // for a moment after it closed.
    if (isShown() && !menuOpen() && !qobject_cast<QMenu *>(QApplication::activeWindow()))
        conceal();
}

int cMenuBarReveal::barHeight() const
{
    const int h = bar_->heightForWidth(window_->mainCanvas()->width());
    return h > 0 ? h : bar_->sizeHint().height();
}

void cMenuBarReveal::placeBar()
{
    const QWidget *canvas = window_->mainCanvas();
    bar_->setGeometry(QRect(canvas->geometry().topLeft(), QSize(canvas->width(), barHeight())));
}

void cMenuBarReveal::reveal(bool byKeyboard)
{
    if (!window_->FullScreen())
        return;
    topEdgeTimer_.stop();
    if (isShown()) {
        byKeyboard_ = byKeyboard_ || byKeyboard;
        return;
    }
    byKeyboard_ = byKeyboard;
    // Alt let go while the bar was hidden (over another window of ours, the
    // bar just taken away) put the hidden bar into keyboard mode, and the
    // next Alt tapped would only switch that off: the bar shows out of it.
    // (Not a focus the bar lost: nothing to look at again for it.)
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    droppingKeyboardMode_ = true;
    QCoreApplication::sendEvent(bar_, &out);
    droppingKeyboardMode_ = false;
    placeBar();
    bar_->raise();
    bar_->show();
    window_->menuBarRevealed();
}

void cMenuBarReveal::conceal()
{
    topEdgeTimer_.stop();
    if (!isShown())
        return;
    // A bar in keyboard mode holds the keys: Escape ends that mode and gives
    // them back where they were.
    if (bar_->hasFocus()) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(bar_, &escape);
    }
    // (Not setActiveAction(nullptr): that leaves the bar in its open-menu
    // state, where the pointer passing over a title opens its menu and the
    // click on it closes the menu again.)
    bar_->hide();
    byKeyboard_ = false;
    window_->menuBarConcealed();
}

bool cMenuBarReveal::menuOpen() const
{
    for (const MenuItem *m : MainMenuBar::instance()->menus())
        if (m->menu()->isVisible())
            return true;
    return false;
}

bool cMenuBarReveal::pointerOverBar() const
{
    // Asked of the pointer itself: after a menu was open the toolkit's
    // record of the widget under the pointer can be out of date.
    return bar_->rect().contains(bar_->mapFromGlobal(QCursor::pos()));
}

void cMenuBarReveal::recheck()
{
    if (!isShown() || menuOpen())
        return;
    const bool keep = byKeyboard_ ? bar_->hasFocus() || pointerOverBar() : pointerOverBar();
    if (!keep)
        conceal();
}

void cMenuBarReveal::menuClosed()
{
    if (menuOpen())
        return;
    // A closed menu takes the bar with it, unless the pointer rests on the
    // bar or the next menu opened.
    if (isShown() && !pointerOverBar())
        conceal();
    // A highlighted title means that the bar holds the keys, and a closed
    // menu gives them back: Escape that closes a menu leaves no title
    // highlighted and the pattern keys act at once, windowed as in full
    // screen (where the bar goes with its menu), with a window manager or
    // without. (The toolkit's bar would stay in keyboard mode after Escape,
    // and without a window manager it could keep the title highlighted
    // while the keys already went to the pattern.) A tapped Alt or F10
    // gives the bar the keys again.
    endKeyboardMode(window_->menuBar());
    if (isShown())
        endKeyboardMode(bar_);
}

void cMenuBarReveal::endKeyboardMode(QMenuBar *bar)
{
    if (!bar || menuOpen())
        return;
    // In keyboard mode the bar holds the keys, or holds a title marked
    // without them (the case to mend); a title under the pointer is only
    // marked for the pointer.
    const bool overBar = bar->rect().contains(bar->mapFromGlobal(QCursor::pos()));
    if (!bar->hasFocus() && (!bar->activeAction() || overBar))
        return;
    // Escape ends the bar's keyboard mode and gives the keys back to the
    // widget that had them.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &escape);
}

bool cMenuBarReveal::keyInKeyboardMode(QMenuBar *bar, QKeyEvent *event)
{
    // In keyboard mode the bar holds the keys (an open menu takes them
    // itself). A key the bar does not use ends the mode, and in full screen
    // the bar goes with it; the key then does what it does in the pattern
    // window without the bar, shortcuts included.
    if (!bar->hasFocus() || menuOpen() || barUsesKey(*bar, *event))
        return false;
    if (bar == bar_) {
        conceal();
    } else {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &escape);
    }
    QCoreApplication::sendEvent(window_->mainCanvas(), event);
    // A shortcut not claimed by the canvas goes on to the window's menus.
    return event->type() == QEvent::KeyPress || event->isAccepted();
}

bool cMenuBarReveal::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)
        if (auto *bar = qobject_cast<QMenuBar *>(watched))
            if (keyInKeyboardMode(bar, static_cast<QKeyEvent *>(event)))
                return true;
    if (watched == bar_) {
        switch (event->type()) {
        case QEvent::Leave:
            QTimer::singleShot(0, this, &cMenuBarReveal::recheck);
            break;
        case QEvent::FocusOut:
            if (!droppingKeyboardMode_ && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
                QTimer::singleShot(0, this, &cMenuBarReveal::recheck);
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
