#pragma once
// A graphics context for drawing straight into one of our X windows, with the channel
// layout and depth of its visual. Private to platform/.
#include <cstdint>

typedef struct xcb_connection_t xcb_connection_t;

namespace platform {

struct TWindowPen {
    xcb_connection_t* Connection = nullptr;
    std::uint32_t Window = 0;
    std::uint32_t Gc = 0;
    std::uint32_t Masks[3] = {};
    int Depth = 0;

    // 0x00RRGGBB as a pixel value of the window's visual.
    std::uint32_t Pixel(std::uint32_t Rgb) const;
    // The usual 24-bit TrueColor: pixels are 0x00RRGGBB as they stand.
    bool Plain24() const;
};

// The pen for Window on C, made once (a round trip) and kept for the few windows we
// draw into; nullptr when the window's visual is not TrueColor.
const TWindowPen* PenFor(xcb_connection_t* C, std::uint32_t Window);

// Qt's own connection to the X server; nullptr off X or when it has failed.
xcb_connection_t* QtConnection();

} // namespace platform
