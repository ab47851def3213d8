/*
 * Latches a date and time into the clock's byte registers: a fresh stamp from the time source, or
 * the one already held, is turned into a day count and six BCD or binary fields.
 */
#include "iobus/calendar_clock.h"

#include <chrono>
#include <ctime>

namespace navo {

ClockDateTime HostLocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    // `tm` counts years from 1900 and months from 0, so 78 and 0 become January 1978.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

int32_t ClockDayCount(const ClockDateTime& date) {
    using namespace std::chrono;
    const sys_days day{year{date.Year} / month{static_cast<unsigned>(date.Month)} /
                       std::chrono::day{static_cast<unsigned>(date.Day)}};
    constexpr sys_days dayZero{year{1977} / December / 31};
    return static_cast<int32_t>((day - dayZero).count());
}

namespace {
// Tens go in the high nibble: 59 becomes 59h. Holds for 0 to 99 only.
constexpr uint8_t Bcd(int value) { return static_cast<uint8_t>(((value / 10) << 4) | (value % 10)); }
}  // namespace

void LatchClock(ClockRegisters& clock, bool refresh, const ClockTimeSource& now) {
    if (refresh && now) clock.ClockStamp = now();
    const ClockDateTime& s = clock.ClockStamp;
    clock.ClockDays = ClockDayCount(s);
    // The second modulo lifts a negative remainder into 0 to 99: -1 becomes 99.
    const int year = ((s.Year % 100) + 100) % 100;
    auto field = [&](int value) { return clock.ClockBCD ? Bcd(value) : static_cast<uint8_t>(value); };
    clock.ClockHours = field(s.Hour);
    clock.ClockMinutes = field(s.Minute);
    clock.ClockSeconds = field(s.Second);
    clock.ClockMonth = field(s.Month);
    clock.ClockDay = field(s.Day);
    clock.ClockYear = field(year);
}

}  // namespace navo
