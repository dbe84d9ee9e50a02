/*
 * Turns ending signals into a byte in a nonblocking pipe, which a socket notifier then reads on
 * the event loop.
 */
#include "Signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace {

int PipeRead = -1;
int PipeWrite = -1;
volatile std::sig_atomic_t Received = 0;

void OnSignal(int Signal)
{
    // Received stays set after the first signal, so any later signal takes this path.
    if (Received) {
        if (Signal == SIGHUP)
            return;
        // The user insists: end now, by the signal's own default action.
        std::signal(Signal, SIG_DFL);
        std::raise(Signal);
        return;
    }
    Received = Signal;
    // errno is saved because write may change it in the middle of interrupted code.
    const int Saved = errno;
    const unsigned char Byte = static_cast<unsigned char>(Signal);
    if (write(PipeWrite, &Byte, 1) < 0) {
        // The pipe is empty at this point, so a byte always fits.
    }
    errno = Saved;
}

} // namespace

bool CatchEndingSignals()
{
    int Fds[2];
    // Nonblocking so the handler never waits and the read loop stops once the pipe is drained.
    if (pipe2(Fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    PipeRead = Fds[0];
    PipeWrite = Fds[1];
    struct sigaction Action{};
    Action.sa_handler = &OnSignal;
    sigemptyset(&Action.sa_mask);
    Action.sa_flags = SA_RESTART;
    for (const int Signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(Signal, &Action, nullptr);
    return true;
}

void EndOnSignal(std::function<void()> End)
{
    // Does nothing unless CatchEndingSignals has succeeded and the application exists.
    if (PipeRead < 0 || !QCoreApplication::instance())
        return;
    auto* Notifier = new QSocketNotifier(PipeRead, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(Notifier, &QSocketNotifier::activated, Notifier, [Notifier, End = std::move(End)] {
        unsigned char Byte = 0;
        // Drains every byte so the notifier does not fire again.
        while (read(PipeRead, &Byte, 1) > 0) {
        }
        Notifier->setEnabled(false); // one ending is enough
        End();
    });
}
