#include "ServerClockX11.h"

#include <QElapsedTimer>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

// X headers last: their macros clash with Qt's.
#include <xcb/sync.h>
#include <xcb/xcb.h>

namespace platform {
namespace {

struct TFree {
    void operator()(void* P) const { std::free(P); }
};
template <typename T> using TReply = std::unique_ptr<T, TFree>;

// The counter called SERVERTIME, or 0. The list is read by hand: each entry's name is
// padded to four bytes, which the generated iterator steps over wrongly.
std::uint32_t ServerTimeCounter(xcb_connection_t* C)
{
    TReply<xcb_sync_list_system_counters_reply_t> List(
        xcb_sync_list_system_counters_reply(C, xcb_sync_list_system_counters(C), nullptr));
    if (!List)
        return 0;
    const auto* At = reinterpret_cast<const std::uint8_t*>(List.get() + 1);
    const auto* End = reinterpret_cast<const std::uint8_t*>(List.get()) + sizeof(*List) + 4 * std::size_t(List->length);
    constexpr std::size_t Head = 14; // counter, resolution, name's length
    static const char Name[] = "SERVERTIME";
    for (std::uint32_t I = 0; I < List->counters_len && At + Head <= End; ++I) {
        std::uint32_t Counter = 0;
        std::uint16_t Length = 0;
        std::memcpy(&Counter, At, 4);
        std::memcpy(&Length, At + 12, 2);
        if (At + Head + Length > End)
            break;
        if (Length == sizeof Name - 1 && std::memcmp(At + Head, Name, Length) == 0)
            return Counter;
        At += (Head + Length + 3) & ~std::size_t(3);
    }
    return 0;
}

std::int64_t ValueOf(const xcb_sync_int64_t& V) { return std::int64_t(std::uint64_t(std::uint32_t(V.hi)) << 32 | V.lo); }

} // namespace

std::int64_t MonotonicMs()
{
    QElapsedTimer T;
    T.start();
    return T.msecsSinceReference();
}

bool TServerClock::Ready(xcb_connection_t* C, unsigned Generation)
{
    if (FIgnore || !C)
        return false;
    if (FGeneration != Generation) {
        FGeneration = Generation;
        FPresent = Measure(C);
    }
    return FPresent;
}

bool TServerClock::Measure(xcb_connection_t* C)
{
    const xcb_query_extension_reply_t* Sync = xcb_get_extension_data(C, &xcb_sync_id);
    if (!Sync || !Sync->present)
        return false;
    TReply<xcb_sync_initialize_reply_t> Version(xcb_sync_initialize_reply(C, xcb_sync_initialize(C, 3, 0), nullptr));
    FCounter = Version ? ServerTimeCounter(C) : 0;
    if (!FCounter)
        return false;
    // Halfway through a round trip stands for the moment the server read its clock;
    // the shortest of a few is the one a busy moment has spoilt least.
    std::int64_t Shortest = -1;
    for (int Try = 0; Try < 3; ++Try) {
        const std::int64_t Before = MonotonicMs();
        TReply<xcb_sync_query_counter_reply_t> Value(
            xcb_sync_query_counter_reply(C, xcb_sync_query_counter(C, FCounter), nullptr));
        const std::int64_t After = MonotonicMs();
        if (!Value)
            return false;
        if (Shortest < 0 || After - Before < Shortest) {
            Shortest = After - Before;
            FOffset = ValueOf(Value->counter_value) - (Before + After) / 2;
        }
    }
    return true;
}

void TServerClock::HoldUntil(xcb_connection_t* C, std::int64_t At) const
{
    const std::int64_t Until = At + FOffset - 1;
    xcb_sync_waitcondition_t Wait{};
    Wait.trigger.counter = FCounter;
    Wait.trigger.wait_type = XCB_SYNC_VALUETYPE_ABSOLUTE;
    Wait.trigger.wait_value.hi = std::int32_t(Until >> 32);
    Wait.trigger.wait_value.lo = std::uint32_t(Until);
    Wait.trigger.test_type = XCB_SYNC_TESTTYPE_POSITIVE_COMPARISON;
    // The server tells of a wait that ended this far past its value: never.
    Wait.event_threshold.hi = INT32_MAX;
    Wait.event_threshold.lo = UINT32_MAX;
    xcb_sync_await(C, 1, &Wait);
}

} // namespace platform
