#include "VacatedAreas.h"

namespace platform {

void TVacatedAreas::Add(const QRect& R, std::uint32_t Marker, std::int64_t Now)
{
    if (!R.isEmpty())
        FAreas.append({R, R, Marker, Now + Patience});
}

void TVacatedAreas::Drawn(const QRect& R, std::uint32_t Sequence)
{
    // Sequence numbers wrap: "from Marker on" is a signed difference.
    bool Emptied = false;
    for (TArea& A : FAreas)
        if (std::int32_t(Sequence - A.Marker) >= 0 && A.Bounds.intersects(R) && A.Place.intersects(R)) {
            A.Place -= R;
            A.Bounds = A.Place.boundingRect();
            Emptied = Emptied || A.Place.isEmpty();
        }
    if (Emptied)
        FAreas.removeIf([](const TArea& A) { return A.Place.isEmpty(); });
}

bool TVacatedAreas::Settled(int X, int Y, std::int64_t Now)
{
    FAreas.removeIf([Now](const TArea& A) { return Now >= A.Deadline; });
    for (const TArea& A : FAreas)
        if (A.Bounds.contains(X, Y) && A.Place.contains(QPoint(X, Y)))
            return false;
    return true;
}

bool TVacatedAreas::Touches(const QRect& R) const
{
    for (const TArea& A : FAreas)
        if (A.Bounds.intersects(R) && A.Place.intersects(R))
            return true;
    return false;
}

} // namespace platform
