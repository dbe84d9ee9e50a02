/*
 * Asks a running clipboard manager, over Qt's own xcb connection, to save the clipboard. It
 * converts CLIPBOARD_MANAGER to SAVE_TARGETS on a throwaway window, then runs a nested event loop
 * so that Qt can still serve the manager. A native filter ends the loop on the SelectionNotify, or
 * the timeout does. SettleClipboardOwnership runs a similar bounded loop that polls every 10 ms
 * until Qt no longer owns the clipboard.
 */
#include "ClipboardHandOver.h"

#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>

#include <cstdlib>
#include <cstring>
#include <memory>

#include <xcb/xcb.h>

namespace platform {
namespace {

// xcb replies are malloc'd, so they must be released with free.
struct TFree {
    void operator()(void* P) const { std::free(P); }
};
template <typename T> using TReply = std::unique_ptr<T, TFree>;

xcb_atom_t Intern(xcb_connection_t* C, const char* Name)
{
    TReply<xcb_intern_atom_reply_t> R(
        xcb_intern_atom_reply(C, xcb_intern_atom(C, 0, std::uint16_t(std::strlen(Name)), Name), nullptr));
    // A failed request gives NONE, which callers check for.
    return R ? R->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_connection_t* QtConnection()
{
    // Off X11 this returns null, so the hand-over reports NoManager.
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* X11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return X11 ? X11->connection() : nullptr;
}

// Waits in the event loop for the manager's SelectionNotify to our window.
class TAnswerWait : public QAbstractNativeEventFilter {
public:
    TAnswerWait(xcb_window_t Window, QEventLoop& Loop) : FWindow(Window), FLoop(Loop) {}
    bool nativeEventFilter(const QByteArray& Type, void* Message, qintptr*) override
    {
        if (Type != "xcb_generic_event_t")
            return false;
        const auto* E = static_cast<const xcb_generic_event_t*>(Message);
        if ((E->response_type & 0x7F) != XCB_SELECTION_NOTIFY)
            return false;
        const auto* N = reinterpret_cast<const xcb_selection_notify_event_t*>(E);
        if (N->requestor != FWindow)
            return false;
        Answered = true;
        // A NONE property means the manager refused; any other property counts as taken.
        Accepted = N->property != XCB_ATOM_NONE;
        FLoop.quit();
        // Returning true stops Qt from handling this event as well.
        return true;
    }
    bool Answered = false;
    bool Accepted = false;

private:
    xcb_window_t FWindow;
    QEventLoop& FLoop;
};

} // namespace

THandOver HandClipboardToManager(int TimeoutMs)
{
    xcb_connection_t* C = QtConnection();
    if (!C)
        return THandOver::NoManager;
    const xcb_atom_t Manager = Intern(C, "CLIPBOARD_MANAGER");
    TReply<xcb_get_selection_owner_reply_t> Owner(
        xcb_get_selection_owner_reply(C, xcb_get_selection_owner(C, Manager), nullptr));
    if (Manager == XCB_ATOM_NONE || !Owner || Owner->owner == XCB_WINDOW_NONE)
        return THandOver::NoManager;

    const xcb_window_t Window = xcb_generate_id(C);
    const xcb_screen_t* Screen = xcb_setup_roots_iterator(xcb_get_setup(C)).data;
    // A 1x1 input-only window at -1,-1 only serves as the requestor and is destroyed afterwards.
    xcb_create_window(C, 0, Window, Screen->root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    QEventLoop Loop;
    TAnswerWait Wait(Window, Loop);
    qGuiApp->installNativeEventFilter(&Wait);
    // The manager asks the clipboard's owner, Qt, for the data; Qt answers from this
    // loop, and the manager then answers us.
    xcb_convert_selection(C, Window, Manager, Intern(C, "SAVE_TARGETS"), Intern(C, "_TAVRIN_SAVED"),
                          XCB_CURRENT_TIME);
    xcb_flush(C);
    // Whichever comes first, the answer or this timer, quits the loop. On a timeout Accepted stays
    // false, so the result is NoAnswer.
    QTimer::singleShot(TimeoutMs, &Loop, &QEventLoop::quit);
    Loop.exec();
    qGuiApp->removeNativeEventFilter(&Wait);
    xcb_destroy_window(C, Window);
    xcb_flush(C);
    return Wait.Accepted ? THandOver::Taken : THandOver::NoAnswer;
}

void SettleClipboardOwnership(int TimeoutMs)
{
    if (!qGuiApp)
        return;
    QClipboard* Board = QGuiApplication::clipboard();
    QEventLoop Loop;
    QTimer Check;
    QObject::connect(&Check, &QTimer::timeout, &Loop, [&] {
        if (!Board->ownsClipboard())
            Loop.quit();
    });
    Check.start(10);
    QTimer::singleShot(TimeoutMs, &Loop, &QEventLoop::quit);
    // The loop runs only while Qt still owns the clipboard; otherwise the function returns at
    // once.
    if (Board->ownsClipboard())
        Loop.exec();
}

} // namespace platform
