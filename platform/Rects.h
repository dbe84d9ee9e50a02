#pragma once
// A few rectangles that do not overlap, kept on the stack: for areas cut by drawing
// or by widgets on every tick, where a region's arithmetic would allocate each time.
#include <QRect>
#include <QVarLengthArray>

namespace platform {

using TRects = QVarLengthArray<QRect, 8>;

// Rects less R: each rectangle R meets leaves at most four, the bands above and below
// R and the pieces left and right of it between them. The order is not kept.
void Subtract(TRects& Rects, const QRect& R);

} // namespace platform
