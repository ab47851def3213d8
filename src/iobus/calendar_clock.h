#pragma once
// The calendar clock: latches a date and time into byte registers, in BCD or binary, with
// a day count in the form CP/M uses (1 January 1978 is day 1). The time source is a
// function so tests can set the date.

#include <cstdint>
#include <functional>

namespace navo {

struct ClockDateTime {
    int Year = 1978;
    int Month = 1;   // 1-12
    int Day = 1;     // 1-31
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
};

using ClockTimeSource = std::function<ClockDateTime()>;

// The host's current local date and time.
ClockDateTime HostLocalTime();

struct ClockRegisters {
    ClockDateTime ClockStamp;  // the last latched date and time
    int32_t ClockDays = 0;     // 1 January 1978 = 1
    uint8_t ClockHours = 0;
    uint8_t ClockMinutes = 0;
    uint8_t ClockSeconds = 0;
    uint8_t ClockMonth = 0;
    uint8_t ClockDay = 0;
    uint8_t ClockYear = 0;     // year modulo 100
    bool ClockBCD = true;      // the six fields hold BCD
    uint8_t ClockMode = 0;     // last byte written to native port B7h; bit 7 selects the date fields
};

// Days of a date counted so that 31 December 1977 is day 0 (negative before it).
int32_t ClockDayCount(const ClockDateTime& date);

// Recomputes the day count and the six fields: from `now()` when refresh is true,
// otherwise from the stamp already held (to change the BCD form without a new time).
void LatchClock(ClockRegisters& clock, bool refresh, const ClockTimeSource& now);

// Machine reset: BCD on; the fields keep their values.
inline void ResetClock(ClockRegisters& clock) { clock.ClockBCD = true; }

}  // namespace navo
