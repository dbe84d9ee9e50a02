#pragma once
// Two small helpers the end-to-end tests share: a condition polled while the test's
// own events run, and the standard output of a short command.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

// True once Condition holds, polling every 50 ms for at most TimeoutMs.
template <class TCondition> bool Eventually(TCondition Condition, int TimeoutMs = 10000)
{
    for (int Waited = 0; Waited < TimeoutMs; Waited += 50) {
        if (Condition())
            return true;
        QTest::qWait(50);
    }
    return Condition();
}

// What Program printed, trimmed; a program that hangs is killed after 10 s.
inline QString Output(const QString& Program, const QStringList& Args)
{
    QProcess P;
    P.start(Program, Args);
    if (!P.waitForFinished(10000))
        P.kill();
    P.waitForFinished();
    return QString::fromUtf8(P.readAllStandardOutput()).trimmed();
}
