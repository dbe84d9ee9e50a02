#pragma once
// A repeating timer: OnTimer runs every Interval milliseconds while Enabled, or when
// a pacer says so. Ticks come through the event loop, so they never interrupt a
// handler and never pile up.
#include "Component.h"

#include <QTimer>

#include <functional>
#include <memory>

// Decides when an enabled timer's ticks come, in place of one every Interval.
class TTimerPacer {
public:
    virtual ~TTimerPacer() = default;
    virtual void Start(int Interval, std::function<void()> Tick) = 0;
    virtual void Stop() = 0;
};

class TTimer : public QObject, public TComponent {
    Q_OBJECT
public:
    explicit TTimer(QObject* Owner);
    // In a description a timer belongs to the form.
    static TTimer* Create(const TCreateContext& Context);
    QObject* Object() override { return this; }

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool V);
    int Interval() const { return FTimer.interval(); }
    bool SetProperty(std::string_view Prop, const TPropValue& Value) override;
    // nullptr: a tick every Interval again.
    void SetPacer(std::unique_ptr<TTimerPacer> Pacer);

    TNotifyEvent OnTimer;

signals:
    // Enabled was switched; for observers that are not handlers of the description.
    void EnabledChanged();

private:
    void Update();
    void Tick();
    QTimer FTimer;
    std::unique_ptr<TTimerPacer> FPacer;
    bool FEnabled = true;
};
