/*
 * Caches the RandR monitor rectangles and the root's size for one root, and acts as a native event
 * filter on Qt's connection. Each query re-reads both when it is asked about a different root or
 * the cache is stale. The filter marks the cache stale on RandR screen-change and notify events
 * and on a ConfigureNotify of the cached root. An empty monitor list, as on a server without RandR
 * or before RandR 1.5, counts every point as covered.
 */
#include "MonitorsX11.h"

#include <QByteArray>
#include <QCoreApplication>

#include <cstdlib>

// X headers last: their macros clash with Qt's.
#include <xcb/randr.h>
#include <xcb/xcb.h>

namespace platform {

TMonitorList::TMonitorList()
{
    // Without an application object the filter is never installed, so the list is read again only
    // for a new root or after MarkStale.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installNativeEventFilter(this);
}

TMonitorList::~TMonitorList()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

// Qt selects the RandR notifications on its root; a monitor set or removed with
// xrandr --setmonitor/--delmonitor shows only as a ConfigureNotify of the root.
bool TMonitorList::nativeEventFilter(const QByteArray& Type, void* Message, qintptr*)
{
    if (Type != "xcb_generic_event_t")
        return false;
    const auto* E = static_cast<const xcb_generic_event_t*>(Message);
    // Masking the top bit, which marks events sent with SendEvent, lets those events count too.
    const std::uint8_t Kind = E->response_type & 0x7F;
    // FRandREvents stays 0 until a read finds RandR, so no core event code is taken for a RandR
    // one.
    if (FRandREvents
        && (Kind == FRandREvents + XCB_RANDR_SCREEN_CHANGE_NOTIFY || Kind == FRandREvents + XCB_RANDR_NOTIFY))
        FStale = true;
    if (Kind == XCB_CONFIGURE_NOTIFY
        && reinterpret_cast<const xcb_configure_notify_event_t*>(E)->window == FRoot)
        FStale = true;
    return false;
}

QVector<QRect> TMonitorList::Monitors(xcb_connection_t* C, std::uint32_t Root)
{
    // RootRect runs first so that a stale list is re-read before FMonitors is looked at.
    const QRect Whole = RootRect(C, Root);
    if (!FMonitors.isEmpty())
        return FMonitors;
    return Whole.isEmpty() ? QVector<QRect>{} : QVector<QRect>{Whole};
}

QRect TMonitorList::RootRect(xcb_connection_t* C, std::uint32_t Root)
{
    if (Root != FRoot || FStale)
        Read(C, Root);
    return FRootRect;
}

bool TMonitorList::Covers(xcb_connection_t* C, std::uint32_t Root, int X, int Y)
{
    if (Root != FRoot || FStale)
        Read(C, Root);
    // This also counts points outside the root as covered.
    if (FMonitors.isEmpty())
        return true;
    for (const QRect& M : FMonitors)
        if (M.contains(X, Y))
            return true;
    return false;
}

bool TMonitorList::Covers(xcb_connection_t* C, std::uint32_t Root, const QRect& R)
{
    if (Root != FRoot || FStale)
        Read(C, Root);
    if (FMonitors.isEmpty())
        return true;
    // A rectangle that spans two adjacent monitors gives false, because no single monitor holds
    // it.
    for (const QRect& M : FMonitors)
        if (M.contains(R))
            return true;
    return false;
}

void TMonitorList::Read(xcb_connection_t* C, std::uint32_t Root)
{
    FStale = false;
    FRoot = Root;
    FMonitors.clear();
    FRootRect = {};
    const xcb_query_extension_reply_t* RandR = xcb_get_extension_data(C, &xcb_randr_id);
    FRandREvents = RandR && RandR->present ? RandR->first_event : 0;
    // The root's size goes out together with the monitor list: one wait for both.
    const xcb_get_geometry_cookie_t Geometry = xcb_get_geometry(C, Root);
    xcb_randr_get_monitors_cookie_t Cookie{};
    if (FRandREvents)
        Cookie = xcb_randr_get_monitors(C, Root, 1);
    if (xcb_get_geometry_reply_t* G = xcb_get_geometry_reply(C, Geometry, nullptr)) {
        FRootRect = QRect(0, 0, G->width, G->height);
        std::free(G);
    }
    if (!FRandREvents)
        return;
    xcb_generic_error_t* Error = nullptr;
    xcb_randr_get_monitors_reply_t* Reply = xcb_randr_get_monitors_reply(C, Cookie, &Error);
    std::free(Error); // a server before RandR 1.5: no monitor list
    if (!Reply)
        return;
    for (auto It = xcb_randr_get_monitors_monitors_iterator(Reply); It.rem; xcb_randr_monitor_info_next(&It))
        FMonitors << QRect(It.data->x, It.data->y, It.data->width, It.data->height);
    std::free(Reply);
}

} // namespace platform
