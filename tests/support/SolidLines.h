#pragma once
// The straight lines of a drawing at scale 1 (frame edges, rules, separators) and how
// the same drawing at another scale shows them: each line must come out as whole device
// pixels of exactly its colour, with no half-tone row or column where it meets its
// neighbours, and every line of a component as thick as the others that run its way.
#include <QImage>
#include <QList>
#include <QString>
#include <cmath>
#include <cstdlib>

struct TSolidLine {
    bool Vertical = false;
    int Across = 0;          // the first row (column) of the line, in window pixels at scale 1
    int Thick = 1;           // rows (columns) at scale 1
    int From = 0, To = 0;    // the run along the line, To excluded
    QRgb Colour = 0, Before = 0, After = 0; // the line and its flat neighbours
};

namespace SolidLines {

// Reads an image along (Along, Across) for a horizontal line and (Across, Along) for
// a vertical one, so both directions share one scan.
// Beyond the image's edge, where a window's own frame has no neighbour.
constexpr QRgb Outside = 0xFF000000;

inline QRgb At(const QImage& Shot, bool Vertical, int Along, int Across)
{
    const QPoint P = Vertical ? QPoint(Across, Along) : QPoint(Along, Across);
    return Shot.valid(P) ? Shot.pixel(P) & 0xFFFFFF : Outside;
}

// Whether two colours differ by a step a person sees as an edge, not the next level
// of a shaded fill.
inline bool Contrasts(QRgb A, QRgb B)
{
    if (A == Outside || B == Outside)
        return true;
    for (int Shift : {0, 8, 16})
        if (std::abs(int(A >> Shift & 0xFF) - int(B >> Shift & 0xFF)) >= 16)
            return true;
    return false;
}

// The lines inside Area of a drawing at scale 1: runs at least MinRun long of Thick
// (1 or 2) equal rows whose neighbour rows on both sides are flat along the run and
// contrast with it. Text strokes are shorter than MinRun.
inline QList<TSolidLine> Find(const QImage& Shot, const QRect& Wanted, int MinRun = 12)
{
    const QRect Area = Wanted & Shot.rect();
    QList<TSolidLine> Lines;
    for (const bool Vertical : {false, true}) {
        const int AlongFirst = Vertical ? Area.top() : Area.left();
        const int AlongEnd = AlongFirst + (Vertical ? Area.height() : Area.width());
        const int AcrossFirst = Vertical ? Area.left() : Area.top();
        const int AcrossEnd = AcrossFirst + (Vertical ? Area.width() : Area.height());
        for (int Y = AcrossFirst; Y < AcrossEnd; ++Y)
            for (int T = 1; T <= 2 && Y + T <= AcrossEnd; ++T) {
                auto Fits = [&](int X, QRgb L, QRgb B, QRgb A) {
                    for (int I = 0; I < T; ++I)
                        if (At(Shot, Vertical, X, Y + I) != L)
                            return false;
                    return At(Shot, Vertical, X, Y - 1) == B && At(Shot, Vertical, X, Y + T) == A &&
                           Contrasts(B, L) && Contrasts(A, L);
                };
                for (int X = AlongFirst; X < AlongEnd;) {
                    const QRgb L = At(Shot, Vertical, X, Y), B = At(Shot, Vertical, X, Y - 1),
                               A = At(Shot, Vertical, X, Y + T);
                    int End = X;
                    while (End < AlongEnd && Fits(End, L, B, A))
                        ++End;
                    if (End - X >= MinRun)
                        Lines << TSolidLine{Vertical, Y, T, X, End, L, B, A};
                    X = std::max(End, X + 1);
                }
            }
    }
    return Lines;
}

// Whether C is a neighbour's colour rather than a blend with the line: close to the
// neighbour (a gradient beside the line may step by a little) and far from the line.
inline bool Near(QRgb C, QRgb Neighbour, QRgb Line)
{
    for (int Shift : {0, 8, 16}) {
        const int Got = int(C >> Shift & 0xFF), Want = int(Neighbour >> Shift & 0xFF);
        const int Gap = std::abs(int(Line >> Shift & 0xFF) - Want);
        if (std::abs(Got - Want) > Gap / 4 + 2)
            return false;
    }
    return true;
}

// The device pixels across the line at scale S that hold exactly its colour, or an
// explanation of what is wrong there.
struct TScaledLine {
    int Thick = 0;
    QString Fault;
};

inline TScaledLine Measure(const QImage& Shot, qreal S, const TSolidLine& Line)
{
    auto Hex = [](QRgb C) { return QString::number(C, 16).rightJustified(6, QLatin1Char('0')); };
    const bool V = Line.Vertical;
    // Two logical pixels in from each end keep rounded corners out of it.
    const int First = int(std::ceil((Line.From + 2) * S)), Last = int(std::floor((Line.To - 2) * S)) - 1;
    const int Top = std::max(int(std::floor((Line.Across - 1) * S)), 0);
    const int Bottom = std::min(int(std::ceil((Line.Across + Line.Thick + 1) * S)) - 1,
                                (V ? Shot.width() : Shot.height()) - 1);
    if (Last < First)
        return {0, "the line is too short at this scale"};
    auto Flat = [&](int Y, QRgb C) {
        for (int X = First; X <= Last; ++X)
            if (At(Shot, V, X, Y) != C)
                return false;
        return true;
    };
    auto Where = [&](int Y) { return QString(V ? "column %1" : "row %1").arg(Y); };
    int Start = -1, End = -1;
    for (int Y = Top; Y <= Bottom; ++Y)
        if (Flat(Y, Line.Colour)) {
            if (Start < 0)
                Start = Y;
            else if (End != Y - 1)
                return {0, Where(Y) + " repeats the line after a gap"};
            End = Y;
        }
    if (Start < 0)
        return {0, QString("no whole %1 of %2 between %3 and %4")
                       .arg(V ? "column" : "row", Hex(Line.Colour)).arg(Top).arg(Bottom)};
    const int Size = V ? Shot.width() : Shot.height();
    for (const auto& [Y, Neighbour] : {std::pair(Start - 1, Line.Before), std::pair(End + 1, Line.After)})
        for (int X = First; X <= Last && Y >= 0 && Y < Size; ++X)
            if (!Near(At(Shot, V, X, Y), Neighbour, Line.Colour))
                return {0, QString("%1 beside the line is %2 at %3, between %4 and %5")
                               .arg(Where(Y), Hex(At(Shot, V, X, Y))).arg(X)
                               .arg(Hex(Line.Colour), Hex(Neighbour))};
    return {End - Start + 1, {}};
}

} // namespace SolidLines
