#include "VacatedAreas.h"

#include <algorithm>

namespace platform {
namespace {

// Whether two rectangles that are not empty share a pixel. Asked for every area of
// every drawing reported, so it stays inline.
bool Overlap(const QRect& A, const QRect& B)
{
    return A.left() <= B.right() && B.left() <= A.right() && A.top() <= B.bottom() && B.top() <= A.bottom();
}

} // namespace

bool TVacatedAreas::TArea::Contains(int X, int Y) const
{
    return Bounds.contains(X, Y)
        && std::any_of(Place.begin(), Place.end(), [X, Y](const QRect& P) { return P.contains(X, Y); });
}

bool TVacatedAreas::TArea::Meets(const QRect& R) const
{
    return Overlap(Bounds, R) && std::any_of(Place.begin(), Place.end(), [&R](const QRect& P) { return Overlap(P, R); });
}

// Place less R: each rectangle R meets leaves at most four, the bands above and below
// R and the pieces left and right of it between them.
void TVacatedAreas::TArea::Cut(const QRect& R, std::vector<QRect>& Scratch)
{
    Scratch.clear();
    for (const QRect& P : Place) {
        const QRect Common = P.intersected(R);
        if (Common.isEmpty()) {
            Scratch.push_back(P);
            continue;
        }
        if (P.top() < Common.top())
            Scratch.push_back(QRect(P.left(), P.top(), P.width(), Common.top() - P.top()));
        if (Common.bottom() < P.bottom())
            Scratch.push_back(QRect(P.left(), Common.bottom() + 1, P.width(), P.bottom() - Common.bottom()));
        if (P.left() < Common.left())
            Scratch.push_back(QRect(P.left(), Common.top(), Common.left() - P.left(), Common.height()));
        if (Common.right() < P.right())
            Scratch.push_back(QRect(Common.right() + 1, Common.top(), P.right() - Common.right(), Common.height()));
    }
    Place.swap(Scratch);
    Bounds = QRect();
    for (const QRect& P : Place)
        Bounds |= P;
}

void TVacatedAreas::Add(const QRect& R, std::uint32_t Marker, std::int64_t Now)
{
    if (!R.isEmpty())
        FAreas.append({{R}, R, Marker, Now + Patience});
}

void TVacatedAreas::Drawn(const QRect& R, std::uint32_t Sequence)
{
    if (R.isEmpty())
        return;
    // Sequence numbers wrap: "from Marker on" is a signed difference.
    bool Emptied = false;
    for (TArea& A : FAreas)
        if (std::int32_t(Sequence - A.Marker) >= 0 && A.Meets(R)) {
            A.Cut(R, FScratch);
            Emptied = Emptied || A.Place.empty();
        }
    if (Emptied)
        FAreas.removeIf([](const TArea& A) { return A.Place.empty(); });
}

bool TVacatedAreas::Settled(int X, int Y, std::int64_t Now)
{
    FAreas.removeIf([Now](const TArea& A) { return Now >= A.Deadline; });
    return std::none_of(FAreas.begin(), FAreas.end(), [X, Y](const TArea& A) { return A.Contains(X, Y); });
}

bool TVacatedAreas::Touches(const QRect& R) const
{
    return !R.isEmpty() && std::any_of(FAreas.begin(), FAreas.end(), [&R](const TArea& A) { return A.Meets(R); });
}

} // namespace platform
