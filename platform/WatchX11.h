#pragma once
// The server's notifications the eyedropper reads by, on the reading connection: raw
// pointer motion and button presses (XInput 2) on the root, changes of the monitor
// layout (RandR, and the root's ConfigureNotify that xrandr --setmonitor gives), and
// that drawing began (DAMAGE; where, TDrawnRegions asks). Subscribed only while
// someone listens, so nothing stays on the server and no event wakes the program
// while the eyedropper is off.
#include <cstdint>

typedef struct xcb_connection_t xcb_connection_t;

namespace platform {

class TX11Watch {
public:
    // Sync is not the watch's own: it lets the sampler's questions wait in the server.
    enum TExtension : unsigned { XInput = 1, Damage = 2, Sync = 4, XFixes = 8 };
    enum class TKind { Other, PointerMoved, ScreenChanged, LayoutChanged, ButtonPressed };
    struct TEvent {
        TKind Kind = TKind::Other;
        std::uint32_t Sequence = 0; // the last request the server had handled
    };

    // Extensions in Ignore count as missing (for tests of the fallback).
    explicit TX11Watch(unsigned Ignore = 0) : FIgnore(Ignore) {}

    // Whether the server has what the watch needs; asked once per watch. When not,
    // Missing() names the extension.
    bool Available(xcb_connection_t* C);
    void Start(xcb_connection_t* C, std::uint32_t Root);
    void Stop(xcb_connection_t* C);
    bool Active() const { return FActive; }
    const char* Missing() const { return FMissing; }

    // What one event of the connection says.
    TEvent Classify(const void* Event) const;

private:
    bool FindExtensions(xcb_connection_t* C);

    unsigned FIgnore;
    enum class TProbe { NotAsked, Present, Missing } FProbe = TProbe::NotAsked;
    bool FActive = false;
    const char* FMissing = nullptr;
    std::uint32_t FRoot = 0;
    std::uint8_t FXInputOpcode = 0;
    std::uint8_t FDamageEvents = 0;
    std::uint8_t FRandREvents = 0;
};

} // namespace platform
