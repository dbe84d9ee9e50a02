/*
 * Sets the properties that all controls share by name, repaints a changed colour, finds the widget
 * a described control sits on, and runs handlers so that platform errors reach the error hook.
 * Each SetProperty accepts the names it knows and returns false for the rest, which the loader
 * treats as a fault. RunHandler counts nested calls in a file-level depth, so only the outermost
 * handler reports an error.
 */
#include "Component.h"

#include "Accessible.h"

#include <QDebug>
#include <stdexcept>

// The base kind has no properties, so any property named for it is refused.
bool TComponent::SetProperty(std::string_view, const TPropValue&) { return false; }

void TControl::SetColor(TColor V)
{
    if (V == FColor)
        return;
    FColor = V;
    // An empty area skips the repaint. Otherwise the control first tries to show the colour
    // straight on the screen, and only if that fails asks Qt to repaint just that area.
    // AnnounceColor runs either way.
    if (const QRect Area = ColorArea(); !Area.isEmpty() && !ShowColorOnScreen(Area))
        FWidget.update(Area);
    AnnounceColor(*this);
}

void TControl::SetFontColor(TColor V)
{
    if (V == FFontColor)
        return;
    FFontColor = V;
    FWidget.update();
}

void TControl::UpdateHint() { FWidget.setToolTip(HintShown() ? FHint : QString()); }

bool TControl::SetProperty(std::string_view Prop, const TPropValue& V)
{
    // Width and Height resize while keeping the other dimension. ParentColor false changes
    // nothing. Each hint flag recomputes the tooltip from all three values.
    if (Prop == "Left") SetLeft(int(PropNumber(V, Prop)));
    else if (Prop == "Top") SetTop(int(PropNumber(V, Prop)));
    else if (Prop == "Width") FWidget.resize(int(PropNumber(V, Prop)), Height());
    else if (Prop == "Height") FWidget.resize(Width(), int(PropNumber(V, Prop)));
    else if (Prop == "Enabled") SetEnabled(PropFlag(V, Prop));
    else if (Prop == "Visible") FWidget.setVisible(PropFlag(V, Prop));
    else if (Prop == "Color") SetColor(TColor(PropNumber(V, Prop)));
    else if (Prop == "ParentColor") { if (PropFlag(V, Prop)) SetColor(clBtnFace); }
    else if (Prop == "Hint") { FHint = PropText(V, Prop); UpdateHint(); }
    else if (Prop == "ShowHint") { FShowHint = PropFlag(V, Prop); UpdateHint(); }
    else if (Prop == "ParentShowHint") { FParentShowHint = PropFlag(V, Prop); UpdateHint(); }
    else if (Prop == "TabOrder") FTabOrder = int(PropNumber(V, Prop));
    else if (Prop == "ParentFont") { if (PropFlag(V, Prop)) FWidget.setFont(QFont()); }
    else if (Prop == "Font.Name") {
        QFont F = FWidget.font();
        F.setFamilies(FontFamilies(PropText(V, Prop)));
        FWidget.setFont(F);
        FontChanged();
    } else if (Prop == "Font.Height") {
        QFont F = FWidget.font();
        F.setPixelSize(FontPixelSize(int(PropNumber(V, Prop))));
        FWidget.setFont(F);
        FontChanged();
    } else if (Prop == "Font.Style") {
        QFont F = FWidget.font();
        // Bold only for the exact text fsBold; any other style text clears bold.
        F.setBold(PropText(V, Prop) == QLatin1String("fsBold"));
        FWidget.setFont(F);
        FontChanged();
    } else if (Prop == "Font.Color") SetFontColor(TColor(PropNumber(V, Prop)));
    else return false;
    return true;
}

QWidget& ParentWidgetOf(const TCreateContext& Context)
{
    if (!Context.Parent)
        return Context.Surface;
    auto* Control = dynamic_cast<TControl*>(Context.Parent);
    if (!Control)
        throw std::logic_error("form description: a control's parent must be a control");
    return Control->Widget();
}

namespace {
int HandlerDepth = 0;
TEventTrace CurrentTrace = nullptr;
TErrorHook CurrentErrorHook;
} // namespace

void SetErrorHook(TErrorHook Hook) { CurrentErrorHook = std::move(Hook); }

void SetEventTrace(TEventTrace Trace) { CurrentTrace = Trace; }

void TraceEvent(const QObject* Sender)
{
    // Sender must be non-null whenever a trace is set.
    if (CurrentTrace)
        CurrentTrace(Sender->objectName());
}

void RunHandler(const std::function<void()>& Body)
{
    struct TDepth {
        TDepth() { ++HandlerDepth; }
        ~TDepth() { --HandlerDepth; }
    };
    try {
        // Depth lives inside the try, so unwinding undoes its count before the catch checks it.
        // Outermost: 0 to 1, throw, back to 0, and the error is reported. Nested: the inner
        // handler goes 1 to 2, throws and drops back to 1, sees 1 and rethrows; the outer handler
        // drops to 0 and reports. Other exception types pass through uncaught.
        TDepth Depth;
        Body();
    } catch (const EPlatformError& E) {
        if (HandlerDepth > 0)
            throw;
        if (CurrentErrorHook)
            CurrentErrorHook(E);
        else
            qWarning().noquote() << E.Message();
    }
}
