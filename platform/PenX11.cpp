#include "PenX11.h"

#include <QGuiApplication>
#include <QPointer>

#include <bit>
#include <cstdlib>
#include <memory>
#include <vector>

// X headers last: their macros clash with Qt's.
#include <xcb/xcb.h>

namespace platform {
namespace {

// The magnifier and the main window: a pen each, never made again while they live.
constexpr std::size_t KeptPens = 4;
std::vector<TWindowPen> Pens; // newest last

} // namespace

std::uint32_t TWindowPen::Pixel(std::uint32_t Rgb) const
{
    std::uint32_t P = 0;
    for (int Channel = 0; Channel < 3; ++Channel) {
        const std::uint32_t Value = Rgb >> (16 - 8 * Channel) & 0xFF;
        const int Shift = Masks[Channel] ? std::countr_zero(Masks[Channel]) : 0;
        const int Bits = std::popcount(Masks[Channel]);
        P |= (Bits >= 8 ? Value << (Bits - 8) : Value >> (8 - Bits)) << Shift;
    }
    return P;
}

bool TWindowPen::Plain24() const
{
    return Depth == 24 && Masks[0] == 0xFF0000 && Masks[1] == 0xFF00 && Masks[2] == 0xFF;
}

const TWindowPen* PenFor(xcb_connection_t* C, std::uint32_t Window)
{
    for (const TWindowPen& P : Pens)
        if (P.Connection == C && P.Window == Window)
            return P.Gc ? &P : nullptr;
    if (Pens.size() >= KeptPens) {
        // Freed over the connection in hand; another may be gone, and a GC left on a
        // live one goes with it.
        if (Pens.front().Gc && Pens.front().Connection == C)
            xcb_free_gc(C, Pens.front().Gc);
        Pens.erase(Pens.begin());
    }
    TWindowPen& Pen = Pens.emplace_back();
    Pen.Connection = C;
    Pen.Window = Window;
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> A(
        xcb_get_window_attributes_reply(C, xcb_get_window_attributes(C, Window), nullptr), &std::free);
    if (!A)
        return nullptr;
    for (auto S = xcb_setup_roots_iterator(xcb_get_setup(C)); S.rem; xcb_screen_next(&S))
        for (auto D = xcb_screen_allowed_depths_iterator(S.data); D.rem; xcb_depth_next(&D))
            for (auto V = xcb_depth_visuals_iterator(D.data); V.rem; xcb_visualtype_next(&V))
                if (V.data->visual_id == A->visual && V.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR) {
                    Pen.Masks[0] = V.data->red_mask;
                    Pen.Masks[1] = V.data->green_mask;
                    Pen.Masks[2] = V.data->blue_mask;
                    Pen.Depth = D.data->depth;
                }
    if (!Pen.Depth)
        return nullptr;
    Pen.Gc = xcb_generate_id(C);
    // A copy would otherwise bring a NoExpose event, and with it a wake-up of Qt's
    // event thread and of ours, every time.
    const std::uint32_t NoExposures = 0;
    xcb_create_gc(C, Pen.Gc, Window, XCB_GC_GRAPHICS_EXPOSURES, &NoExposures);
    return &Pen;
}

xcb_connection_t* QtConnection()
{
    // Asked several times a tick; Qt resolves its native interface by name each time.
    // The connection lives as long as the application object that made it.
    static QPointer<QCoreApplication> AskedOf;
    static xcb_connection_t* Known = nullptr;
    // While the application object is being destroyed, its connection may be gone.
    if (!qGuiApp || QCoreApplication::closingDown())
        return nullptr;
    if (AskedOf != qGuiApp) {
        auto* X11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        Known = X11 ? X11->connection() : nullptr;
        AskedOf = qGuiApp;
    }
    return Known && !xcb_connection_has_error(Known) ? Known : nullptr;
}

} // namespace platform
