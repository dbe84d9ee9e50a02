// bare_xlib_eyedropper: the plain polling eyedropper, with Xlib alone. Every 10 ms it
// asks for the pointer and then for the pixel under it (two round trips), and shows
// nothing. This is the "bare polling client" the eyedropper's cost targets are set
// against; bare_eyedropper, leaner still, is the floor.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cerrno>
#include <ctime>

namespace {

void AddMs(timespec& T, long Ms)
{
    T.tv_nsec += Ms * 1000000L;
    T.tv_sec += T.tv_nsec / 1000000000L;
    T.tv_nsec %= 1000000000L;
}

// The latest reading, kept so that the compiler leaves nothing out.
volatile unsigned long LastPixel = 0;

} // namespace

int main()
{
    Display* D = XOpenDisplay(nullptr);
    if (!D)
        return 1;
    const Window Root = DefaultRootWindow(D);
    timespec Next;
    clock_gettime(CLOCK_MONOTONIC, &Next);
    for (;;) {
        AddMs(Next, 10);
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &Next, nullptr) == EINTR) {
        }
        Window RootReturn, Child;
        int X, Y, WinX, WinY;
        unsigned Mask;
        if (!XQueryPointer(D, Root, &RootReturn, &Child, &X, &Y, &WinX, &WinY, &Mask))
            continue; // on another screen
        if (XImage* Image = XGetImage(D, Root, X, Y, 1, 1, AllPlanes, ZPixmap)) {
            LastPixel = XGetPixel(Image, 0, 0);
            XDestroyImage(Image);
        }
    }
}
