#include "DrawnRegionsX11.h"

#include <cstdlib>
#include <memory>

// X headers last: their macros clash with Qt's.
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h> // xcb_poll_for_reply
#include <xcb/xfixes.h>

namespace platform {
namespace {

// Sequence numbers wrap; A came after B when it is at most half the range ahead.
bool NotBefore(std::uint32_t A, std::uint32_t B) { return std::int32_t(A - B) >= 0; }

} // namespace

void TDrawnRegions::Start(xcb_connection_t* C, std::uint32_t Root)
{
    if (FDamage || !C || !Root)
        return;
    // Reported once the region goes from empty to not: after each cut, the first
    // drawing tells, and the rest waits in the server for the next cut.
    FDamage = xcb_generate_id(C);
    xcb_damage_create(C, FDamage, Root, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
    // A new damage object starts with the whole window drawn: old news, dropped.
    FLatest = xcb_damage_subtract(C, FDamage, XCB_NONE, XCB_NONE).sequence;
    FRegion = xcb_generate_id(C);
    xcb_xfixes_create_region(C, FRegion, 0, nullptr);
    FUnknown = false;
    FCuts.clear();
}

void TDrawnRegions::Stop(xcb_connection_t* C)
{
    if (!FDamage)
        return;
    if (C && !xcb_connection_has_error(C)) {
        for (const TCut& Sent : FCuts)
            xcb_discard_reply(C, Sent.Fetch);
        xcb_damage_destroy(C, FDamage);
        xcb_xfixes_destroy_region(C, FRegion);
    }
    FDamage = FRegion = 0;
    FUnknown = false;
    FCuts.clear();
}

std::uint32_t TDrawnRegions::Cut(xcb_connection_t* C)
{
    if (!FDamage)
        return 0;
    // The region goes to FRegion and empties; the fetch right after reads it. Requests
    // on one connection are handled in order, so the one region serves every cut.
    const std::uint32_t Sequence = xcb_damage_subtract(C, FDamage, XCB_NONE, FRegion).sequence;
    const std::uint32_t Fetch = xcb_xfixes_fetch_region(C, FRegion).sequence;
    FCuts.append({Sequence, Fetch, FLatest});
    FLatest = Sequence;
    FUnknown = false;
    return Sequence;
}

void TDrawnRegions::Reported(std::uint32_t Sequence)
{
    // Reported before the latest cut was handled: that cut takes it in.
    if (FDamage && NotBefore(Sequence, FLatest))
        FUnknown = true;
}

bool TDrawnRegions::Answer(xcb_connection_t* C, bool Wait)
{
    if (FCuts.isEmpty())
        return false;
    const TCut Oldest = FCuts.front();
    xcb_xfixes_fetch_region_reply_t* Raw = nullptr;
    if (Wait) {
        Raw = xcb_xfixes_fetch_region_reply(C, {Oldest.Fetch}, nullptr);
    } else {
        void* Reply = nullptr;
        if (!xcb_poll_for_reply(C, Oldest.Fetch, &Reply, nullptr))
            return false;
        Raw = static_cast<xcb_xfixes_fetch_region_reply_t*>(Reply);
    }
    const std::unique_ptr<xcb_xfixes_fetch_region_reply_t, decltype(&std::free)> Reply(Raw, &std::free);
    FCuts.erase(FCuts.begin());
    FAnswerSince = Oldest.Since;
    FAnswerCut = Oldest.Sequence;
    FAnswer.clear();
    // No answer: the connection broke (our region lives as long as the damage object),
    // which every reading and collection tells of by itself.
    if (!Reply)
        return true;
    const xcb_rectangle_t* R = xcb_xfixes_fetch_region_rectangles(Reply.get());
    const int Count = xcb_xfixes_fetch_region_rectangles_length(Reply.get());
    for (int I = 0; I < Count; ++I)
        FAnswer.append(QRect(R[I].x, R[I].y, R[I].width, R[I].height));
    return true;
}

} // namespace platform
