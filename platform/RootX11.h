#pragma once
// What the screen readings need to know about the root of the default screen: the
// window, and how its pixels decode. Private to platform/.
#include <cstdint>

typedef struct xcb_connection_t xcb_connection_t;

namespace platform {

// One colour channel of a TrueColor pixel: where it sits and how wide it is.
struct TChannel {
    std::uint32_t Mask = 0;
    int Shift = 0;
    int Bits = 0;
};

struct TPixelFormat {
    int BytesPerPixel = 0; // 0 when pixels of this screen cannot be decoded
    int ScanlinePad = 32;  // bits each row of an image is padded to
    bool MsbFirst = false;
    TChannel Red, Green, Blue;
    // The usual 24-bit TrueColor in 32-bit pixels, least significant byte first:
    // bytes blue, green, red, unused.
    bool Bgrx = false;
};

class TReadingConnection;

// What the readings need to know about the default screen. None of it changes while
// the connection lives, so it is taken from the connection setup once.
struct TRootInfo {
    xcb_connection_t* Connection = nullptr;
    unsigned Generation = 0;  // of the reading connection this describes
    std::uint32_t Root = 0;   // 0: no root to read
    std::uint8_t Depth = 0;   // of the root's pixels
    TPixelFormat Format;

    bool Describes(const TReadingConnection& R) const;
};

// The root as the reading connection's current connection sees it, from its setup.
TRootInfo DescribeRoot(const TReadingConnection& R);

// A pixel of an image in any decodable Format as $00BBGGRR.
std::uint32_t DecodeAnyPixel(const TPixelFormat& Format, const std::uint8_t* Data);

// A pixel of an image in Format as $00BBGGRR; Data holds Format.BytesPerPixel bytes.
// A square of them is decoded on every reading, mostly in the usual format.
inline std::uint32_t DecodePixel(const TPixelFormat& Format, const std::uint8_t* Data)
{
    if (Format.Bgrx)
        return std::uint32_t(Data[2]) | std::uint32_t(Data[1]) << 8 | std::uint32_t(Data[0]) << 16;
    return DecodeAnyPixel(Format, Data);
}

// The bytes from the start of one row of a Width pixels wide image to the next.
int RowStride(const TPixelFormat& Format, int Width);

} // namespace platform
