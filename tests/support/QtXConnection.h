#pragma once
// The test's own X connection (the one Qt opened) and the two things the X-level
// tests do with it: find the first screen, and make a round trip.
#include <QGuiApplication>

#include <cstdlib>

#include <xcb/xcb.h>

inline xcb_connection_t* Connection()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

inline const xcb_screen_t* FirstScreen() { return xcb_setup_roots_iterator(xcb_get_setup(Connection())).data; }

// A round trip: once it returns, everything sent before has been handled.
inline void Sync()
{
    xcb_connection_t* C = Connection();
    std::free(xcb_get_input_focus_reply(C, xcb_get_input_focus(C), nullptr));
}
