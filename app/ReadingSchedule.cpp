#include "ReadingSchedule.h"

#include <algorithm>

// The first reading comes one Interval after the start, as a plain timer's first tick.
TReadingSchedule::TReadingSchedule(std::int64_t Interval, std::int64_t SafetyPeriod, std::int64_t Now)
    : FInterval(Interval), FSafetyPeriod(std::max(SafetyPeriod, Interval)), FLastReading(Now),
      FNewsWaiting(true)
{
}

void TReadingSchedule::Read(std::int64_t Now)
{
    FLastReading = Now;
    FNewsWaiting = false;
}

void TReadingSchedule::News() { FNewsWaiting = true; }

std::int64_t TReadingSchedule::Due() const
{
    return FLastReading + (FNewsWaiting ? FInterval : FSafetyPeriod);
}
