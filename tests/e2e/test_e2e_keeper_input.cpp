// The clipboard keeper is the picker's binary started with --keep-clipboard by a
// closing picker, never by a person: from a terminal it refuses, and it waits for its
// text on standard input only a few seconds.
#include "ClipboardKeeper.h"
#include "Desktop.h"

#include <QtTest>

#include <pty.h>
#include <unistd.h>

class TestE2EKeeperInput : public QObject {
    Q_OBJECT
private slots:
    void keeperRefusesATerminal_data();
    void keeperRefusesATerminal();
    void keeperWaitsForItsTextABoundedTime();
};

void TestE2EKeeperInput::keeperRefusesATerminal_data()
{
    QTest::addColumn<bool>("input"); // the terminal is its standard input, or else its output
    QTest::newRow("typed into") << true;
    QTest::newRow("printing to") << false;
}

void TestE2EKeeperInput::keeperRefusesATerminal()
{
    QFETCH(bool, input);
    int Master = -1, Slave = -1;
    QVERIFY(openpty(&Master, &Slave, nullptr, nullptr, nullptr) == 0);
    QProcess Keeper;
    const QString Terminal = QString::fromLocal8Bit(ttyname(Slave));
    if (input) {
        Keeper.setStandardInputFile(Terminal);
    } else {
        Keeper.setStandardOutputFile(Terminal);
        Keeper.setStandardInputFile(QProcess::nullDevice());
    }
    Keeper.start(PickerPath(), {platform::KeepClipboardArgument});
    QVERIFY(Keeper.waitForFinished(10000));
    close(Slave);
    close(Master);
    QCOMPARE(Keeper.exitStatus(), QProcess::NormalExit);
    QCOMPARE(Keeper.exitCode(), 2);
    QVERIFY(QString::fromUtf8(Keeper.readAllStandardError()).contains("not from a terminal"));
}

// Standard input left open and silent: the keeper gives up by itself after a few
// seconds instead of waiting forever.
void TestE2EKeeperInput::keeperWaitsForItsTextABoundedTime()
{
    QProcess Keeper;
    Keeper.start(PickerPath(), {platform::KeepClipboardArgument});
    QVERIFY(Keeper.waitForStarted());
    Keeper.write("#C8641E"); // but never closed
    QVERIFY2(Keeper.waitForFinished(20000), "the keeper waits on");
    QCOMPARE(Keeper.exitStatus(), QProcess::NormalExit);
    QCOMPARE(Keeper.exitCode(), 1);
    QVERIFY(QString::fromUtf8(Keeper.readAllStandardError()).contains("on standard input within"));
}

QTEST_MAIN(TestE2EKeeperInput)
#include "test_e2e_keeper_input.moc"
