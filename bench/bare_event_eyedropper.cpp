// bare_event_eyedropper: the least an eyedropper that waits for the server's news
// does, with xcb alone. It sleeps until the pointer moves (XInput 2 raw motion on
// the root) or drawing is reported over the place the pointer was last seen (DAMAGE),
// then asks for the pointer and the pixel in one round trip, as bare_eyedropper does,
// and fills an 81 x 73 patch of its window with the colour when it changes. No toolkit,
// no pacing: how soon it shows a new colour is the floor under any eyedropper's
// latency on this machine and server.
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

std::uint32_t ReplyPixel(xcb_connection_t* C, xcb_get_image_cookie_t Cookie)
{
    xcb_get_image_reply_t* Reply = xcb_get_image_reply(C, Cookie, nullptr);
    std::uint32_t Pixel = 0xFFFFFFFF;
    if (Reply && xcb_get_image_data_length(Reply) >= 4) {
        const std::uint8_t* D = xcb_get_image_data(Reply);
        Pixel = D[0] | D[1] << 8 | D[2] << 16;
    }
    std::free(Reply);
    return Pixel;
}

xcb_get_image_cookie_t AskPixel(xcb_connection_t* C, xcb_window_t Root, int X, int Y)
{
    return xcb_get_image(C, XCB_IMAGE_FORMAT_Z_PIXMAP, Root, std::int16_t(X), std::int16_t(Y), 1, 1,
                         ~std::uint32_t(0));
}

} // namespace

int main()
{
    xcb_connection_t* C = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(C))
        return 1;
    const xcb_screen_t* Screen = xcb_setup_roots_iterator(xcb_get_setup(C)).data;
    const xcb_window_t Root = Screen->root;
    const xcb_query_extension_reply_t* XI = xcb_get_extension_data(C, &xcb_input_id);
    const xcb_query_extension_reply_t* Dmg = xcb_get_extension_data(C, &xcb_damage_id);
    if (!XI || !XI->present || !Dmg || !Dmg->present)
        return 1;
    std::free(xcb_input_xi_query_version_reply(C, xcb_input_xi_query_version(C, 2, 2), nullptr));
    std::free(xcb_damage_query_version_reply(C, xcb_damage_query_version(C, 1, 1), nullptr));

    const xcb_window_t W = xcb_generate_id(C);
    const std::uint32_t Values[] = {Screen->white_pixel};
    xcb_create_window(C, XCB_COPY_FROM_PARENT, W, Root, 0, 0, 339, 318, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      Screen->root_visual, XCB_CW_BACK_PIXEL, Values);
    const xcb_gcontext_t Gc = xcb_generate_id(C);
    xcb_create_gc(C, Gc, W, 0, nullptr);
    xcb_map_window(C, W);
    struct {
        xcb_input_event_mask_t Head;
        std::uint32_t Bits;
    } Mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, XCB_INPUT_XI_EVENT_MASK_RAW_MOTION | XCB_INPUT_XI_EVENT_MASK_MOTION};
    xcb_input_xi_select_events(C, Root, 1, &Mask.Head);
    xcb_damage_create(C, xcb_generate_id(C), Root, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    xcb_flush(C);

    int LastX = -1, LastY = -1;
    std::uint32_t Shown = 0xFFFFFFFF;
    for (;;) {
        // Wait for news; then take all that came with it.
        xcb_generic_event_t* E = xcb_wait_for_event(C);
        if (!E)
            return 1; // the server went away
        bool Due = false;
        do {
            const std::uint8_t Kind = E->response_type & 0x7F;
            if (Kind == XCB_GE_GENERIC) {
                Due = true;
            } else if (Kind == Dmg->first_event + XCB_DAMAGE_NOTIFY) {
                const auto* D = reinterpret_cast<const xcb_damage_notify_event_t*>(E);
                Due = Due
                      || (LastX >= D->area.x && LastX < D->area.x + D->area.width && LastY >= D->area.y
                          && LastY < D->area.y + D->area.height);
            }
            std::free(E);
        } while ((E = xcb_poll_for_event(C)));
        if (!Due)
            continue;
        const xcb_query_pointer_cookie_t Where = xcb_query_pointer(C, Root);
        const xcb_get_image_cookie_t Paired = AskPixel(C, Root, std::max(LastX, 0), std::max(LastY, 0));
        xcb_query_pointer_reply_t* P = xcb_query_pointer_reply(C, Where, nullptr);
        if (!P)
            return 1;
        std::uint32_t Pixel;
        if (P->root_x == LastX && P->root_y == LastY) {
            Pixel = ReplyPixel(C, Paired);
        } else {
            xcb_discard_reply(C, Paired.sequence);
            LastX = P->root_x;
            LastY = P->root_y;
            Pixel = ReplyPixel(C, AskPixel(C, Root, LastX, LastY));
        }
        std::free(P);
        if (Pixel != Shown) {
            Shown = Pixel;
            const std::uint32_t Fg[] = {Pixel & 0xFFFFFF}; // a 24-bit TrueColor screen
            xcb_change_gc(C, Gc, XCB_GC_FOREGROUND, Fg);
            const xcb_rectangle_t Patch{232, 13, 81, 73};
            xcb_poly_fill_rectangle(C, W, Gc, 1, &Patch);
            xcb_flush(C);
        }
    }
}
