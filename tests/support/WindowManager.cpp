/*
 * Starts openbox or i3 as a child process, with a configuration written into a temporary
 * directory, and treats it as up once the root's _NET_SUPPORTING_WM_CHECK window carries the
 * expected _NET_WM_NAME. Start writes the configuration before it launches anything, so a failed
 * write leaves no process behind. Stop ends the process, and the destructor calls it too. Both
 * root properties are read by parsing xprop's printed text.
 */
#include "WindowManager.h"
#include "Polling.h"

#include <QFile>
#include <QTest>

namespace {

bool Write(const QString& Path, const QByteArray& Text)
{
    QFile F(Path);
    // True only when the file opened and every byte was written; a short write counts as failure.
    return F.open(QIODevice::WriteOnly) && F.write(Text) == Text.size();
}

} // namespace

QString RunningWindowManager()
{
    // The text after '#' in xprop's answer is taken as the check window's id; it is empty when the
    // root lacks the property.
    const QString Check = Output("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).section('#', 1).trimmed();
    if (Check.isEmpty())
        return {};
    // The name is the first double-quoted part of xprop's answer.
    return Output("xprop", {"-id", Check, "_NET_WM_NAME"}).section('"', 1, 1);
}

bool TWindowManager::KindNamed(const QString& Name, TKind& Kind)
{
    // Kind is left untouched when the name is unknown.
    if (Name == QLatin1String("openbox")) Kind = OpenboxClick;
    else if (Name == QLatin1String("openbox-follow-mouse")) Kind = OpenboxFollowMouse;
    else if (Name == QLatin1String("i3")) Kind = I3FollowMouse;
    else return false;
    return true;
}

// Openbox's own configuration with its usual key bindings; with FollowMouse, the
// focus goes to the window under the pointer at once.
bool TWindowManager::WriteOpenboxConfig(bool FollowMouse, QString& Path)
{
    QFile Default("/etc/xdg/openbox/rc.xml");
    if (!Default.open(QIODevice::ReadOnly))
        return false;
    QByteArray Rc = Default.readAll();
    if (FollowMouse) {
        const QByteArray Plain = "<followMouse>no</followMouse>", Delay = "<focusDelay>200</focusDelay>";
        // Follow-mouse needs both default settings verbatim; if the default file differs, nothing
        // is written and Start fails rather than running openbox with click focus.
        if (!Rc.contains(Plain) || !Rc.contains(Delay))
            return false;
        // A zero delay moves the focus as soon as the pointer enters a window.
        Rc.replace(Plain, "<followMouse>yes</followMouse>").replace(Delay, "<focusDelay>0</focusDelay>");
    }
    Path = FConfig.filePath("rc.xml");
    return Write(Path, Rc);
}

// Without its first line exactly so, i3 takes the file for an old one and converts it.
// The test's windows float where they ask to be, so the root shows between them.
bool TWindowManager::WriteI3Config(QString& Path)
{
    Path = FConfig.filePath("i3.config");
    return Write(Path, "# i3 config file (v4)\nfont pango:monospace 8\nfocus_follows_mouse yes\n"
                       "for_window [class=\"KeyRecorder\"] floating enable\n"
                       "for_window [title=\"^Tavrin Picker$\"] floating enable\n");
}

bool TWindowManager::Start(TKind Kind)
{
    FKind = Kind;
    QString Config;
    const bool I3 = Kind == I3FollowMouse;
    if (!(I3 ? WriteI3Config(Config) : WriteOpenboxConfig(Kind == OpenboxFollowMouse, Config)))
        return false;
    // Output is discarded so that nothing collects in unread pipes.
    FProcess.setStandardOutputFile(QProcess::nullDevice());
    FProcess.setStandardErrorFile(QProcess::nullDevice());
    if (I3)
        FProcess.start("i3", {"-c", Config});
    else
        FProcess.start("openbox", {"--sm-disable", "--config-file", Config});
    if (!FProcess.waitForStarted())
        return false;
    // The wait compares the check window's name exactly against these.
    const QString Name = I3 ? "i3" : "Openbox";
    // Waits up to 10 s; on timeout the process is left running until Stop.
    for (int Waited = 0; Waited < 10000; Waited += 50) {
        if (RunningWindowManager() == Name)
            return true;
        QTest::qWait(50);
    }
    return false;
}

void TWindowManager::Stop()
{
    // Calling Stop twice, or before Start, does nothing.
    if (FProcess.state() == QProcess::NotRunning)
        return;
    // Terminate comes first; after 5 s without an exit, kill.
    FProcess.terminate();
    if (!FProcess.waitForFinished(5000)) {
        FProcess.kill();
        FProcess.waitForFinished();
    }
}
