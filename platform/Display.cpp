/*
 * Opens a short-lived xcb connection to the named display, or to DISPLAY when the name is empty,
 * to find the screen that the name asks for. It reports that screen's root depth, whether its root
 * visual is TrueColor or DirectColor, and whether the server has the XWAYLAND extension, then
 * disconnects. A failed connection leaves State at CannotOpen, except a bad screen number, which
 * gives NoSuchScreen.
 */
#include "Display.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include <xcb/xcb.h>

namespace platform {
namespace {

struct TFree {
    void operator()(void* P) const { std::free(P); }
};

bool HasExtension(xcb_connection_t* C, const char* Name)
{
    // A failed query gives a null reply, which counts as absent; the reply is freed with
    // std::free.
    std::unique_ptr<xcb_query_extension_reply_t, TFree> R(xcb_query_extension_reply(
        C, xcb_query_extension(C, std::uint16_t(std::strlen(Name)), Name), nullptr));
    return R && R->present;
}

// The class of the screen's root visual.
bool RootVisualIsTrueColour(const xcb_screen_t& S)
{
    // Walks every allowed depth and its visuals for the root visual's id; a root visual that is
    // not listed gives false.
    for (auto D = xcb_screen_allowed_depths_iterator(&S); D.rem; xcb_depth_next(&D))
        for (auto V = xcb_depth_visuals_iterator(D.data); V.rem; xcb_visualtype_next(&V))
            if (V.data->visual_id == S.root_visual)
                return V.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR ||
                       V.data->_class == XCB_VISUAL_CLASS_DIRECT_COLOR;
    return false;
}

} // namespace

TXDisplayProbe ProbeXDisplay(const std::string& Name)
{
    TXDisplayProbe P;
    // xcb_connect hands back a connection object even when it fails, so each path below
    // disconnects it.
    xcb_connection_t* C = xcb_connect(Name.empty() ? nullptr : Name.c_str(), &P.Screen);
    if (const int Error = xcb_connection_has_error(C)) {
        if (Error == XCB_CONN_CLOSED_INVALID_SCREEN)
            P.State = TXDisplayProbe::NoSuchScreen;
        xcb_disconnect(C);
        return P;
    }
    auto It = xcb_setup_roots_iterator(xcb_get_setup(C));
    // The number in the name can exceed the screens the server has: ":0.2" on a two-screen server
    // gives Screen 2 against rem 2.
    if (P.Screen < 0 || P.Screen >= It.rem) {
        P.State = TXDisplayProbe::NoSuchScreen;
        xcb_disconnect(C);
        return P;
    }
    // Steps the roots iterator forward to the requested screen.
    for (int I = 0; I < P.Screen; ++I)
        xcb_screen_next(&It);
    P.State = TXDisplayProbe::Opened;
    P.Depth = It.data->root_depth;
    P.TrueColour = RootVisualIsTrueColour(*It.data);
    P.XWayland = HasExtension(C, "XWAYLAND");
    xcb_disconnect(C);
    return P;
}

bool CanOpenXDisplay() { return ProbeXDisplay({}).State == TXDisplayProbe::Opened; }

} // namespace platform
