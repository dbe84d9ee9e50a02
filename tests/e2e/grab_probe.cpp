// Tries to take the keyboard as any other program would (a grab on the root window)
// and says whether it could: prints "taken" or "refused" and exits 0 or 1. With
// "hold", keeps a keyboard it has taken until SIGTERM or stdin closes.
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
}

int main(int Argc, char** Argv)
{
    const bool Hold = Argc > 1 && std::strcmp(Argv[1], "hold") == 0;
    std::signal(SIGTERM, [](int) { Stop = 1; });
    xcb_connection_t* C = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(C))
        return 2;
    const xcb_window_t Root = xcb_setup_roots_iterator(xcb_get_setup(C)).data->root;
    xcb_grab_keyboard_reply_t* R = xcb_grab_keyboard_reply(
        C, xcb_grab_keyboard(C, 0, Root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr);
    const bool Taken = R && R->status == XCB_GRAB_STATUS_SUCCESS;
    std::free(R);
    std::printf("%s\n", Taken ? "taken" : "refused");
    std::fflush(stdout);
    if (Taken && Hold) {
        pollfd In{STDIN_FILENO, POLLIN, 0};
        char Buffer[64];
        while (!Stop)
            if (poll(&In, 1, -1) > 0 && read(STDIN_FILENO, Buffer, sizeof Buffer) <= 0)
                break;
    }
    xcb_disconnect(C); // ends the grab
    return Taken ? 0 : 1;
}
