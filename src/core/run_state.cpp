#include "core/run_state.h"

#include "core/util/number_format.h"

namespace navo {

void RunState::SetYieldPeriod(int32_t period) {
    // A new period ends the yields of the current pass, as a throttle change does.
    StopRequest = true;
    yieldPeriod_ = period;
    const uint32_t p = FastPeriod();
    yieldCountdown_ = p - (InstructionCounter % p);
}

RunButton StoppedButton(const RunState& run) { return run.SingleStep ? RunButton::Step : RunButton::Run; }

RunButton BreakButton(const RunState& run) { return run.SingleStep ? RunButton::Step : RunButton::Cont; }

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
