#pragma once
// Enlarges a drawing made at scale 1 to a size in device pixels so that its lines stay
// sharp: every row (column) that meets a neighbour with a visible edge becomes exactly
// Whole device rows, and the rows inside flat or gently shaded areas take up the rest.
// Nothing is blended: each device pixel is a copy of one pixel of the drawing.
#include <QImage>
#include <QList>

namespace LineStretch {

// How many device pixels each of the Count rows (or columns) gets, given whether an
// edge lies after each of them (Sharp[I]: between I and I + 1). The ends of the list
// are edges too. The counts add up to Target.
QList<int> Spans(const QList<bool>& Sharp, int Target, int Whole);

// Source stretched to Target device pixels in both directions.
QImage Stretch(const QImage& Source, QSize Target, int Whole);

} // namespace LineStretch
