#include "ScreenX11.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <algorithm>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

// X headers last: their macros (None, Bool, Status, ...) clash with Qt's.
#include <xcb/xcb.h>

namespace platform {
namespace {

constexpr std::uint32_t InvalidPixel = 0xFFFFFFFF;

struct TFree {
    void operator()(void* P) const { std::free(P); }
};
template <typename T> using TReply = std::unique_ptr<T, TFree>;

bool SameConnection(const TRootInfo& A, const TRootInfo& B)
{
    return A.Connection == B.Connection && A.Generation == B.Generation;
}

// Sequence numbers wrap; an event carries the last request handled before it was sent.
bool SentAfter(std::uint32_t EventSequence, unsigned RequestSequence)
{
    return std::int32_t(EventSequence - RequestSequence) >= 0;
}

} // namespace

TX11Sampler::TX11Sampler(QObject* Parent, unsigned IgnoreExtensions)
    : TScreenNews(Parent), FWatch(IgnoreExtensions), FServerClock((IgnoreExtensions & TX11Watch::Sync) != 0)
{
    FClock.start();
    FPlaceTimer.setSingleShot(true);
    connect(&FPlaceTimer, &QTimer::timeout, this, [this] {
        // Held again meanwhile: the collection at the end of that hold places it.
        if (FNotifier && FNotifier->isEnabled() && FDrawn.Unknown())
            emit Arrived();
    });
}

TX11Sampler::~TX11Sampler()
{
    if (FConnection.OwnConnection()) {
        FDrawn.Stop(FConnection.Connection());
        FWatch.Stop(FConnection.Connection());
    }
}

// The root of the connection the readings go over now. A connection of our own that
// the server has broken is given up here; its subscriptions went with it.
const TRootInfo& TX11Sampler::Root()
{
    if (FConnection.DropIfBroken()) {
        FShared.Forget();
        FDrawn.Stop(nullptr);
        FWatch.Stop(nullptr);
        delete FNotifier;
        FNotifier = nullptr;
        FPaired.Pending = false;
        FAsked.Pending = false;
    }
    if (!FRoot.Describes(FConnection))
        FRoot = DescribeRoot(FConnection);
    return FRoot;
}

// Drops the paired reading. Its reply is thrown away when it arrives (a copy has
// none); on a connection that has been replaced since, it went with that connection.
void TX11Sampler::ForgetPaired(const TRootInfo& Current)
{
    if (FPaired.Pending && FPaired.Way != TImageWay::Copied && SameConnection(FPaired.Root, Current)
        && !xcb_connection_has_error(Current.Connection))
        xcb_discard_reply(Current.Connection, FPaired.Sequence);
    FPaired.Pending = false;
}

// Sends the pointer query, with the image that goes with it; with HoldUntil, held in
// the server until then. A request that waits for an answer would wait behind the
// hold, so what may need one (the monitors, the shared memory) is settled first.
void TX11Sampler::AskPointer(const TRootInfo& Info, std::int64_t HoldUntil)
{
    ForgetPaired(Info);
    const QRect Rect = FPointer.Known && Info.Format.BytesPerPixel ? PairRect(Info) : QRect();
    if (HoldUntil) {
        if (!Rect.isEmpty() && FConnection.OwnConnection() && Info.Connection == FConnection.Connection()) {
            const std::size_t Bytes = std::size_t(RowStride(Info.Format, Rect.width())) * std::size_t(Rect.height());
            if (FShared.Usable(Info.Connection, Info.Generation, Bytes))
                FShared.CanCopy(Info.Connection, Info.Root, Info.Depth, Rect.size());
        }
        FServerClock.HoldUntil(Info.Connection, HoldUntil);
    }
    // A copy goes before the query, whose reply then finds it done.
    const bool Copied = !Rect.isEmpty() && CopyImage(Info, Rect);
    const xcb_query_pointer_cookie_t Cookie = xcb_query_pointer(Info.Connection, Info.Root);
    // Drawing done between the copy and the query is not in the copy: news.
    FAsked = {true, Info, Cookie.sequence, Copied ? FPaired.Sequence : Cookie.sequence, false};
    if (!Rect.isEmpty() && !Copied) {
        TImageWay Way = TImageWay::Reply;
        const unsigned Sequence = AskImage(Info, Rect, Way);
        FPaired = {true, Info, Rect, Sequence, Way};
    }
}

// Held in the server until At, the query is answered just before the reading that
// takes it: no wake-up to send it and none to wait for it. The connection is ours
// alone, and nothing else goes over it until that reading.
void TX11Sampler::AskAhead(std::int64_t At)
{
    const TRootInfo& Info = Root();
    if (FAsked.Pending || !Info.Root || !FWatch.Active() || !FConnection.OwnConnection())
        return;
    const bool Later = At > MonotonicMs();
    if (Later && !FServerClock.Ready(Info.Connection, Info.Generation))
        return;
    AskPointer(Info, Later ? At : 0);
    xcb_flush(Info.Connection);
    FUnflushed = false;
}

void TX11Sampler::HoldWrites(bool On)
{
    FWritesHeld = On;
    if (!On && FUnflushed)
        Flush();
}

void TX11Sampler::Flush()
{
    FUnflushed = FWritesHeld;
    if (!FWritesHeld && FConnection.Connection())
        xcb_flush(FConnection.Connection());
}

void TX11Sampler::DropAhead()
{
    if (!FAsked.Pending)
        return;
    FAsked.Pending = false;
    ForgetPaired(FAsked.Root);
    if (SameConnection(FAsked.Root, FRoot) && !xcb_connection_has_error(FAsked.Root.Connection))
        xcb_discard_reply(FAsked.Root.Connection, FAsked.Sequence);
}

bool TX11Sampler::CursorPosOn(const TRootInfo& Info, int& X, int& Y)
{
    if (!FAsked.Pending || !SameConnection(FAsked.Root, Info)) {
        DropAhead();
        AskPointer(Info);
    }
    FAsked.Pending = false;
    const xcb_query_pointer_cookie_t Cookie{FAsked.Sequence};
    FReadingSequence = FAsked.First;
    // What was sent after the query and taken in before its reply is news for the
    // next reading, not for this one.
    FNews = FNews || FAsked.NewsSince;
    xcb_generic_error_t* Error = nullptr;
    TReply<xcb_query_pointer_reply_t> Reply(
        xcb_query_pointer_reply(Info.Connection, Cookie, &Error));
    std::free(Error);
    // On another X screen the coordinates belong to that screen's root.
    const bool Seen = Reply && Reply->same_screen;
    if (Seen) {
        FPointer.StepX = FPointer.Known ? Reply->root_x - FPointer.X : 0;
        FPointer.StepY = FPointer.Known ? Reply->root_y - FPointer.Y : 0;
        FPointer.X = Reply->root_x;
        FPointer.Y = Reply->root_y;
    }
    FPointer.Known = Seen;
    // Events read off the socket while waiting for the reply: drawing after the query
    // is news where the pointer is now. The cuts sent before it are answered too.
    TakeEvents(false);
    TakeAnswers();
    if (!Seen) {
        ForgetPaired(Info);
        return false;
    }
    X = FPointer.X;
    Y = FPointer.Y;
    return true;
}

std::uint32_t TX11Sampler::ReadPixelOn(const TRootInfo& Info, int X, int Y)
{
    const QRect Rect = ReadRect(Info, X, Y);
    if (FPaired.Pending && SameConnection(FPaired.Root, Info) && FPaired.Rect.contains(Rect)) {
        FPaired.Pending = false;
        const std::uint32_t Pixel = TakeImage(Info, FPaired.Sequence, FPaired.Way, FPaired.Rect, X, Y);
        // A root that shrank since its size was read fails the wider request alone
        // (a copy cannot fail so: TakeEvents drops one made after such a change).
        if (Pixel != InvalidPixel || xcb_connection_has_error(Info.Connection))
            return Pixel;
    }
    ForgetPaired(Info);
    TImageWay Way = TImageWay::Reply;
    const unsigned Sequence = AskImage(Info, Rect, Way);
    return TakeImage(Info, Sequence, Way, Rect, X, Y);
}

// When the server has dropped the connection a call failed on, the root as the
// replacing connection sees it; otherwise (a plain failure) none.
const TRootInfo* TX11Sampler::RootAfterFailure(const TRootInfo& Failed)
{
    if (!xcb_connection_has_error(Failed.Connection))
        return nullptr;
    ForgetPaired(Failed);
    const TRootInfo Before = Failed;
    const TRootInfo& Again = Root();
    return SameConnection(Again, Before) || !Again.Root ? nullptr : &Again;
}

std::uint32_t TX11Sampler::ReadPixel(int X, int Y)
{
    // A monitor set or removed since the latest news must count for this reading.
    // Right after a pointer query, what the server sent before it came with its reply.
    TakeEvents(!FPaired.Pending);
    FArea = {};
    const TRootInfo Info = Root();
    // Protocol coordinates are 16-bit; anything outside that range is off the root
    // (and would wrap round onto it if sent). Parts of the root that no monitor shows
    // are not on the screen.
    if (X < 0 || Y < 0 || X > INT16_MAX || Y > INT16_MAX || !Info.Root || Info.Format.BytesPerPixel == 0
        || !FMonitors.Covers(Info.Connection, Info.Root, X, Y)) {
        ForgetPaired(Info);
        return InvalidPixel;
    }
    const std::uint32_t Pixel = ReadPixelOn(Info, X, Y);
    if (Pixel != InvalidPixel)
        return Pixel;
    if (const TRootInfo* Again = RootAfterFailure(Info))
        return Again->Format.BytesPerPixel ? ReadPixelOn(*Again, X, Y) : InvalidPixel;
    // The square may have asked past a root that has shrunk since its size was read.
    if (FAreaSide <= 1)
        return InvalidPixel;
    FMonitors.MarkStale();
    return FMonitors.Covers(Info.Connection, Info.Root, X, Y) ? ReadPixelOn(Info, X, Y) : InvalidPixel;
}

bool TX11Sampler::CursorPos(int& X, int& Y)
{
    const TRootInfo Info = Root();
    if (!Info.Root)
        return false;
    if (CursorPosOn(Info, X, Y))
        return true;
    const TRootInfo* Again = RootAfterFailure(Info);
    return Again && CursorPosOn(*Again, X, Y);
}

TScreenNews* TX11Sampler::News()
{
    Root();
    if (FConnection.OwnConnection() && FWatch.Available(FConnection.Connection()))
        return this;
    if (FWatch.Missing() && !FToldFallback) {
        FToldFallback = true;
        std::fprintf(stderr, "%s: the X server has no %s extension; the eyedropper polls the screen\n",
                     qPrintable(QCoreApplication::applicationName()), FWatch.Missing());
    }
    return nullptr;
}

void TX11Sampler::Listen(bool On)
{
    if (!On) {
        if (FConnection.OwnConnection()) {
            FDrawn.Stop(FConnection.Connection());
            FWatch.Stop(FConnection.Connection());
        }
        Hold(true);
        return;
    }
    if (!News())
        return;
    xcb_connection_t* C = FConnection.Connection();
    FWatch.Start(C, FRoot.Root);
    // What is left from an earlier subscription is old news. The monitors and the
    // root's size are read again: a change made while we did not listen came with no
    // event here, and a copy is told of a smaller root by nothing else.
    FDrawn.Stop(C);
    while (xcb_generic_event_t* E = xcb_poll_for_event(C))
        std::free(E);
    // Drawing is kept from here on: the report that it began must not be thrown away
    // above, as the server reports nothing more until we cut.
    FDrawn.Start(C, FRoot.Root);
    xcb_flush(C);
    FMonitors.MarkStale();
    FNews = false;
    if (!FNotifier) {
        FNotifier = new QSocketNotifier(xcb_get_file_descriptor(C), QSocketNotifier::Read, this);
        connect(FNotifier, &QSocketNotifier::activated, this, [this] {
            // A broken connection stays readable; the next reading finds it broken.
            if (xcb_connection_has_error(FConnection.Connection()))
                FNotifier->setEnabled(false);
            emit Arrived();
        });
    }
    Hold(false);
}

void TX11Sampler::Hold(bool On)
{
    if (FNotifier)
        FNotifier->setEnabled(!On && FWatch.Active());
    if (!On)
        WakeToPlace();
}

// Drawing reported and not placed yet wakes nobody by itself: the server reports no
// more drawing until the next cut. So the listener is told, as soon as an interval
// has passed since the latest placing: a screen that draws all the time elsewhere
// costs a round trip an interval at most, and drawing under the pointer is news as
// soon as a reading could show it.
void TX11Sampler::WakeToPlace()
{
    if (!FNotifier || !FNotifier->isEnabled() || !FDrawn.Unknown() || FPlaceTimer.isActive())
        return;
    const qint64 Since = FPlaced.isValid() ? FPlaced.elapsed() : PlacingInterval;
    FPlaceTimer.start(int(std::max<qint64>(0, PlacingInterval - Since)));
}

bool TX11Sampler::Collect(bool Unread)
{
    TakeEvents(Unread);
    // Where the drawing was done matters only when nothing else is news already.
    if (Unread && !FNews)
        PlaceDrawing();
    if (Unread)
        WakeToPlace(); // drawing reported while we waited for the place of earlier drawing
    const bool News = FNews || xcb_connection_has_error(FConnection.Connection());
    FNews = false;
    return News;
}

// Takes the events waiting on the connection of our own: those xcb has already read,
// and with FromSocket those still in the socket, with the answers of the cuts that
// have come. Events the server sent before it handled the latest pointer query are
// shown by that reading already.
void TX11Sampler::TakeEvents(bool FromSocket)
{
    TakeQueued(FromSocket);
    if (FromSocket)
        TakeAnswers();
}

// The answers of the cuts that have come, and the events xcb read while it looked for
// them: left in its queue, they would wake nobody.
void TX11Sampler::TakeAnswers()
{
    TakeDrawn(false);
    TakeQueued(false);
}

void TX11Sampler::TakeQueued(bool FromSocket)
{
    if (!FWatch.Active() || !FConnection.OwnConnection())
        return;
    xcb_connection_t* C = FConnection.Connection();
    // The socket is read once, after what xcb holds already: a second read would
    // mostly find it empty. What one read leaves there is taken at the next.
    bool Read = FromSocket;
    auto Next = [&] {
        xcb_generic_event_t* E = xcb_poll_for_queued_event(C);
        if (!E && Read) {
            Read = false;
            E = xcb_poll_for_event(C);
        }
        return E;
    };
    while (xcb_generic_event_t* Raw = Next()) {
        const TX11Watch::TEvent E = FWatch.Classify(Raw);
        std::free(Raw);
        bool Counts = false; // news for a reading it came after
        switch (E.Kind) {
        case TX11Watch::TKind::LayoutChanged:
            // The reading may have used the old list, whenever the change came.
            FMonitors.MarkStale();
            // A copy made after the root shrank left the part cut off unwritten.
            if (FPaired.Pending && FPaired.Way == TImageWay::Copied && !SentAfter(E.Sequence, FPaired.Sequence))
                ForgetPaired(FRoot);
            FNews = true;
            Counts = true;
            break;
        case TX11Watch::TKind::PointerMoved:
            Counts = true;
            break;
        case TX11Watch::TKind::ScreenChanged:
            FDrawn.Reported(E.Sequence); // where: see PlaceDrawing
            break;
        case TX11Watch::TKind::ButtonPressed:
            emit ButtonPressed();
            break;
        case TX11Watch::TKind::Other:
            break;
        }
        FNews = FNews || (Counts && SentAfter(E.Sequence, FReadingSequence));
        // A pointer query asked ahead does not show what came after it.
        if (Counts && FAsked.Pending && SentAfter(E.Sequence, FAsked.First))
            FAsked.NewsSince = true;
    }
}

// Takes where drawing was done, from the cuts answered so far; with Wait, from all.
void TX11Sampler::TakeDrawn(bool Wait)
{
    if (FDrawn.Active() && FConnection.OwnConnection())
        FDrawn.Take(FConnection.Connection(), Wait, [this](const TDrawnRegions::TDrawn& D) { Drawn(D); });
}

// Drawing in D.Rect, done somewhere between two cuts: for what it makes news, it may
// have come as late as the later one; for what it settles, only as early as the
// earlier one counts.
void TX11Sampler::Drawn(const TDrawnRegions::TDrawn& D)
{
    // Drawing where a window of ours has just left, done after the paired image was
    // taken: that image may still show the window there. Drawing outside the image
    // says nothing of its pixels.
    if (FPaired.Pending && SentAfter(D.Late, FPaired.Sequence) && FVacated.Touches(D.Rect & FPaired.Rect))
        ForgetPaired(FRoot);
    FVacated.Drawn(D.Rect, D.Early);
    const bool Counts = !FPointer.Known || D.Rect.contains(FPointer.X, FPointer.Y);
    FNews = FNews || (Counts && SentAfter(D.Late, FReadingSequence));
    // Until the answer to a query asked ahead is read, the pointer may be anywhere in
    // the image that goes with it.
    const bool CountsAhead = Counts || (FPaired.Pending && D.Rect.intersects(FPaired.Rect));
    if (CountsAhead && FAsked.Pending && SentAfter(D.Late, FAsked.First))
        FAsked.NewsSince = true;
}

// Where drawing was done since the latest cut, when the server has reported some (or
// Always): a cut now says, at the cost of a round trip. A query asked ahead and held
// in the server holds this one too, but only until the moment it was asked for, which
// has mostly come when we ask here.
void TX11Sampler::PlaceDrawing(bool Always)
{
    if (!(Always ? FDrawn.Active() : FDrawn.Unknown()) || !FConnection.OwnConnection()
        || xcb_connection_has_error(FConnection.Connection()))
        return;
    FDrawn.Cut(FConnection.Connection());
    FPlaced.start();
    TakeDrawn(true);
    TakeQueued(false);
}

} // namespace platform
