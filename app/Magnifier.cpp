#include "Magnifier.h"

#include "MagnifierPlacement.h"
#include "Screen.h"
#include "WindowX11.h"

#include <QPainter>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr std::uint32_t NoPixel = 0xFFFFFFFF;
constexpr std::uint32_t Border = 0x303030; // 0xRRGGBB

// A reading ($00BBGGRR) as 0xRRGGBB; where the screen shows nothing, the border.
std::uint32_t BlockRgb(std::uint32_t P)
{
    return P == NoPixel ? Border : (P & 0xFF) << 16 | (P & 0xFF00) | (P >> 16 & 0xFF);
}

// A frame that stands out against the centre: dark on light colours, light on dark.
std::uint32_t FrameAgainst(std::uint32_t Rgb)
{
    const std::uint32_t Luma = (299 * (Rgb >> 16) + 587 * (Rgb >> 8 & 0xFF) + 114 * (Rgb & 0xFF)) / 1000;
    return Luma >= 128 ? 0x000000 : 0xFFFFFF;
}

QRect Square(int X, int Y)
{
    const int Half = TMagnifier::Side / 2;
    return QRect(X - Half, Y - Half, TMagnifier::Side, TMagnifier::Side);
}

} // namespace

TMagnifier::TMagnifier(QWidget* Owner)
    : QWidget(Owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint
                         | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus
                         | Qt::WindowTransparentForInput)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_X11DoNotAcceptFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

// The window's size in device pixels is a whole number of Qt's units at the current
// scale, so that the picture reaches the screen one to one.
void TMagnifier::Measure()
{
    const qreal Ratio = devicePixelRatioF();
    if (Ratio == FRatio)
        return;
    FRatio = Ratio;
    FBlock = std::max(6, int(std::lround(6 * Ratio)));
    FFrame = std::max(1, int(std::lround(Ratio)));
    int Units = int(std::ceil((Side * FBlock + 2 * FFrame) / Ratio - 1e-9));
    for (int Tries = 0; Tries < 8 && std::abs(Units * Ratio - std::round(Units * Ratio)) > 1e-6; ++Tries)
        ++Units;
    FDevice = int(std::lround(Units * Ratio));
    setFixedSize(Units, Units);
    // Qt's resize carries the place Qt last knew; it must reach the server before
    // our next move does, over the other connection.
    if (isVisible())
        platform::SettleNativeWindows();
    FShown = {};
    FPainted = false;
}

bool TMagnifier::MakeWay(int X, int Y)
{
    if (isVisible() && FPlace.intersects(Square(X, Y))) {
        const QRect Left = FPlace;
        const std::optional<QPoint> Corner = PlaceMagnifier({X, Y}, FPlace.size(), platform::ScreenMonitors(), Gap);
        if (!Corner || !MoveTo(*Corner)) {
            Hide();
            platform::SettleNativeWindows();
        }
        platform::ScreenVacated(Left, Place());
    }
    return platform::ScreenSettled(X, Y);
}

void TMagnifier::Follow(int X, int Y, std::uint32_t Reading, const platform::TPixelArea& Area)
{
    Measure();
    const std::optional<QPoint> Corner =
        Reading == NoPixel ? std::nullopt
                           : PlaceMagnifier({X, Y}, {FDevice, FDevice}, platform::ScreenMonitors(), Gap);
    if (!Corner) {
        Stop();
        return;
    }
    // Written into the picture of the tick before, which is no longer needed: a
    // moving tick allocates nothing.
    platform::TPixelArea& Next = FUnshown;
    Next.Left = Next.Top = 0; // where it was read does not change the picture
    Next.Side = Side;
    Next.Pixels.resize(Side * Side);
    std::uint32_t* Pixels = Next.Pixels.data();
    if (Area.Side == Side && Area.Pixels.size() == Side * Side)
        std::copy(Area.Pixels.cbegin(), Area.Pixels.cend(), Pixels);
    else // a screen that reads no square: the reading alone
        std::fill(Pixels, Pixels + Side * Side, NoPixel);
    Pixels[(Side / 2) * Side + Side / 2] = Reading;
    if (Next != FShown) {
        std::swap(FShown, Next);
        Draw(Next);
    }
    const bool Moving = !isVisible() || *Corner != FPlace.topLeft();
    const QRect Left = Place();
    if (Moving)
        MoveTo(*Corner);
    // The new blocks, the move and the marker of the place left reach the server
    // together, in that order.
    if (Moving && !Left.isEmpty())
        platform::ScreenVacated(Left, Place());
    platform::FlushNativeWindows();
}

void TMagnifier::Stop()
{
    if (!isVisible())
        return;
    const QRect Left = FPlace;
    Hide();
    platform::SettleNativeWindows(); // the window is gone before the marker says so
    platform::ScreenVacated(Left);
}

// Places the window natively, in physical pixels; where that cannot be done (not on
// X11) Qt places it in its own units.
bool TMagnifier::MoveTo(const QPoint& Corner)
{
    FPlace = QRect(Corner, QSize(FDevice, FDevice));
    if (!isVisible()) {
        move(QPoint(int(Corner.x() / FRatio), int(Corner.y() / FRatio)));
        show();
        if (!FWatchingExposes && windowHandle()) {
            windowHandle()->installEventFilter(this);
            FWatchingExposes = true;
        }
        // Qt has had the news of the mapping; the moves that follow need not wake it.
        platform::QuietNativeWindow(winId(), true);
        // The window is moved and drawn over another connection than Qt made it on.
        platform::SettleNativeWindows();
    }
    if (!platform::MoveNativeWindow(winId(), Corner.x(), Corner.y()))
        move(QPoint(int(Corner.x() / FRatio), int(Corner.y() / FRatio)));
    return true;
}

// The picture as solid rectangles in device pixels, painted in order: the border,
// the blocks of Only (all when Only is empty), and the centre's frame with its block.
// Neighbours in a row of the same colour are one rectangle: a view of the screen is
// mostly runs of one colour, and every rectangle costs its fill.
void TMagnifier::Blocks(const QVector<bool>& Only, QVector<platform::TBlock>& Out) const
{
    Out.clear();
    if (Only.isEmpty())
        Out.append({QRect(0, 0, FDevice, FDevice), Border});
    const int Origin = (FDevice - Side * FBlock) / 2;
    // Every tick walks all the blocks: straight over the arrays, a row at a time.
    const std::uint32_t* Pixels = FShown.Pixels.constData();
    const bool* Wanted = Only.isEmpty() ? nullptr : Only.constData();
    const auto Same = [](std::uint32_t A, std::uint32_t B) { return A == B || BlockRgb(A) == BlockRgb(B); };
    for (int Row = 0; Row < Side; ++Row) {
        const std::uint32_t* Line = Pixels + Row * Side;
        const bool* Want = Wanted ? Wanted + Row * Side : nullptr;
        for (int Column = 0; Column < Side;) {
            if (Want && !Want[Column]) {
                ++Column;
                continue;
            }
            int End = Column + 1;
            while (End < Side && (!Want || Want[End]) && Same(Line[End], Line[Column]))
                ++End;
            Out.append({QRect(Origin + Column * FBlock, Origin + Row * FBlock, (End - Column) * FBlock, FBlock),
                        BlockRgb(Line[Column])});
            Column = End;
        }
    }
    constexpr int Middle = Side / 2;
    if (!Only.isEmpty() && !Only[Middle * Side + Middle])
        return;
    const std::uint32_t Edge = FrameAgainst(BlockRgb(FShown.At(Middle, Middle)));
    const QRect Frame(Origin + Middle * FBlock, Origin + Middle * FBlock, FBlock, FBlock);
    Out.append({QRect(Frame.left(), Frame.top(), FBlock, FFrame), Edge});
    Out.append({QRect(Frame.left(), Frame.bottom() + 1 - FFrame, FBlock, FFrame), Edge});
    Out.append({QRect(Frame.left(), Frame.top(), FFrame, FBlock), Edge});
    Out.append({QRect(Frame.right() + 1 - FFrame, Frame.top(), FFrame, FBlock), Edge});
}

// Shows FShown: on X, only the blocks that differ from Before, filled by the server;
// elsewhere, or before the window has been painted once, through Qt.
void TMagnifier::Draw(const platform::TPixelArea& Before)
{
    FImageStale = true;
    if (isVisible() && FPainted && Before.Side == Side) {
        FChanged.resize(Side * Side);
        bool* Changed = FChanged.data();
        const std::uint32_t* Was = Before.Pixels.constData();
        const std::uint32_t* Is = FShown.Pixels.constData();
        for (int I = 0; I < Side * Side; ++I)
            Changed[I] = Was[I] != Is[I];
        Blocks(FChanged, FBlocks);
        if (platform::FillNativeBlocks(winId(), FBlocks)) {
            ++FRepaints;
            FFilledSincePaint = true;
            return;
        }
    }
    update();
}

// Qt keeps its own copy of the picture for exposes, which the server's fills leave
// behind; an expose paints the picture anew instead.
bool TMagnifier::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() == QEvent::Expose && Watched == windowHandle() && FFilledSincePaint)
        update();
    return QWidget::eventFilter(Watched, Event);
}

// Qt hears of the unmapping, so that it paints the window again when next shown.
void TMagnifier::Hide()
{
    platform::QuietNativeWindow(winId(), false);
    hide();
    FPainted = false;
}

void TMagnifier::paintEvent(QPaintEvent*)
{
    ++FRepaints;
    if (FImageStale) {
        FImage = QImage(FDevice, FDevice, QImage::Format_RGB32);
        QPainter Image(&FImage);
        Blocks({}, FBlocks);
        for (const platform::TBlock& B : FBlocks)
            Image.fillRect(B.Rect, QColor::fromRgb(B.Rgb));
        Image.end();
        FImage.setDevicePixelRatio(FRatio);
        FImageStale = false;
    }
    QPainter P(this);
    P.drawImage(QPointF(0, 0), FImage);
    FPainted = true;
    FFilledSincePaint = false;
}
