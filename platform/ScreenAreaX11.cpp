// The X11 sampler's square round each reading, and the places a window of ours has
// just left, which readings wait on until they have been drawn again.
#include "ScreenX11.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

// X headers last: their macros clash with Qt's.
#include <xcb/xcb.h>

namespace platform {
namespace {

constexpr std::uint32_t InvalidPixel = 0xFFFFFFFF;

struct TFree {
    void operator()(void* P) const { std::free(P); }
};

} // namespace

// What a reading at (X, Y) asks for: the pixel alone, or with a square wanted, the
// square around it as far as it lies on the root (a bigger request would fail).
QRect TX11Sampler::ReadRect(const TRootInfo& Info, int X, int Y)
{
    const QRect Pixel(X, Y, 1, 1);
    if (FAreaSide <= 1)
        return Pixel;
    const int Half = FAreaSide / 2;
    const QRect R = QRect(X - Half, Y - Half, FAreaSide, FAreaSide)
                        .intersected(FMonitors.RootRect(Info.Connection, Info.Root));
    return R.contains(X, Y) ? R : Pixel;
}

// What goes out with a pointer query: the square a reading asks for, PairReach
// wider each way, round the place the pointer was last seen and round the place one
// more step (at most 2 * PairReach each way) takes it, as far as it lies on the root.
QRect TX11Sampler::PairRect(const TRootInfo& Info)
{
    const int Side = std::max(FAreaSide, 1) + 2 * PairReach;
    const auto Around = [Side](int X, int Y) { return QRect(X - Side / 2, Y - Side / 2, Side, Side); };
    const int StepX = std::clamp(FPointer.StepX, -2 * PairReach, 2 * PairReach);
    const int StepY = std::clamp(FPointer.StepY, -2 * PairReach, 2 * PairReach);
    return Around(FPointer.X, FPointer.Y)
        .united(Around(FPointer.X + StepX, FPointer.Y + StepY))
        .intersected(FMonitors.RootRect(Info.Connection, Info.Root));
}

// Asks for the image of Rect: through shared memory over the connection of our own
// where the server offers it, otherwise in the reply.
unsigned TX11Sampler::AskImage(const TRootInfo& Info, const QRect& Rect, TImageWay& Way)
{
    const std::size_t Bytes = std::size_t(RowStride(Info.Format, Rect.width())) * std::size_t(Rect.height());
    const bool Shared = FConnection.OwnConnection() && Info.Connection == FConnection.Connection()
                        && FShared.Usable(Info.Connection, Info.Generation, Bytes);
    FLastShared = Shared;
    FLastCopied = false;
    Way = Shared ? TImageWay::SharedReply : TImageWay::Reply;
    if (Shared)
        return FShared.Ask(Info.Connection, Info.Root, Rect);
    return xcb_get_image(Info.Connection, XCB_IMAGE_FORMAT_Z_PIXMAP, Info.Root, std::int16_t(Rect.x()),
                         std::int16_t(Rect.y()), std::uint16_t(Rect.width()), std::uint16_t(Rect.height()),
                         ~std::uint32_t(0))
        .sequence;
}

// Copies the image of Rect into shared memory ahead of a pointer query, whose reply
// then says the copy is done: one reply a tick instead of two. Where a part of Rect
// is off the root, a copy leaves it as it was, with no error to tell; it is used
// only while the root's changes of size are heard (TakeEvents drops a copy made
// after one).
bool TX11Sampler::CopyImage(const TRootInfo& Info, const QRect& Rect)
{
    if (!FWatch.Active() || !FConnection.OwnConnection() || Info.Connection != FConnection.Connection()
        || !FShared.Usable(Info.Connection, Info.Generation, 0)
        || !FShared.CanCopy(Info.Connection, Info.Root, Info.Depth, Rect.size()))
        return false;
    FLastShared = FLastCopied = true;
    FPaired = {true, Info, Rect, FShared.Copy(Info.Connection, Info.Root, Rect), TImageWay::Copied};
    return true;
}

// The reading at (X, Y) from the image of Rect, and the square around it from the
// same image. Asked for in a reply, a point past the root's current size (it may have
// shrunk since) gets BadMatch; the request is a checked one, so the error comes back
// here in place of the reply and never reaches an event queue. A copy gets no error
// (see CopyImage).
std::uint32_t TX11Sampler::TakeImage(const TRootInfo& Info, unsigned Sequence, TImageWay Way, const QRect& Rect,
                                     int X, int Y)
{
    const int Stride = RowStride(Info.Format, Way == TImageWay::Copied ? TSharedImage::CopySide : Rect.width());
    const int Needed = Stride * (Rect.height() - 1) + Rect.width() * Info.Format.BytesPerPixel;
    std::unique_ptr<xcb_get_image_reply_t, TFree> Reply;
    const std::uint8_t* Data = nullptr;
    if (Way == TImageWay::Copied) {
        Data = FShared.Copied(Sequence);
    } else if (Way == TImageWay::SharedReply) {
        Data = FShared.Take(Info.Connection, Sequence, std::size_t(Needed));
    } else {
        xcb_generic_error_t* Error = nullptr;
        Reply.reset(xcb_get_image_reply(Info.Connection, {Sequence}, &Error));
        std::free(Error);
        if (Reply && xcb_get_image_data_length(Reply.get()) >= Needed)
            Data = xcb_get_image_data(Reply.get());
    }
    if (!Data)
        return InvalidPixel;
    auto PixelAt = [&](int PX, int PY) {
        return DecodePixel(Info.Format, Data + (PY - Rect.y()) * Stride
                                            + (PX - Rect.x()) * Info.Format.BytesPerPixel);
    };
    const std::uint32_t Pixel = PixelAt(X, Y);
    if (FAreaSide > 1) {
        const int Half = FAreaSide / 2;
        FArea = {X - Half, Y - Half, FAreaSide, QVector<std::uint32_t>(FAreaSide * FAreaSide, InvalidPixel)};
        // Mostly the whole square lies on one monitor, and no pixel needs asking.
        const QRect Square(FArea.Left, FArea.Top, FAreaSide, FAreaSide);
        const bool Whole = Rect.contains(Square) && FMonitors.Covers(Info.Connection, Info.Root, Square);
        std::uint32_t* Out = FArea.Pixels.data();
        for (int Row = 0; Row < FAreaSide; ++Row, Out += FAreaSide) {
            const int PY = FArea.Top + Row;
            if (Whole) { // row by row, as the image lies in memory
                const int Step = Info.Format.BytesPerPixel;
                const std::uint8_t* In = Data + (PY - Rect.y()) * Stride + (FArea.Left - Rect.x()) * Step;
                for (int Column = 0; Column < FAreaSide; ++Column, In += Step)
                    Out[Column] = DecodePixel(Info.Format, In);
                continue;
            }
            for (int Column = 0; Column < FAreaSide; ++Column) {
                const int PX = FArea.Left + Column;
                if (Rect.contains(PX, PY) && FMonitors.Covers(Info.Connection, Info.Root, PX, PY))
                    Out[Column] = PixelAt(PX, PY);
            }
        }
    }
    return Pixel;
}

QVector<QRect> TX11Sampler::Monitors()
{
    // Asked for round a reading: a change still in the socket counts at the next.
    TakeEvents(false);
    const TRootInfo Info = Root();
    return Info.Root ? FMonitors.Monitors(Info.Connection, Info.Root) : QVector<QRect>{};
}

// Drawing placed by cuts from the one sent here on came after the window had left:
// the caller has sent the move before this (over this connection, see
// DrawingConnection in WindowX11.cpp), or hidden the window and waited for Qt's
// connection.
void TX11Sampler::Vacated(const QRect& Left, const QRect& Kept)
{
    // Taken before the window left, the paired image may show it.
    ForgetPaired(FRoot);
    std::uint32_t Marker = 0;
    if (FWatch.Active() && FDrawn.Active() && FConnection.OwnConnection()) {
        xcb_connection_t* C = FConnection.Connection();
        const unsigned Next = xcb_no_operation(C).sequence;
        // Left by a move sent just before (the window still shows, at its new place),
        // with the cut of BeforeMove right before it: what the server drew while it
        // handled the move (the windows beneath, where they were uncovered) lies
        // after that cut. The cut is two requests: the subtraction and the fetch.
        if (!Kept.isEmpty() && FMoveCut && FMovedBy == Next - 1 && FMoveCut == FMovedBy - 2)
            Marker = FMoveCut;
        else
            Marker = FDrawn.Cut(C);
        Flush();
    }
    FMovedBy = FMoveCut = 0;
    FVacated.Add(Left, Kept, Marker, FClock.elapsed());
}

void TX11Sampler::BeforeMove()
{
    if (FWatch.Active() && FDrawn.Active() && FConnection.OwnConnection())
        FMoveCut = FDrawn.Cut(FConnection.Connection());
}

bool TX11Sampler::Settled(int X, int Y)
{
    if (FVacated.Empty())
        return true;
    // What has come in already first; then the socket, and only while that leaves the
    // point waiting, a cut: what the server drew for a move just sent lies before it,
    // and may have been reported to nobody yet.
    TakeEvents(false);
    if (FVacated.Settled(X, Y, FClock.elapsed()))
        return true;
    TakeEvents(true);
    if (FVacated.Settled(X, Y, FClock.elapsed()))
        return true;
    PlaceDrawing(true);
    return FVacated.Settled(X, Y, FClock.elapsed());
}

} // namespace platform
