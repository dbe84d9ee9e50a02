/*
 * Runs the recorder client as a child process and turns its line-based standard output into a
 * window id and a list of keys received. Window and Keys each first take in whatever output has
 * arrived, so the constructor's wait and later queries share one parsed state. ClientRect reads a
 * window's position and size from xwininfo's text.
 */
#include "KeyRecorder.h"
#include "Polling.h"

#include <QTest>

QRect ClientRect(const QString& Id)
{
    const QString R = Output("xwininfo", {"-id", Id});
    auto Field = [&](const QString& Name) {
        const int At = R.indexOf(Name);
        // A label xwininfo does not print reads as 0, so an unknown window gives an empty
        // rectangle at the origin.
        return At < 0 ? 0 : R.mid(At + Name.size()).section('\n', 0, 0).trimmed().toInt();
    };
    return {Field("Absolute upper-left X:"), Field("Absolute upper-left Y:"), Field("Width:"), Field("Height:")};
}

TRecorder::TRecorder(const QString& Colour, const QRect& At)
{
    FProcess.start(KEY_RECORDER_PATH, {Colour, QString::number(At.x()), QString::number(At.y()),
                                       QString::number(At.width()), QString::number(At.height())});
    // Polls for up to 10 s for the "window" line; if it never comes, construction still returns
    // and Window() stays empty.
    for (int Waited = 0; Waited < 10000 && Window().isEmpty(); Waited += 50)
        QTest::qWait(50);
}

TRecorder::~TRecorder()
{
    // Standard input is closed before the wait; a client still running after 3 s is killed.
    FProcess.closeWriteChannel();
    if (!FProcess.waitForFinished(3000))
        FProcess.kill();
}

QString TRecorder::Window()
{
    Read();
    return FWindow;
}

QStringList TRecorder::Keys()
{
    Read();
    return FKeys;
}

void TRecorder::Read()
{
    // A zero wait lets pending output through without blocking.
    FProcess.waitForReadyRead(0);
    FBuffer += FProcess.readAllStandardOutput();
    // Only whole lines are parsed, and a partial line stays in FBuffer until its newline arrives.
    // For example, "key 38\nkey 4" records "38" and leaves "key 4".
    for (qsizetype End; (End = FBuffer.indexOf('\n')) >= 0; FBuffer.remove(0, End + 1)) {
        const QString Line = QString::fromUtf8(FBuffer.left(End));
        if (Line.startsWith("window "))
            FWindow = Line.mid(7);
        else if (Line.startsWith("key "))
            FKeys << Line.mid(4);
    }
}
