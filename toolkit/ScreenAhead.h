#pragma once
// Widgets whose new look was drawn straight into their window on the screen, ahead
// of Qt's backing store. Qt answers an expose of the window from its backing store,
// and moves an opaque widget by copying its pixels there, which would show the old
// look; before either, these widgets are repainted into it.
#include <QVarLengthArray>
#include <QWidget>

namespace ScreenAhead {

// W has just been drawn on the screen, ahead of the backing store. What was drawn
// goes to the server at once, or at the end of the batch that is open.
void Drawn(QWidget& W);

// While one lives, what is drawn on the screen goes to the server in one write as
// it ends: a timer's tick draws its button and label together.
class TBatch {
public:
    TBatch();
    ~TBatch();
    TBatch(const TBatch&) = delete;
    TBatch& operator=(const TBatch&) = delete;
};

// Rectangles that do not overlap, in no particular order (platform::TRects).
using TRects = QVarLengthArray<QRect, 8>;

// What of Part of W the screen shows of W, in its window's device pixels: what Qt
// counts as W's visible region there (W cut to its parents, less the opaque widgets
// over it). Empty when W cannot be drawn on the screen exactly as Qt would paint it:
// a native window of its own in between, a widget over it that lets W show through
// or is cut to a mask or drawn through an effect, or edges that do not fall on whole
// device pixels.
TRects ShownOnScreen(const QWidget& W, const QRect& Part);

} // namespace ScreenAhead
