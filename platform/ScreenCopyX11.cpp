#include "ScreenCopy.h"

#include "PenX11.h"

#include <QSysInfo>
#include <QVarLengthArray>


// X headers last: their macros clash with Qt's.
#include <xcb/xcb.h>

namespace platform {
namespace {

const TWindowPen* PlainPen(xcb_connection_t* C, WId Window)
{
    const TWindowPen* P = C && Window ? PenFor(C, std::uint32_t(Window)) : nullptr;
    return P && P->Plain24() ? P : nullptr;
}

// Whether an image of 32-bit pixels goes to the server as it is: 32 bits a pixel for
// depth 24, in the byte order of this machine.
bool ImagesAsTheyStand(xcb_connection_t* C)
{
    const xcb_setup_t* Setup = xcb_get_setup(C);
    const bool ServerLsbFirst = Setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
    if (ServerLsbFirst != (QSysInfo::ByteOrder == QSysInfo::LittleEndian))
        return false;
    for (auto F = xcb_setup_pixmap_formats_iterator(Setup); F.rem; xcb_format_next(&F))
        if (F.data->depth == 24)
            return F.data->bits_per_pixel == 32 && F.data->scanline_pad == 32;
    return false;
}

} // namespace

bool FillOnScreen(WId Window, std::span<const QRect> Rects, std::uint32_t Rgb)
{
    xcb_connection_t* C = QtConnection();
    const TWindowPen* P = PlainPen(C, Window);
    if (!P)
        return false;
    QVarLengthArray<xcb_rectangle_t, 8> Out; // on the stack: a tick's fill allocates nothing
    for (const QRect& R : Rects)
        if (!R.isEmpty())
            Out.append({std::int16_t(R.x()), std::int16_t(R.y()), std::uint16_t(R.width()),
                        std::uint16_t(R.height())});
    const std::uint32_t Foreground = P->Pixel(Rgb);
    xcb_change_gc(C, P->Gc, XCB_GC_FOREGROUND, &Foreground);
    xcb_poly_fill_rectangle(C, xcb_window_t(Window), P->Gc, std::uint32_t(Out.size()), Out.data());
    return true;
}

std::uint32_t KeepOnServer(WId Window, const QImage& Picture)
{
    xcb_connection_t* C = QtConnection();
    const TWindowPen* P = PlainPen(C, Window);
    const QImage::Format F = Picture.format();
    if (!P || Picture.isNull() || (F != QImage::Format_RGB32 && F != QImage::Format_ARGB32_Premultiplied)
        || Picture.bytesPerLine() != Picture.width() * 4 || !ImagesAsTheyStand(C))
        return 0;
    // One request carries at most the server's maximum request length.
    const std::uint64_t Bytes = std::uint64_t(Picture.bytesPerLine()) * std::uint64_t(Picture.height());
    if (Bytes + 64 > std::uint64_t(xcb_get_maximum_request_length(C)) * 4)
        return 0;
    const xcb_pixmap_t Pixmap = xcb_generate_id(C);
    xcb_create_pixmap(C, 24, Pixmap, xcb_window_t(Window), std::uint16_t(Picture.width()),
                      std::uint16_t(Picture.height()));
    // Rows as the server expects them: 32 bits a pixel, rows padded to 32 bits, which
    // an image of 32-bit pixels already is.
    xcb_put_image(C, XCB_IMAGE_FORMAT_Z_PIXMAP, Pixmap, P->Gc, std::uint16_t(Picture.width()),
                  std::uint16_t(Picture.height()), 0, 0, 0, 24, std::uint32_t(Bytes), Picture.constBits());
    return Pixmap;
}

bool CopyFromServer(WId Window, std::uint32_t Picture, const QRect& Place)
{
    xcb_connection_t* C = QtConnection();
    const TWindowPen* P = Picture ? PlainPen(C, Window) : nullptr;
    if (!P)
        return false;
    xcb_copy_area(C, Picture, xcb_window_t(Window), P->Gc, 0, 0, std::int16_t(Place.x()), std::int16_t(Place.y()),
                  std::uint16_t(Place.width()), std::uint16_t(Place.height()));
    return true;
}

void DropFromServer(std::uint32_t Picture)
{
    if (xcb_connection_t* C = Picture ? QtConnection() : nullptr)
        xcb_free_pixmap(C, Picture);
}

void FlushOnScreen()
{
    if (xcb_connection_t* C = QtConnection())
        xcb_flush(C);
}

} // namespace platform
