#pragma once
// Presses of pointer buttons anywhere on the screen, as XInput 2 raw events on the
// root over an xcb connection of its own, so they come whichever window is under
// the pointer and whoever holds a grab. The wheel's buttons (4 to 7) do not count.
// Subscribed only while listening, so no event wakes the program otherwise.
#include <QObject>

class QSocketNotifier;

namespace platform {

class TButtonPressWatch : public QObject {
    Q_OBJECT
public:
    ~TButtonPressWatch() override;
    // false when the server has no XInput 2.2, or no connection could be had.
    bool Listen(bool On);

signals:
    void Pressed();

private:
    void Read();
    struct TConnection;
    TConnection* FConnection = nullptr;
    QSocketNotifier* FNotifier = nullptr;
    bool FUnavailable = false;
};

} // namespace platform
