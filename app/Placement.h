#pragma once
// Where the main window opens: at its designed position whenever it fits there, and
// otherwise moved just enough to lie whole on the monitor that holds that position,
// so that a large scale factor never puts its controls out of reach.
#include <QPoint>
#include <QRect>

class QWidget;

// The top-left corner for Window on Monitor: unchanged where it fits; a window larger
// than the monitor keeps its top-left corner on it.
QPoint FitOnMonitor(const QRect& Window, const QRect& Monitor);

// Moves the (not yet shown) window by that rule, on the monitor at its position.
void PlaceOnMonitor(QWidget& Window);
