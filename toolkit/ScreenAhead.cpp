#include "ScreenAhead.h"

#include "ScreenCopy.h"

#include <QEvent>
#include <QGraphicsEffect>
#include <QPointer>
#include <QThread>
#include <QVarLengthArray>
#include <QWindow>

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

// Whether a widget painted after W over it (a child, or a sibling above W or above
// one of its parents) does not paint all of itself: W would show through it.
bool LetsThrough(const QWidget& W)
{
    // Asked on every tick: a widget is told by its flag. (qobject_cast from a pointer
    // that is not const asks the meta-object.)
    const auto Widget = [](const QObject* O) { return O->isWidgetType() ? static_cast<const QWidget*>(O) : nullptr; };
    const auto Lets = [](const QWidget* Over) {
        return Over && !Over->isWindow() && Over->isVisible() && !Over->testAttribute(Qt::WA_OpaquePaintEvent);
    };
    for (const QObject* Child : W.children())
        if (Lets(Widget(Child)))
            return true;
    for (const QWidget* A = &W; A && !A->isWindow(); A = A->parentWidget()) {
        const QObjectList& Siblings = A->parentWidget()->children();
        for (qsizetype I = Siblings.indexOf(A) + 1; I < Siblings.size(); ++I) {
            const QWidget* Over = Widget(Siblings[I]);
            if (Lets(Over) && Over->geometry().intersects(A->geometry()))
                return true;
        }
    }
    return false;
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

QRegion ShownOnScreen(const QWidget& W, const QRect& Part)
{
    const QWidget* Window = W.window();
    if (&W == Window || W.nativeParentWidget() != Window || !Window->windowHandle() || LetsThrough(W)
        || ShapedOrEffected(W))
        return {};
    const qreal Scale = Window->devicePixelRatioF();
    const QPoint Offset = W.mapTo(Window, QPoint());
    const QRegion Visible = W.visibleRegion() & Part;
    QVarLengthArray<QRect, 8> Out;
    for (const QRect& R : Visible) {
        const QRectF Exact(QPointF(R.topLeft() + Offset) * Scale, QSizeF(R.size()) * Scale);
        const QRect Whole = Exact.toRect();
        if (QRectF(Whole) != Exact)
            return {};
        Out.append(Whole);
    }
    // Mostly one rectangle, which needs no region arithmetic.
    if (Out.size() == 1)
        return QRegion(Out[0]);
    QRegion Region;
    for (const QRect& R : Out)
        Region += R;
    return Region;
}

} // namespace ScreenAhead
