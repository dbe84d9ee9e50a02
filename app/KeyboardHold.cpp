#include "KeyboardHold.h"

#include "KeyboardGrab.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <functional>

namespace {

// Quick tries first: a window manager holds the keyboard only while a key of its own
// is down. A refusal is told after the quick tries have all failed.
constexpr int QuickTries = 10, QuickRetryMs = 50, SlowRetryMs = 500;

platform::TKeyboardGrab& Grab() { return platform::KeyboardGrab(); }

bool IsAltF4(const QKeyEvent& E)
{
    return E.key() == Qt::Key_F4 && (E.modifiers() & Qt::AltModifier) && !E.isAutoRepeat();
}

QList<QWindow*> OurWindows()
{
    QList<QWindow*> Shown;
    for (QWindow* W : QGuiApplication::topLevelWindows())
        if (W->isVisible())
            Shown << W;
    return Shown;
}

// Calls back after a menu or other popup of ours has been hidden.
class TPopupCloseFilter : public QObject {
public:
    TPopupCloseFilter(QObject* Parent, std::function<void()> Closed) : QObject(Parent), FClosed(std::move(Closed)) {}

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::Hide && Watched->isWidgetType()
            && static_cast<QWidget*>(Watched)->windowType() == Qt::Popup)
            FClosed();
        return false;
    }

private:
    std::function<void()> FClosed;
};

} // namespace

TKeyboardHold::TKeyboardHold(QWidget* Window) : QObject(Window), FWindow(Window)
{
    FWindow->installEventFilter(this);
    if (QWindow* Handle = FWindow->windowHandle())
        Handle->installEventFilter(this);
    // Queued: the news of a press may come in the middle of a screen reading.
    connect(&Grab(), &platform::TKeyboardGrab::ButtonPressed, this, &TKeyboardHold::ButtonPressed,
            Qt::QueuedConnection);
    FRetry.setSingleShot(true);
    connect(&FRetry, &QTimer::timeout, this, &TKeyboardHold::Update);
}

TKeyboardHold::~TKeyboardHold()
{
    if (FMode) {
        Grab().ListenForPresses(false);
        WatchPopups(false);
    }
    Grab().Release();
}

void TKeyboardHold::SetMode(bool On)
{
    if (On == FMode)
        return;
    FMode = On;
    FLetGo = false;
    FToldRefused = false;
    FRefusals = 0;
    Grab().ListenForPresses(On);
    WatchPopups(On);
    Update();
}

bool TKeyboardHold::Holding() const { return Grab().Held(); }

bool TKeyboardHold::Wanted() const { return FMode && !FLetGo && !FBlocked && FWindow->isVisible(); }

void TKeyboardHold::Update()
{
    FRetry.stop();
    if (!Wanted()) {
        Grab().Release();
        return;
    }
    const platform::TGrabResult Result = Grab().Take(FWindow->windowHandle());
    if (Result != platform::TGrabResult::HeldElsewhere && Result != platform::TGrabResult::NotViewable) {
        FRefusals = 0;
        return;
    }
    ++FRefusals;
    if (Result == platform::TGrabResult::HeldElsewhere && FRefusals == QuickTries && !FToldRefused) {
        FToldRefused = true;
        std::fprintf(stderr, "%s: another program holds the keyboard; keys go where the window manager sends them\n",
                     qPrintable(QCoreApplication::applicationName()));
    }
    FRetry.start(FRefusals < QuickTries ? QuickRetryMs : SlowRetryMs);
}

void TKeyboardHold::UpdateLater() { QMetaObject::invokeMethod(this, &TKeyboardHold::Update, Qt::QueuedConnection); }

void TKeyboardHold::ButtonPressed()
{
    if (!FMode)
        return;
    FLetGo = !Grab().PointerOverAny(OurWindows());
    Update();
}

// Qt grabs the keyboard for an open menu and lets it go when the menu closes, which
// ends our hold too; it is taken again once the menu has gone.
void TKeyboardHold::WatchPopups(bool On)
{
    delete FPopups;
    FPopups = nullptr;
    if (On) {
        FPopups = new TPopupCloseFilter(this, [this] { UpdateLater(); });
        qApp->installEventFilter(FPopups);
    }
}

bool TKeyboardHold::eventFilter(QObject* Watched, QEvent* Event)
{
    const QEvent::Type Type = Event->type();
    if (Watched == FWindow) {
        if (Type == QEvent::WindowBlocked || Type == QEvent::WindowUnblocked) {
            FBlocked = Type == QEvent::WindowBlocked;
            Update();
        } else if (Type == QEvent::ActivationChange && FWindow->isActiveWindow() && FMode) {
            FLetGo = false;
            Update();
        } else if (Type == QEvent::Hide || Type == QEvent::Show) {
            Update();
        }
    } else if (Watched == FWindow->windowHandle()) {
        // The capture runs after this filter; the window closes after the capture.
        if (Type == QEvent::KeyPress && Holding() && IsAltF4(*static_cast<QKeyEvent*>(Event)))
            QMetaObject::invokeMethod(FWindow, &QWidget::close, Qt::QueuedConnection);
    }
    return QObject::eventFilter(Watched, Event);
}
