// Starting the real picker where it cannot run, or where it must adapt: each refusal
// is one plain line of ours and a status, never Qt's abort; a Wayland choice without a
// compositor falls back to X; a large scale keeps the window on the screen. Runs on a
// 1280 x 1024 Xvfb.
#include "ClipboardKeeper.h"
#include "Desktop.h"
#include "PrivateXServer.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>


namespace {

struct TRun {
    bool Ended = false;
    QProcess::ExitStatus How = QProcess::CrashExit;
    int Status = -1;
    QString Out, Err;
};

// The picker with Args, the test's environment changed by Env ("NAME=value" sets,
// "NAME" alone removes), until it ends by itself.
TRun Run(const QStringList& Args, const QStringList& Env, int TimeoutMs = 15000)
{
    QProcessEnvironment E = QProcessEnvironment::systemEnvironment();
    E.remove("QT_QPA_PLATFORM");
    for (const QString& Pair : Env)
        Pair.contains('=') ? E.insert(Pair.section('=', 0, 0), Pair.section('=', 1)) : E.remove(Pair);
    QProcess P;
    P.setProcessEnvironment(E);
    P.start(PickerPath(), Args);
    TRun R;
    R.Ended = P.waitForFinished(TimeoutMs);
    if (!R.Ended) {
        P.kill();
        P.waitForFinished();
        return R;
    }
    R.How = P.exitStatus();
    R.Status = P.exitCode();
    R.Out = QString::fromUtf8(P.readAllStandardOutput());
    R.Err = QString::fromUtf8(P.readAllStandardError());
    return R;
}

// One line, and ours: it starts with the program's name.
void VerifyOneLineOfOurs(const QString& Err, const QString& Says)
{
    QVERIFY2(Err.startsWith(PickerPath() + ": ") && Err.count('\n') == 1 && Err.endsWith('\n'), qPrintable(Err));
    QVERIFY2(Err.contains(Says), qPrintable(Err));
}

QString XDisplayName() { return qEnvironmentVariable("DISPLAY"); }

} // namespace

class TestE2EStartup : public QObject {
    Q_OBJECT
private slots:
    void helpAndVersion_data();
    void helpAndVersion();
    void refusesWithOneLine_data();
    void refusesWithOneLine();
    void refusesAnEightBitScreen();
    void qtsOwnFailureEndsWithoutAbort();
    void waylandChoiceFallsBackToX_data();
    void waylandChoiceFallsBackToX();
    void runsNativelyOnWayland();
    void largeScaleKeepsTheWindowOnTheScreen_data();
    void largeScaleKeepsTheWindowOnTheScreen();
    void startedProgramsGetTheUsersPlatform_data();
    void startedProgramsGetTheUsersPlatform();

private:
    QTemporaryDir Runtime; // XDG_RUNTIME_DIR for the cases that name a Wayland socket
};

void TestE2EStartup::helpAndVersion_data()
{
    QTest::addColumn<QString>("arg");
    QTest::addColumn<QStringList>("says");
    QTest::newRow("--help") << "--help" << QStringList{"Usage: ", "--help", "--version", "-platform"};
    QTest::newRow("--version") << "--version" << QStringList{"Tavrin Picker 0.50\n"};
}

void TestE2EStartup::helpAndVersion()
{
    QFETCH(QString, arg);
    QFETCH(QStringList, says);
    // Neither needs a display.
    const TRun R = Run({arg}, {"DISPLAY"});
    QVERIFY(R.Ended);
    QCOMPARE(R.How, QProcess::NormalExit);
    QCOMPARE(R.Status, 0);
    QVERIFY2(R.Err.isEmpty(), qPrintable(R.Err));
    for (const QString& S : says)
        QVERIFY2(R.Out.contains(S), qPrintable(R.Out));
}

void TestE2EStartup::refusesWithOneLine_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("env");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("says");
    const QString Rt = "XDG_RUNTIME_DIR=" + Runtime.path();
    QTest::newRow("an argument") << QStringList{"colours.txt"} << QStringList{} << 2
                                 << "unknown argument 'colours.txt'";
    QTest::newRow("an unknown option") << QStringList{"--verbose"} << QStringList{} << 2
                                       << "unknown argument '--verbose'";
    QTest::newRow("-platform bogus") << QStringList{"-platform", "bogus"} << QStringList{} << 1
                                     << "no platform plugin named bogus";
    QTest::newRow("-display :99") << QStringList{"-display", ":99"} << QStringList{} << 1
                                  << "cannot open the X display :99";
    QTest::newRow("a screen that does not exist") << QStringList{} << QStringList{"DISPLAY=" + XDisplayName() + ".7"} << 1
                                                  << "names a screen the server does not have";
    QTest::newRow("offscreen") << QStringList{} << QStringList{"QT_QPA_PLATFORM=offscreen"} << 1
                               << "offscreen platform shows no window";
    QTest::newRow("wayland, no compositor, no X")
        << QStringList{} << QStringList{"QT_QPA_PLATFORM=wayland", "DISPLAY", "WAYLAND_DISPLAY", Rt} << 1
        << "no Wayland compositor answers at wayland-0";
    QTest::newRow("dead WAYLAND_DISPLAY, no X")
        << QStringList{} << QStringList{"WAYLAND_DISPLAY=wayland-9", "DISPLAY", Rt} << 1
        << "no Wayland compositor answers at wayland-9, and DISPLAY is not set";
    QTest::newRow("scale 0.5") << QStringList{} << QStringList{"QT_SCALE_FACTOR=0.5", Rt} << 1
                               << "scale factor 0.5 is below 1";
}

void TestE2EStartup::refusesWithOneLine()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, env);
    QFETCH(int, status);
    QFETCH(QString, says);
    const TRun R = Run(args, env);
    QVERIFY2(R.Ended, "the picker ran on");
    QCOMPARE(R.How, QProcess::NormalExit); // no abort, no core
    QCOMPARE(R.Status, status);
    VerifyOneLineOfOurs(R.Err, says);
}

void TestE2EStartup::refusesAnEightBitScreen()
{
    TXServer Server("640x480x8");
    QVERIFY(Server.Display().size() > 1);
    const TRun R = Run({}, {"DISPLAY=" + Server.Display()});
    QVERIFY(R.Ended);
    QCOMPARE(R.How, QProcess::NormalExit);
    QCOMPARE(R.Status, 1);
    VerifyOneLineOfOurs(R.Err, "needs at least 15 bits per pixel");
}

// A failure the checks before start-up leave to Qt (here the framebuffer platform is
// given a device that does not exist) still ends with a line of ours and status 1,
// not SIGABRT.
void TestE2EStartup::qtsOwnFailureEndsWithoutAbort()
{
    const TRun R = Run({"-platform", "linuxfb:fb=/nonexistent/fb0:nographicsmodeswitch"},
                       {"XDG_RUNTIME_DIR=" + Runtime.path()});
    QVERIFY(R.Ended);
    QCOMPARE(R.How, QProcess::NormalExit);
    QCOMPARE(R.Status, 1);
    const QString Last = R.Err.trimmed().section('\n', -1);
    QVERIFY2(Last.startsWith(PickerPath() + ": Qt cannot go on: "), qPrintable(R.Err));
}

// Many people set QT_QPA_PLATFORM=wayland for every Qt program; without a compositor
// the picker says so and runs on the X display.
void TestE2EStartup::waylandChoiceFallsBackToX_data()
{
    QTest::addColumn<bool>("onCommandLine"); // -platform wayland, or else QT_QPA_PLATFORM
    QTest::newRow("QT_QPA_PLATFORM=wayland") << false;
    QTest::newRow("-platform wayland") << true;
}

void TestE2EStartup::waylandChoiceFallsBackToX()
{
    QFETCH(bool, onCommandLine);
    QProcess Picker;
    QProcessEnvironment E = QProcessEnvironment::systemEnvironment();
    E.remove("QT_QPA_PLATFORM");
    if (!onCommandLine)
        E.insert("QT_QPA_PLATFORM", "wayland");
    E.insert("WAYLAND_DISPLAY", "wayland-9");
    E.insert("XDG_RUNTIME_DIR", Runtime.path());
    Picker.setProcessEnvironment(E);
    Picker.start(PickerPath(), onCommandLine ? QStringList{"-platform", "wayland"} : QStringList{});
    QVERIFY(Picker.waitForStarted());
    const QString Window = Tool("xdotool", {"search", "--sync", "--onlyvisible", "--pid",
                                            QString::number(Picker.processId()), "--name", "^Tavrin Picker$"},
                                30000);
    QVERIFY2(!Window.isEmpty(), "no window on X");
    ::kill(pid_t(Picker.processId()), SIGTERM);
    QVERIFY(Picker.waitForFinished(10000));
    QCOMPARE(Picker.exitStatus(), QProcess::NormalExit);
    QCOMPARE(Picker.exitCode(), 0);
    VerifyOneLineOfOurs(QString::fromUtf8(Picker.readAllStandardError()),
                        "no Wayland compositor answers at wayland-9; using the X display " + XDisplayName() +
                            " instead");
}

// Under a headless Weston with Qt's Wayland plugin, the picker opens its window as a
// Wayland client (no X display at all), and ends on SIGTERM. Qt's Wayland display
// could deadlock while it was destroyed, now and then: the start and the end are
// gone through several times.
void TestE2EStartup::runsNativelyOnWayland()
{
    QTemporaryDir Dir;
    QProcess Weston;
    Weston.setProcessEnvironment([&] {
        QProcessEnvironment E = QProcessEnvironment::systemEnvironment();
        E.insert("XDG_RUNTIME_DIR", Dir.path());
        return E;
    }());
    Weston.start("weston", {"--backend=headless-backend.so", "--socket=tavrin-test", "--idle-time=0",
                            "--shell=desktop-shell.so", "--no-config"});
    if (!Weston.waitForStarted())
        QSKIP("weston cannot be started here");
    const QString Socket = Dir.filePath("tavrin-test");
    for (int Try = 0; Try < 100 && !QFileInfo::exists(Socket); ++Try)
        QTest::qWait(50);
    if (!QFileInfo::exists(Socket))
        QSKIP("weston's headless backend did not come up");

    QProcess Picker;
    QProcessEnvironment E = QProcessEnvironment::systemEnvironment();
    E.remove("DISPLAY");
    E.insert("XDG_RUNTIME_DIR", Dir.path());
    E.insert("WAYLAND_DISPLAY", "tavrin-test");
    E.insert("QT_QPA_PLATFORM", "wayland");
    E.insert("WAYLAND_DEBUG", "client"); // the protocol it speaks, on stderr
    Picker.setProcessEnvironment(E);
    for (int Round = 0; Round < 20; ++Round) {
        Picker.start(PickerPath(), {});
        QByteArray Said;
        for (int Try = 0; Try < 200 && !Said.contains("set_title(\"Tavrin Picker\")"); ++Try) {
            Picker.waitForReadyRead(50);
            Said += Picker.readAllStandardError();
        }
        QVERIFY2(Said.contains("xdg_toplevel") && Said.contains("set_title(\"Tavrin Picker\")"),
                 "no Wayland window");
        QCOMPARE(Picker.state(), QProcess::Running);
        ::kill(pid_t(Picker.processId()), SIGTERM);
        QVERIFY2(Picker.waitForFinished(10000), qPrintable(QStringLiteral("round %1").arg(Round)));
        QCOMPARE(Picker.exitStatus(), QProcess::NormalExit);
        QCOMPARE(Picker.exitCode(), 0);
    }
    Weston.terminate();
    Weston.waitForFinished(10000);
}

void TestE2EStartup::largeScaleKeepsTheWindowOnTheScreen_data()
{
    QTest::addColumn<int>("scale");
    QTest::addColumn<QPoint>("at"); // where the window's client area lands
    QTest::newRow("scale 1: where designed") << 1 << QPoint(211, 184);
    QTest::newRow("scale 2: still fits there") << 2 << QPoint(422, 368);
    QTest::newRow("scale 3: moved onto the screen") << 3 << QPoint(261, 72);
}

void TestE2EStartup::largeScaleKeepsTheWindowOnTheScreen()
{
    QFETCH(int, scale);
    QFETCH(QPoint, at);
    TPicker Picker({QString("QT_SCALE_FACTOR=%1").arg(scale)});
    QVERIFY(!Picker.WindowId().isEmpty());
    const QRect Window = Picker.Geometry();
    QCOMPARE(Window.topLeft(), at);
    QVERIFY2(QRect(0, 0, 1280, 1024).contains(Window),
             qPrintable(QString("%1,%2 %3x%4").arg(Window.x()).arg(Window.y()).arg(Window.width()).arg(Window.height())));
}

void TestE2EStartup::startedProgramsGetTheUsersPlatform_data()
{
    QTest::addColumn<QStringList>("env");
    QTest::addColumn<QString>("inherited"); // QT_QPA_PLATFORM as the keeper gets it
    QTest::newRow("Wayland session on X, none chosen") << QStringList{"XDG_SESSION_TYPE=wayland"} << "unset";
    QTest::newRow("wayland chosen, X used instead")
        << QStringList{"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=wayland-9", "XDG_RUNTIME_DIR=" + Runtime.path()}
        << "wayland";
}

// The picker tells Qt which platform to use through QT_QPA_PLATFORM; the programs it
// starts (here the clipboard keeper, as it closes after a copy) get the user's value.
void TestE2EStartup::startedProgramsGetTheUsersPlatform()
{
    QFETCH(QStringList, env);
    QFETCH(QString, inherited);
    {
        TPicker Picker(env);
        QVERIFY(!Picker.WindowId().isEmpty());
        Picker.Focus();
        Xdotool({"key", "ctrl+w"});
        QTRY_COMPARE(Tool("xclip", {"-selection", "clipboard", "-o"}), QString("#000000"));
        Picker.Close();
        QCOMPARE(Picker.WaitForExit(10000), 0);
    }
    const QString Exe = QFileInfo(PickerPath()).canonicalFilePath();
    QByteArrayList Environment;
    for (const QString& Entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString Dir = "/proc/" + Entry;
        QFile Cmdline(Dir + "/cmdline"), Environ(Dir + "/environ");
        if (QFile::symLinkTarget(Dir + "/exe") != Exe || !Cmdline.open(QIODevice::ReadOnly) ||
            Cmdline.readAll().split('\0').value(1) != platform::KeepClipboardArgument || !Environ.open(QIODevice::ReadOnly))
            continue;
        const QByteArrayList Vars = Environ.readAll().split('\0');
        if (Vars.contains("DISPLAY=" + qgetenv("DISPLAY")))
            Environment = Vars;
    }
    QVERIFY2(!Environment.isEmpty(), "no keeper on this display");
    QString Value = "unset";
    for (const QByteArray& Var : Environment)
        if (Var.startsWith("QT_QPA_PLATFORM="))
            Value = QString::fromUtf8(Var.mid(16));
    QCOMPARE(Value, inherited);
    // Another program's copy ends the keeper.
    QProcess Copy;
    Copy.start("xclip", {"-selection", "clipboard", "/dev/null"});
    QVERIFY(Copy.waitForFinished(10000));
}

QTEST_MAIN(TestE2EStartup)
#include "test_e2e_startup.moc"
