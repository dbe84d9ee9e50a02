// The picker ends the way a close does, whatever ends it: SIGTERM, SIGINT or SIGHUP
// sent to the real binary, or its window destroyed by another client. The copied code
// then stays on the clipboard, and a clipboard manager that never answers costs
// neither the copy nor more than a short wait.
#include "Desktop.h"

#include <QElapsedTimer>
#include <QtTest>

#include <csignal>

namespace {

QString Clipboard() { return Tool("xclip", {"-selection", "clipboard", "-o"}); }

// The stand-in clipboard manager, started so that it owns CLIPBOARD_MANAGER and then
// never answers a request.
class THungManager {
public:
    THungManager()
    {
        FProcess.start(QStringLiteral(FAKE_CLIPBOARD_MANAGER_PATH), {"--hang"});
        FProcess.waitForReadyRead(10000);
        FReady = FProcess.readLine() == "ready\n";
    }
    ~THungManager()
    {
        FProcess.kill();
        FProcess.waitForFinished();
    }
    bool Ready() const { return FReady; }
    bool Running() const { return FProcess.state() == QProcess::Running; }

private:
    QProcess FProcess;
    bool FReady = false;
};

void Signal(TPicker& Picker, int Number) { ::kill(pid_t(Picker.Process().processId()), Number); }

// Running, not ended and waiting to be reaped: /proc/PID/stat's state is not Z.
bool Alive(TPicker& Picker)
{
    QFile Stat(QString("/proc/%1/stat").arg(Picker.Process().processId()));
    if (!Stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray Line = Stat.readAll();
    return Line.mid(Line.lastIndexOf(')') + 2, 1) != "Z";
}

} // namespace

class TestE2EEnding : public QObject {
    Q_OBJECT
private slots:
    // Someone else's text first, so that a code found later is the picker's.
    void init() { CopyElsewhere("before"); }
    void endsAsACloseDoes_data();
    void endsAsACloseDoes();
    void aSecondSignalEndsAtOnce();
    void aSignalWhileTheAboutBoxIsOpen();
};

void TestE2EEnding::endsAsACloseDoes_data()
{
    QTest::addColumn<QList<int>>("sent"); // none: the window is destroyed instead
    QTest::addColumn<bool>("hungManager");
    QTest::addColumn<bool>("selected"); // the red field's text selected, so the picker owns PRIMARY
    QTest::newRow("SIGTERM") << QList<int>{SIGTERM} << false << false;
    QTest::newRow("SIGINT") << QList<int>{SIGINT} << false << false;
    QTest::newRow("SIGHUP") << QList<int>{SIGHUP} << false << false;
    // A closing terminal can send its hang-up twice.
    QTest::newRow("SIGHUP twice") << QList<int>{SIGHUP, SIGHUP} << false << false;
    QTest::newRow("window destroyed") << QList<int>{} << false << false;
    QTest::newRow("close, hung manager") << QList<int>{0} << true << false;
    QTest::newRow("close, hung manager, text selected") << QList<int>{0} << true << true;
    QTest::newRow("SIGTERM, hung manager") << QList<int>{SIGTERM} << true << false;
    QTest::newRow("window destroyed, hung manager") << QList<int>{} << true << false;
}

void TestE2EEnding::endsAsACloseDoes()
{
    QFETCH(QList<int>, sent);
    QFETCH(bool, hungManager);
    QFETCH(bool, selected);
    std::unique_ptr<THungManager> Manager(hungManager ? new THungManager : nullptr);
    QVERIFY(!Manager || Manager->Ready());
    TPicker Picker;
    QVERIFY(!Picker.WindowId().isEmpty());
    Picker.TypeIntoSpinEdits({"200"});
    if (selected) {
        Xdotool({"key", "shift+Home"});
        QTRY_COMPARE(Tool("xclip", {"-selection", "primary", "-o"}), QString("200"));
    }
    Xdotool({"key", "ctrl+w"});
    QTRY_COMPARE(Clipboard(), QString("#C80000"));

    QElapsedTimer Since;
    Since.start();
    if (sent.isEmpty())
        Xdotool({"windowclose", Picker.WindowId()});
    for (const int Number : sent)
        Number ? Signal(Picker, Number) : Picker.Close();
    // Generous: a hung manager may take a second, the keeper a moment more.
    QCOMPARE(Picker.WaitForExit(hungManager ? 2500 : 10000), 0);
    const qint64 Took = Since.elapsed();
    QCOMPARE(Clipboard(), QString("#C80000"));
    if (Manager) {
        QVERIFY(Manager->Running());
        qInfo("ended %lld ms after the request, with a manager that never answers", Took);
    }
}

// While the picker is ending (here: waiting for a manager that never answers), a
// second SIGTERM ends it at once, by the signal.
void TestE2EEnding::aSecondSignalEndsAtOnce()
{
    THungManager Manager;
    QVERIFY(Manager.Ready());
    TPicker Picker;
    QVERIFY(!Picker.WindowId().isEmpty());
    Picker.Focus();
    Xdotool({"key", "ctrl+w"});
    QTRY_COMPARE(Clipboard(), QString("#000000"));
    Signal(Picker, SIGTERM);
    // The window goes as the ending starts; the hand-over to the manager follows.
    QTRY_VERIFY(Tool("xdotool", {"search", "--onlyvisible", "--pid", QString::number(Picker.Process().processId()),
                                 "--name", "^Tavrin Picker$"})
                    .isEmpty());
    QVERIFY2(Alive(Picker), "the first signal ended it at once");
    Signal(Picker, SIGTERM);
    QVERIFY(Picker.Process().waitForFinished(10000));
    QCOMPARE(Picker.Process().exitStatus(), QProcess::CrashExit);
}

// The About box runs a loop of its own; a signal ends that one and the program's.
void TestE2EEnding::aSignalWhileTheAboutBoxIsOpen()
{
    TPicker Picker;
    QVERIFY(!Picker.WindowId().isEmpty());
    Picker.Focus();
    Xdotool({"key", "ctrl+w"});
    QTRY_COMPARE(Clipboard(), QString("#000000"));
    const QString Pid = QString::number(Picker.Process().processId());
    Xdotool({"key", "alt+h"});
    QTest::qWait(300);
    Xdotool({"key", "a"});
    QTRY_VERIFY(!Tool("xdotool", {"search", "--onlyvisible", "--pid", Pid, "--name", "^About\\.\\.$"}).isEmpty());
    Signal(Picker, SIGTERM);
    QCOMPARE(Picker.WaitForExit(10000), 0);
    QCOMPARE(Clipboard(), QString("#000000"));
}

QTEST_MAIN(TestE2EEnding)
#include "test_e2e_ending.moc"
