#pragma once
// When the eyedropper's next reading is due. News (the pointer moved, the screen
// changed under it) is read at once when the latest reading is at least Interval
// old, else Interval after it, so a burst gives one reading per Interval and its
// last event a reading of its own. Without news a safety reading comes after
// SafetyPeriod, for changes nobody reports. Times are milliseconds of one clock.
#include <cstdint>

class TReadingSchedule {
public:
    TReadingSchedule(std::int64_t Interval, std::int64_t SafetyPeriod, std::int64_t Now);

    void Read(std::int64_t Now);
    void News();
    bool NewsWaiting() const { return FNewsWaiting; }
    std::int64_t Due() const;
    // The earliest time the next reading may come, whatever the news.
    std::int64_t NextAllowed() const { return FLastReading + FInterval; }

private:
    std::int64_t FInterval;
    std::int64_t FSafetyPeriod;
    std::int64_t FLastReading;
    bool FNewsWaiting = false;
};
