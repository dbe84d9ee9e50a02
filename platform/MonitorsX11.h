#pragma once
// Which parts of the X root lie on a monitor. Where monitors differ in size, part of
// the root lies on none and holds whatever the server left there.
#include <QAbstractNativeEventFilter>
#include <QRect>
#include <QVector>

#include <cstdint>

typedef struct xcb_connection_t xcb_connection_t;

namespace platform {

// The RandR monitor list, read when first needed and again once it has been marked
// stale: by the sampler on the layout notifications of its own connection, and by
// this filter on those that reach Qt's. A server without RandR monitors counts the
// whole root as covered.
class TMonitorList : public QAbstractNativeEventFilter {
public:
    TMonitorList();
    ~TMonitorList() override;

    void MarkStale() { FStale = true; }
    // Whether (X, Y) of Root lies on an active monitor; a stale list is read over C.
    bool Covers(xcb_connection_t* C, std::uint32_t Root, int X, int Y);
    // Whether one active monitor holds all of R.
    bool Covers(xcb_connection_t* C, std::uint32_t Root, const QRect& R);
    // The active monitors, or the whole root on a server without RandR monitors.
    QVector<QRect> Monitors(xcb_connection_t* C, std::uint32_t Root);
    // The root's size as of the latest read of the list.
    QRect RootRect(xcb_connection_t* C, std::uint32_t Root);

    bool nativeEventFilter(const QByteArray& Type, void* Message, qintptr*) override;

private:
    void Read(xcb_connection_t* C, std::uint32_t Root);

    std::uint32_t FRoot = 0;
    std::uint8_t FRandREvents = 0; // RandR's first event code; 0 without RandR
    bool FStale = true;
    QVector<QRect> FMonitors;
    QRect FRootRect;
};

} // namespace platform
