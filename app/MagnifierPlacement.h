#pragma once
// Where the magnifier goes: below and to the right of the pointer at a fixed gap, on
// the other side of the pointer along an axis where that side would leave the
// pointer's monitor. Pure geometry in the physical pixels of the root.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QVector>

#include <optional>

// The top-left corner for a window of Size whose near corner lies Gap pixels from the
// pointer's pixel along both axes; nothing when the pointer is on no monitor, or the
// window cannot lie whole on the pointer's monitor and clear of the pointer.
std::optional<QPoint> PlaceMagnifier(const QPoint& Pointer, const QSize& Size,
                                     const QVector<QRect>& Monitors, int Gap);
