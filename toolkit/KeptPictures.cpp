/*
 * Keeps, per Key, a copy of what a widget painted onto the window's backing store, and puts it
 * back instead of drawing. Keep copies it after a whole paint. Restore writes it back into a later
 * paint and then hands it to the server. Show lets the server copy it into the window with no
 * paint at all. All the pictures share one place and image format, and a change of either forgets
 * them all.
 */
#include "KeptPictures.h"

#include "ScreenCopy.h"

#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cstring>
#include <utility>

QImage* TKeptPictures::Target(QPainter& P, const QRect& Widget, const QPaintDevice* Store, QRect& Place)
{
    QPaintEngine* Engine = P.isActive() ? P.paintEngine() : nullptr;
    QPaintDevice* Device = Engine ? Engine->paintDevice() : nullptr;
    // Only an opaque paint straight onto our backing store image can be copied byte for byte,
    // since opacity would blend.
    if (!Device || Device != Store || Device->devType() != QInternal::Image || P.opacity() != 1.0)
        return nullptr;
    const QTransform T = P.deviceTransform();
    if (T.type() > QTransform::TxScale)
        return nullptr;
    const QRectF Exact = T.mapRect(QRectF(Widget));
    // toRect rounds, and the check below refuses a place that rounding moved: x 1 at scale 1.5
    // maps to 1.5.
    Place = Exact.toRect();
    auto* Image = static_cast<QImage*>(Device);
    // Written to in place: an image that shares its pixels would copy them first.
    if (QRectF(Place) != Exact || !Image->rect().contains(Place) || Image->depth() != 32 || !Image->isDetached())
        return nullptr;
    return Image;
}

void TKeptPictures::Drop(TPicture& Picture)
{
    // The id is cleared as it is handed over, so the picture no longer counts as on the server.
    platform::DropFromServer(std::exchange(Picture.OnServer, 0));
}

void TKeptPictures::Forget()
{
    for (TPicture& Picture : FPictures)
        Drop(Picture);
    FPictures.clear();
}

bool TKeptPictures::Show(WId Window, const QRect& Place, std::uint64_t Key)
{
    if (!Window || Window != FWindow || Place != FPlace)
        return false;
    for (int I = 0; I < FPictures.size(); ++I) {
        if (FPictures[I].Key != Key || !FPictures[I].OnServer)
            continue;
        if (!platform::CopyFromServer(Window, FPictures[I].OnServer, Place))
            return false;
        FPictures[I].Used = ++FUses;
        return true;
    }
    return false;
}

bool TKeptPictures::Restore(QPainter& P, const QRect& Widget, std::uint64_t Key, const QPaintDevice* Store,
                            WId Window)
{
    QRect Place;
    QImage* Image = Target(P, Widget, Store, Place);
    if (!Image || Place != FPlace || Image->format() != FFormat)
        return false;
    for (int I = 0; I < FPictures.size(); ++I) {
        if (FPictures[I].Key != Key)
            continue;
        TPicture& Picture = FPictures[I];
        Picture.Used = ++FUses;
        const QImage& Pixels = Picture.Pixels;
        // What this paint may change, in the image's pixels; none set: all of it.
        const QRegion Clip = P.paintEngine()->systemClip();
        P.end();
        // Each clip rectangle is copied row by row at 4 bytes a pixel: with Place at (10, 5), a
        // clip row at y 7 from x 12 reads picture row 2 from byte 8.
        for (const QRect& R : Clip.isEmpty() ? QRegion(Place) : Clip & Place)
            for (int Y = R.top(); Y <= R.bottom(); ++Y)
                std::memcpy(Image->scanLine(Y) + R.left() * 4,
                            Pixels.constScanLine(Y - Place.top()) + (R.left() - Place.left()) * 4,
                            std::size_t(R.width()) * 4);
        // Seen twice: likely to come again, worth the server's keeping.
        if (!Picture.OnServer && Window) {
            if (Window != FWindow) {
                for (TPicture& Other : FPictures)
                    Drop(Other);
                FWindow = Window;
            }
            Picture.OnServer = platform::KeepOnServer(Window, Pixels);
        }
        return true;
    }
    return false;
}

void TKeptPictures::Keep(QPainter& P, const QRect& Widget, std::uint64_t Key, const QPaintDevice* Store)
{
    QRect Place;
    QImage* Image = Target(P, Widget, Store, Place);
    const QRegion Clip = Image ? P.paintEngine()->systemClip() : QRegion();
    P.end();
    // Only a paint that covered all of Place is kept: an empty system clip means everything,
    // otherwise the clip must leave none of Place out.
    if (!Image || !(Clip.isEmpty() || (QRegion(Place) - Clip).isEmpty()))
        return;
    if (Place != FPlace || Image->format() != FFormat) {
        Forget();
        FPlace = Place;
        FFormat = Image->format();
    }
    FPictures.append({Key, Image->copy(Place), 0, ++FUses});
    // At one over the limit the least recently used picture goes, never the one just added, which
    // has the highest Used.
    if (FPictures.size() > Kept) {
        const auto Oldest = std::min_element(FPictures.begin(), FPictures.end(),
                                             [](const TPicture& A, const TPicture& B) { return A.Used < B.Used; });
        Drop(*Oldest);
        FPictures.erase(Oldest);
    }
}
