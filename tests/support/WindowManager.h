#pragma once
// A window manager on the test's display, with a configuration of the test's own:
// openbox as it comes (focus on a click), openbox with the focus following the
// pointer, or i3 with the focus following the pointer.
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class TWindowManager {
public:
    enum TKind { OpenboxClick, OpenboxFollowMouse, I3FollowMouse };
    // The kind named by "openbox", "openbox-follow-mouse" or "i3"; false for any other.
    static bool KindNamed(const QString& Name, TKind& Kind);

    ~TWindowManager() { Stop(); }
    // Starts it and waits until it has taken the screen.
    bool Start(TKind Kind);
    void Stop();
    TKind Kind() const { return FKind; }
    bool FocusFollowsMouse() const { return FKind != OpenboxClick; }
    bool IsOpenbox() const { return FKind != I3FollowMouse; }

private:
    bool WriteOpenboxConfig(bool FollowMouse, QString& Path);
    bool WriteI3Config(QString& Path);
    TKind FKind = OpenboxClick;
    QTemporaryDir FConfig;
    QProcess FProcess;
};

// The name the window manager's check window gives itself (_NET_WM_NAME), or empty.
QString RunningWindowManager();
