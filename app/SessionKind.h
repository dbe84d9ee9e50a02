#pragma once
// Which kind of desktop session the picker runs in, decided once at start-up by the
// platform check. Where the screen cannot be read (natively on Wayland, or on an
// XWayland server) the eyedropper asks the desktop portal for a colour instead.
enum class TSessionKind { X11, Wayland };

void RecordSessionKind(TSessionKind Kind);

// The kind recorded; X11 where none was (the in-process tests).
TSessionKind SessionKind();
