/*
 * Watches every native X event Qt receives for the destruction of one window. On its first
 * DestroyNotify, Gone is queued to run from the event loop. From then on, X errors of kind Window
 * or Drawable that name that window are swallowed.
 */
#include "WindowGone.h"

#include <QCoreApplication>
#include <QTimer>

#include <xcb/xcb.h>

namespace platform {

TWindowGoneWatch::TWindowGoneWatch(WId Window, std::function<void()> Gone)
    : FWindow(Window), FGone(std::move(Gone))
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installNativeEventFilter(this);
}

TWindowGoneWatch::~TWindowGoneWatch()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool TWindowGoneWatch::nativeEventFilter(const QByteArray& EventType, void* Message, qintptr*)
{
    if (EventType != "xcb_generic_event_t")
        return false;
    const auto* E = static_cast<const xcb_generic_event_t*>(Message);
    const int Type = E->response_type & 0x7F;
    // The !FIsGone test makes Gone run once, even if the same id is reported destroyed again.
    if (Type == XCB_DESTROY_NOTIFY && !FIsGone) {
        const auto* D = reinterpret_cast<const xcb_destroy_notify_event_t*>(E);
        if (D->window != FWindow)
            return false;
        FIsGone = true;
        // Not from inside Qt's event handling: the ending destroys windows.
        QTimer::singleShot(0, QCoreApplication::instance(), FGone);
        return false;
    }
    // A response type of 0 marks an error. Returning true keeps it from Qt, but only after the
    // window is gone.
    if (Type == 0 && FIsGone) {
        const auto* Error = reinterpret_cast<const xcb_generic_error_t*>(E);
        return (Error->error_code == XCB_WINDOW || Error->error_code == XCB_DRAWABLE) &&
               Error->resource_id == FWindow;
    }
    return false;
}

} // namespace platform
