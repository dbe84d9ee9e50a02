// bare_eyedropper: the least an eyedropper does, with xcb alone. Every 10 ms it asks
// for the pointer and, in the same round trip, for the pixel where the pointer was
// last seen (a second reading only when the pointer has moved), and fills an 81 x 73
// patch of its window with the colour when the colour changes. Its CPU time is the
// floor under any toolkit's eyedropper on this machine.
#include "bare_reading.h"

#include <xcb/xcb.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ctime>

namespace {

void AddMs(timespec& T, long Ms)
{
    T.tv_nsec += Ms * 1000000L;
    T.tv_sec += T.tv_nsec / 1000000000L;
    T.tv_nsec %= 1000000000L;
}

} // namespace

int main()
{
    xcb_connection_t* C = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(C))
        return 1;
    TBareReading Reading = TBareReading::Open(C);
    timespec Next;
    clock_gettime(CLOCK_MONOTONIC, &Next);
    for (;;) {
        AddMs(Next, 10);
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &Next, nullptr) == EINTR) {
        }
        if (!Reading.ReadAndShow())
            return 1; // the server went away
    }
}
