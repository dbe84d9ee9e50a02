#pragma once
// What a screen the eyedropper reads offers: the pixel at a point and the pointer's
// position, in the physical pixels of the root, and where it can, news of changes
// between readings so that nobody has to ask a hundred times a second.
#include <QObject>
#include <QRect>
#include <QVector>

#include <cstdint>

namespace platform {

// Tells when the latest reading may no longer show what is under the pointer: the
// pointer has moved, the screen has changed where it rests, or the monitors changed.
class TScreenNews : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Subscribes to the notifications, or ends the subscription.
    virtual void Listen(bool On) = 0;
    // Takes in what has arrived; true when any of it came after the latest reading.
    // Unread: also what still waits to be read (else that raises Arrived later, or
    // waits for the next Collect while held).
    virtual bool Collect(bool Unread) = 0;
    // While held, arrivals wait (for Collect) and raise no signal.
    virtual void Hold(bool On) = 0;
    // A reading is likely at At (ms on QElapsedTimer's clock, msecsSinceReference):
    // the pointer's position is asked for so that the answer is there by then, where
    // the screen can have the question wait until then, or else when At has come.
    // One already asked for stays. The next CursorPos takes the answer, unless
    // DropAhead comes first.
    virtual void AskAhead(std::int64_t /*At*/) {}
    virtual void DropAhead() {}
    // While held, what a reading and our windows would send the server at once waits
    // for the end of the hold, to go in one write with the question asked ahead.
    virtual void HoldWrites(bool /*On*/) {}

signals:
    void Arrived(); // something came in; Collect tells whether it is news
    // A pointer button (not the wheel) was pressed anywhere on the screen; it may come
    // in the middle of a reading, so receivers are best connected queued.
    void ButtonPressed();
};

// The square of pixels around the latest reading's point, read together with it:
// Pixels holds Side x Side values row by row, the reading itself in the middle.
// Points off the screen hold 0xFFFFFFFF. Side 0: nothing was read.
struct TPixelArea {
    int Left = 0, Top = 0, Side = 0;
    QVector<std::uint32_t> Pixels;
    std::uint32_t At(int Column, int Row) const { return Pixels[Row * Side + Column]; }
    bool operator==(const TPixelArea&) const = default;
};

class TScreenBackend {
public:
    virtual ~TScreenBackend() = default;
    // $00BBGGRR, or 0xFFFFFFFF where the screen does not cover the point.
    virtual std::uint32_t ReadPixel(int X, int Y) = 0;
    // false when there is no position (the pointer is on another X screen).
    virtual bool CursorPos(int& X, int& Y) = 0;
    // nullptr when this screen cannot report changes: its reader has to poll.
    virtual TScreenNews* News() { return nullptr; }

    // Side > 0: every ReadPixel also reads the Side x Side square around its point,
    // in the same request; 0 stops that.
    virtual void SetAreaSide(int) {}
    virtual const TPixelArea& Area() const { return FNoArea; }
    // The monitors, in root pixels; empty when nothing is known of them.
    virtual QVector<QRect> Monitors() { return {}; }
    // Left showed a window of ours until now: what lies beneath is being drawn again.
    // Kept is the part the window still covers at its new place.
    virtual void Vacated(const QRect& /*Left*/, const QRect& /*Kept*/) {}
    // Whether the pixel at (X, Y) shows the screen again after a Vacated.
    virtual bool Settled(int, int) { return true; }

private:
    TPixelArea FNoArea;
};

} // namespace platform
