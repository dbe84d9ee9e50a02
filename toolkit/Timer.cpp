/*
 * A timer whose ticks all go through Tick, coming from its own QTimer or from a pacer that
 * replaces it. Update picks which runs and is called after every change of Enabled, Interval or
 * the pacer. Each tick holds a ScreenAhead batch open while OnTimer runs.
 */
#include "Timer.h"

#include "ScreenAhead.h"

TTimer::TTimer(QObject* Owner) : QObject(Owner)
{
    // One second and enabled by default, so a new timer starts ticking at once.
    FTimer.setInterval(1000);
    FTimer.setTimerType(Qt::PreciseTimer);
    connect(&FTimer, &QTimer::timeout, this, &TTimer::Tick);
    Update();
}

// What the handler draws straight on the screen goes out in one write as it ends.
void TTimer::Tick()
{
    const ScreenAhead::TBatch Batch;
    Fire(OnTimer, static_cast<TObject*>(this));
}

void TTimer::SetPacer(std::unique_ptr<TTimerPacer> Pacer)
{
    // The old pacer is stopped first so it no longer calls Tick.
    if (FPacer)
        FPacer->Stop();
    FPacer = std::move(Pacer);
    Update();
}

TTimer* TTimer::Create(const TCreateContext& Context) { return new TTimer(&Context.Form); }

void TTimer::SetEnabled(bool V)
{
    if (V == FEnabled)
        return;
    FEnabled = V;
    Update();
    emit EnabledChanged();
}

void TTimer::Update()
{
    // An interval of 0 or less keeps the timer idle even when enabled.
    const bool Running = FEnabled && FTimer.interval() > 0;
    if (FPacer) {
        // With a pacer the QTimer only holds the interval and is stopped, so ticks never come from
        // both.
        FTimer.stop();
        if (Running)
            FPacer->Start(FTimer.interval(), [this] { Tick(); });
        else
            FPacer->Stop();
    } else if (Running)
        FTimer.start();
    else
        FTimer.stop();
}

bool TTimer::SetProperty(std::string_view Prop, const TPropValue& V)
{
    if (Prop == "Interval") {
        FTimer.setInterval(int(PropNumber(V, Prop)));
        Update();
    } else if (Prop == "Enabled")
        SetEnabled(PropFlag(V, Prop));
    else
        return false;
    return true;
}

