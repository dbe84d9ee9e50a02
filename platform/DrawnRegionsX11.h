#pragma once
// Drawing on the root, kept by the server between our cuts. The server tells once
// that drawing began after the latest cut (one DamageNotify, whatever follows), and a
// cut hands over where it was drawn since the cut before, as one region. A screen
// that changes all the time then costs an event and a reply a cut, where a report of
// every rectangle drawn cost a few dozen events a tick, each taken in on its own.
#include <QRect>
#include <QVarLengthArray>

#include <cstdint>

typedef struct xcb_connection_t xcb_connection_t;

namespace platform {

class TDrawnRegions {
public:
    // Where drawing was done, and between which of our requests: after the server had
    // handled Early, and before it handled Late + 1. For comparisons with a request X,
    // as for an event's sequence number: definitely after X when Early is, possibly
    // after X when Late is.
    struct TDrawn {
        QRect Rect;
        std::uint32_t Early = 0;
        std::uint32_t Late = 0;
    };

    // Starts keeping the root's drawing (DAMAGE and an XFixes region, both negotiated on C).
    void Start(xcb_connection_t* C, std::uint32_t Root);
    // Frees what the server keeps for us; with no connection (broken), only forgets.
    void Stop(xcb_connection_t* C);
    bool Active() const { return FDamage != 0; }

    // Ends the drawing handed over so far: what was drawn before the server handles
    // this request comes with its answer. The sequence number of the cut.
    std::uint32_t Cut(xcb_connection_t* C);
    // The server reported drawing (a DamageNotify with this sequence number).
    void Reported(std::uint32_t Sequence);
    // Whether drawing was reported that no cut sent yet takes in.
    bool Unknown() const { return FUnknown; }

    // Hands the drawing of each answered cut, oldest first, to Take(const TDrawn&);
    // with Wait, waits for the answers of all cuts sent.
    template <typename F> void Take(xcb_connection_t* C, bool Wait, F&& Take)
    {
        while (Answer(C, Wait))
            for (const QRect& R : FAnswer)
                Take(TDrawn{R, FAnswerSince, FAnswerCut - 1});
    }

private:
    // Takes the answer of the oldest cut into FAnswer; false when there is none (yet).
    bool Answer(xcb_connection_t* C, bool Wait);

    struct TCut {
        std::uint32_t Sequence; // of the subtraction
        std::uint32_t Fetch;    // of the request that fetches the region
        std::uint32_t Since;    // the cut before
    };
    std::uint32_t FDamage = 0;
    std::uint32_t FRegion = 0;
    std::uint32_t FLatest = 0; // the latest cut, or the start
    bool FUnknown = false;
    QVarLengthArray<TCut, 4> FCuts; // sent, not yet answered
    // The answer being handed over, and the cuts it lies between.
    QVarLengthArray<QRect, 16> FAnswer;
    std::uint32_t FAnswerSince = 0, FAnswerCut = 0;
};

} // namespace platform
