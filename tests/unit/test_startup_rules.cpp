// The rules the program applies before its window exists: which arguments it takes,
// which platform it starts on (or why it refuses), where the window opens, and which
// texts the clipboard keeper accepts.
#include "CommandLine.h"
#include "Placement.h"
#include "PlatformCheck.h"
#include "Utf8.h"

#include <QtTest>

using TProbe = platform::TXDisplayProbe;
// Registered so that TPlatformFacts can be a test data column and be read with QFETCH.
Q_DECLARE_METATYPE(TPlatformFacts)

namespace {

// A probe of a display that opened, carrying the given depth, visual and XWayland flags; the
// defaults stand for an ordinary 24-bit true-colour X server.
TProbe Screen(int Depth = 24, bool TrueColour = true, bool XWayland = false)
{
    TProbe P;
    P.State = TProbe::Opened;
    P.Depth = Depth;
    P.TrueColour = TrueColour;
    P.XWayland = XWayland;
    return P;
}

// A probe that records only how opening failed; its other fields keep TProbe's defaults.
TProbe Failed(TProbe::TState State)
{
    TProbe P;
    P.State = State;
    return P;
}

// Facts of one start: the chosen platform, the X display and what it offers, and the
// Wayland side (session, compositor, plugin).
TPlatformFacts Facts(std::string Chosen, std::string XDisplay, TProbe X, bool Session = false,
                     bool Answers = false, bool Plugin = true)
{
    TPlatformFacts F;
    F.Chosen = std::move(Chosen);
    F.XDisplay = std::move(XDisplay);
    F.X = X;
    // Every row names the same Wayland socket, which is why the expected messages mention
    // wayland-9.
    F.WaylandDisplay = "wayland-9";
    F.WaylandSession = Session;
    F.WaylandAnswers = Answers;
    F.WaylandPlugin = Plugin;
    // Only vnc counts as an existing plugin, so the vnc row can run while bogus is refused by
    // name.
    F.PluginExists = F.Chosen == "vnc";
    return F;
}

} // namespace

class TestStartupRules : public QObject {
    Q_OBJECT
private slots:
    void commandLine_data();
    void commandLine();
    void qtOptionValues();
    void platform_data();
    void platform();
    void fitOnMonitor_data();
    void fitOnMonitor();
    void utf8_data();
    void utf8();
};

void TestStartupRules::commandLine_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("offending");
    // Commands are compared as ints, so the column needs no metatype for TCommand.
    const int Run = int(TCommand::Run), Help = int(TCommand::Help), Version = int(TCommand::Version),
              Refuse = int(TCommand::Refuse);
    QTest::newRow("nothing") << QStringList{} << Run << "";
    QTest::newRow("--help") << QStringList{"--help"} << Help << "";
    QTest::newRow("-h") << QStringList{"-h"} << Help << "";
    QTest::newRow("--version") << QStringList{"--version"} << Version << "";
    QTest::newRow("help after Qt's option") << QStringList{"-platform", "xcb", "--help"} << Help << "";
    QTest::newRow("a file name") << QStringList{"colours.txt"} << Refuse << "colours.txt";
    QTest::newRow("an unknown option") << QStringList{"--verbose"} << Refuse << "--verbose";
    QTest::newRow("a lone dash") << QStringList{"-"} << Refuse << "-";
    QTest::newRow("-platform with its value") << QStringList{"-platform", "xcb"} << Run << "";
    QTest::newRow("--platform=value") << QStringList{"--platform=xcb"} << Run << "";
    QTest::newRow("-display, -style, -reverse") << QStringList{"-display", ":1", "-style", "fusion", "-reverse"}
                                                << Run << "";
    QTest::newRow("Qt's option without its value") << QStringList{"-display"} << Refuse << "-display";
    // -title takes the next argument as its value without reading it, so the --help that follows
    // is not taken as a request for help.
    QTest::newRow("the value is not looked at") << QStringList{"-title", "--help"} << Run << "";
    // -sync takes no value, so the argument after it is the first one refused.
    QTest::newRow("an argument after Qt's") << QStringList{"-sync", "extra"} << Refuse << "extra";
    QTest::newRow("the keeper's argument") << QStringList{"--keep-clipboard"} << Refuse << "--keep-clipboard";
}

void TestStartupRules::commandLine()
{
    QFETCH(QStringList, args);
    QFETCH(int, command);
    QFETCH(QString, offending);
    // Storage owns the bytes and stays alive through the call, since Argv only points into it;
    // "tpicker" stands in the program-name slot.
    QList<QByteArray> Storage{"tpicker"};
    for (const QString& A : args)
        Storage << A.toUtf8();
    std::vector<const char*> Argv;
    for (const QByteArray& A : Storage)
        Argv.push_back(A.constData());
    const TCommandLine Line = ParseCommandLine(int(Argv.size()), Argv.data());
    QCOMPARE(int(Line.Command), command);
    QCOMPARE(QString::fromStdString(Line.Offending), offending);
}

void TestStartupRules::qtOptionValues()
{
    // The argc passed limits the scan. With 6 it ends at fusion, so only --platform=wayland is
    // seen. Both the "-name value" and "--name=value" forms are read.
    const char* Argv[] = {"tpicker", "-display", ":3", "--platform=wayland", "-style", "fusion", "-platform", "xcb"};
    QCOMPARE(QtOptionValue(8, Argv, "display").value_or("none"), std::string(":3"));
    QCOMPARE(QtOptionValue(8, Argv, "platform").value_or("none"), std::string("xcb")); // the last one wins
    QCOMPARE(QtOptionValue(6, Argv, "platform").value_or("none"), std::string("wayland"));
    QVERIFY(!QtOptionValue(8, Argv, "geometry"));
    QVERIFY(!QtOptionValue(2, Argv, "display")); // its value is missing
}

void TestStartupRules::platform_data()
{
    QTest::addColumn<TPlatformFacts>("facts");
    QTest::addColumn<bool>("run");
    QTest::addColumn<QString>("platform"); // what Qt is told; empty: left to Qt
    QTest::addColumn<bool>("portal");      // the eyedropper asks the desktop portal
    QTest::addColumn<QString>("says");     // part of the line on standard error; empty: silent
    // The X display named in the fallback message of the no-compositor row.
    const std::string X = ":0";
    // X11 desktops.
    QTest::newRow("X11") << Facts("", X, Screen()) << true << "" << false << "";
    QTest::newRow("xcb chosen") << Facts("xcb", X, Screen()) << true << "" << false << "";
    QTest::newRow("16-bit screen") << Facts("", X, Screen(16)) << true << "" << false << "";
    // A 16-bit screen runs, but an 8-bit palette screen is refused.
    QTest::newRow("8-bit palette screen") << Facts("", X, Screen(8, false)) << false << "" << false
                                          << "needs at least 15 bits per pixel";
    QTest::newRow("no server") << Facts("", ":97", Failed(TProbe::CannotOpen)) << false << "" << false
                               << "cannot open the X display :97";
    // For :0.7 the advice names :0, the display without its screen number.
    QTest::newRow("no such screen") << Facts("", ":0.7", Failed(TProbe::NoSuchScreen)) << false << "" << false
                                    << "names a screen the server does not have; try DISPLAY=:0";
    QTest::newRow("no DISPLAY") << Facts("", "", {}) << false << "" << false << "DISPLAY is not set";
    QTest::newRow("xcb chosen, no server") << Facts("xcb", ":99", Failed(TProbe::CannotOpen)) << false << ""
                                           << false << "cannot open the X display :99";
    // Platforms that show nothing, and one that does not exist.
    QTest::newRow("offscreen") << Facts("offscreen", X, Screen()) << false << "" << false << "shows no window";
    QTest::newRow("minimal") << Facts("minimal", X, Screen()) << false << "" << false << "shows no window";
    QTest::newRow("bogus") << Facts("bogus", X, Screen()) << false << "" << false << "no platform plugin named bogus";
    QTest::newRow("vnc is Qt's") << Facts("vnc", X, Screen()) << true << "" << false << "";
    // A stale WAYLAND_DISPLAY on a working X server: the server decides.
    QTest::newRow("stale WAYLAND_DISPLAY, plain X") << Facts("", X, Screen(), true) << true << "xcb" << false << "";
    // Both rows give Qt xcb. Only where the server is XWayland does the eyedropper also go through
    // the portal.
    QTest::newRow("Wayland session with XWayland") << Facts("", X, Screen(24, true, true), true) << true << "xcb"
                                                   << true << "";
    // The user chose Wayland.
    QTest::newRow("wayland works") << Facts("wayland", X, Screen(), true, true) << true << "" << true << "";
    // With Wayland chosen and answering, the platform is left to Qt even though no X display
    // exists.
    QTest::newRow("wayland-egl works") << Facts("wayland-egl", "", {}, true, true) << true << "" << true << "";
    // Session and Answers are both false here, so the chosen Wayland is given up for xcb and the
    // message names both the socket and :0.
    QTest::newRow("wayland, no compositor, X works")
        << Facts("wayland", X, Screen(), false, false) << true << "xcb" << false
        << "no Wayland compositor answers at wayland-9; using the X display :0 instead";
    // Without the plugin the run falls back to xcb and the message mentions qt6-wayland; the
    // portal is not used because Qt runs on X.
    QTest::newRow("wayland, no plugin, X works") << Facts("wayland", X, Screen(), true, true, false) << true << "xcb"
                                                 << false << "qt6-wayland";
    // Only the start of the message is checked; it goes on to the X side.
    QTest::newRow("wayland, nothing works") << Facts("wayland", "", {}, true) << false << "" << false
                                            << "no Wayland compositor answers at wayland-9, and";
    // No X display at all in a Wayland session.
    QTest::newRow("Wayland session without XWayland") << Facts("", "", {}, true, true) << true << "wayland" << true
                                                      << "";
    // Compare with the row above: whether the compositor answers decides between running on
    // wayland and refusing with both reasons in one message.
    QTest::newRow("dead WAYLAND_DISPLAY, no X") << Facts("", "", {}, true) << false << "" << false
                                                << "no Wayland compositor answers at wayland-9, and DISPLAY is not set";
}

void TestStartupRules::platform()
{
    QFETCH(TPlatformFacts, facts);
    QFETCH(bool, run);
    QFETCH(QString, platform);
    QFETCH(bool, portal);
    QFETCH(QString, says);
    const TPlatformDecision D = DecidePlatform(facts);
    const QString Said = QString::fromStdString(D.Say);
    QCOMPARE(D.Run, run);
    QCOMPARE(QString::fromStdString(D.Platform), platform);
    QCOMPARE(D.Wayland, portal);
    // Expected messages are matched as substrings, so a row pins only the part that matters, while
    // every message must stay on one line.
    if (says.isEmpty())
        QVERIFY2(Said.isEmpty(), qPrintable(Said));
    else
        QVERIFY2(Said.contains(says), qPrintable(Said));
    QVERIFY2(!Said.contains('\n'), "one line");
}

void TestStartupRules::fitOnMonitor_data()
{
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QRect>("monitor");
    QTest::addColumn<QPoint>("at");
    const QRect Screen(0, 0, 1280, 1024);
    // The window keeps its place when it fits; otherwise it moves just far enough. For example,
    // 184 + 900 = 1084 passes 1024, so y becomes 1024 - 900 = 124, and width 1100 gives x = 1280 -
    // 1100 = 180.
    QTest::newRow("fits where designed") << QRect(211, 184, 339, 316) << Screen << QPoint(211, 184);
    QTest::newRow("exactly fits") << QRect(211, 184, 1069, 840) << Screen << QPoint(211, 184);
    QTest::newRow("too low") << QRect(211, 184, 339, 900) << Screen << QPoint(211, 124);
    QTest::newRow("too far right and low") << QRect(211, 184, 1100, 900) << Screen << QPoint(180, 124);
    // A side larger than the monitor goes to the monitor's edge, so when both sides are too large
    // the result is (0, 0).
    QTest::newRow("larger than the monitor") << QRect(211, 184, 1500, 1100) << Screen << QPoint(0, 0);
    // x becomes 1280 + 400 - 339 = 1341, which puts the right edge on the monitor's right edge.
    // The height of 316 is more than 300, so the window goes to the top.
    QTest::newRow("second monitor to the right") << QRect(1500, 184, 339, 316) << QRect(1280, 0, 400, 300)
                                                 << QPoint(1341, 0);
    // The window moves right to the monitor's left edge at -800; y = 10 stays because 10 + 316
    // fits within 600.
    QTest::newRow("left of a monitor at negative x") << QRect(-900, 10, 339, 316) << QRect(-800, 0, 800, 600)
                                                     << QPoint(-800, 10);
}

void TestStartupRules::fitOnMonitor()
{
    QFETCH(QRect, window);
    QFETCH(QRect, monitor);
    QFETCH(QPoint, at);
    // Only the top-left point is compared.
    QCOMPARE(FitOnMonitor(window, monitor), at);
}

void TestStartupRules::utf8_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("valid");
    // The valid rows include a four-byte sequence and the largest code point. The invalid rows
    // each break one rule: a byte outside UTF-8, overlong forms, a surrogate, a value above the
    // range, a sequence cut short, a stray continuation byte and a five-byte lead.
    QTest::newRow("a code") << QByteArray("#C8641E") << true;
    QTest::newRow("Japanese") << QString::fromUtf8("転送完了").toUtf8() << true;
    QTest::newRow("four bytes") << QByteArray("\xF0\x9F\x8E\xA8") << true;
    QTest::newRow("largest code point") << QByteArray("\xF4\x8F\xBF\xBF") << true;
    QTest::newRow("Latin-1 byte") << QByteArray("Gr\xfcn") << false;
    QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << false;
    QTest::newRow("overlong three bytes") << QByteArray("\xE0\x80\xAF") << false;
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << false;
    QTest::newRow("above U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << false;
    QTest::newRow("cut off at the end") << QByteArray("ab\xE8\xBB") << false;
    QTest::newRow("lone continuation") << QByteArray("\x80") << false;
    QTest::newRow("five-byte lead") << QByteArray("\xF8\x88\x80\x80\x80") << false;
}

void TestStartupRules::utf8()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, valid);
    // The view gets the explicit size, so the check covers exactly the array's bytes.
    QCOMPARE(platform::IsValidUtf8(std::string_view(text.constData(), std::size_t(text.size()))), valid);
}

// No application object is created, since these functions need none.
QTEST_APPLESS_MAIN(TestStartupRules)
#include "test_startup_rules.moc"
