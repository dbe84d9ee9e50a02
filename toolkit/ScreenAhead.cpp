#include "ScreenAhead.h"

#include "ScreenCopy.h"

#include <QEvent>
#include <QPointer>
#include <QThread>
#include <QWindow>

namespace {

// Sits on a top-level window's QWindow and sees its exposes before Qt handles them.
class TAheadWatch : public QObject {
public:
    explicit TAheadWatch(QWindow* Window) : QObject(Window) { Window->installEventFilter(this); }
    void Add(QWidget* W)
    {
        for (const QPointer<QWidget>& Known : FWidgets)
            if (Known == W)
                return;
        FWidgets.append(W);
        W->installEventFilter(this);
    }
    bool eventFilter(QObject* Watched, QEvent* E) override
    {
        if (E->type() == QEvent::Expose && Watched == parent())
            for (const QPointer<QWidget>& W : FWidgets)
                if (W)
                    W->update();
        if (E->type() == QEvent::Move && Watched != parent())
            static_cast<QWidget*>(Watched)->update();
        return false;
    }

private:
    QList<QPointer<QWidget>> FWidgets;
};

// Whether a widget painted after W over it (a child, or a sibling above W or above
// one of its parents) does not paint all of itself: W would show through it.
bool LetsThrough(const QWidget& W)
{
    const auto Lets = [](const QWidget* Over) {
        return Over && !Over->isWindow() && Over->isVisible() && !Over->testAttribute(Qt::WA_OpaquePaintEvent);
    };
    for (const QObject* Child : W.children())
        if (Lets(qobject_cast<const QWidget*>(Child)))
            return true;
    for (const QWidget* A = &W; A && !A->isWindow(); A = A->parentWidget()) {
        const QObjectList& Siblings = A->parentWidget()->children();
        for (qsizetype I = Siblings.indexOf(A) + 1; I < Siblings.size(); ++I) {
            const auto* Over = qobject_cast<const QWidget*>(Siblings[I]);
            if (Lets(Over) && Over->geometry().intersects(A->geometry()))
                return true;
        }
    }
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
    auto* Watch = Window->findChild<TAheadWatch*>(QString(), Qt::FindDirectChildrenOnly);
    if (!Watch)
        Watch = new TAheadWatch(Window);
    Watch->Add(&W);
}

QRegion ShownOnScreen(const QWidget& W, const QRect& Part)
{
    const QWidget* Window = W.window();
    if (&W == Window || W.nativeParentWidget() != Window || !Window->windowHandle() || LetsThrough(W))
        return {};
    const qreal Scale = Window->devicePixelRatioF();
    const QPoint Offset = W.mapTo(Window, QPoint());
    QRegion Out;
    for (const QRect& R : W.visibleRegion() & Part) {
        const QRectF Exact(QPointF(R.topLeft() + Offset) * Scale, QSizeF(R.size()) * Scale);
        const QRect Whole = Exact.toRect();
        if (QRectF(Whole) != Exact)
            return {};
        Out += Whole;
    }
    return Out;
}

} // namespace ScreenAhead
