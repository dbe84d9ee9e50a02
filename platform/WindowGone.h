#pragma once
// Notices when another client destroys one of our top-level windows (xdotool
// windowclose, a misbehaving window manager): Qt does not, and would go on running a
// window nobody can see. After the loss, the X errors that Qt's own requests on the
// vanished window bring are kept out of the log.
#include <QAbstractNativeEventFilter>
#include <QtGui/qwindowdefs.h>

#include <functional>

namespace platform {

class TWindowGoneWatch : public QAbstractNativeEventFilter {
public:
    // Gone runs from the event loop, once, after Window (an X window id) is destroyed.
    TWindowGoneWatch(WId Window, std::function<void()> Gone);
    ~TWindowGoneWatch() override;
    TWindowGoneWatch(const TWindowGoneWatch&) = delete;
    TWindowGoneWatch& operator=(const TWindowGoneWatch&) = delete;

    bool nativeEventFilter(const QByteArray& EventType, void* Message, qintptr* Result) override;

private:
    WId FWindow;
    std::function<void()> FGone;
    bool FIsGone = false;
};

} // namespace platform
