#pragma once
// Keeps a copied code on the X clipboard after the picker has closed. A clipboard
// manager that runs is asked to take it over (SAVE_TARGETS) for about a second. Without
// one, or when it does not answer, the picker's own binary is started again as a small
// detached keeper that serves the text until another client takes the clipboard.
#include <cstddef>

namespace platform {

// The first argument that makes tpicker the keeper instead of the picker.
inline constexpr char KeepClipboardArgument[] = "--keep-clipboard";
// The longest text kept, in bytes; every conversion of it then fits one X request.
inline constexpr std::size_t MaxKeptTextBytes = 64 * 1024;

bool IsClipboardKeeper(int Argc, char* Argv[]);

// The keeper's whole life, without Qt: reads the text from stdin, takes the clipboard,
// detaches, writes "ready" to what was stdout and serves. Returns its exit status.
int RunClipboardKeeper();

// After the event loop, while the application object still exists: when this process
// owns the clipboard on X11, hands it to the manager or else starts the keeper and
// waits briefly until it owns the clipboard, so that it never goes without an owner.
// Either way Qt has nothing left to hand over as it ends.
void KeepClipboardAfterExit();

} // namespace platform
