#include "WatchX11.h"

#include <cstdlib>

// X headers last: their macros clash with Qt's.
#include <xcb/damage.h>
#include <xcb/randr.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>
#include <xcb/xinput.h>

namespace platform {
namespace {

template <typename TReply> void Free(TReply* R) { std::free(R); }

// Raw events come from the devices themselves, before any window or grab is involved,
// so another client's selection or grab cannot keep them from the root. A warped
// pointer (WarpPointer, as xdotool mousemove does it) makes no raw event; its motion
// event reaches the root where no window in between takes motion events.
struct TXInputMask {
    xcb_input_event_mask_t Head;
    std::uint32_t Bits;
};

void SelectXInput(xcb_connection_t* C, xcb_window_t Root, std::uint32_t Bits)
{
    const TXInputMask Mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, Bits};
    xcb_input_xi_select_events(C, Root, 1, &Mask.Head);
}

void SelectRootEvents(xcb_connection_t* C, xcb_window_t Root, bool On)
{
    const std::uint32_t Mask = On ? XCB_EVENT_MASK_STRUCTURE_NOTIFY : 0;
    xcb_change_window_attributes(C, Root, XCB_CW_EVENT_MASK, &Mask);
    xcb_randr_select_input(C, Root,
                           On ? XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE | XCB_RANDR_NOTIFY_MASK_OUTPUT_CHANGE
                                    | XCB_RANDR_NOTIFY_MASK_CRTC_CHANGE
                              : 0);
}

} // namespace

bool TX11Watch::FindExtensions(xcb_connection_t* C)
{
    const xcb_query_extension_reply_t* XI = xcb_get_extension_data(C, &xcb_input_id);
    const xcb_query_extension_reply_t* Dmg = xcb_get_extension_data(C, &xcb_damage_id);
    const xcb_query_extension_reply_t* RandR = xcb_get_extension_data(C, &xcb_randr_id);
    FRandREvents = RandR && RandR->present ? RandR->first_event : 0;
    bool XIOk = XI && XI->present && !(FIgnore & XInput);
    if (XIOk) {
        // Raw events on the root need XInput 2.
        auto* V = xcb_input_xi_query_version_reply(C, xcb_input_xi_query_version(C, 2, 2), nullptr);
        XIOk = V && V->major_version >= 2;
        Free(V);
    }
    if (!XIOk) {
        FMissing = "XInput 2";
        return false;
    }
    bool DamageOk = Dmg && Dmg->present && !(FIgnore & Damage);
    if (DamageOk) {
        auto* V = xcb_damage_query_version_reply(C, xcb_damage_query_version(C, 1, 1), nullptr);
        DamageOk = V != nullptr;
        Free(V);
    }
    if (!DamageOk) {
        FMissing = "DAMAGE";
        return false;
    }
    // Where drawing was done comes as an XFixes region (version 2).
    const xcb_query_extension_reply_t* Fixes = xcb_get_extension_data(C, &xcb_xfixes_id);
    bool FixesOk = Fixes && Fixes->present && !(FIgnore & XFixes);
    if (FixesOk) {
        auto* V = xcb_xfixes_query_version_reply(C, xcb_xfixes_query_version(C, 2, 0), nullptr);
        FixesOk = V && V->major_version >= 2;
        Free(V);
    }
    if (!FixesOk) {
        FMissing = "XFIXES";
        return false;
    }
    FXInputOpcode = XI->major_opcode;
    FDamageEvents = Dmg->first_event;
    return true;
}

bool TX11Watch::Available(xcb_connection_t* C)
{
    if (FProbe == TProbe::NotAsked)
        FProbe = C && FindExtensions(C) ? TProbe::Present : TProbe::Missing;
    return FProbe == TProbe::Present;
}

void TX11Watch::Start(xcb_connection_t* C, std::uint32_t Root)
{
    if (FActive || !Available(C) || !Root)
        return;
    FRoot = Root;
    // Raw presses too, for the keyboard hold: a click on another program's window.
    SelectXInput(C, Root, XCB_INPUT_XI_EVENT_MASK_RAW_MOTION | XCB_INPUT_XI_EVENT_MASK_MOTION
                              | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS);
    SelectRootEvents(C, Root, true);
    xcb_flush(C);
    FActive = true;
}

void TX11Watch::Stop(xcb_connection_t* C)
{
    if (!FActive)
        return;
    FActive = false;
    if (!C || xcb_connection_has_error(C))
        return;
    SelectXInput(C, FRoot, 0);
    SelectRootEvents(C, FRoot, false);
    xcb_flush(C);
}

TX11Watch::TEvent TX11Watch::Classify(const void* Event) const
{
    const auto* E = static_cast<const xcb_generic_event_t*>(Event);
    TEvent Out;
    Out.Sequence = E->full_sequence;
    const std::uint8_t Kind = E->response_type & 0x7F;
    if (Kind == XCB_GE_GENERIC) {
        const auto* G = static_cast<const xcb_ge_generic_event_t*>(Event);
        if (G->extension == FXInputOpcode
            && (G->event_type == XCB_INPUT_RAW_MOTION || G->event_type == XCB_INPUT_MOTION))
            Out.Kind = TKind::PointerMoved;
        // Buttons 4 to 7 are the wheel's: scrolling is no click.
        const auto* Press = static_cast<const xcb_input_raw_button_press_event_t*>(Event);
        if (G->extension == FXInputOpcode && G->event_type == XCB_INPUT_RAW_BUTTON_PRESS
            && (Press->detail < 4 || Press->detail > 7))
            Out.Kind = TKind::ButtonPressed;
    } else if (FDamageEvents && Kind == FDamageEvents + XCB_DAMAGE_NOTIFY) {
        Out.Kind = TKind::ScreenChanged;
    } else if (FRandREvents
               && (Kind == FRandREvents + XCB_RANDR_SCREEN_CHANGE_NOTIFY
                   || Kind == FRandREvents + XCB_RANDR_NOTIFY)) {
        Out.Kind = TKind::LayoutChanged;
    } else if (Kind == XCB_CONFIGURE_NOTIFY
               && reinterpret_cast<const xcb_configure_notify_event_t*>(E)->window == FRoot) {
        Out.Kind = TKind::LayoutChanged;
    }
    return Out;
}

} // namespace platform
