#pragma once
// The progress bar's range and value: a range is taken only when 0 <= minimum < maximum
// <= 32767, else it is 0 to 32767; a value outside the range is ignored.

#include <cstdint>

namespace navo {

struct ProgressRange {
    static constexpr int32_t kLimit = 32767;
    int32_t Minimum = 0;
    int32_t Maximum = kLimit;
    int32_t Value = 0;

    bool SetMinMAx(int32_t minimum, int32_t maximum) {
        Minimum = 0;
        Maximum = kLimit;
        if (minimum < 0 || minimum >= maximum || maximum > kLimit) return false;
        Minimum = minimum;
        Maximum = maximum;
        if (Value < Minimum) Value = Minimum;
        if (Value > Maximum) Value = Maximum;
        return true;
    }
    void SetValue(int32_t value) {
        if (value >= Minimum && value <= Maximum) Value = value;
    }
};

}  // namespace navo
