/*
 * Runs desktop tools as child processes and waits for them, takes pixels from screenshots of the
 * whole screen grabbed through the test's own Qt screen, and drives one picker process per
 * TPicker. The TPicker constructor starts the binary and polls xdotool until the main window is
 * visible, then keeps its id. Geometry, Focus, TypeIntoSpinEdits and Close all act on that id, so
 * they rely on the window having appeared. The destructor ends the process if it is still running.
 */
#include "Desktop.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QThread>

#include <cstdlib>

#include <xcb/xcb.h>

// TPICKER_PATH is a macro that the build defines.
QString PickerPath() { return QStringLiteral(TPICKER_PATH); }

// On a timeout the tool is killed and reaped, a warning is printed and an empty string is
// returned. On a bad exit only a warning with its stderr is printed, and whatever it wrote to
// stdout is still returned.
QString Tool(const QString& Program, const QStringList& Args, int TimeoutMs)
{
    QProcess P;
    P.start(Program, Args);
    if (!P.waitForFinished(TimeoutMs)) {
        P.kill();
        P.waitForFinished();
        qWarning("%s %s did not finish", qPrintable(Program), qPrintable(Args.join(' ')));
        return {};
    }
    if (P.exitStatus() != QProcess::NormalExit || P.exitCode() != 0)
        qWarning("%s %s failed: %s", qPrintable(Program), qPrintable(Args.join(' ')),
                 P.readAllStandardError().constData());
    return QString::fromUtf8(P.readAllStandardOutput());
}

void Xdotool(const QStringList& Args) { Tool(QStringLiteral("xdotool"), Args); }

// Returns the raw bytes, not decoded text, and returns empty if xclip does not end within 10 s.
QByteArray ClipboardBytes()
{
    QProcess P;
    P.start("xclip", {"-selection", "clipboard", "-o"});
    if (!P.waitForFinished(10000)) {
        P.kill();
        P.waitForFinished();
        return {};
    }
    return P.readAllStandardOutput();
}

void CopyElsewhere(const QByteArray& Text)
{
    QProcess P;
    P.setStandardOutputFile(QProcess::nullDevice());
    P.start("xclip", {"-selection", "clipboard", "-i"});
    P.write(Text);
    P.closeWriteChannel();
    QVERIFY(P.waitForFinished(10000));
    // xclip ends before its background child serves the selection, so this waits until the text
    // reads back.
    QTRY_VERIFY_WITH_TIMEOUT(ClipboardBytes() == Text, 10000);
}

QImage Screenshot()
{
    // Lets this process handle its pending events first. grabWindow(0) grabs the whole screen, not
    // one window.
    QCoreApplication::processEvents();
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

QColor PixelAt(int X, int Y) { return Screenshot().pixelColor(X, Y); }

// Both loops include the right and bottom edges. A rectangle with no width or height skips the
// loops and returns its top-left pixel.
QColor UniformColour(const QRect& R)
{
    const QImage Shot = Screenshot();
    const QColor First = Shot.pixelColor(R.topLeft());
    for (int Y = R.top(); Y <= R.bottom(); ++Y)
        for (int X = R.left(); X <= R.right(); ++X)
            if (Shot.pixelColor(X, Y) != First)
                return {};
    return First;
}

TPicker::TPicker(const QStringList& Env, bool KeepStderr)
{
    QProcessEnvironment E = QProcessEnvironment::systemEnvironment();
    // Removes the test's own platform choice, so that the picker opens on the X display.
    E.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // Each pair splits at its first '=': "A=b=c" sets A to "b=c".
    for (const QString& Pair : Env)
        E.insert(Pair.section('=', 0, 0), Pair.section('=', 1));
    FProcess.setProcessEnvironment(E);
    FProcess.setProcessChannelMode(KeepStderr ? QProcess::SeparateChannels : QProcess::ForwardedErrorChannel);
    FProcess.start(PickerPath(), {});
    FProcess.waitForStarted();
    const QString Pid = QString::number(FProcess.processId());
    // Wait until the picker has mapped its main window.
    for (int Try = 0; Try < 100 && FWindow.isEmpty(); ++Try) {
        QProcess Search;
        Search.start("xdotool", {"search", "--all", "--onlyvisible", "--pid", Pid, "--name", "^Tavrin Picker$"});
        Search.waitForFinished();
        // Keeps the first id that xdotool prints.
        FWindow = QString::fromUtf8(Search.readAllStandardOutput()).section('\n', 0, 0).trimmed();
        if (FWindow.isEmpty())
            QThread::msleep(50);
    }
    QTest::qWait(100); // the first paint
}

TPicker::~TPicker()
{
    // Asks the process to end, and kills it only if it is still running after 3 s.
    if (FProcess.state() != QProcess::NotRunning) {
        FProcess.terminate();
        if (!FProcess.waitForFinished(3000)) {
            FProcess.kill();
            FProcess.waitForFinished();
        }
    }
}

QRect TPicker::Geometry() const
{
    // xwininfo gives the absolute position of the window itself.
    const QString Info = Tool("xwininfo", {"-id", FWindow});
    // Reads the number after a label up to the end of its line, so "Width: 420" gives 420.
    auto Field = [&](const QString& Name) {
        const int At = Info.indexOf(Name);
        return Info.mid(At + Name.size()).section('\n', 0, 0).trimmed().toInt();
    };
    return {Field("Absolute upper-left X:"), Field("Absolute upper-left Y:"), Field("Width:"), Field("Height:")};
}

void TPicker::Focus() { Xdotool({"windowfocus", "--sync", FWindow}); }

void TPicker::TypeIntoSpinEdits(const QStringList& Numbers)
{
    Focus();
    // Four Tabs move the focus from the page tabs past the three bars to the first spin edit.
    Xdotool({"key", "--delay", "30", "Tab", "Tab", "Tab", "Tab"});
    for (qsizetype I = 0; I < Numbers.size(); ++I) {
        if (I > 0)
            Xdotool({"key", "Tab"});
        if (!Numbers[I].isEmpty())
            Xdotool({"type", "--delay", "30", Numbers[I]});
    }
}

int TPicker::WaitForExit(int TimeoutMs)
{
    if (!FProcess.waitForFinished(TimeoutMs))
        return -1;
    // A crash counts as -1, the same as a timeout.
    return FProcess.exitStatus() == QProcess::NormalExit ? FProcess.exitCode() : -1;
}

void TPicker::Close()
{
    // Opens a separate connection to the default display, so this works without the test's own Qt
    // connection.
    xcb_connection_t* C = xcb_connect(nullptr, nullptr);
    auto Atom = [C](const char* Name) {
        xcb_intern_atom_reply_t* R =
            xcb_intern_atom_reply(C, xcb_intern_atom(C, 0, std::uint16_t(qstrlen(Name)), Name), nullptr);
        const xcb_atom_t A = R ? R->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(R);
        return A;
    };
    if (!xcb_connection_has_error(C)) {
        xcb_client_message_event_t E{};
        E.response_type = XCB_CLIENT_MESSAGE;
        E.format = 32;
        // Base 0 accepts a decimal id or a 0x-prefixed one.
        E.window = FWindow.toUInt(nullptr, 0);
        E.type = Atom("WM_PROTOCOLS");
        E.data.data32[0] = Atom("WM_DELETE_WINDOW");
        E.data.data32[1] = XCB_CURRENT_TIME;
        // With an empty event mask the message goes to the client that created the window, which
        // is the picker.
        xcb_send_event(C, 0, E.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&E));
        // A round trip, so the message is with the server before we hang up.
        std::free(xcb_get_input_focus_reply(C, xcb_get_input_focus(C), nullptr));
    } else {
        qWarning("cannot open the X display to close the picker");
    }
    // Disconnects in both branches, so a failed connection is released as well.
    xcb_disconnect(C);
}
