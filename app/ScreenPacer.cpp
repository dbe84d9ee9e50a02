#include "ScreenPacer.h"

#include "Screen.h"

TScreenPacer::TScreenPacer()
{
    FDue.setSingleShot(true);
    FDue.setTimerType(Qt::PreciseTimer);
    connect(&FDue, &QTimer::timeout, this, &TScreenPacer::Due);
    FClock.start();
}

TScreenPacer::~TScreenPacer() { Stop(); }

void TScreenPacer::Start(int Interval, std::function<void()> Tick)
{
    Stop();
    FTick = std::move(Tick);
    FInterval = Interval;
    FNews = platform::ScreenNews();
    if (FNews) {
        connect(FNews, &platform::TScreenNews::Arrived, this, &TScreenPacer::Arrived);
        FNews->Listen(true);
    }
    FSchedule.emplace(Interval, FNews ? SafetyPeriod : Interval, Now());
    Plan();
}

void TScreenPacer::Stop()
{
    FDue.stop();
    FSchedule.reset();
    if (FNews) {
        disconnect(FNews, nullptr, this, nullptr);
        FNews->Listen(false);
        FNews = nullptr;
    }
}

// Something came in: if it is news, the next reading is brought forward. Until that
// reading, further arrivals wait in the socket, so a flood wakes us once a reading.
void TScreenPacer::Arrived()
{
    if (!FSchedule || !FNews || !FNews->Collect())
        return;
    FSchedule->News();
    Plan();
}

void TScreenPacer::Due()
{
    if (!FSchedule)
        return;
    FTick();
    // The tick may have switched the timer off, which stops this pacer.
    if (!FSchedule)
        return;
    FSchedule->Read(Now());
    if (FNews && platform::ScreenNews() != FNews) {
        // The screen can no longer give news (its connection broke): poll from now on.
        const std::function<void()> Tick = FTick;
        Start(FInterval, Tick);
        return;
    }
    if (FNews && FNews->Collect())
        FSchedule->News();
    Plan();
}

void TScreenPacer::Plan()
{
    if (FNews)
        FNews->Hold(FSchedule->NewsWaiting());
    FDue.start(int(std::max<std::int64_t>(0, FSchedule->Due() - Now())));
}
