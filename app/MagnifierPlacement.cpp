#include "MagnifierPlacement.h"

#include <algorithm>

namespace {

struct TAxis {
    int Start = 0;
    bool Beside = false; // the window lies wholly past the pointer along this axis
    bool Fits = false;
};

// One axis: pointer P on a monitor from Low to High (inclusive), a window Length long.
TAxis PlaceAlong(int P, int Length, int Gap, int Low, int High)
{
    const int After = P + Gap;
    if (After + Length - 1 <= High)
        return {After, true, true};
    const int Before = P - Gap - Length + 1;
    if (Before >= Low)
        return {Before, true, true};
    if (Length > High - Low + 1)
        return {};
    return {std::clamp(After, Low, High - Length + 1), false, true};
}

} // namespace

std::optional<QPoint> PlaceMagnifier(const QPoint& Pointer, const QSize& Size,
                                     const QVector<QRect>& Monitors, int Gap)
{
    const auto Monitor = std::find_if(Monitors.begin(), Monitors.end(),
                                      [&](const QRect& M) { return M.contains(Pointer); });
    if (Monitor == Monitors.end())
        return std::nullopt;
    const TAxis X = PlaceAlong(Pointer.x(), Size.width(), Gap, Monitor->left(), Monitor->right());
    const TAxis Y = PlaceAlong(Pointer.y(), Size.height(), Gap, Monitor->top(), Monitor->bottom());
    // Pushed back onto a small monitor along one axis, it must still lie clear of the
    // pointer along the other.
    if (!X.Fits || !Y.Fits || (!X.Beside && !Y.Beside))
        return std::nullopt;
    return QPoint(X.Start, Y.Start);
}
