#include "ScreenAhead.h"

#include "Rects.h"
#include "ScreenCopy.h"

#include <QEvent>
#include <QGraphicsEffect>
#include <QPointer>
#include <QThread>
#include <QVarLengthArray>
#include <QWindow>

#include <type_traits>

namespace {

// Sits on a top-level window's QWindow and sees its exposes before Qt handles them,
// and on the widgets drawn ahead and their parents, whose moves Qt makes by copying
// pixels in the backing store.
class TAheadWatch : public QObject {
public:
    explicit TAheadWatch(QWindow* Window) : QObject(Window) { Window->installEventFilter(this); }
    static TAheadWatch* Of(QWindow* Window)
    {
        for (QObject* Child : Window->children())
            if (auto* Watch = dynamic_cast<TAheadWatch*>(Child))
                return Watch;
        return new TAheadWatch(Window);
    }
    void Add(QWidget* W)
    {
        for (const QPointer<QWidget>& Known : FWidgets)
            if (Known == W)
                return;
        FWidgets.append(W);
        for (QWidget* Moving = W; Moving && !Moving->isWindow(); Moving = Moving->parentWidget())
            Moving->installEventFilter(this); // installed once however often asked
    }
    bool eventFilter(QObject* Watched, QEvent* E) override
    {
        if ((E->type() == QEvent::Expose && Watched == parent()) || (E->type() == QEvent::Move && Watched != parent()))
            for (const QPointer<QWidget>& W : FWidgets)
                if (W)
                    W->update();
        return false;
    }

private:
    QList<QPointer<QWidget>> FWidgets;
};

// What a widget painted after W and over it (a child, or a sibling above W or above
// one of its parents) does: nothing (hidden, or no widget), hides W where it lies,
// may let W show through there, or may paint past its rectangle. Asked for every
// sibling on every tick.
enum class TOver { Nothing, Covers, Unknown, Anywhere };
TOver OverOf(const QObject* O)
{
    // A widget is told by its flag (qobject_cast from a pointer that is not const
    // asks the meta-object).
    if (!O->isWidgetType())
        return TOver::Nothing;
    const auto* Over = static_cast<const QWidget*>(O);
    if (Over->isWindow() || !Over->isVisible())
        return TOver::Nothing;
    // An effect (a shadow, say) may paint past the widget's rectangle.
    if (Over->graphicsEffect())
        return TOver::Anywhere;
    // One that does not paint all of itself lets W show through; one with a mask or
    // an effect is painted otherwise than its rectangle says.
    if (!Over->testAttribute(Qt::WA_OpaquePaintEvent) || !Over->mask().isEmpty())
        return TOver::Unknown;
    return TOver::Covers;
}

// Whether W or a parent is drawn through an effect or cut to a mask: Qt paints it
// otherwise than its rectangles say.
bool ShapedOrEffected(const QWidget& W)
{
    for (const QWidget* A = &W; A; A = A->isWindow() ? nullptr : A->parentWidget())
        if (A->graphicsEffect() || !A->mask().isEmpty())
            return true;
    return false;
}

static_assert(std::is_same_v<ScreenAhead::TRects, platform::TRects>, "cut with platform::Subtract");

// Part of W (in W's coordinates) that Qt counts as visible, in its window's
// coordinates: W cut to its parents and the window, less the widgets over it. Qt's
// visibleRegion does this with region arithmetic on every call, a few thousand
// instructions a tick for the eyedropper's button. false where a widget over W
// could let it show through.
bool VisiblePart(const QWidget& W, const QRect& Part, ScreenAhead::TRects& Out)
{
    QPoint At = W.mapTo(W.window(), QPoint()); // of the widget of this level
    QRect Clip = Part.translated(At) & QRect(At, W.size());
    // W's children first, then at each level up the siblings painted after.
    struct TLevel {
        const QWidget* Parent;
        qsizetype From; // the first child of Parent painted over this level
        QPoint ParentAt;
    };
    QVarLengthArray<TLevel, 8> Levels;
    Levels.append({&W, 0, At});
    for (const QWidget* A = &W; !A->isWindow(); A = A->parentWidget()) {
        const QWidget* Parent = A->parentWidget();
        At -= A->pos();
        Clip &= QRect(At, Parent->size());
        Levels.append({Parent, Parent->children().indexOf(A) + 1, At});
    }
    Out.clear();
    if (Clip.isEmpty())
        return true;
    Out.append(Clip);
    for (const TLevel& L : Levels) {
        const QObjectList& Children = L.Parent->children();
        for (qsizetype I = L.From; I < Children.size(); ++I) {
            const TOver Over = OverOf(Children[I]);
            if (Over == TOver::Nothing)
                continue;
            if (Over == TOver::Anywhere)
                return false;
            const QRect Place = static_cast<const QWidget*>(Children[I])->geometry().translated(L.ParentAt);
            if (!Place.intersects(Clip))
                continue;
            if (Over == TOver::Unknown)
                return false;
            platform::Subtract(Out, Place);
        }
    }
    return true;
}

int OpenBatches = 0;
int BatchLoopLevel = 0; // of the outermost batch: an event loop run inside it sends at once
bool Unsent = false;

} // namespace

namespace ScreenAhead {

TBatch::TBatch()
{
    if (OpenBatches++ == 0)
        BatchLoopLevel = QThread::currentThread()->loopLevel();
}

TBatch::~TBatch()
{
    if (--OpenBatches == 0 && Unsent) {
        Unsent = false;
        platform::FlushOnScreen();
    }
}

void Drawn(QWidget& W)
{
    if (OpenBatches > 0 && QThread::currentThread()->loopLevel() == BatchLoopLevel)
        Unsent = true;
    else
        platform::FlushOnScreen();
    QWindow* Window = W.window()->windowHandle();
    if (!Window)
        return;
    TAheadWatch::Of(Window)->Add(&W);
}

TRects ShownOnScreen(const QWidget& W, const QRect& Part)
{
    const QWidget* Window = W.window();
    TRects Out;
    if (&W == Window || !W.isVisible() || W.nativeParentWidget() != Window || !Window->windowHandle()
        || ShapedOrEffected(W) || !VisiblePart(W, Part, Out))
        return {};
    const qreal Scale = Window->devicePixelRatioF();
    if (Scale == 1)
        return Out;
    for (QRect& R : Out) {
        const QRectF Exact(QPointF(R.topLeft()) * Scale, QSizeF(R.size()) * Scale);
        R = Exact.toRect();
        if (QRectF(R) != Exact)
            return {};
    }
    return Out;
}

} // namespace ScreenAhead
