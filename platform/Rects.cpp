/*
 * Removes R from a list of rectangles by building a new list. Rectangles that miss R are kept as
 * they are. Each one that meets R is replaced by up to four pieces: full-width bands above and
 * below the overlap, and left and right pieces that span only the overlap's rows.
 */
#include "Rects.h"

namespace platform {

void Subtract(TRects& Rects, const QRect& R)
{
    TRects Out;
    for (const QRect& P : Rects) {
        const QRect Common = P.intersected(R);
        if (Common.isEmpty()) {
            Out.append(P);
            continue;
        }
        // For example, P (0,0,10,10) less R (3,3,4,4) gives (0,0,10,3), (0,3,3,4), (7,3,3,4) and
        // (0,7,10,3).
        if (P.top() < Common.top())
            Out.append(QRect(P.left(), P.top(), P.width(), Common.top() - P.top()));
        if (P.left() < Common.left())
            Out.append(QRect(P.left(), Common.top(), Common.left() - P.left(), Common.height()));
        if (Common.right() < P.right())
            Out.append(QRect(Common.right() + 1, Common.top(), P.right() - Common.right(), Common.height()));
        if (Common.bottom() < P.bottom())
            Out.append(QRect(P.left(), Common.bottom() + 1, P.width(), P.bottom() - Common.bottom()));
    }
    Rects = Out;
}

} // namespace platform
