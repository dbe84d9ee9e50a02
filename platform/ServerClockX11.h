#pragma once
// The X server's own clock (the SYNC extension's SERVERTIME counter), so that a
// request can wait in the server until a moment of ours: the server then does the
// waiting, and its answer is there when we look, with no wake-up of ours to send
// the request and none to wait for the answer.
#include <cstdint>

typedef struct xcb_connection_t xcb_connection_t;

namespace platform {

// Milliseconds on the clock QElapsedTimer counts by (msecsSinceReference).
std::int64_t MonotonicMs();

class TServerClock {
public:
    // Ignore: the extension counts as missing (for tests of the fallback).
    explicit TServerClock(bool Ignore = false) : FIgnore(Ignore) {}

    // Whether requests on C can be held; the first call on a connection finds the
    // counter and measures the server's clock against ours (two round trips).
    bool Ready(xcb_connection_t* C, unsigned Generation);
    // Every request sent on C after this one waits in the server until our clock
    // reads At, less a millisecond for the server's clock to be read in whole ones.
    void HoldUntil(xcb_connection_t* C, std::int64_t At) const;

private:
    bool Measure(xcb_connection_t* C);

    bool FIgnore;
    unsigned FGeneration = 0; // of the connection measured; 0: none
    bool FPresent = false;
    std::uint32_t FCounter = 0;
    std::int64_t FOffset = 0; // the server's milliseconds less ours
};

} // namespace platform
