/*
 * Keeps the recorded session kind in a file-local value, X11 by default.
 */
#include "SessionKind.h"

namespace {
TSessionKind Recorded = TSessionKind::X11;
}

void RecordSessionKind(TSessionKind Kind) { Recorded = Kind; }

TSessionKind SessionKind() { return Recorded; }
