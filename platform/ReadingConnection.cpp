#include "ReadingConnection.h"

#include <QGuiApplication>

#include <cstdlib>

// X headers last: their macros (None, Bool, Status, ...) clash with Qt's.
#include <xcb/xcb.h>
#include <X11/Xlib.h>

namespace platform {

TReadingConnection::TReadingConnection()
{
    auto* X11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    FQt = X11 ? X11->connection() : nullptr;
    if (!FQt)
        return;
    // Qt opens the default screen of its display name; with Xlib underneath (the
    // usual build) the Display knows both, otherwise DISPLAY names them.
    const char* Name = nullptr;
    if (Display* Dpy = X11->display()) {
        Name = DisplayString(Dpy);
        FScreenNumber = DefaultScreen(Dpy);
    } else {
        char* Host = nullptr;
        int DisplayNumber = 0;
        if (xcb_parse_display(nullptr, &Host, &DisplayNumber, &FScreenNumber) == 0)
            FScreenNumber = 0;
        std::free(Host);
    }
    int ScreenNumber = 0;
    xcb_connection_t* C = xcb_connect(Name, &ScreenNumber);
    // Same server and screen as Qt, or the readings would come from elsewhere.
    if (xcb_connection_has_error(C) || ScreenNumber != FScreenNumber)
        xcb_disconnect(C);
    else
        FOwn = C;
}

TReadingConnection::~TReadingConnection()
{
    if (FOwn)
        xcb_disconnect(FOwn);
}

bool TReadingConnection::DropIfBroken()
{
    if (!FOwn || !xcb_connection_has_error(FOwn))
        return false;
    xcb_disconnect(FOwn);
    FOwn = nullptr;
    ++FGeneration;
    return true;
}

} // namespace platform
