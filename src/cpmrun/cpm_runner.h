#pragma once
// Runs a CP/M program (.COM at 0100h) on a fresh machine, or on an assembled one it is
// given, through the real run loop, with a minimal CP/M call stub: BDOS functions 2 (character in E) and 9 ("$"-terminated text at
// DE) through 0005h, and a jump to 0000h to end. Used by the exerciser runner and tests.
//
//   0000: OUT (FFh),A     end of program
//   0005: JP FE00h        BDOS entry; the word at 0006h is the top of the program's stack
//   FE00: OUT (FEh),A     the call, served by the runner's port bus
//   FE02: RET
//
// Once Load has installed the stub, writes to ports FEh and FFh are the stub's. Every other
// access, and every access of a machine started another way (a booted disk), answers FFh,
// or, once a port bus is attached with AttachPortBus, goes to that bus (the I/O system's port
// router, say).

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/headless_platform.h"
#include "core/machine.h"
#include "core/port_bus.h"
#include "core/yield_gate.h"

namespace navo {

// How the guest's run ended. HostEnded: the host's record (CpmRunnerPlatform::RunEnds) said
// the run ends (a device that takes no more, an end signal); the record says why.
// WaitNeverEnds: the guest waits for a byte on devices nothing can send to (EndWait).
enum class CpmRunEnd { Finished, InstructionLimit, UnhandledCall, Stopped, HaltedForGood, HostEnded, WaitNeverEnds };

struct CpmRunResult {
    CpmRunEnd End = CpmRunEnd::Stopped;
    uint64_t Instructions = 0;
    uint64_t TStates = 0;
    double Seconds = 0;
    std::string Message;     // the call, for UnhandledCall
    uint16_t Devices = 0;    // the devices of a wait that never ends, one bit each
    bool Looped = false;     // HaltedForGood: in a loop that changes nothing, not on a halt
};

// The runner's host: headless, its yields run the hook a run with windows sets. The devices'
// failures (Platform::DeviceFailed) go on to OnDeviceFailed as they were told; the host's
// record of the run (RunEnds) then says whether the run ends, which it does at the
// machine's next step. Every yield and wait first hands the devices' buffered output to
// their files (OnSettle), and asks the record again, so that an end signal ends the run and
// every wait within it. The machine's window timers tick here, in the host's time, as each
// yield finds them due.
class CpmRunnerPlatform : public HeadlessPlatform {
public:
    void Yield() override {
        Settle();
        TickWindowTimers();
        if (OnYield) OnYield();
        if (OnHostInput) OnHostInput();
    }
    void YieldInPortAccess() override {
        if (portYields_.Open()) Yield();
    }
    // Each turn of a wait counts as an instruction of the run (CountWaitTurn). A turn never
    // sleeps: the waits rest only where the run finds them idle (at the guest's looks, in a
    // held send), so the limit is reached as soon as the turns are taken.
    void YieldWaiting() override {
        if (CountWaitTurn()) Yield();
    }
    // Counts a turn of a wait, with or without the host's events, as an instruction of the
    // run: once the run's limit is spent the wait ends, and the run with it
    // (WaitsReachedLimit), and the answer is false.
    bool CountWaitTurn() {
        if (++waitTurns_ < waitBudget_ || run_ == nullptr) return true;
        waitsReachedLimit_ = true;
        run_->Running = false;
        run_->QuitRequested = true;  // ends the wait under way
        return false;
    }
    void DeviceFailed(const DeviceFailure& failure) override;
    void SetWindowTimer(int index, int32_t intervalMs, bool running) override;

    std::function<void()> OnYield;
    // After the window events of each yield: input the host holds goes to the devices that
    // take it without a look (a console whose receive interrupt is on).
    std::function<void()> OnHostInput;

    std::function<void()> OnSettle;
    // Every failure a device told, as it told it.
    std::function<void(const DeviceFailure&)> OnDeviceFailed;
    // The host's record: true once the run is to end (null: only the guest ends it).
    std::function<bool()> RunEnds;

    // The machine whose run the record ends and whose window timers tick here.
    void Serves(Machine& m) {
        machine_ = &m;
        run_ = &m.Run;
    }
    // The record says the run ends.
    bool Ends() const { return RunEnds && RunEnds(); }
    // The run's waits may take `turns` more turns; returns the turns taken since the last call.
    uint64_t BudgetWaits(uint64_t turns) {
        const uint64_t taken = waitTurns_;
        waitTurns_ = 0;
        waitBudget_ = turns;
        return taken;
    }
    // A wait has spent the run's limit (and ended the run) since the last ClearWaitLimit.
    bool WaitsReachedLimit() const { return waitsReachedLimit_; }
    void ClearWaitLimit() { waitsReachedLimit_ = false; }

private:
    // Buffered output to its files; a run the record ends stops, with every wait within it.
    void Settle();
    void StopIfEnded();
    void TickWindowTimers();

    YieldGate portYields_{kPortYieldInterval};
    Machine* machine_ = nullptr;
    RunState* run_ = nullptr;
    std::array<std::chrono::steady_clock::time_point, kTsTimerCount> windowTimerDue_{};
    uint64_t waitTurns_ = 0;
    uint64_t waitBudget_ = ~uint64_t{0};
    bool waitsReachedLimit_ = false;
};

class CpmRunner : private PortBus {
public:
    // A fresh machine of its own; the console output goes to `output` byte by byte.
    explicit CpmRunner(std::function<void(char)> output);
    // The machine `m` on `platform` (the machine's host): the runner becomes its panel and
    // its port bus.
    CpmRunner(Machine& m, CpmRunnerPlatform& platform, std::function<void(char)> output);
    ~CpmRunner() override;

    Machine& machine() { return machine_; }
    HeadlessPlatform& platform() { return platform_; }

    // Every port but the stub's goes to `bus` (null: answered here with FFh).
    void AttachPortBus(PortBus* bus) { next_ = bus; }
    // Runs in every yield of the machine: a run with windows dispatches their events here.
    void SetYieldHook(std::function<void()> hook) { platform_.OnYield = std::move(hook); }

    // The largest program: from 0100h up to the stub at FE00h.
    static constexpr std::size_t kMaxProgramSize = 0xFE00 - 0x0100;
    // Why Load refused a program.
    enum class LoadRefusal { TooLarge, WriteProtected };
    // Loads the program at 0100h of bank 0 and installs the call stub: writes the program's
    // bytes, page zero's jump (0000h-0007h) and the BDOS stub (FE00h-FE02h) into bank 0 and
    // nothing else, so what was loaded before stays beside them. False, with `error` and
    // `refusal`, and nothing written, when the program does not fit below the stub (more
    // than kMaxProgramSize bytes) or a byte would land on a write-protected page.
    bool Load(const std::vector<uint8_t>& program, std::string& error, LoadRefusal* refusal = nullptr);
    // Runs until the program jumps to 0000h, an unknown call, a stop, or the limit.
    CpmRunResult Run(uint64_t maxInstructions);
    // Between slices of the run, `between` looks at the machine (a halt, a loop) and may end
    // the run: EndHalt where nothing can move the processor on, EndWait where it waits for a
    // byte that nothing can send. It returns how many passes the next slice may run, at most
    // its argument (1 to follow the guest pass by pass). Not asked per instruction.
    void WatchBetweenSlices(std::function<uint64_t(uint64_t slice)> between) { between_ = std::move(between); }
    // Ends the run: the processor halted, or turns in a loop (`loop`), and nothing can move it
    // on (CpmRunEnd::HaltedForGood).
    void EndHalt(bool loop = false);
    // The processor stands on (or is about to run) a HALT, HLT or SLP, and no NMI waits.
    bool Halted() const;
    // Ends the run: the guest waits for a byte on `devices` (one bit each) that nothing can
    // send (CpmRunEnd::WaitNeverEnds).
    void EndWait(uint16_t devices);
    // The machine's port accesses (IN and OUT).
    const uint64_t& PortAccessCount() const { return accessCount_; }

private:
    uint8_t InPort(uint8_t port) override;
    void OutPort(uint8_t port, uint8_t value) override;
    void Bdos();

    // The platform and machine of a runner that has its own.
    struct Own {
        CpmRunnerPlatform Platform;
        Machine M{Platform};
    };

    std::unique_ptr<Own> own_;
    CpmRunnerPlatform& platform_;
    Machine& machine_;
    std::function<void(char)> output_;
    PortBus* next_ = nullptr;
    std::function<uint64_t(uint64_t)> between_;
    bool finished_ = false;
    bool stubLive_ = false;      // Load installed the call stub: ports FEh and FFh are its
    bool waitEnded_ = false;
    bool haltedForGood_ = false;
    bool looped_ = false;
    uint16_t waitDevices_ = 0;
    uint64_t accessCount_ = 0;
    std::string unhandled_;
};

}  // namespace navo
