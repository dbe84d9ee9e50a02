#pragma once
// The two screen calls the eyedropper needs, in the physical pixels of the X root
// window, and the news of changes between them. Each call goes to the current
// backend: the windowing system's own, or one that a test installs. GUI thread only.
#include "ScreenBackend.h"

namespace platform {

// Colour of the screen pixel at (X, Y) as $00BBGGRR; 0xFFFFFFFF where the screen does
// not cover the point. Holds nothing on the server between calls.
std::uint32_t ReadScreenPixel(int X, int Y);

// The pointer's position; false when it cannot be had (for example the pointer is on
// another X screen), and then X and Y are left alone.
bool GetCursorPos(int& X, int& Y);

// The current backend's news of changes; nullptr when it has none to give.
TScreenNews* ScreenNews();

// Each reading also reads the Side x Side square around its point (0: no square).
void SetScreenAreaSide(int Side);
// The square read with the latest reading.
const TPixelArea& ScreenArea();
// The monitors in root pixels; empty when unknown.
QVector<QRect> ScreenMonitors();
// A window of ours has just left Left, all but Kept (see TScreenBackend::Vacated).
void ScreenVacated(const QRect& Left, const QRect& Kept = {});
bool ScreenSettled(int X, int Y);

// Replaces the backend (tests use a fake screen); nullptr restores the native one.
// The caller keeps ownership.
void SetScreenBackend(TScreenBackend* Backend);

} // namespace platform
