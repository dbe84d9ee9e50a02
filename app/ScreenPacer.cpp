#include "ScreenPacer.h"

#include "Screen.h"

#include <QPointer>
#include <QScopeGuard>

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
    FQuiet = false;
    FSchedule.reset();
    if (FNews) {
        disconnect(FNews, nullptr, this, nullptr);
        FNews->DropAhead();
        FNews->Listen(false);
        FNews = nullptr;
    }
}

// Something came in: if it is news, the next reading is brought forward. Until that
// reading, further arrivals wait in the socket, so a flood wakes us once a reading.
void TScreenPacer::Arrived()
{
    if (!FSchedule || !FNews || !FNews->Collect(true))
        return;
    FSchedule->News();
    Plan();
}

void TScreenPacer::Due()
{
    if (!FSchedule || !EndQuiet())
        return;
    const bool ReadingNews = FNews && FSchedule->NewsWaiting();
    // What the tick draws on our windows goes out with the question asked ahead below.
    const QPointer<platform::TScreenNews> Writing = FNews;
    if (Writing)
        Writing->HoldWrites(true);
    const auto Release = qScopeGuard([&] {
        if (Writing)
            Writing->HoldWrites(false);
    });
    FTick();
    // The tick may have switched the timer off, which stops this pacer.
    if (!FSchedule)
        return;
    if (FNews)
        FNews->DropAhead(); // a tick that did not ask for the pointer
    FSchedule->Read(Now());
    if (FNews && platform::ScreenNews() != FNews) {
        // The screen can no longer give news (its connection broke): poll from now on.
        const std::function<void()> Tick = FTick;
        Start(FInterval, Tick);
        return;
    }
    // What came in with the reading's replies; what waits in the socket either ends
    // the quiet spell below or wakes us as it comes.
    if (FNews && FNews->Collect(false))
        FSchedule->News();
    // A reading of news usually repaints the button, and the server reports that
    // drawing (and whatever else the screen did meanwhile) a moment later. None of it
    // can be read before the next reading is allowed, so it waits in the socket
    // instead of waking us once for each event.
    FQuiet = ReadingNews && !FSchedule->NewsWaiting();
    // The next reading comes as soon as it is allowed when news waits, and mostly
    // does after a reading of news (the pointer moving): its pointer query is asked
    // for that moment, when the answer will be waiting.
    if (FNews && (FQuiet || FSchedule->NewsWaiting()))
        FNews->AskAhead(FClock.msecsSinceReference() + FSchedule->NextAllowed());
    Plan();
}

// At the end of a quiet spell: collects what came in during it. True when a reading
// is due now.
bool TScreenPacer::EndQuiet()
{
    if (!FQuiet)
        return true;
    FQuiet = false;
    if (FNews && FNews->Collect(true))
        FSchedule->News();
    if (FSchedule->Due() <= Now())
        return true;
    if (FNews)
        FNews->DropAhead(); // no reading for the pointer query asked ahead
    Plan();
    return false;
}

void TScreenPacer::Plan()
{
    if (FNews)
        FNews->Hold(FSchedule->NewsWaiting() || FQuiet);
    const std::int64_t At = FQuiet ? FSchedule->NextAllowed() : FSchedule->Due();
    FDue.start(int(std::max<std::int64_t>(0, At - Now())));
}
