#include "LineStretch.h"

#include <cstdlib>

namespace {

// A step of this much in any channel is an edge a person sees; a shaded fill changes
// by a level or two from one row to the next.
constexpr int EdgeStep = 16;

bool Differ(QRgb A, QRgb B)
{
    for (int Shift : {0, 8, 16, 24})
        if (std::abs(int(A >> Shift & 0xFF) - int(B >> Shift & 0xFF)) >= EdgeStep)
            return true;
    return false;
}

// Sharp[I]: an edge between row I and row I + 1 (Rows) or between columns (!Rows).
QList<bool> Edges(const QImage& Image, bool Rows)
{
    const int Count = Rows ? Image.height() : Image.width();
    QList<bool> Sharp(Count, false);
    if (Count == 0)
        return Sharp;
    Sharp[Count - 1] = true; // the far end
    for (int Y = 0; Y < Image.height(); ++Y) {
        const auto* Line = reinterpret_cast<const QRgb*>(Image.constScanLine(Y));
        if (Rows) {
            if (Y + 1 == Count)
                break;
            const auto* Next = reinterpret_cast<const QRgb*>(Image.constScanLine(Y + 1));
            for (int X = 0; X < Image.width() && !Sharp[Y]; ++X)
                Sharp[Y] = Differ(Line[X], Next[X]);
        } else {
            for (int X = 0; X + 1 < Count; ++X)
                Sharp[X] = Sharp[X] || Differ(Line[X], Line[X + 1]);
        }
    }
    return Sharp;
}

// For each target pixel, the source pixel it copies.
QList<int> SourceOf(const QList<int>& Spans)
{
    QList<int> Map;
    for (int I = 0; I < Spans.size(); ++I)
        for (int K = 0; K < Spans[I]; ++K)
            Map << I;
    return Map;
}

} // namespace

QList<int> LineStretch::Spans(const QList<bool>& Sharp, int Target, int Whole)
{
    const int Count = int(Sharp.size());
    QList<int> Spans(Count, Whole);
    if (Count == 0)
        return Spans;
    // The rows with fewest edges beside them give and take; the rest are Whole each.
    QList<bool> Flexible(Count, false);
    for (int Sides = 0; Sides <= 2 && !Flexible.contains(true); ++Sides)
        for (int I = 0; I < Count; ++I)
            Flexible[I] = int(I == 0 || Sharp[I - 1]) + int(Sharp[I]) == Sides;
    // A flexible row catches up with where an even enlargement would have got to, so
    // nothing drifts far from its place at the device's scale.
    int Done = 0;
    for (int I = 0; I < Count; ++I) {
        if (Flexible[I])
            Spans[I] = std::max(Whole, int((qint64(Target) * (I + 1) + Count / 2) / Count) - Done);
        Done += Spans[I];
    }
    // What is left over or too much comes off the last flexible rows, then any.
    int Extra = Target - Done;
    for (const bool FlexibleOnly : {true, false})
        for (int I = Count - 1; I >= 0 && Extra != 0; --I)
            if (Flexible[I] || !FlexibleOnly) {
                const int Change = Extra > 0 ? Extra : -std::min(Spans[I], -Extra);
                Spans[I] += Change;
                Extra -= Change;
            }
    return Spans;
}

QImage LineStretch::Stretch(const QImage& Source, QSize Target, int Whole)
{
    const QImage From = Source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QList<int> Rows = SourceOf(Spans(Edges(From, true), Target.height(), Whole));
    const QList<int> Columns = SourceOf(Spans(Edges(From, false), Target.width(), Whole));
    QImage To(Target, QImage::Format_ARGB32_Premultiplied);
    for (int Y = 0; Y < Target.height(); ++Y) {
        const auto* In = reinterpret_cast<const QRgb*>(From.constScanLine(Rows[Y]));
        auto* Out = reinterpret_cast<QRgb*>(To.scanLine(Y));
        for (int X = 0; X < Target.width(); ++X)
            Out[X] = In[Columns[X]];
    }
    return To;
}
