#include "WindowX11.h"

#include "PenX11.h"
#include "ScreenX11.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <algorithm>
#include <utility>
#include <vector>

// X headers last: their macros clash with Qt's.
#include <xcb/xcb.h>

namespace platform {
namespace {

// Our windows are drawn and moved over the connection the screen is read over: the
// server then takes the drawing, the move and the marker of the place left (see
// TX11Sampler::Vacated) in the order they were sent, in one write. Qt's connection
// where the screen is not read over X.
xcb_connection_t* DrawingConnection()
{
    if (TX11Sampler* Sampler = NativeX11Sampler()) {
        xcb_connection_t* C = Sampler->Connection().Connection();
        if (C && !xcb_connection_has_error(C))
            return C;
    }
    return QtConnection();
}

// The sampler whose connection C is, when our windows are drawn over it.
TX11Sampler* SamplerOf(xcb_connection_t* C)
{
    TX11Sampler* Sampler = NativeX11Sampler();
    return Sampler && C && C == Sampler->Connection().Connection() ? Sampler : nullptr;
}

} // namespace

// Blocks of one colour go in one request, and each row's run of them as one
// rectangle: the fewer rectangles, the fewer reports of drawing to every client
// that watches the screen.
bool FillNativeBlocks(WId Id, const QVector<TBlock>& Blocks)
{
    xcb_connection_t* C = DrawingConnection();
    const TWindowPen* P = C && Id ? PenFor(C, std::uint32_t(Id)) : nullptr;
    if (!P)
        return false;
    // The blocks by colour, each colour's in their own order. A view of the screen
    // mostly has few colours, the newest most likely to come again.
    struct TColour {
        std::uint32_t Rgb;
        int Last; // its last block: later blocks lie over earlier ones
        std::vector<xcb_rectangle_t> Rects;
    };
    // Kept from call to call (GUI thread only), so that a tick allocates nothing;
    // the first Used are this call's.
    static std::vector<TColour> Kept;
    std::size_t Used = 0;
    for (int I = 0; I < Blocks.size(); ++I) {
        const TBlock& B = Blocks[I];
        std::size_t Found = Used;
        while (Found > 0 && Kept[Found - 1].Rgb != B.Rgb)
            --Found;
        if (Found == 0) {
            if (Used == Kept.size())
                Kept.emplace_back();
            Found = ++Used;
            Kept[Found - 1].Rgb = B.Rgb;
            Kept[Found - 1].Rects.clear();
        }
        TColour& Colour = Kept[Found - 1];
        Colour.Last = I;
        const xcb_rectangle_t R{std::int16_t(B.Rect.x()), std::int16_t(B.Rect.y()), std::uint16_t(B.Rect.width()),
                                std::uint16_t(B.Rect.height())};
        xcb_rectangle_t* Prev = Colour.Rects.empty() ? nullptr : &Colour.Rects.back();
        if (Prev && Prev->y == R.y && Prev->height == R.height && Prev->x + Prev->width == R.x)
            Prev->width += R.width;
        else
            Colour.Rects.push_back(R);
    }
    // The centre's frame lies over its block: colours are painted in the order of
    // their last block.
    const auto End = Kept.begin() + std::ptrdiff_t(Used);
    std::sort(Kept.begin(), End, [](const TColour& A, const TColour& B) { return A.Last < B.Last; });
    for (auto Colour = Kept.begin(); Colour != End; ++Colour) {
        const std::uint32_t Foreground = P->Pixel(Colour->Rgb);
        xcb_change_gc(C, P->Gc, XCB_GC_FOREGROUND, &Foreground);
        xcb_poly_fill_rectangle(C, xcb_window_t(Id), P->Gc, std::uint32_t(Colour->Rects.size()), Colour->Rects.data());
    }
    return true;
}

void FlushNativeWindows()
{
    xcb_connection_t* C = DrawingConnection();
    if (TX11Sampler* Sampler = SamplerOf(C))
        Sampler->Flush(); // may wait for the sampler's next write
    else if (C)
        xcb_flush(C);
}

void QuietNativeWindow(WId Id, bool Quiet)
{
    // The mask Qt chose for the window, read once.
    static xcb_window_t Known = XCB_WINDOW_NONE;
    static std::uint32_t QtMask = 0;
    xcb_connection_t* C = QtConnection();
    if (!C || !Id)
        return;
    if (Known != xcb_window_t(Id)) {
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> A(
            xcb_get_window_attributes_reply(C, xcb_get_window_attributes(C, xcb_window_t(Id)), nullptr), &std::free);
        if (!A)
            return;
        Known = xcb_window_t(Id);
        QtMask = A->your_event_mask;
    }
    const std::uint32_t Mask = Quiet ? QtMask & ~std::uint32_t(XCB_EVENT_MASK_STRUCTURE_NOTIFY) : QtMask;
    xcb_change_window_attributes(C, xcb_window_t(Id), XCB_CW_EVENT_MASK, &Mask);
    xcb_flush(C);
}

bool MoveNativeWindow(WId Id, int X, int Y)
{
    xcb_connection_t* C = DrawingConnection();
    if (!C || !Id)
        return false;
    // Raised as it goes: a window shown since (a notification, a menu) would
    // otherwise cover it, and each move would uncover a strip for Qt to repaint.
    const std::uint32_t Values[] = {std::uint32_t(std::int32_t(X)), std::uint32_t(std::int32_t(Y)),
                                    XCB_STACK_MODE_ABOVE};
    TX11Sampler* Sampler = SamplerOf(C);
    if (Sampler)
        Sampler->BeforeMove();
    const unsigned Sequence =
        xcb_configure_window(C, xcb_window_t(Id), XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_STACK_MODE,
                             Values)
            .sequence;
    if (Sampler)
        Sampler->WindowMoved(Sequence);
    return true;
}

void SettleNativeWindows()
{
    // Any reply comes after the server has handled what was sent before its request.
    if (xcb_connection_t* C = QtConnection())
        std::free(xcb_get_input_focus_reply(C, xcb_get_input_focus(C), nullptr));
}

} // namespace platform
