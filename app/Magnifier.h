#pragma once
// The eyedropper's magnifier: a small window beside the pointer that shows the square
// of physical screen pixels around it, each as a solid block, the pointer's own pixel
// (the reading) framed in the middle. It never takes the focus or any input and the
// window manager never sees it. Everything it shows comes with the tick's reading;
// it reads nothing itself.
#include "ScreenBackend.h"
#include "WindowX11.h"

#include <QImage>
#include <QWidget>

#include <cstdint>

class TMagnifier : public QWidget {
    Q_OBJECT
public:
    static constexpr int Side = 11; // screen pixels across
    static constexpr int Gap = 24;  // physical pixels from the pointer to the near corner

    explicit TMagnifier(QWidget* Owner);

    // Before a reading at (X, Y): moves away if it covers the square around that
    // point. false while the screen at (X, Y) may still show this window.
    bool MakeWay(int X, int Y);
    // After the reading at (X, Y): shows Area (the reading in its middle) beside the
    // pointer; hides where the reading failed or no place on the monitor fits.
    void Follow(int X, int Y, std::uint32_t Reading, const platform::TPixelArea& Area);
    void Stop();
    // Where it lies on the root, in physical pixels; empty while hidden.
    QRect Place() const { return isVisible() ? FPlace : QRect(); }
    int BlockSize() const { return FBlock; }
    int Repaints() const { return FRepaints; }

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void Measure();
    bool MoveTo(const QPoint& Corner);
    // Into Out, whose room is kept from tick to tick.
    void Blocks(const QVector<bool>& Only, QVector<platform::TBlock>& Out) const;
    void Draw(const platform::TPixelArea& Before);
    void Hide();

    qreal FRatio = 0;
    int FBlock = 0;  // device pixels per screen pixel
    int FFrame = 0;  // width of the centre's frame and of the border
    int FDevice = 0; // the window's side in device pixels
    QRect FPlace;
    platform::TPixelArea FShown;
    platform::TPixelArea FUnshown; // the picture shown before FShown, or none
    QImage FImage;            // what Qt paints on an expose
    bool FImageStale = true;  // FImage is made again before it is next painted
    bool FPainted = false;    // Qt has painted the window since it was last shown
    bool FFilledSincePaint = false; // the server's fills are newer than Qt's copy
    bool FWatchingExposes = false;
    int FRepaints = 0;
    // Kept from tick to tick, for their room.
    QVector<bool> FChanged;
    QVector<platform::TBlock> FBlocks;
};
