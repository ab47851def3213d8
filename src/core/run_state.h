#pragma once
// The shared run-state variables through which the front panel, the debugger, the port
// bus and the memory helpers start, stop and observe the machine, the run button's
// states, and the tables of the four breakpoints, data watch points and I/O watch points.

#include <array>
#include <bit>
#include <cstdint>
#include <string>

namespace navo {

// The run button's states. A click acts on the state; the view names it.
enum class RunButton : uint8_t { Run, Step, Cont, Stop, Wait };

struct BreakPointEntry {
    uint32_t Address = 0;
    bool Enabled = false;
};

struct DataPointEntry {
    uint32_t Address = 0;
    bool ReadMatch = false;
    bool ReadEnable = false;
    bool WriteMatch = false;
    bool WriteEnable = false;
    uint32_t ReadData = 0;
    uint32_t WriteData = 0;
};

struct IOPointEntry {
    uint32_t Port = 0;
    bool InMatch = false;
    bool InEnable = false;
    bool OutMatch = false;
    bool OutEnable = false;
    uint8_t InData = 0;
    uint8_t OutData = 0;
};

inline constexpr int kDebugPointCount = 4;

struct DebugPoints {
    std::array<BreakPointEntry, kDebugPointCount> BreakPoint{};
    std::array<DataPointEntry, kDebugPointCount> DataPoint{};
    std::array<IOPointEntry, kDebugPointCount> IOPoint{};
    bool AllIn = false;   // stop on every input instruction
    bool AllOut = false;  // stop on every output instruction
};

// The switches the run loop tests on every pass. They sit together so a pass can see
// "running freely, nothing to serve" in one comparison (RunState::Quiet). Whether T-state
// timers count is not one of them: the timers' next expiry (TsTimerBank::Due) answers it.
struct PassSwitches {
    bool Running = false;
    bool QuitRequested = false;  // the program is closing: the loop returns to its caller
    bool DebugChecks = false;
    bool TraceOn = false;
    bool WDTicking = false;
    bool FastMode = true;
    bool DisableIRQ = false;
    uint8_t Unused = 0;  // always 0: the switches fill one 64-bit word with no padding
};
static_assert(sizeof(PassSwitches) == 8);

struct RunState : PassSwitches {
    bool SingleStep = false;
    int32_t StepCount = 1;
    int32_t StepCounter = 0;
    bool SkipBreakOnce = false;
    bool BreakPointsEnabled = false;
    bool DataPointsEnabled = false;
    bool IOPointsEnabled = false;
    bool StopRequest = false;
    uint32_t InstructionCounter = 0;  // modulo 2^28
    uint32_t HaltFactor = 255;        // a power of two minus one
    bool TraceShowDisassembly = true;
    uint64_t TStatesThisSecond = 0;   // read and cleared by the speed display (TakeTStates)
    RunButton Button = RunButton::Run;  // what the run button shows once the machine stops
    bool IOWaitActive = false;
    bool HandIOShown = false;
    // Every pass goes the full way: no quiet stretches, and the T-state timers settled after
    // every instruction rather than at their next expiry. What the guest sees is the same;
    // the fast ways are checked against it.
    bool FullPasses = false;

    // The machine's clock: every T-state counted since it was made. Never goes back, so a
    // device can stamp when something happened (Machine::NoteDeviceWork).
    uint64_t TStatesTotal() const { return tStatesTaken_ + TStatesThisSecond; }
    // Reads and clears TStatesThisSecond; the clock keeps what it held.
    uint64_t TakeTStates() {
        const uint64_t t = TStatesThisSecond;
        tStatesTaken_ += t;
        TStatesThisSecond = 0;
        return t;
    }

    // True while the machine runs freely in fast mode with no debug check, trace, floppy
    // clock or interrupt switch to serve. T-state timers may count: the quiet path ends
    // its stretch at their next expiry.
    bool Quiet() const {
        constexpr uint64_t kQuiet = std::bit_cast<uint64_t>(PassSwitches{.Running = true, .FastMode = true});
        return std::bit_cast<uint64_t>(static_cast<const PassSwitches&>(*this)) == kQuiet;
    }

    // Fast mode yields once every YieldPeriod instructions (1 to 65536); slow mode yields
    // 1 - YieldPeriod times after every instruction (0 to -20). Setting it raises
    // StopRequest.
    int32_t YieldPeriod() const { return yieldPeriod_; }
    void SetYieldPeriod(int32_t period);
    // Counts one instruction; true when the new InstructionCounter is a multiple of the
    // fast-mode period (a period below 1 counts as 1).
    bool CountInstruction() {
        InstructionCounter = (InstructionCounter + 1) & 0x0FFFFFFF;
        if (--yieldCountdown_ == 0 || InstructionCounter == 0) {
            yieldCountdown_ = FastPeriod();
            return true;
        }
        return false;
    }

    // For a loop that counts in batches: how many more CountInstruction calls the next one
    // returning true is (at least 1), and the count of `n` instructions that did not
    // reach it.
    uint32_t PassesUntilYield() const {
        const uint32_t untilWrap = 0x10000000 - InstructionCounter;
        return yieldCountdown_ < untilWrap ? yieldCountdown_ : untilWrap;
    }
    void CountInstructions(uint32_t n) {
        if (n == 0) return;
        InstructionCounter = (InstructionCounter + n) & 0x0FFFFFFF;
        const uint32_t p = FastPeriod();
        yieldCountdown_ = p - (InstructionCounter % p);
    }

private:
    uint64_t tStatesTaken_ = 0;  // the T-states TakeTStates has taken
    uint32_t FastPeriod() const { return yieldPeriod_ < 1 ? 1u : static_cast<uint32_t>(yieldPeriod_); }
    int32_t yieldPeriod_ = 0;
    uint32_t yieldCountdown_ = 1;
};

// The run button of a stopped machine: Step while single-stepping, otherwise Run.
RunButton StoppedButton(const RunState& run);
// The run button after a stop at a debug point: Cont, or Step while single-stepping
// (continuing is then a step).
RunButton BreakButton(const RunState& run);
// True when any of the four debug-stop inputs is set.
bool AnyDebugStopSet(const RunState& run);
bool AnyBreakPointEnabled(const DebugPoints& points);
// index -1 tests all four entries.
bool AnyDataPointEnabled(const DebugPoints& points, int index);
bool AnyIOPointEnabled(const DebugPoints& points, int index);

// Status texts of stops: kind word, then " @ " (or the caller's text), bank and address.
std::string BankAddressText(int bank, uint32_t address);  // "0/0103"

}  // namespace navo
