// eyedropper_latency move|change BUTTON_X BUTTON_Y [COUNT] [--poll]: how soon a
// running eyedropper shows a new colour. COUNT isolated events (200 unless told),
// 20-45 ms apart at random phases: "move" moves the pointer (XTest) between two halves
// of a window of its own in different colours; "change" repaints that window under
// the resting pointer. After each event it watches the pixel (BUTTON_X, BUTTON_Y) of
// the eyedropper's button with 1x1 GetImage until it shows the new colour. Prints the
// median and the 99th percentile in ms, and how many events were never shown.
//
// The pixel is read again each time the server reports drawing over it (DAMAGE), and
// at least every 2 ms besides, so the watch itself takes next to no CPU from the
// eyedropper it measures. With --poll (or on a server without DAMAGE) it reads the
// pixel every 100 us instead, which on a machine of few cores competes with the
// eyedropper and the server for them.
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <thread>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

// Two colours far apart from each other and from anything else on the screen.
constexpr std::uint32_t Colours[2] = {0xD23C1E, 0x1EA0D2};

struct TScreen {
    xcb_connection_t* C;
    xcb_window_t Root;
};

std::uint32_t PixelAt(const TScreen& S, int X, int Y)
{
    xcb_get_image_reply_t* R = xcb_get_image_reply(
        S.C, xcb_get_image(S.C, XCB_IMAGE_FORMAT_Z_PIXMAP, S.Root, std::int16_t(X), std::int16_t(Y), 1, 1, ~0u),
        nullptr);
    std::uint32_t P = 0;
    if (R && xcb_get_image_data_length(R) >= 3) {
        const std::uint8_t* D = xcb_get_image_data(R);
        P = std::uint32_t(D[0]) | std::uint32_t(D[1]) << 8 | std::uint32_t(D[2]) << 16;
    }
    std::free(R);
    return P;
}

void Paint(const TScreen& S, xcb_window_t W, xcb_gcontext_t Gc, int Half, std::uint32_t Colour)
{
    xcb_change_gc(S.C, Gc, XCB_GC_FOREGROUND, &Colour);
    const xcb_rectangle_t R{std::int16_t(Half * 100), 0, 100, 200};
    xcb_poly_fill_rectangle(S.C, W, Gc, 1, &R);
}

void MoveTo(const TScreen& S, int X, int Y)
{
    xcb_test_fake_input(S.C, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, S.Root, std::int16_t(X), std::int16_t(Y), 0);
}

// Drawing over one pixel of the root, as the server reports it.
class TDrawingWatch {
public:
    TDrawingWatch(const TScreen& S, int X, int Y) : FS(S), FX(X), FY(Y)
    {
        const xcb_query_extension_reply_t* Ext = xcb_get_extension_data(S.C, &xcb_damage_id);
        xcb_damage_query_version_reply_t* V =
            Ext && Ext->present ? xcb_damage_query_version_reply(S.C, xcb_damage_query_version(S.C, 1, 1), nullptr)
                                : nullptr;
        if (!V)
            return;
        std::free(V);
        FFirstEvent = Ext->first_event;
        FDamage = xcb_generate_id(S.C);
        xcb_damage_create(S.C, FDamage, S.Root, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        xcb_flush(S.C);
    }
    bool Works() const { return FDamage != 0; }
    // Waits at most Ms for drawing over the pixel; true when some came. Other
    // events are dropped.
    bool Wait(int Ms)
    {
        const auto Until = TClock::now() + std::chrono::milliseconds(Ms);
        for (;;) {
            while (xcb_generic_event_t* E = xcb_poll_for_event(FS.C)) {
                bool Over = false;
                if ((E->response_type & 0x7F) == FFirstEvent + XCB_DAMAGE_NOTIFY) {
                    const auto* D = reinterpret_cast<const xcb_damage_notify_event_t*>(E);
                    Over = FX >= D->area.x && FX < D->area.x + D->area.width && FY >= D->area.y
                           && FY < D->area.y + D->area.height;
                }
                std::free(E);
                if (Over)
                    return true;
            }
            const auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(Until - TClock::now()).count();
            if (Left <= 0)
                return false;
            pollfd P{xcb_get_file_descriptor(FS.C), POLLIN, 0};
            poll(&P, 1, int(Left));
        }
    }

private:
    const TScreen& FS;
    int FX, FY;
    std::uint8_t FFirstEvent = 0;
    xcb_damage_damage_t FDamage = 0;
};

double Quantile(std::vector<double> V, double Q)
{
    if (V.empty())
        return -1;
    std::sort(V.begin(), V.end());
    return V[std::min(V.size() - 1, std::size_t(Q * double(V.size() - 1) + 0.5))];
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 4 || (std::strcmp(argv[1], "move") && std::strcmp(argv[1], "change"))) {
        std::fprintf(stderr, "usage: eyedropper_latency move|change BUTTON_X BUTTON_Y [COUNT] [--poll]\n");
        return 2;
    }
    const bool Moves = !std::strcmp(argv[1], "move");
    const int BX = std::atoi(argv[2]), BY = std::atoi(argv[3]);
    const int Count = argc > 4 ? std::atoi(argv[4]) : 200;
    const bool Poll = argc > 5 && !std::strcmp(argv[5], "--poll");
    TScreen S{xcb_connect(nullptr, nullptr), 0};
    if (xcb_connection_has_error(S.C))
        return 1;
    const xcb_screen_t* Scr = xcb_setup_roots_iterator(xcb_get_setup(S.C)).data;
    S.Root = Scr->root;
    // A 200 x 200 window in the lower right, away from the picker.
    const int WX = Scr->width_in_pixels - 300, WY = Scr->height_in_pixels - 300;
    const xcb_window_t W = xcb_generate_id(S.C);
    const std::uint32_t Values[] = {Scr->black_pixel, 1, XCB_EVENT_MASK_EXPOSURE};
    xcb_create_window(S.C, XCB_COPY_FROM_PARENT, W, S.Root, std::int16_t(WX), std::int16_t(WY), 200, 200, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, Scr->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, Values);
    const xcb_gcontext_t Gc = xcb_generate_id(S.C);
    xcb_create_gc(S.C, Gc, W, 0, nullptr);
    xcb_map_window(S.C, W);
    std::free(xcb_get_input_focus_reply(S.C, xcb_get_input_focus(S.C), nullptr));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // "move": left half one colour, right half the other. "change": both the same.
    Paint(S, W, Gc, 0, Colours[0]);
    Paint(S, W, Gc, 1, Moves ? Colours[1] : Colours[0]);
    MoveTo(S, WX + 50, WY + 100);
    xcb_flush(S.C);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    std::optional<TDrawingWatch> Watch;
    if (!Poll)
        Watch.emplace(S, BX, BY);
    if (Watch && !Watch->Works())
        Watch.reset();

    std::mt19937 Random(12345);
    std::uniform_int_distribution<int> Gap(20000, 45000); // microseconds
    std::vector<double> Latencies;
    int Missed = 0;
    for (int I = 1; I <= Count; ++I) {
        const std::uint32_t Want = Colours[I % 2];
        const auto Next = TClock::now() + std::chrono::microseconds(Gap(Random));
        const auto Start = TClock::now();
        if (Moves) {
            MoveTo(S, WX + (I % 2 ? 150 : 50), WY + 100);
        } else {
            Paint(S, W, Gc, 0, Want);
            Paint(S, W, Gc, 1, Want);
        }
        xcb_flush(S.C);
        bool Seen = false;
        while (TClock::now() - Start < std::chrono::milliseconds(500)) {
            if (PixelAt(S, BX, BY) == Want) {
                Seen = true;
                break;
            }
            if (Watch)
                Watch->Wait(2);
            else
                std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        if (Seen)
            Latencies.push_back(std::chrono::duration<double, std::milli>(TClock::now() - Start).count());
        else
            ++Missed;
        while (xcb_generic_event_t* E = xcb_poll_for_event(S.C))
            std::free(E);
        std::this_thread::sleep_until(std::max(Next, TClock::now() + std::chrono::milliseconds(20)));
    }
    std::printf("%.2f %.2f %d\n", Quantile(Latencies, 0.5), Quantile(Latencies, 0.99), Missed);
    xcb_disconnect(S.C);
    return 0;
}
