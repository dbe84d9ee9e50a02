#pragma once
// Paces the eyedropper's ticks by the screen's news instead of a tick every Interval:
// a tick when the pointer has moved or the screen has changed under it, at least
// Interval apart, and a slow safety tick while nothing happens. Where the screen
// gives no news it ticks every Interval, as a plain timer does.
#include "ReadingSchedule.h"
#include "ScreenBackend.h"
#include "Timer.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <optional>

class TScreenPacer : public QObject, public TTimerPacer {
    Q_OBJECT
public:
    // ms: two safety readings a second, each two or three wake-ups of the process
    static constexpr int SafetyPeriod = 500;

    TScreenPacer();
    ~TScreenPacer() override;
    void Start(int Interval, std::function<void()> Tick) override;
    void Stop() override;

    // Whether the ticks follow the screen's news (false: every Interval).
    bool FollowsNews() const { return FNews != nullptr; }

private:
    void Arrived();
    void Due();
    void Plan();
    bool EndQuiet();
    std::int64_t Now() const { return FClock.elapsed(); }

    std::function<void()> FTick;
    int FInterval = 0;
    QPointer<platform::TScreenNews> FNews;
    std::optional<TReadingSchedule> FSchedule;
    // After a reading of news, until the next reading is allowed: the socket is not
    // watched, and what came in is collected once at the end.
    bool FQuiet = false;
    QElapsedTimer FClock;
    QTimer FDue;
};
