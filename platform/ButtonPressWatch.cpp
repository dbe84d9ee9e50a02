/*
 * Reports presses of non-wheel pointer buttons from any window, using XInput raw presses selected
 * on the root over a private xcb connection. The first Listen(true) opens that connection, checks
 * for XInput 2.2, finds the screen's root and hooks a socket notifier to Read. Later calls only
 * switch the subscription and the notifier. Read drains every pending event and emits Pressed at
 * most once per wake-up. A failed first connect is remembered, so later calls return false without
 * trying again.
 */
#include "ButtonPressWatch.h"

#include <QSocketNotifier>

#include <cstdlib>

// X headers last: their macros clash with Qt's.
#include <xcb/xcb.h>
#include <xcb/xinput.h>

namespace platform {

// XInputOpcode lets Read tell XInput's generic events from all others.
struct TButtonPressWatch::TConnection {
    xcb_connection_t* C = nullptr;
    xcb_window_t Root = XCB_WINDOW_NONE;
    std::uint8_t XInputOpcode = 0;
};

namespace {

// The header and one 32-bit mask word together, the layout xi_select_events reads when mask_len is
// 1.
struct TXInputMask {
    xcb_input_event_mask_t Head;
    std::uint32_t Bits;
};

void SelectRawPresses(xcb_connection_t* C, xcb_window_t Root, bool On)
{
    // When off, an empty mask replaces the raw-press selection.
    const TXInputMask Mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, On ? std::uint32_t(XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS) : 0u};
    xcb_input_xi_select_events(C, Root, 1, &Mask.Head);
    xcb_flush(C);
}

// XInput 2.1 and later deliver raw events to the root whoever has grabbed the pointer.
bool HasXInput22(xcb_connection_t* C, std::uint8_t& Opcode)
{
    const xcb_query_extension_reply_t* XI = xcb_get_extension_data(C, &xcb_input_id);
    if (!XI || !XI->present)
        return false;
    auto* V = xcb_input_xi_query_version_reply(C, xcb_input_xi_query_version(C, 2, 2), nullptr);
    const bool Ok = V && (V->major_version > 2 || (V->major_version == 2 && V->minor_version >= 2));
    std::free(V);
    // The opcode is stored even when the version is too old; the caller ignores it then.
    Opcode = XI->major_opcode;
    return Ok;
}

bool IsWheel(std::uint32_t Button) { return Button >= 4 && Button <= 7; }

} // namespace

TButtonPressWatch::~TButtonPressWatch()
{
    delete FNotifier;
    if (FConnection)
        xcb_disconnect(FConnection->C);
    delete FConnection;
}

bool TButtonPressWatch::Listen(bool On)
{
    if (FUnavailable)
        return false;
    if (!FConnection) {
        if (!On)
            return true;
        // xcb_connect fills in the screen named by the display. The loop walks to that screen and
        // stops at the last one if the number is too large.
        int ScreenNumber = 0;
        xcb_connection_t* C = xcb_connect(nullptr, &ScreenNumber);
        std::uint8_t Opcode = 0;
        if (xcb_connection_has_error(C) || !HasXInput22(C, Opcode)) {
            xcb_disconnect(C);
            FUnavailable = true;
            return false;
        }
        xcb_screen_iterator_t Screen = xcb_setup_roots_iterator(xcb_get_setup(C));
        for (int I = 0; I < ScreenNumber && Screen.rem > 1; ++I)
            xcb_screen_next(&Screen);
        FConnection = new TConnection{C, Screen.data->root, Opcode};
        FNotifier = new QSocketNotifier(xcb_get_file_descriptor(C), QSocketNotifier::Read, this);
        connect(FNotifier, &QSocketNotifier::activated, this, &TButtonPressWatch::Read);
    }
    if (xcb_connection_has_error(FConnection->C))
        return false;
    SelectRawPresses(FConnection->C, FConnection->Root, On);
    if (!On) // presses from before the end of the subscription are old news
        while (xcb_generic_event_t* E = xcb_poll_for_event(FConnection->C))
            std::free(E);
    FNotifier->setEnabled(On);
    return true;
}

void TButtonPressWatch::Read()
{
    xcb_connection_t* C = FConnection->C;
    bool Any = false;
    while (xcb_generic_event_t* E = xcb_poll_for_event(C)) {
        const auto* G = reinterpret_cast<const xcb_input_raw_button_press_event_t*>(E);
        // Masking with 0x7F drops the sent-event bit. Only XInput raw presses of non-wheel buttons
        // count; events of every other kind are freed as well.
        if ((E->response_type & 0x7F) == XCB_GE_GENERIC && G->extension == FConnection->XInputOpcode
            && G->event_type == XCB_INPUT_RAW_BUTTON_PRESS && !IsWheel(G->detail))
            Any = true;
        std::free(E);
    }
    // A broken connection stays readable: stop listening to it.
    if (xcb_connection_has_error(C))
        FNotifier->setEnabled(false);
    // Several presses in one batch give a single signal.
    if (Any)
        emit Pressed();
}

} // namespace platform
