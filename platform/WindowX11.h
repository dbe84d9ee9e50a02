#pragma once
// Placing a window of ours in the physical pixels of the X root. Qt places windows
// in its own scaled coordinates, each screen scaled from its own origin, which can
// miss a physical pixel by one at fractional scales.
#include <QtGui/qwindowdefs.h>

namespace platform {

// Moves the top-level X window Id to (X, Y) of the root. With Settle, returns once
// the server has done it. false when there is no X connection to do it over.
bool MoveNativeWindow(WId Id, int X, int Y, bool Settle);

// Returns once the server has handled everything sent over Qt's connection so far.
void SettleNativeWindows();

} // namespace platform
