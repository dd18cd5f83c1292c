#include "platform/windowmanager.h"

#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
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

// A window manager runs when the root window names a check window that
// names itself (a manager that has gone leaves a stale id behind), and it
// puts windows into full screen when it lists the full-screen state as
// supported.
bool x11FullScreenIsManaged(xcb_connection_t *c)
{
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen)
        return false;
    const xcb_atom_t check = atom(c, "_NET_SUPPORTING_WM_CHECK");
    const std::vector<std::uint32_t> fromRoot = property32(c, screen->root, check, XCB_ATOM_WINDOW);
    if (fromRoot.size() != 1 || property32(c, fromRoot[0], check, XCB_ATOM_WINDOW) != fromRoot)
        return false;
    const xcb_atom_t fullScreen = atom(c, "_NET_WM_STATE_FULLSCREEN");
    for (std::uint32_t a : property32(c, screen->root, atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM))
        if (a == fullScreen)
            return true;
    return false;
}

#endif

} // namespace

bool fullScreenIsManaged()
{
    if (probeOverride())
        return probeOverride()();
#ifdef TESSIVAR_HAVE_XCB
    if (auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        if (xcb_connection_t *c = x11->connection())
            return x11FullScreenIsManaged(c);
#endif
    return true;
}

FullScreenManagedProbe setFullScreenManagedProbe(FullScreenManagedProbe probe)
{
    FullScreenManagedProbe previous = std::move(probeOverride());
    probeOverride() = std::move(probe);
    return previous;
}

} // namespace platform
