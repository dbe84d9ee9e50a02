// A window of one colour that writes every key press it receives to stdout, as
// "key <keycode>", and "focus in" / "focus out" as the input focus comes and goes.
// Usage: key_recorder RRGGBB X Y WIDTH HEIGHT. Prints "window <id>" once mapped;
// ends on SIGTERM or when stdin closes.
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

volatile std::sig_atomic_t Stop = 0;

void SetText(xcb_connection_t* C, xcb_window_t W, xcb_atom_t Property, const char* Text, std::size_t Length)
{
    xcb_change_property(C, XCB_PROP_MODE_REPLACE, W, Property, XCB_ATOM_STRING, 8, std::uint32_t(Length), Text);
}

} // namespace

int main(int Argc, char** Argv)
{
    if (Argc != 6) {
        std::fprintf(stderr, "usage: key_recorder RRGGBB X Y WIDTH HEIGHT\n");
        return 2;
    }
    std::signal(SIGTERM, [](int) { Stop = 1; });
    const std::uint32_t Colour = std::uint32_t(std::strtoul(Argv[1], nullptr, 16));
    const int X = std::atoi(Argv[2]), Y = std::atoi(Argv[3]), W = std::atoi(Argv[4]), H = std::atoi(Argv[5]);
    xcb_connection_t* C = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(C))
        return 1;
    const xcb_screen_t* S = xcb_setup_roots_iterator(xcb_get_setup(C)).data;
    const xcb_window_t Win = xcb_generate_id(C);
    // A 24-bit TrueColor root takes the colour as its pixel value.
    const std::uint32_t Values[] = {Colour, XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_FOCUS_CHANGE
                                                | XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(C, XCB_COPY_FROM_PARENT, Win, S->root, std::int16_t(X), std::int16_t(Y), std::uint16_t(W),
                      std::uint16_t(H), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, S->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, Values);
    SetText(C, Win, XCB_ATOM_WM_NAME, "key recorder", 12);
    SetText(C, Win, XCB_ATOM_WM_CLASS, "key_recorder\0KeyRecorder", 25);
    // The place and size are the user's (USPosition, USSize), so window managers keep
    // them; and the window takes the focus when given it (InputHint, input True).
    const std::uint32_t Size[18] = {1 | 2, std::uint32_t(X), std::uint32_t(Y), std::uint32_t(W), std::uint32_t(H)};
    xcb_change_property(C, XCB_PROP_MODE_REPLACE, Win, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, 18, Size);
    const std::uint32_t Hints[9] = {1, 1};
    xcb_change_property(C, XCB_PROP_MODE_REPLACE, Win, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9, Hints);
    xcb_map_window(C, Win);
    xcb_flush(C);

    pollfd Fds[] = {{xcb_get_file_descriptor(C), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    while (!Stop && !xcb_connection_has_error(C)) {
        while (xcb_generic_event_t* E = xcb_poll_for_event(C)) {
            switch (E->response_type & 0x7F) {
            case XCB_MAP_NOTIFY:
                std::printf("window %u\n", Win);
                break;
            case XCB_KEY_PRESS:
                std::printf("key %u\n", reinterpret_cast<xcb_key_press_event_t*>(E)->detail);
                break;
            case XCB_FOCUS_IN:
                std::printf("focus in\n");
                break;
            case XCB_FOCUS_OUT:
                std::printf("focus out\n");
                break;
            }
            std::fflush(stdout);
            std::free(E);
        }
        if (poll(Fds, 2, -1) < 0)
            continue;
        if (Fds[1].revents & (POLLIN | POLLHUP)) {
            char Buffer[64];
            if (read(STDIN_FILENO, Buffer, sizeof Buffer) <= 0)
                break;
        }
    }
    xcb_disconnect(C);
    return 0;
}
