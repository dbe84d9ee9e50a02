#pragma once
// Shows a widget's new look straight in its top-level X window, without a paint by
// Qt: a solid fill, or a copy of pixels Qt drew earlier that the server keeps. It
// goes over Qt's own connection, so it reaches the window in order with Qt's uploads
// of its backing store. Rectangles and places are the window's device pixels. Each
// returns false (0) where that cannot be done: not on X, or a window whose visual is
// not the usual 24-bit TrueColor; the caller repaints through Qt.
#include <QImage>
#include <QRect>
#include <QtGui/qwindowdefs.h>

#include <cstdint>
#include <span>

namespace platform {

// Fills Rects of Window in the colour 0x00RRGGBB.
bool FillOnScreen(WId Window, std::span<const QRect> Rects, std::uint32_t Rgb);

// Hands a picture (0xffRRGGBB pixels, as Qt draws for such a window) to the server,
// to be copied into Window later; its name, or 0.
std::uint32_t KeepOnServer(WId Window, const QImage& Picture);
// Copies the kept picture into Window at Place (the picture's size).
bool CopyFromServer(WId Window, std::uint32_t Picture, const QRect& Place);
// The server may forget it.
void DropFromServer(std::uint32_t Picture);

// Sends what the calls above have left waiting.
void FlushOnScreen();

} // namespace platform
