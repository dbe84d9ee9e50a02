#pragma once
// The X11 screen: the root of the display Qt uses, read one pixel at a time over a
// connection of our own, and news of the pointer's motion, of drawing and of monitor
// changes on that same connection, so none of it goes through Qt's event queue.
// One per application (see NativeX11Sampler); GUI thread only.
#include "DrawnRegionsX11.h"
#include "MonitorsX11.h"
#include "ReadingConnection.h"
#include "RootX11.h"
#include "ScreenBackend.h"
#include "SharedImageX11.h"
#include "ServerClockX11.h"
#include "VacatedAreas.h"
#include "WatchX11.h"

#include <QElapsedTimer>
#include <QTimer>

class QSocketNotifier;

namespace platform {

class TX11Sampler : public TScreenNews, public TScreenBackend {
    Q_OBJECT
public:
    // Extensions in IgnoreExtensions (TX11Watch) count as missing.
    explicit TX11Sampler(QObject* Parent, unsigned IgnoreExtensions = 0);
    ~TX11Sampler() override;

    std::uint32_t ReadPixel(int X, int Y) override;
    bool CursorPos(int& X, int& Y) override;
    // Itself while its notifications can be had; nullptr when an extension is
    // missing or the readings had to move to Qt's connection.
    TScreenNews* News() override;
    void Listen(bool On) override;
    bool Collect(bool Unread) override;
    void Hold(bool On) override;
    void AskAhead(std::int64_t At) override;
    void DropAhead() override;
    void HoldWrites(bool On) override;
    // Sends what waits on our connection, or leaves it for the end of HoldWrites.
    void Flush();
    void SetAreaSide(int Side) override { FAreaSide = Side; }
    const TPixelArea& Area() const override { return FArea; }
    QVector<QRect> Monitors() override;
    void Vacated(const QRect& Left, const QRect& Kept) override;
    bool Settled(int X, int Y) override;
    // A window of ours is about to be moved over our connection: the drawing done
    // until then is cut off from what the server draws for the move.
    void BeforeMove();
    // A window of ours was moved by request Sequence of our connection.
    void WindowMoved(unsigned Sequence) { FMovedBy = Sequence; }

    const TReadingConnection& Connection() const { return FConnection; }
    // Whether the latest image was asked for through memory shared with the server.
    bool SharesImages() const { return FLastShared; }
    // Whether the latest image was copied into that memory, with no reply of its own.
    bool CopiesImages() const { return FLastCopied; }
    const TX11Watch& Watch() const { return FWatch; }

private:
    // The pointer query goes out together with a reading round the places the
    // pointer is expected at: where it was last seen, and one more step of the size
    // it took last, with PairReach pixels to spare each way. While the pointer rests
    // or moves at an even pace, the next reading lies inside it, and its reply has
    // come back with the pointer's: one wait a tick.
    static constexpr int PairReach = 8;
    // How an image comes: in the reply, in a reply through shared memory, or copied
    // into shared memory with no reply of its own.
    enum class TImageWay { Reply, SharedReply, Copied };
    struct TPairedReading {
        bool Pending = false;
        TRootInfo Root;
        QRect Rect; // what was asked for
        unsigned Sequence = 0;
        TImageWay Way = TImageWay::Reply;
    };
    // A pointer query sent before its reading, whose reply has not been taken.
    struct TAskedPointer {
        bool Pending = false;
        TRootInfo Root;
        unsigned Sequence = 0; // of the query
        unsigned First = 0;    // of its first request: the copy of the pixels, or the query
        bool NewsSince = false; // events sent after it, taken in before its reply
    };
    struct TPointer {
        bool Known = false;
        int X = 0, Y = 0;
        int StepX = 0, StepY = 0; // from the position seen before
    };

    const TRootInfo& Root();
    bool CursorPosOn(const TRootInfo& Info, int& X, int& Y);
    void AskPointer(const TRootInfo& Info, std::int64_t HoldUntil = 0);
    std::uint32_t ReadPixelOn(const TRootInfo& Info, int X, int Y);
    QRect ReadRect(const TRootInfo& Info, int X, int Y);
    QRect PairRect(const TRootInfo& Info);
    unsigned AskImage(const TRootInfo& Info, const QRect& Rect, TImageWay& Way);
    bool CopyImage(const TRootInfo& Info, const QRect& Rect);
    std::uint32_t TakeImage(const TRootInfo& Info, unsigned Sequence, TImageWay Way, const QRect& Rect, int X, int Y);
    void ForgetPaired(const TRootInfo& Current);
    const TRootInfo* RootAfterFailure(const TRootInfo& Failed);
    void TakeEvents(bool FromSocket);
    void TakeQueued(bool FromSocket);
    void TakeAnswers();
    void TakeDrawn(bool Wait);
    void WakeToPlace();
    void Drawn(const TDrawnRegions::TDrawn& D);
    void PlaceDrawing(bool Always = false);

    TReadingConnection FConnection;
    TSharedImage FShared;
    TRootInfo FRoot;
    TMonitorList FMonitors;
    TX11Watch FWatch;
    TDrawnRegions FDrawn;
    TPairedReading FPaired;
    TAskedPointer FAsked;
    TServerClock FServerClock;
    TPointer FPointer;
    int FAreaSide = 0;
    TPixelArea FArea;
    TVacatedAreas FVacated;
    QElapsedTimer FClock;
    // The latest reading's first request: its copy of the pixels, or else its
    // pointer query. What the server did from then on is not shown by that reading.
    unsigned FReadingSequence = 0;
    unsigned FMovedBy = 0; // see WindowMoved
    unsigned FMoveCut = 0; // the cut sent by BeforeMove
    // See WakeToPlace.
    static constexpr int PlacingInterval = 10;
    QTimer FPlaceTimer;
    QElapsedTimer FPlaced; // since the latest placing cut
    bool FWritesHeld = false;    // see HoldWrites
    bool FUnflushed = false;     // written while held
    bool FNews = false;            // news arrived since the latest Collect
    bool FToldFallback = false;
    bool FLastShared = false; // see SharesImages
    bool FLastCopied = false; // see CopiesImages
    QSocketNotifier* FNotifier = nullptr;
};

// The sampler of the running xcb application (created on first use); nullptr on
// other platforms or while a test has installed a screen of its own.
TX11Sampler* NativeX11Sampler();

} // namespace platform
