#pragma once
// A window of one colour, from a small client of the test's own (key_recorder), that
// records every key it receives; and where an X window lies on the screen.
#include <QProcess>
#include <QRect>
#include <QStringList>

// The client area of an X window on the screen, without a frame.
QRect ClientRect(const QString& Id);

class TRecorder {
public:
    // Starts the client with its window of Colour ("RRGGBB") at At, and waits until
    // the window is mapped.
    TRecorder(const QString& Colour, const QRect& At);
    ~TRecorder();
    QString Window();
    // The keycodes received so far, in order.
    QStringList Keys();
    QPoint Centre() { return ClientRect(Window()).center(); }

private:
    void Read();
    QProcess FProcess;
    QByteArray FBuffer;
    QString FWindow;
    QStringList FKeys;
};
