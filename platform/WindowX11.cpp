#include "WindowX11.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

// X headers last: their macros clash with Qt's.
#include <xcb/xcb.h>

namespace platform {
namespace {

xcb_connection_t* QtConnection()
{
    auto* X11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* C = X11 ? X11->connection() : nullptr;
    return C && !xcb_connection_has_error(C) ? C : nullptr;
}

} // namespace

bool MoveNativeWindow(WId Id, int X, int Y, bool Settle)
{
    xcb_connection_t* C = QtConnection();
    if (!C || !Id)
        return false;
    const std::uint32_t Where[] = {std::uint32_t(std::int32_t(X)), std::uint32_t(std::int32_t(Y))};
    xcb_configure_window(C, xcb_window_t(Id), XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, Where);
    if (Settle)
        SettleNativeWindows();
    else
        xcb_flush(C);
    return true;
}

void SettleNativeWindows()
{
    // Any reply comes after the server has handled what was sent before its request.
    if (xcb_connection_t* C = QtConnection())
        std::free(xcb_get_input_focus_reply(C, xcb_get_input_focus(C), nullptr));
}

} // namespace platform
