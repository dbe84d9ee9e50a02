#pragma once
// Places a window of ours has just left. Until the windows beneath have drawn there
// again, the screen may still show the old window's pixels there (a window without a
// background keeps whatever was on the screen), so nothing is read from them. Each
// place waits for drawing that began after it was left, pixel by pixel, or for its
// deadline.
#include "Rects.h"

#include <QVector>

#include <cstdint>

namespace platform {

class TVacatedAreas {
public:
    // ms a place waits at most for drawing that nobody reports
    static constexpr std::int64_t Patience = 100;

    // R was left, all but Kept, which the window still covers; drawing with a
    // sequence number from Marker on came after.
    void Add(const QRect& R, const QRect& Kept, std::uint32_t Marker, std::int64_t Now);
    // Drawing in R, reported with the given sequence number.
    void Drawn(const QRect& R, std::uint32_t Sequence);
    bool Settled(int X, int Y, std::int64_t Now);
    // Whether R meets a place that still waits for drawing.
    bool Touches(const QRect& R) const;
    bool Empty() const { return FAreas.isEmpty(); }

private:
    // A place as rectangles that do not overlap. Drawing is reported many times a tick
    // while the pointer moves; cutting a rectangle out of a few rectangles stays on the
    // stack, where a region's arithmetic allocated on every report.
    struct TArea {
        TRects Place;
        QRect Bounds; // of Place: most drawing misses it, and a rectangle says so cheaply
        std::uint32_t Marker;
        std::int64_t Deadline;
        bool Contains(int X, int Y) const;
        bool Meets(const QRect& R) const;
        void Cut(const QRect& R);
    };
    QVector<TArea> FAreas;
};

} // namespace platform
