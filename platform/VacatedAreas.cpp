#include "VacatedAreas.h"

#include <algorithm>
#include <utility>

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

// Place less R. Pieces never merge again, so drawing in a fine pattern could split a
// place without end; past MaxPieces it stays as it is and waits for its deadline,
// which is never wrong, only later.
void TVacatedAreas::TArea::Cut(const QRect& R)
{
    constexpr int MaxPieces = 64;
    if (Place.size() > MaxPieces)
        return;
    Subtract(Place, R);
    Bounds = QRect();
    for (const QRect& P : Place)
        Bounds |= P;
}

// A window that moves a few pixels still covers most of the place it left. Nobody
// beneath draws there, so that part would wait for its deadline, and every drawing
// reported meanwhile would be compared with it.
void TVacatedAreas::Add(const QRect& R, const QRect& Kept, std::uint32_t Marker, std::int64_t Now)
{
    if (R.isEmpty())
        return;
    TArea A{{R}, R, Marker, Now + Patience};
    if (!Kept.isEmpty() && Overlap(R, Kept))
        A.Cut(Kept);
    if (!A.Place.isEmpty())
        FAreas.append(std::move(A));
}

void TVacatedAreas::Drawn(const QRect& R, std::uint32_t Sequence)
{
    if (R.isEmpty())
        return;
    // Sequence numbers wrap: "from Marker on" is a signed difference.
    bool Emptied = false;
    for (TArea& A : FAreas)
        if (std::int32_t(Sequence - A.Marker) >= 0 && A.Meets(R)) {
            A.Cut(R);
            Emptied = Emptied || A.Place.isEmpty();
        }
    if (Emptied)
        FAreas.removeIf([](const TArea& A) { return A.Place.isEmpty(); });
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
