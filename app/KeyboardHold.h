#pragma once
// Keeps the keyboard with the main window while the eyedropper mode is on, so that a
// key captures wherever the pointer is, whichever window the window manager gives
// the focus to. Held from the moment the mode goes on (a click on the picker, so the
// picker is the window in use) until it goes off. It lapses while a modal window of
// ours is up, and after a click on another program's window, as the focus would go
// there on a click-to-focus desktop; a click on one of our windows, or the main
// window becoming active, takes it back. The window manager hears no keys while it
// is held, so Alt+F4 closes the window here, after it has captured as any key does.
// Where another client holds the keyboard (a window manager for the moment one of
// its key bindings is pressed, or a program that keeps it), the hold is tried again
// until it is had, and a refusal that lasts is said once on stderr.
#include <QObject>
#include <QTimer>

class QWidget;

class TKeyboardHold : public QObject {
    Q_OBJECT
public:
    explicit TKeyboardHold(QWidget* Window);
    ~TKeyboardHold() override;

    void SetMode(bool On);
    // Whether the keyboard is held for the window now.
    bool Holding() const;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    bool Wanted() const;
    void Update();
    void UpdateLater();
    void ButtonPressed();
    void WatchPopups(bool On);

    QWidget* FWindow;
    QObject* FPopups = nullptr; // watches for closing menus while the mode is on
    bool FMode = false;
    bool FLetGo = false;   // a click went to another program's window
    bool FBlocked = false; // a modal window of ours is up
    bool FToldRefused = false;
    int FRefusals = 0; // tries in a row that found the keyboard held elsewhere
    QTimer FRetry;
};
