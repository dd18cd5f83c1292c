#include "platform/windowmanager.h"

#include "platform/keysholder.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#ifdef TESSIVAR_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

namespace platform {

namespace {

FullScreenManagedProbe &probeOverride()
{
    static FullScreenManagedProbe p;
    return p;
}

FullScreenManagedProbe &activationProbeOverride()
{
    static FullScreenManagedProbe p;
    return p;
}

FullScreenManagedProbe replaceProbe(FullScreenManagedProbe &slot, FullScreenManagedProbe probe)
{
    FullScreenManagedProbe previous = std::move(slot);
    slot = std::move(probe);
    return previous;
}

#ifdef TESSIVAR_HAVE_XCB

struct FreeReply
{
    void operator()(void *p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    const Reply<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The values of a 32-bit property of a window (empty when it has none).
std::vector<std::uint32_t> property32(xcb_connection_t *c, xcb_window_t w, xcb_atom_t name, xcb_atom_t type)
{
    std::vector<std::uint32_t> values;
    if (name == XCB_ATOM_NONE)
        return values;
    const Reply<xcb_get_property_reply_t> r(
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, name, type, 0, 1024), nullptr));
    if (!r || r->format != 32 || r->type != type)
        return values;
    const auto *data = static_cast<const std::uint32_t *>(xcb_get_property_value(r.get()));
    values.assign(data, data + xcb_get_property_value_length(r.get()) / 4);
    return values;
}

// Whether a window manager runs that supports the named hint: the root
// window names a check window that names itself (a manager that has gone
// leaves a stale id behind), and the root's list of supported hints has it.
bool x11ManagerSupports(xcb_connection_t *c, const char *hint)
{
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen)
        return false;
    const xcb_atom_t check = atom(c, "_NET_SUPPORTING_WM_CHECK");
    const std::vector<std::uint32_t> fromRoot = property32(c, screen->root, check, XCB_ATOM_WINDOW);
    if (fromRoot.size() != 1 || property32(c, fromRoot[0], check, XCB_ATOM_WINDOW) != fromRoot)
        return false;
    const xcb_atom_t wanted = atom(c, hint);
    for (std::uint32_t a : property32(c, screen->root, atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM))
        if (a == wanted)
            return true;
    return false;
}

// The server's time of now: the time of a property change on a window of a
// connection of our own (the toolkit reads every event of its connection
// itself, so no reply could be waited for there). 0 when it cannot be had.
xcb_timestamp_t x11ServerTimeNow()
{
    static xcb_connection_t *own = nullptr;
    static xcb_window_t probe = XCB_WINDOW_NONE;
    static bool tried = false;
    if (!tried) {
        tried = true;
        xcb_connection_t *c = xcb_connect(nullptr, nullptr);
        const xcb_screen_t *screen =
            xcb_connection_has_error(c) ? nullptr : xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        if (!screen) {
            xcb_disconnect(c);
            return 0;
        }
        probe = xcb_generate_id(c);
        const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, screen->root, -1, -1, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
        own = c;
    }
    if (!own)
        return 0;
    xcb_change_property(own, XCB_PROP_MODE_APPEND, probe, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(own);
    while (xcb_generic_event_t *event = xcb_wait_for_event(own)) {
        const Reply<xcb_generic_event_t> held(event);
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY)
            return reinterpret_cast<const xcb_property_notify_event_t *>(event)->time;
    }
    return 0; // the connection broke
}

// Sends the window manager the request to activate the window, as the
// toolkit does, but with the server's time of now. False when it could not.
bool x11RequestActivation(xcb_connection_t *c, QWidget *window)
{
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen || !x11ManagerSupports(c, "_NET_ACTIVE_WINDOW"))
        return false;
    const xcb_timestamp_t now = x11ServerTimeNow();
    if (now == 0)
        return false;
    const QWindow *current = QGuiApplication::focusWindow();
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(window->winId());
    message.type = atom(c, "_NET_ACTIVE_WINDOW");
    message.data.data32[0] = 1; // from an application
    message.data.data32[1] = now;
    message.data.data32[2] = current ? static_cast<std::uint32_t>(current->winId()) : std::uint32_t(XCB_WINDOW_NONE);
    xcb_send_event(c, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(c);
    return true;
}

// Whether the X input focus is on a shown window of ours (the toolkit's own
// record can lag behind the server, or name a window that has gone).
bool x11KeysHeldByUs(xcb_connection_t *c)
{
    const Reply<xcb_get_input_focus_reply_t> r(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    if (!r)
        return false;
    for (const QWindow *w : QGuiApplication::topLevelWindows())
        if (w->isVisible() && w->handle() && static_cast<xcb_window_t>(w->winId()) == r->focus)
            return true;
    return false;
}

// The X input focus and the top-level window under the pointer, with whose
// they are (see keysHolderWithoutManager).
BareXFocusFacts x11FocusFacts(xcb_connection_t *c)
{
    const xcb_setup_t *setup = xcb_get_setup(c);
    const xcb_screen_t *screen = xcb_setup_roots_iterator(setup).data;
    const Reply<xcb_get_input_focus_reply_t> focus(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    BareXFocusFacts facts;
    if (!screen || !focus)
        return facts;
    // Every window the toolkit makes comes from our connection's ids.
    const auto ours = [setup](xcb_window_t w) { return (w & ~setup->resource_id_mask) == setup->resource_id_base; };
    if (focus->focus == XCB_NONE) {
        facts.focus = XInputFocus::none;
    } else if (focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT) {
        facts.focus = XInputFocus::pointerRoot;
    } else if (focus->focus == screen->root) {
        facts.focus = XInputFocus::root;
    } else {
        facts.focus = XInputFocus::window;
        facts.focusOurs = ours(focus->focus);
    }
    const Reply<xcb_query_pointer_reply_t> pointer(
        xcb_query_pointer_reply(c, xcb_query_pointer(c, screen->root), nullptr));
    if (pointer && pointer->same_screen && pointer->child != XCB_WINDOW_NONE) {
        facts.pointerOnWindow = true;
        facts.pointerOnOurs = ours(pointer->child);
    }
    return facts;
}

xcb_connection_t *x11Connection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The program's own X connection behind BareXKeys.
class X11BareXKeys : public BareXKeys
{
public:
    BareXFocusFacts facts() override
    {
        xcb_connection_t *c = x11Connection();
        return c ? x11FocusFacts(c) : BareXFocusFacts{};
    }
    bool keysHeldByUs() override
    {
        xcb_connection_t *c = x11Connection();
        return c && x11KeysHeldByUs(c);
    }
    bool focusIsOn(const QWidget *window) override
    {
        xcb_connection_t *c = x11Connection();
        if (!c || !window->windowHandle())
            return false;
        const Reply<xcb_get_input_focus_reply_t> r(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        return r && r->focus == static_cast<xcb_window_t>(window->winId());
    }
    void giveKeysTo(QWidget *window) override { window->activateWindow(); }
    void keysFollowPointer() override
    {
        if (xcb_connection_t *c = x11Connection()) {
            xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, XCB_INPUT_FOCUS_POINTER_ROOT, XCB_CURRENT_TIME);
            xcb_flush(c);
        }
    }
};

#endif

// A test's answer where one is set; else, on X, whether a running window
// manager supports the hint; else `offX`, the platform's own answer.
bool managerDoes(const FullScreenManagedProbe &probe, const char *hint, bool offX)
{
    if (probe)
        return probe();
#ifdef TESSIVAR_HAVE_XCB
    if (xcb_connection_t *c = x11Connection())
        return x11ManagerSupports(c, hint);
#else
    Q_UNUSED(hint);
#endif
    return offX;
}

BareXKeys *&fakeBareXKeys()
{
    static BareXKeys *keys = nullptr;
    return keys;
}

// A test's fake, else the X connection where there is one, else nothing.
BareXKeys *bareXKeys()
{
    if (BareXKeys *fake = fakeBareXKeys())
        return fake;
#ifdef TESSIVAR_HAVE_XCB
    static X11BareXKeys x11;
    if (x11Connection())
        return &x11;
#endif
    return nullptr;
}

// Moves the keys from window to window on a bare X server (see
// keepKeysWithoutManager).
class KeysWithoutManager : public QObject
{
public:
    explicit KeysWithoutManager(QObject *parent) : QObject(parent)
    {
        pointerAway_.setInterval(kPointerAwayLookMs);
        connect(&pointerAway_, &QTimer::timeout, this, &KeysWithoutManager::lookWherePointerIs);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        // (Only keys from the X server: a key the program sends a widget
        // itself, the Escape that ends a menu bar's keyboard mode, says
        // nothing about where X sends the keys.)
        if (type == QEvent::ShortcutOverride || type == QEvent::KeyPress) {
            if (event->spontaneous())
                keyArrives(watched);
            return false;
        }
        if (!watched->isWidgetType() || !bareXKeys())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        const bool popup = widget->windowType() == Qt::Popup;
        if (type == QEvent::Show && popup)
            menuShows();
        if (type == QEvent::Hide && popup)
            QTimer::singleShot(kPointerAwayLookMs, this, &KeysWithoutManager::menuClosed);
        // The pointer left a window of ours, or a menu closed (while it was
        // open the menu had the pointer, wherever it went): where is it now?
        if ((type == QEvent::Leave && widget->isWindow() && !transient(widget)) || (type == QEvent::Hide && popup)) {
            if (!pointerAway_.isActive() && !activationIsManaged()) {
                pointerAway_.start();
                QTimer::singleShot(0, this, &KeysWithoutManager::lookWherePointerIs);
            }
            return false;
        }
        if ((type != QEvent::Show && type != QEvent::Hide) || event->spontaneous())
            return false;
        if (!widget->isWindow() || transient(widget) || widget->testAttribute(Qt::WA_ShowWithoutActivating)
            || activationIsManaged())
            return false;
        // Once the toolkit has done its own part of the show or hide.
        QPointer<QWidget> window(widget);
        QPointer<QWidget> parent = widget->parentWidget() ? widget->parentWidget()->window() : nullptr;
        const bool shown = type == QEvent::Show;
        QTimer::singleShot(0, this, [window, parent, shown] {
            BareXKeys *x = bareXKeys();
            if (!x)
                return;
            const bool held = x->keysHeldByUs();
            if (shown ? !shownWindowTakesTheKeys(held, keysHolderWithoutManager(x->facts())) : held)
                return;
            QWidget *next = shown ? window.data() : QApplication::activeModalWidget();
            if (!shown && !next)
                next = parent;
            if (next && next->isVisible() && !next->isMinimized())
                x->giveKeysTo(next);
        });
        return false;
    }

private:
    static bool transient(const QWidget *window)
    {
        return window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip;
    }

    // A key reached a window of ours that the toolkit does not take for the
    // active one: the X focus follows the pointer (a fresh server's
    // PointerRoot) and the pointer is over it. Without an active window the
    // menus' letters and a tapped Alt would find none; the window becomes
    // the toolkit's active one at once, before the key goes on, as after a
    // click on it. The X focus stays with the pointer: once the pointer is on
    // another program's window, the keys are that program's again.
    static void keyArrives(QObject *watched)
    {
        if (!watched->isWidgetType() || !bareXKeys())
            return;
        QWidget *window = static_cast<QWidget *>(watched)->window();
        if (QApplication::activeWindow() == window || !window->isVisible() || transient(window)
            || activationIsManaged())
            return;
        QApplication::setActiveWindow(window);
    }

    // A menu of ours opens (the first of a row of them, as the user moves
    // from menu to menu): whether the keys came to the window it belongs to
    // through the pointer.
    void menuShows()
    {
        if (menuOpenedThroughPointer_ || activationIsManaged())
            return;
        if (BareXKeys *x = bareXKeys()) {
            menuOpenedThroughPointer_ = x->facts().focus != XInputFocus::window;
            menuWindow_ = QApplication::activeWindow();
        }
    }

    // The last menu has closed, a moment ago. The toolkit gives the window
    // the menu came from the X focus as the menu goes (the menu had it while
    // open), and again as the focus moves inside that window right after
    // (the bar handing the keys back); keys that came through the pointer
    // follow the pointer again once that is over, so that when the pointer
    // is on another program's window it gets them. (The keys still reach
    // our window while the pointer rests on it.) A window that the menu's
    // item showed and gave the keys (the projector control window, a
    // dialog) keeps them.
    void menuClosed()
    {
        if (QApplication::activePopupWidget() || !menuOpenedThroughPointer_)
            return;
        const bool throughPointer = *menuOpenedThroughPointer_;
        menuOpenedThroughPointer_.reset();
        const QPointer<QWidget> window = menuWindow_;
        menuWindow_.clear();
        BareXKeys *x = bareXKeys();
        if (!x || !throughPointer || !window || activationIsManaged())
            return;
        if (x->focusIsOn(window))
            x->keysFollowPointer();
    }

    void lookWherePointerIs()
    {
        BareXKeys *x = bareXKeys();
        if (!x || activationIsManaged()) {
            pointerAway_.stop();
            return;
        }
        const BareXFocusFacts facts = x->facts();
        switch (keysWhenPointerAway(facts, QApplication::activePopupWidget() != nullptr)) {
        case PointerAway::watch:
            return;
        case PointerAway::done:
            pointerAway_.stop();
            return;
        case PointerAway::keysFollowPointer:
            pointerAway_.stop();
            // (Where the focus is PointerRoot or the root, the keys follow the
            // pointer already.)
            if (facts.focus == XInputFocus::window || facts.focus == XInputFocus::none)
                x->keysFollowPointer();
            // Nothing of ours is active any more: the menus' letters, a
            // tapped Alt and a highlighted title have no window of ours to
            // act in, as when the keys went to another program by a click.
            if (QApplication::activeWindow())
                QApplication::setActiveWindow(nullptr);
            return;
        }
    }

    QTimer pointerAway_;
    std::optional<bool> menuOpenedThroughPointer_;
    QPointer<QWidget> menuWindow_;
};

#ifdef TESSIVAR_HAVE_XCB
// Tells of grabs that take the pointer from our windows.
class GrabWatch : public QObject, public QAbstractNativeEventFilter
{
public:
    GrabWatch(QObject *context, std::function<void()> grabbed) : QObject(context), grabbed_(std::move(grabbed))
    {
        qApp->installNativeEventFilter(this);
    }
    ~GrabWatch() override { qApp->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        // The pointer leaves our window "for a grab". (A grab of the
        // keyboard alone takes the Alt key's release with it.)
        if ((event->response_type & 0x7f) == XCB_LEAVE_NOTIFY
            && reinterpret_cast<const xcb_leave_notify_event_t *>(event)->mode == XCB_NOTIFY_MODE_GRAB)
            grabbed_();
        return false;
    }

private:
    std::function<void()> grabbed_;
};
#endif

} // namespace

void whenInputGrabbedAway(QObject *context, std::function<void()> grabbed)
{
#ifdef TESSIVAR_HAVE_XCB
    if (qApp && x11Connection())
        new GrabWatch(context, std::move(grabbed));
#else
    Q_UNUSED(context);
    Q_UNUSED(grabbed);
#endif
}

void keepKeysWithoutManager()
{
    static bool installed = false;
    if (installed || !qApp || !bareXKeys())
        return;
    installed = true;
    qApp->installEventFilter(new KeysWithoutManager(qApp));
}

BareXKeys *setBareXKeys(BareXKeys *keys)
{
    BareXKeys *previous = fakeBareXKeys();
    fakeBareXKeys() = keys;
    return previous;
}

bool fullScreenIsManaged() { return managerDoes(probeOverride(), "_NET_WM_STATE_FULLSCREEN", true); }

FullScreenManagedProbe setFullScreenManagedProbe(FullScreenManagedProbe probe)
{
    return replaceProbe(probeOverride(), std::move(probe));
}

bool activationIsManaged() { return managerDoes(activationProbeOverride(), "_NET_ACTIVE_WINDOW", false); }

FullScreenManagedProbe setActivationManagedProbe(FullScreenManagedProbe probe)
{
    return replaceProbe(activationProbeOverride(), std::move(probe));
}

void activateWindow(QWidget *window)
{
    if (!window)
        return;
#ifdef TESSIVAR_HAVE_XCB
    if (window->isVisible() && window->windowHandle())
        if (xcb_connection_t *c = x11Connection(); c && x11RequestActivation(c, window))
            return;
#endif
    window->activateWindow();
}

void giveKeysBack(QWidget *window, int recheckMs, const std::function<void()> &restore,
                  const std::function<bool()> &needsAgain)
{
    if (!window)
        return;
    restore();
    // The windows shown now: the keys going to one of them meanwhile is the
    // window manager's choice, not the user's.
    QList<QPointer<QWindow>> shownBefore;
    for (QWindow *w : QGuiApplication::topLevelWindows())
        if (w->isVisible() && w != window->windowHandle())
            shownBefore << w;
    QTimer::singleShot(recheckMs, window, [window, restore, needsAgain, shownBefore] {
        // A window shown since (a dialog, a menu, a window the user called
        // up) keeps the keys.
        for (QWindow *w : QGuiApplication::topLevelWindows())
            if (w->isVisible() && w != window->windowHandle() && !shownBefore.contains(QPointer<QWindow>(w)))
                return;
        const QWindow *focus = QGuiApplication::focusWindow();
        if (!focus || focus != window->windowHandle() || (needsAgain && needsAgain()))
            restore();
    });
}

void raiseNowAndOnceSettled(QWidget *window, int settleMs)
{
    window->raise();
    QTimer::singleShot(settleMs, window, [window] {
        if (window->isVisible() && QGuiApplication::focusWindow() == window->windowHandle())
            window->raise();
    });
}

QMargins frameExtents(const QWidget *window)
{
    if (!window || !window->windowHandle())
        return {};
#ifdef TESSIVAR_HAVE_XCB
    if (xcb_connection_t *c = x11Connection()) {
        // left, right, top, bottom
        const std::vector<std::uint32_t> e = property32(c, static_cast<xcb_window_t>(window->winId()),
                                                        atom(c, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL);
        if (e.size() != 4)
            return {};
        const qreal dpr = window->devicePixelRatioF();
        // Whole units that hold the frame: a window that leaves room for
        // them leaves room for every pixel of it.
        const auto logical = [dpr](std::uint32_t v) { return static_cast<int>(std::ceil(v / dpr - 1e-9)); };
        return QMargins(logical(e[0]), logical(e[2]), logical(e[1]), logical(e[3]));
    }
#endif
    return window->windowHandle()->frameMargins();
}


namespace {

ServerPlaceProbe &serverPlaceProbe()
{
    static ServerPlaceProbe p;
    return p;
}

std::optional<ServerPlace> serverPlace(const QWidget *window)
{
#ifdef TESSIVAR_HAVE_XCB
    if (xcb_connection_t *c = x11Connection()) {
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        if (!screen)
            return std::nullopt;
        const auto ours = static_cast<xcb_window_t>(window->winId());
        const Reply<xcb_translate_coordinates_reply_t> at(
            xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, ours, screen->root, 0, 0), nullptr));
        if (!at)
            return std::nullopt;
        ServerPlace facts;
        facts.device = QPoint(at->dst_x, at->dst_y);
        const Reply<xcb_query_pointer_reply_t> pointer(
            xcb_query_pointer_reply(c, xcb_query_pointer(c, screen->root), nullptr));
        constexpr std::uint16_t buttons = XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3
            | XCB_BUTTON_MASK_4 | XCB_BUTTON_MASK_5;
        facts.buttonHeld = pointer && (pointer->mask & buttons);
        if (facts.buttonHeld && pointer->child != XCB_WINDOW_NONE) {
            // The top-level window under the pointer is ours, or the frame a
            // window manager put round it (an ancestor of ours).
            xcb_window_t w = ours;
            for (int depth = 0; depth < 16 && w != XCB_WINDOW_NONE && w != screen->root; ++depth) {
                if (w == pointer->child) {
                    facts.pointerOnIt = true;
                    break;
                }
                const Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr));
                if (!tree)
                    break;
                w = tree->parent;
            }
        }
        return facts;
    }
#endif
    Q_UNUSED(window);
    return std::nullopt;
}

// Where the toolkit has a point that lies at `device` on the screen: on the
// monitor whose pixels hold it, that monitor's origin (the same in both
// measures) plus the offset from there over its ratio; off every monitor,
// by the rule of the monitor that holds the window.
QPoint devicePointInUnits(const QPoint &device, const QWidget *window)
{
    const QScreen *holder = window->screen();
    for (const QScreen *s : QGuiApplication::screens()) {
        const QRect g = s->geometry();
        const qreal r = s->devicePixelRatio();
        const QRect pixels(g.topLeft(), QSize(static_cast<int>(std::lround(g.width() * r)),
                                              static_cast<int>(std::lround(g.height() * r))));
        if (pixels.contains(device)) {
            holder = s;
            break;
        }
    }
    const QPoint origin = holder ? holder->geometry().topLeft() : QPoint();
    const qreal ratio = holder ? holder->devicePixelRatio() : window->devicePixelRatioF();
    const QPoint offset = device - origin;
    return origin + QPoint(static_cast<int>(std::lround(offset.x() / ratio)),
                           static_cast<int>(std::lround(offset.y() / ratio)));
}

} // namespace

ServerPlaceProbe setServerPlaceProbe(ServerPlaceProbe probe)
{
    ServerPlaceProbe previous = std::move(serverPlaceProbe());
    serverPlaceProbe() = std::move(probe);
    return previous;
}

bool placeKnownToToolkit(const QWidget *window)
{
    if (!window || !window->windowHandle())
        return true;
    const std::optional<ServerPlace> facts =
        serverPlaceProbe() ? serverPlaceProbe()(window) : serverPlace(window);
    if (!facts)
        return true;
    // A window manager may be moving it by its title bar; a button held
    // over another program's window moves nothing of ours.
    if (facts->buttonHeld && facts->pointerOnIt)
        return false;
    return (devicePointInUnits(facts->device, window) - window->geometry().topLeft()).manhattanLength() <= 1;
}
} // namespace platform
