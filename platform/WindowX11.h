#pragma once
// Placing a window of ours in the physical pixels of the X root. Qt places windows
// in its own scaled coordinates, each screen scaled from its own origin, which can
// miss a physical pixel by one at fractional scales.
#include <QRect>
#include <QVector>
#include <QtGui/qwindowdefs.h>

#include <cstdint>

namespace platform {

// Moving and filling go over the connection the screen is read over, after what was
// sent there before (a marker of a place left, a reading), and leave Qt's queue
// alone. A window made over Qt's connection has to be there first
// (SettleNativeWindows).

// Moves the top-level X window Id to (X, Y) of the root and above every window
// shown since; it goes out with the next write (FlushNativeWindows). false when
// there is no X connection to do it over.
bool MoveNativeWindow(WId Id, int X, int Y);

// A solid rectangle, in the window's device pixels, of colour 0x00RRGGBB.
struct TBlock {
    QRect Rect;
    std::uint32_t Rgb;
};

// Fills Blocks straight into the X window Id, by the server, without an image going
// over the wire; they go out with the next FlushNativeWindows. false when that cannot
// be done (no X connection, a window whose visual is not TrueColor): the caller
// paints by other means.
bool FillNativeBlocks(WId Id, const QVector<TBlock>& Blocks);

// Sends what the calls above have left waiting, in one write.
void FlushNativeWindows();

// Quiet: stops the news of the X window Id's own mapping, moving and resizing, which
// a window that follows the pointer would otherwise bring a hundred times a second;
// not Quiet: brings it again (Qt needs it to paint the window when next mapped).
void QuietNativeWindow(WId Id, bool Quiet);

// Returns once the server has handled everything sent over Qt's connection so far
// (showing, hiding, making a window).
void SettleNativeWindows();

} // namespace platform
