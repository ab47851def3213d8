// The speed display: T-states executed in the last second, which is the effective clock.
#pragma once

#include <cstdint>
#include <string>

namespace navo {

// "950 hz", "4.000 khz", "4.000000 mhz", "2.147484 ghz".
std::string SpeedText(uint64_t tStatesThisSecond);

}  // namespace navo
