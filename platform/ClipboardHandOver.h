#pragma once
// Hands the clipboard to a clipboard manager (ICCCM SAVE_TARGETS) while the event
// loop still answers the manager's requests, waiting a bounded time. Qt's own
// hand-over, as its application object ends, waits 5 s for a manager that never
// answers and then lets the copy go; this one gives up sooner, so the picker's own
// keeper can take over.

namespace platform {

enum class THandOver { NoManager, Taken, NoAnswer };

// Only on the xcb platform and while this process owns the clipboard.
THandOver HandClipboardToManager(int TimeoutMs);

// Runs the event loop until Qt has seen that another client owns the clipboard (at
// most TimeoutMs), so that it does not try a hand-over of its own on the way out.
void SettleClipboardOwnership(int TimeoutMs);

} // namespace platform
