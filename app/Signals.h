#pragma once
// SIGTERM, SIGINT and SIGHUP end the picker the way closing its window does, so that
// the copied code still goes to the clipboard keeper or manager and every object is
// freed. The handler only writes the signal into a pipe; the event loop reads it and
// runs the ending. While the program is ending, a second SIGTERM or SIGINT ends it at
// once; a repeated SIGHUP (a closing terminal may send two) is ignored.
#include <functional>

// Installs the handlers. Before the application object, so that a signal that comes
// during start-up waits in the pipe until the loop runs.
bool CatchEndingSignals();

// With the application object: End runs from the event loop on the first signal.
void EndOnSignal(std::function<void()> End);
