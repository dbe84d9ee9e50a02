// bare_event_eyedropper: the least an eyedropper that waits for the server's news
// does, with xcb alone. It sleeps until the pointer moves (XInput 2 raw motion on
// the root) or drawing is reported over the place the pointer was last seen (DAMAGE),
// then asks for the pointer and the pixel in one round trip, as bare_eyedropper does,
// and fills an 81 x 73 patch of its window with the colour when it changes. No toolkit,
// no pacing: how soon it shows a new colour is the floor under any eyedropper's
// latency on this machine and server.
#include "bare_reading.h"

#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <cstdint>
#include <cstdlib>

int main()
{
    xcb_connection_t* C = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(C))
        return 1;
    const xcb_query_extension_reply_t* XI = xcb_get_extension_data(C, &xcb_input_id);
    const xcb_query_extension_reply_t* Dmg = xcb_get_extension_data(C, &xcb_damage_id);
    if (!XI || !XI->present || !Dmg || !Dmg->present)
        return 1;
    std::free(xcb_input_xi_query_version_reply(C, xcb_input_xi_query_version(C, 2, 2), nullptr));
    std::free(xcb_damage_query_version_reply(C, xcb_damage_query_version(C, 1, 1), nullptr));

    TBareReading Reading = TBareReading::Open(C);
    struct {
        xcb_input_event_mask_t Head;
        std::uint32_t Bits;
    } Mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, XCB_INPUT_XI_EVENT_MASK_RAW_MOTION | XCB_INPUT_XI_EVENT_MASK_MOTION};
    xcb_input_xi_select_events(C, Reading.Root, 1, &Mask.Head);
    xcb_damage_create(C, xcb_generate_id(C), Reading.Root, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    xcb_flush(C);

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
                      || (Reading.LastX >= D->area.x && Reading.LastX < D->area.x + D->area.width
                          && Reading.LastY >= D->area.y && Reading.LastY < D->area.y + D->area.height);
            }
            std::free(E);
        } while ((E = xcb_poll_for_event(C)));
        if (!Due)
            continue;
        if (!Reading.ReadAndShow())
            return 1; // the server went away
    }
}
