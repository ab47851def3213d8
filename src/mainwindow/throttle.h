// The throttle and halt-factor scroll bars: how often the run loop and a repeated HALT
// lend the thread to the window system.
#pragma once

#include <array>
#include <cstdint>

namespace navo {

inline constexpr int kThrottleFastest = 20;
inline constexpr int kThrottleSlowest = -20;
inline constexpr int kHaltFactorMax = 16;
inline constexpr int kHaltFactorStart = 8;

// YieldPeriod of the top throttle positions 12 to 20; every lower position v gives v
// itself (fast mode for 1 to 11, slow mode with 1 - v yields per instruction for 0 and below).
inline constexpr std::array<int32_t, 9> kFastYieldPeriods = {
    16, 32, 64, 128, 256, 512, 1024, 4096, 65536};  // positions 12 .. 20

constexpr int32_t YieldPeriodForThrottle(int position) {
    if (position > kThrottleFastest) position = kThrottleFastest;
    if (position < kThrottleSlowest) position = kThrottleSlowest;
    if (position >= 12) return kFastYieldPeriods[static_cast<std::size_t>(position - 12)];
    return position;
}

// Positions above 0 run in fast mode.
constexpr bool IsFastThrottle(int position) { return position > 0; }

// 2 to the power of the scroll bar's value, minus 1 (0 -> 0, 8 -> 255, 16 -> 65535).
constexpr uint32_t HaltFactorForValue(int value) {
    if (value < 0) value = 0;
    if (value > kHaltFactorMax) value = kHaltFactorMax;
    return (1u << value) - 1u;
}

}  // namespace navo
