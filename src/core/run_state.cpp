#include "core/run_state.h"

#include <array>
#include <cctype>

#include "core/core_texts.h"
#include "core/util/number_format.h"

namespace navo {

void RunState::SetYieldPeriod(int32_t period) {
    // A new period ends the yields of the current pass, as a throttle change does.
    StopRequest = true;
    yieldPeriod_ = period;
    const uint32_t p = FastPeriod();
    yieldCountdown_ = p - (InstructionCounter % p);
}

namespace {
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return lower;
}
}  // namespace

std::string RunButtonCaption(const RunState& run, std::string_view word) {
    constexpr std::array<std::string_view, 4> kCaptions = {texts::kRun, texts::kStep, texts::kCont, texts::kStop};
    const std::string wanted = Lower(word);
    for (const std::string_view caption : kCaptions) {
        if (Lower(caption) != wanted) continue;
        // While single-stepping, continuing is a step.
        return std::string(caption == texts::kCont && run.SingleStep ? texts::kStep : caption);
    }
    return "";
}

bool AnyDebugStopSet(const RunState& run) {
    return run.BreakPointsEnabled || run.DataPointsEnabled || run.IOPointsEnabled || run.SingleStep;
}

bool AnyBreakPointEnabled(const DebugPoints& points) {
    for (const BreakPointEntry& bp : points.BreakPoint)
        if (bp.Enabled) return true;
    return false;
}

bool AnyDataPointEnabled(const DebugPoints& points, int index) {
    for (int i = 0; i < kDebugPointCount; ++i) {
        if (index != -1 && index != i) continue;
        const DataPointEntry& dp = points.DataPoint[i];
        if (dp.ReadEnable || dp.WriteEnable || dp.ReadMatch || dp.WriteMatch) return true;
    }
    return false;
}

bool AnyIOPointEnabled(const DebugPoints& points, int index) {
    if (points.AllIn || points.AllOut) return true;
    for (int i = 0; i < kDebugPointCount; ++i) {
        if (index != -1 && index != i) continue;
        const IOPointEntry& io = points.IOPoint[i];
        if (io.InEnable || io.OutEnable || io.InMatch || io.OutMatch) return true;
    }
    return false;
}

std::string BankAddressText(int bank, uint32_t address) {
    return HexPlain(bank) + "/" + HexWord(static_cast<int32_t>(address & 0xFFFF));
}

}  // namespace navo
