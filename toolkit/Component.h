#pragma once
// The base of every component a description can hold (TComponent) and of the visual
// ones (TControl): name, properties set by name while loading, and the properties
// all controls share. Geometry, painting and input stay with the Qt widget.
#include "FormDescription.h"
#include "Graphics.h"

#include <QFont>
#include <QWidget>

class TComponent {
public:
    virtual ~TComponent() = default;
    QString Name;
    virtual QObject* Object() = 0;
    // One property of the description; false when this kind has no such property.
    virtual bool SetProperty(std::string_view Prop, const TPropValue& Value);
    // Runs once the whole description is loaded, before any handler is bound.
    virtual void Loaded() {}
};

class TControl : public TComponent {
public:
    explicit TControl(QWidget& Self) : FWidget(Self) {}
    QObject* Object() override { return &FWidget; }
    QWidget& Widget() const { return FWidget; }

    int Left() const { return FWidget.x(); }
    int Top() const { return FWidget.y(); }
    int Width() const { return FWidget.width(); }
    int Height() const { return FWidget.height(); }
    void SetLeft(int V) { FWidget.move(V, Top()); }
    void SetTop(int V) { FWidget.move(Left(), V); }
    bool Enabled() const { return FWidget.isEnabled(); }
    void SetEnabled(bool V) { FWidget.setEnabled(V); }
    TColor Color() const { return FColor; }
    void SetColor(TColor V);    // repaints only when the value changes
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor V);
    QString Hint() const { return FHint; }
    bool HintShown() const { return FShowHint && !FParentShowHint; }
    int TabOrder() const { return FTabOrder; }
    // The widget that takes the focus for this control (its edit field, its tabs).
    virtual QWidget* FocusWidget() { return &FWidget; }
    // The widgets its child controls sit on, in the order Tab visits them.
    virtual QList<QWidget*> ChildHolders() { return {&FWidget}; }

    bool SetProperty(std::string_view Prop, const TPropValue& Value) override;

protected:
    // The widget's font or size changed: auto-sizing controls measure again.
    virtual void FontChanged() {}
    // The part of the widget that shows Color as it is drawn now, repainted when the
    // colour changes; empty when nothing drawn shows it.
    virtual QRect ColorArea() const { return FWidget.rect(); }
    // Shows a new Color in Area straight on the screen, without a paint by Qt; false
    // when it cannot (the widget is then repainted as usual).
    virtual bool ShowColorOnScreen(const QRect&) { return false; }

private:
    void UpdateHint();
    QWidget& FWidget;
    TColor FColor = clBtnFace;
    TColor FFontColor = clWindowText;
    QString FHint;
    bool FShowHint = false;
    bool FParentShowHint = true;
    int FTabOrder = -1;
};

// The widget a control of a description goes on: the form's surface, or the widget of
// the control it belongs to. A parent that is no control is a fault and throws.
QWidget& ParentWidgetOf(const TCreateContext& Context);

// Calls a handler as the message loop would: a platform error raised anywhere in the
// outermost handler ends it and goes to the error hook (the application's error box);
// nested handlers pass it on, so the whole chain stops.
void RunHandler(const std::function<void()>& Body);

// Where a platform error that ended a handler goes; the application installs its
// error box here. Without a hook the message is written to the log.
using TErrorHook = std::function<void(const EPlatformError&)>;
void SetErrorHook(TErrorHook Hook);

// Tests follow the handlers that run through this hook: it sees the sender's name
// each time a bound handler is called.
using TEventTrace = void (*)(const QString& SenderName);
void SetEventTrace(TEventTrace Trace);
void TraceEvent(const QObject* Sender);

template <class Event, class... Args>
void Fire(const Event& Handler, TObject* Sender, Args&&... A)
{
    if (!Handler)
        return;
    TraceEvent(Sender);
    RunHandler([&] { Handler(Sender, std::forward<Args>(A)...); });
}
