#pragma once
// What a screen the eyedropper reads offers: the pixel at a point and the pointer's
// position, in the physical pixels of the root, and where it can, news of changes
// between readings so that nobody has to ask a hundred times a second.
#include <QObject>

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
    virtual bool Collect() = 0;
    // While held, arrivals wait (for Collect) and raise no signal.
    virtual void Hold(bool On) = 0;

signals:
    void Arrived(); // something came in; Collect tells whether it is news
    // A pointer button (not the wheel) was pressed anywhere on the screen; it may come
    // in the middle of a reading, so receivers are best connected queued.
    void ButtonPressed();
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
};

} // namespace platform
