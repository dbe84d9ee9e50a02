#include "KeyboardGrab.h"

#include "Screen.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

#include <cstdlib>

// X headers last: their macros clash with Qt's.
#include <xcb/xcb.h>

namespace platform {
namespace {

xcb_connection_t* QtConnection()
{
    auto* X11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return X11 ? X11->connection() : nullptr;
}

template <typename T> struct TFreed {
    T* Reply;
    ~TFreed() { std::free(Reply); }
    T* operator->() const { return Reply; }
    explicit operator bool() const { return Reply != nullptr; }
};

// The topmost window of the root at the pointer, asked by way of one of our windows so
// that the root is that of our screen; none when the pointer is on another screen.
xcb_window_t TopLevelAtPointer(xcb_connection_t* C, xcb_window_t Ours)
{
    TFreed<xcb_query_pointer_reply_t> Here{xcb_query_pointer_reply(C, xcb_query_pointer(C, Ours), nullptr)};
    if (!Here || !Here->same_screen)
        return XCB_WINDOW_NONE;
    TFreed<xcb_query_pointer_reply_t> P{xcb_query_pointer_reply(C, xcb_query_pointer(C, Here->root), nullptr)};
    return P ? P->child : xcb_window_t(XCB_WINDOW_NONE);
}

// Window itself or one of its ancestors is Wanted (a window manager's frame counts
// as the window it frames).
bool WithinTopLevel(xcb_connection_t* C, xcb_window_t Window, xcb_window_t Wanted)
{
    for (int Depth = 0; Window != XCB_WINDOW_NONE && Depth < 16; ++Depth) {
        if (Window == Wanted)
            return true;
        TFreed<xcb_query_tree_reply_t> T{xcb_query_tree_reply(C, xcb_query_tree(C, Window), nullptr)};
        if (!T || T->parent == T->root)
            return false;
        Window = T->parent;
    }
    return false;
}

// While the keyboard is ours, the window manager may still move the input focus
// (focus follows the pointer). Qt would take that for our window losing the keyboard
// and put its window shortcuts to sleep, though every key still comes to us; so those
// focus changes are kept from it. Releasing the grab sends the real state.
class TX11KeyboardGrab : public TKeyboardGrab, public QAbstractNativeEventFilter {
public:
    explicit TX11KeyboardGrab(QObject* Parent) : TKeyboardGrab(Parent)
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~TX11KeyboardGrab() override
    {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
    }

    TGrabResult Take(QWindow* Window) override
    {
        xcb_connection_t* C = QtConnection();
        if (!C || !Window)
            return TGrabResult::Unavailable;
        // Owner events: a key for another of our windows (a menu, the About box) goes
        // there as usual; every other key comes to Window.
        TFreed<xcb_grab_keyboard_reply_t> R{xcb_grab_keyboard_reply(
            C,
            xcb_grab_keyboard(C, 1, xcb_window_t(Window->winId()), XCB_CURRENT_TIME,
                              XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
            nullptr)};
        FHeld = R && R->status == XCB_GRAB_STATUS_SUCCESS;
        if (FHeld)
            return TGrabResult::Taken;
        if (R && R->status == XCB_GRAB_STATUS_NOT_VIEWABLE)
            return TGrabResult::NotViewable;
        return R ? TGrabResult::HeldElsewhere : TGrabResult::Unavailable;
    }

    void Release() override
    {
        if (!FHeld)
            return; // an ungrab now would end a grab of Qt's own (an open menu)
        FHeld = false;
        if (xcb_connection_t* C = QtConnection()) {
            xcb_ungrab_keyboard(C, XCB_CURRENT_TIME);
            xcb_flush(C);
        }
    }

    bool Held() const override { return FHeld; }

    // The presses come with the screen's news, which the eyedropper listens to while
    // it is on; a server without XInput 2 or DAMAGE gives none.
    void ListenForPresses(bool On) override
    {
        if (FNews)
            disconnect(FNews, &TScreenNews::ButtonPressed, this, &TKeyboardGrab::ButtonPressed);
        FNews = On ? ScreenNews() : nullptr;
        if (FNews)
            connect(FNews, &TScreenNews::ButtonPressed, this, &TKeyboardGrab::ButtonPressed);
    }

    bool PointerOverAny(const QList<QWindow*>& Windows) override
    {
        xcb_connection_t* C = QtConnection();
        if (!C)
            return false;
        if (Windows.isEmpty())
            return false;
        const xcb_window_t Top = TopLevelAtPointer(C, xcb_window_t(Windows.first()->winId()));
        for (QWindow* W : Windows)
            if (W && W->isVisible() && WithinTopLevel(C, xcb_window_t(W->winId()), Top))
                return true;
        return false;
    }

    bool nativeEventFilter(const QByteArray& Type, void* Message, qintptr*) override
    {
        if (!FHeld || Type != "xcb_generic_event_t")
            return false;
        const auto* E = static_cast<const xcb_generic_event_t*>(Message);
        if ((E->response_type & 0x7F) != XCB_FOCUS_OUT)
            return false;
        return reinterpret_cast<const xcb_focus_out_event_t*>(E)->mode == XCB_NOTIFY_MODE_WHILE_GRABBED;
    }

private:
    bool FHeld = false;
    QPointer<TScreenNews> FNews;
};

class TNoKeyboardGrab : public TKeyboardGrab {
public:
    using TKeyboardGrab::TKeyboardGrab;
    TGrabResult Take(QWindow*) override { return TGrabResult::Unavailable; }
    void Release() override {}
    bool Held() const override { return false; }
    void ListenForPresses(bool) override {}
    bool PointerOverAny(const QList<QWindow*>&) override { return false; }
};

QPointer<TKeyboardGrab> Installed;
QPointer<TKeyboardGrab> Native; // lives with the application object

} // namespace

TKeyboardGrab& KeyboardGrab()
{
    if (Installed)
        return *Installed;
    if (!Native) {
        // Without an application there is nothing to grab for; the object then
        // lives until the program ends.
        QObject* Owner = QCoreApplication::instance();
        if (qGuiApp && QGuiApplication::platformName() == QLatin1String("xcb") && QtConnection())
            Native = new TX11KeyboardGrab(Owner);
        else
            Native = new TNoKeyboardGrab(Owner);
    }
    return *Native;
}

void SetKeyboardGrab(TKeyboardGrab* Grab) { Installed = Grab; }

} // namespace platform
