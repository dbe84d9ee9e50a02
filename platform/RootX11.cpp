/*
 * Reads, from the reading connection's setup, the root window of its screen, the root's depth and
 * how the root's pixels are laid out, and decodes pixels of images taken from that root.
 * DescribeRoot picks the screen, finds the root visual and the pixmap format for the root depth,
 * and fills the pixel format only for TrueColor with 8, 16, 24 or 32 bits a pixel. Otherwise
 * BytesPerPixel stays 0, and the screen counts as undecodable. Describes tells when the connection
 * or its generation has changed, so that the description must be taken again.
 */
#include "RootX11.h"

#include "ReadingConnection.h"

#include <bit>

// X headers last: their macros clash with Qt's.
#include <xcb/xcb.h>

namespace platform {
namespace {

// A zero mask gets shift 0 and 0 bits, which ScaleTo8 turns into 0. For example, 0xF800 gives
// shift 11 and 5 bits.
TChannel ChannelOf(std::uint32_t Mask)
{
    // TrueColor masks are contiguous runs of bits.
    return {Mask, Mask ? std::countr_zero(Mask) : 0, std::popcount(Mask)};
}

// Scales a Bits-wide channel value to 0..255. Narrow channels repeat their bits
// downwards so that full intensity stays full (5-bit 31 -> 255) and zero stays zero.
std::uint32_t ScaleTo8(std::uint32_t Value, int Bits)
{
    if (Bits <= 0)
        return 0;
    // Wider channels keep only their top 8 bits: a 10-bit 1023 becomes 255.
    if (Bits >= 8)
        return Value >> (Bits - 8);
    std::uint32_t Out = 0;
    int Filled = 0;
    // The value is repeated until at least 8 bits are filled, then the surplus low bits are cut.
    // For example, 5-bit 16 becomes 0b1000010000 after two rounds, and shifting right by 2 gives
    // 132.
    while (Filled < 8) {
        Out = Out << Bits | Value;
        Filled += Bits;
    }
    return Out >> (Filled - 8);
}

std::uint32_t ChannelTo8(std::uint32_t Pixel, const TChannel& C)
{
    return ScaleTo8((Pixel & C.Mask) >> C.Shift, C.Bits);
}

xcb_screen_t* ScreenAt(const xcb_setup_t* Setup, int Number)
{
    xcb_screen_iterator_t It = xcb_setup_roots_iterator(Setup);
    // An out-of-range screen number falls back to the first screen. With no screens at all, the
    // loop never runs and the result is nullptr.
    if (Number < 0 || Number >= It.rem)
        Number = 0;
    for (; It.rem; xcb_screen_next(&It), --Number)
        if (Number == 0)
            return It.data;
    return nullptr;
}

const xcb_visualtype_t* RootVisual(const xcb_screen_t* Scr)
{
    for (xcb_depth_iterator_t D = xcb_screen_allowed_depths_iterator(Scr); D.rem;
         xcb_depth_next(&D))
        for (xcb_visualtype_iterator_t V = xcb_depth_visuals_iterator(D.data); V.rem;
             xcb_visualtype_next(&V))
            if (V.data->visual_id == Scr->root_visual)
                return V.data;
    return nullptr;
}

const xcb_format_t* PixmapFormat(const xcb_setup_t* Setup, std::uint8_t Depth)
{
    for (xcb_format_iterator_t F = xcb_setup_pixmap_formats_iterator(Setup); F.rem;
         xcb_format_next(&F))
        if (F.data->depth == Depth)
            return F.data;
    return nullptr;
}

} // namespace

bool TRootInfo::Describes(const TReadingConnection& R) const
{
    return Connection == R.Connection() && Generation == R.Generation();
}

TRootInfo DescribeRoot(const TReadingConnection& R)
{
    TRootInfo Info;
    Info.Connection = R.Connection();
    Info.Generation = R.Generation();
    if (!Info.Connection)
        return Info;
    const xcb_setup_t* Setup = xcb_get_setup(Info.Connection);
    if (!Setup)
        return Info;
    const xcb_screen_t* Scr = ScreenAt(Setup, R.ScreenNumber());
    if (!Scr)
        return Info;
    Info.Root = Scr->root;
    Info.Depth = Scr->root_depth;
    Info.Format.MsbFirst = Setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;

    // Other visual classes would need a colormap lookup per reading; X screens of
    // this century are TrueColor.
    const xcb_visualtype_t* Visual = RootVisual(Scr);
    const xcb_format_t* Pixmap = PixmapFormat(Setup, Scr->root_depth);
    const int Bpp = Pixmap ? Pixmap->bits_per_pixel : 0;
    if (Visual && Visual->_class == XCB_VISUAL_CLASS_TRUE_COLOR
        && (Bpp == 8 || Bpp == 16 || Bpp == 24 || Bpp == 32)) {
        Info.Format.BytesPerPixel = Bpp / 8;
        // A pad of 0 would divide by zero in RowStride.
        Info.Format.ScanlinePad = Pixmap->scanline_pad ? Pixmap->scanline_pad : 32;
        Info.Format.Red = ChannelOf(Visual->red_mask);
        Info.Format.Green = ChannelOf(Visual->green_mask);
        Info.Format.Blue = ChannelOf(Visual->blue_mask);
        const TPixelFormat& F = Info.Format;
        // When this is set, DecodePixel takes its byte-indexing fast path.
        Info.Format.Bgrx = F.BytesPerPixel == 4 && !F.MsbFirst && F.Red.Mask == 0xFF0000 && F.Green.Mask == 0xFF00
                           && F.Blue.Mask == 0xFF;
    }
    return Info;
}

int RowStride(const TPixelFormat& Format, int Width)
{
    const int Pad = Format.ScanlinePad;
    // Rows are rounded up to whole pads. For example, width 3 at 3 bytes and pad 32 gives 72 bits,
    // rounded up to 96 bits, which is 12 bytes.
    return (Width * Format.BytesPerPixel * 8 + Pad - 1) / Pad * Pad / 8;
}

std::uint32_t DecodeAnyPixel(const TPixelFormat& Format, const std::uint8_t* Data)
{
    std::uint32_t Pixel = 0;
    // With MsbFirst, the first byte is the most significant. Otherwise the first byte is the least
    // significant.
    for (int I = 0; I < Format.BytesPerPixel; ++I) {
        if (Format.MsbFirst)
            Pixel = Pixel << 8 | Data[I];
        else
            Pixel |= std::uint32_t(Data[I]) << (8 * I);
    }
    // Red goes in the low byte and blue in bits 16 to 23.
    return ChannelTo8(Pixel, Format.Red) | ChannelTo8(Pixel, Format.Green) << 8
           | ChannelTo8(Pixel, Format.Blue) << 16;
}

} // namespace platform
