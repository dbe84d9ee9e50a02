#pragma once
// An Xvfb of the test's own on a free display number, for cases that kill the
// server or need a screen the shared one lacks.
#include <QProcess>
#include <QString>
#include <QStringList>

#include <csignal>

class TXServer {
public:
    explicit TXServer(const QString& Screen = "1024x768x24", const QStringList& Extra = {})
    {
        FProcess.start("Xvfb", QStringList{"-displayfd", "1", "-screen", "0", Screen, "-nolisten", "tcp"} + Extra);
        while (FProcess.waitForReadyRead(10000) && !FProcess.canReadLine()) {
        }
        FDisplay = ":" + QString::fromLatin1(FProcess.readLine().trimmed());
    }
    ~TXServer()
    {
        FProcess.kill();
        FProcess.waitForFinished();
    }
    TXServer(const TXServer&) = delete;
    TXServer& operator=(const TXServer&) = delete;
    QString Display() const { return FDisplay; }
    void Kill(int Signal) { ::kill(pid_t(FProcess.processId()), Signal); }

private:
    QProcess FProcess;
    QString FDisplay;
};
