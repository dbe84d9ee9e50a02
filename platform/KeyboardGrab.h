#pragma once
// Holding the keyboard for one of our windows while the pointer roams over other
// programs' windows, and hearing of pointer button presses anywhere on the screen.
// The X11 grab is taken over Qt's own connection, so the keys still arrive through
// Qt's event queue; what a grab means for the program is the caller's to decide.
#include <QList>
#include <QObject>

class QWindow;

namespace platform {

enum class TGrabResult {
    Taken,
    HeldElsewhere, // another client holds the keyboard, or it is frozen
    NotViewable,   // the window is not on the screen
    Unavailable,   // no X11 here (offscreen, Wayland portal mode)
};

class TKeyboardGrab : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Takes the keyboard for Window, or keeps it if already taken for it.
    virtual TGrabResult Take(QWindow* Window) = 0;
    // Gives the keyboard back to whatever the window manager says; harmless when not held.
    virtual void Release() = 0;
    virtual bool Held() const = 0;
    // While on, ButtonPressed follows every press of a pointer button (not the wheel),
    // as the eyedropper's news of the screen tells it; a screen without news tells none.
    virtual void ListenForPresses(bool On) = 0;
    // Whether the pointer lies on one of Windows, frame included, where no other
    // program's window covers it.
    virtual bool PointerOverAny(const QList<QWindow*>& Windows) = 0;

signals:
    void ButtonPressed();
};

// The grab of the running platform, or the one a test has installed.
TKeyboardGrab& KeyboardGrab();
// Installs a grab of the caller's (tests); nullptr restores the platform's own.
void SetKeyboardGrab(TKeyboardGrab* Grab);

} // namespace platform
