#pragma once
// What an X display offers the picker, asked over a short-lived connection of its own
// before Qt tries, so the program can explain a display it cannot use instead of
// letting Qt abort.
#include <string>

namespace platform {

struct TXDisplayProbe {
    enum TState { Opened, CannotOpen, NoSuchScreen };
    TState State = CannotOpen;
    int Screen = 0;       // the screen the display name asks for
    int Depth = 0;        // bits per pixel of that screen's root window
    bool TrueColour = false; // its root visual is TrueColor or DirectColor
    bool XWayland = false;   // the server is XWayland (it has the XWAYLAND extension)
};

// Name as given to -display; empty: DISPLAY.
TXDisplayProbe ProbeXDisplay(const std::string& Name);

bool CanOpenXDisplay();

} // namespace platform
