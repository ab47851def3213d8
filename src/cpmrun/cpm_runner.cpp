/*
 * Loads a CP/M program into bank 0 of a machine with a small call stub, runs it in slices and
 * reports why the run ended. The stub turns calls to 0005h and 0000h into OUT instructions, which
 * reach the runner's own port bus and are served or end the run there. Guest, host and waits all
 * stop the run by clearing the same Running flag; the flags set beside it let Run tell the causes
 * apart afterwards. The platform half flushes device output, ticks timers and asks the host's
 * record at yields. Load must come before Run for the stub ports to be claimed.
 */
#include "cpmrun/cpm_runner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <span>

#include "core/cpu_reset.h"
#include "core/run_loop.h"

namespace navo {

namespace {
constexpr uint16_t kProgramStart = 0x0100;
constexpr uint16_t kBdosStub = 0xFE00;
constexpr uint8_t kEndPort = 0xFF;
constexpr uint8_t kBdosPort = 0xFE;
// Passes per slice; keeps the loop's 31-bit T-state counter from wrapping between reads.
constexpr uint64_t kSlicePasses = 1u << 20;
}  // namespace

void CpmRunnerPlatform::DeviceFailed(const DeviceFailure& failure) {
    // The callback goes first, so a host record it updates is already current when StopIfEnded
    // asks it.
    if (OnDeviceFailed) OnDeviceFailed(failure);
    StopIfEnded();
}

void CpmRunnerPlatform::Settle() {
    if (OnSettle) OnSettle();
    StopIfEnded();
}

void CpmRunnerPlatform::SetWindowTimer(int index, int32_t intervalMs, bool running) {
    HeadlessPlatform::SetWindowTimer(index, intervalMs, running);
    // An index outside the timer range reaches the base class but gets no due time here. The
    // interval is raised to at least 1 ms, so a zero or negative one still lies ahead of now.
    if (index >= 0 && index < kTsTimerCount)
        windowTimerDue_[static_cast<std::size_t>(index)] =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max<int32_t>(intervalMs, 1));
}

void CpmRunnerPlatform::TickWindowTimers() {
    if (machine_ == nullptr) return;
    const auto now = std::chrono::steady_clock::now();
    for (int i = 0; i < kTsTimerCount; ++i) {
        const WindowTimerState& t = windowTimers_[static_cast<std::size_t>(i)];
        auto& due = windowTimerDue_[static_cast<std::size_t>(i)];
        if (!t.Running || now < due) continue;
        // One tick however late the yield comes, as a window timer's ticks do not pile up.
        due = now + std::chrono::milliseconds(std::max<int32_t>(t.IntervalMs, 1));
        // Called after the due time has moved on: if the handler sets this timer again through
        // SetWindowTimer, the due time it chooses stands.
        TsTimerExpired(*machine_, i);
    }
}

void CpmRunnerPlatform::StopIfEnded() {
    if (run_ == nullptr || !Ends()) return;
    run_->Running = false;
    run_->QuitRequested = true;  // ends the waits for input and for the panels' switches
}

CpmRunner::CpmRunner(std::function<void(char)> output)
    : own_(std::make_unique<Own>()), platform_(own_->Platform), machine_(own_->M), output_(std::move(output)) {
    platform_.Serves(machine_);
    machine_.AttachPanel(&platform_);
    machine_.AttachPorts(this);
}

// own_ stays null here: the runner holds references only, so the machine and platform must outlive
// it.
CpmRunner::CpmRunner(Machine& m, CpmRunnerPlatform& platform, std::function<void(char)> output)
    : platform_(platform), machine_(m), output_(std::move(output)) {
    platform_.Serves(machine_);
    machine_.AttachPanel(&platform_);
    machine_.AttachPorts(this);
}

// A machine passed in can outlive the runner, and must not keep a port bus pointer to a destroyed
// object.
CpmRunner::~CpmRunner() { machine_.AttachPorts(nullptr); }

namespace {

// What the program load writes into bank 0, beside the program itself.
constexpr uint8_t kPageZero[] = {0xD3, kEndPort, 0x00, 0x00, 0x00, 0xC3, kBdosStub & 0xFF, kBdosStub >> 8};
constexpr uint8_t kBdosCall[] = {0xD3, kBdosPort, 0xC9};

struct LoadPart {
    const char* What;
    uint16_t Start;
    std::span<const uint8_t> Bytes;
};

std::string Hex4(uint32_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04Xh", static_cast<unsigned>(value & 0xFFFF));
    return text;
}

// The first write-protected page a part falls on, as a refusal naming both; empty when
// every byte of it may be written.
std::string ProtectedPage(const BankedMemory& mem, const LoadPart& part) {
    // Without this return, the size minus one below would wrap for an empty program.
    if (part.Bytes.empty()) return {};
    const uint32_t end = part.Start + part.Bytes.size() - 1;
    // Starts at the page holding the first byte and goes up to the last byte. A program of 250h
    // bytes at 0100h ends at 034Fh, so pages 0100h, 0200h and 0300h are asked.
    for (uint32_t page = part.Start & 0xFF00; page <= end; page += 0x100) {
        if (mem.IsPageWritable(0, page)) continue;
        return std::string(part.What) + " at " + Hex4(part.Start) + "-" + Hex4(end) + " of bank 0 falls on page " +
               Hex4(page) + "-" + Hex4(page + 0xFF) + ", which is write-protected";
    }
    return {};
}

}  // namespace

bool CpmRunner::Load(const std::vector<uint8_t>& program, std::string& error, LoadRefusal* refusal) {
    static_assert(kMaxProgramSize == kBdosStub - kProgramStart);
    // Preset for the size check and replaced on a protected page; it carries meaning only when
    // Load returns false.
    if (refusal != nullptr) *refusal = LoadRefusal::TooLarge;
    if (program.size() > kMaxProgramSize) {
        error = "program too large: more than " + std::to_string(kMaxProgramSize) + " bytes";
        return false;
    }
    // Only these bytes are written: what options loaded before stays beside them.
    const LoadPart parts[] = {
        {"page zero's jump", 0x0000, kPageZero},
        {"the program", kProgramStart, program},
        {"the BDOS stub", kBdosStub, kBdosCall},
    };
    BankedMemory& mem = machine_.Mem;
    // All parts are checked before the first byte is written, so a refusal for the last part
    // leaves memory untouched.
    for (const LoadPart& part : parts) {
        if (std::string refused = ProtectedPage(mem, part); !refused.empty()) {
            if (refusal != nullptr) *refusal = LoadRefusal::WriteProtected;
            error = "cannot load the program: " + refused;
            return false;
        }
    }
    for (const LoadPart& part : parts) {
        for (std::size_t i = 0; i < part.Bytes.size(); ++i) mem.At(part.Start + i, 0) = part.Bytes[i];
    }

    stubLive_ = true;
    ClearRegisters(machine_.Cpu);
    ResetCPU(machine_);
    // Set after the reset, so the start values are the ones that hold. The stack grows down from
    // FE00h: the first push fills FDFFh and FDFEh, just below the stub.
    machine_.Cpu.RegPC = kProgramStart;
    machine_.Cpu.RegSP = kBdosStub;
    return true;
}

CpmRunResult CpmRunner::Run(uint64_t maxInstructions) {
    RunState& r = machine_.Run;
    r.FastMode = true;
    r.SetYieldPeriod(65536);
    r.Running = true;
    // Cleared for each run, since the outcome is read from these flags and an earlier run's cause
    // would otherwise be reported again.
    finished_ = false;
    waitEnded_ = false;
    haltedForGood_ = false;
    looped_ = false;
    unhandled_.clear();
    platform_.ClearWaitLimit();

    CpmRunResult result;
    const auto start = std::chrono::steady_clock::now();
    // Discards T-states counted before this run.
    r.TakeTStates();
    // The passes of the next slice, as the watch between slices asks.
    const auto ask = [&] {
        // An answer of 0 is raised to 1, so the run still advances. Once the run has stopped the
        // watch is not asked, and the full slice returned also ends the pass-by-pass loop below.
        return r.Running && between_ ? std::clamp<uint64_t>(between_(kSlicePasses), 1, kSlicePasses) : kSlicePasses;
    };
    uint64_t next = kSlicePasses;
    while (r.Running && !platform_.Ends() && result.Instructions < maxInstructions) {
        const uint64_t left = maxInstructions - result.Instructions;
        // Waits draw on the same allowance as instructions, so a guest stuck in a wait still
        // reaches the limit.
        platform_.BudgetWaits(left);
        uint64_t ran = 0;
        if (next == 1) {
            // The watch follows the guest pass by pass, as long as it asks, within a slice.
            const uint64_t most = std::min(kSlicePasses, left);
            do {
                ran += RunWhileRunning(machine_, 1);
                next = ask();
            } while (next == 1 && ran < most);
        } else {
            ran = RunWhileRunning(machine_, std::min(next, left));
            next = ask();
        }
        // Adds the passes and the wait turns taken, and lifts the wait budget until the next
        // slice. Both may spend the same allowance, hence the cap: with a limit of 1000, 5 passes
        // and 1000 turns count as 1000.
        result.Instructions = std::min(result.Instructions + ran + platform_.BudgetWaits(~uint64_t{0}), maxInstructions);
        result.TStates += r.TakeTStates();
    }
    result.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    // The order decides when several causes hold: the host's record wins even over a program that
    // has just finished.
    if (platform_.Ends()) {
        result.End = CpmRunEnd::HostEnded;
        r.Running = false;
    } else if (finished_) {
        result.End = CpmRunEnd::Finished;
    } else if (waitEnded_) {
        result.End = CpmRunEnd::WaitNeverEnds;
        result.Devices = waitDevices_;
    } else if (!unhandled_.empty()) {
        result.End = CpmRunEnd::UnhandledCall;
        result.Message = unhandled_;
    } else if (haltedForGood_) {
        result.End = CpmRunEnd::HaltedForGood;
        result.Looped = looped_;
    } else if (r.Running || platform_.WaitsReachedLimit()) {
        // Still running here means the loop left because the count was spent; a wait that spent it
        // has cleared Running itself, so it is recognised by its own flag.
        result.End = CpmRunEnd::InstructionLimit;
        r.Running = false;
        r.QuitRequested = false;  // set only to end the wait that spent the limit
    } else {
        result.End = CpmRunEnd::Stopped;
    }
    return result;
}

bool CpmRunner::Halted() const {
    const Machine& m = machine_;
    if (RequestWaits(m.Ints)) return false;  // the halt wakes in its next pass
    // A halt that does not wake steps PC back onto itself, so PC shows it between passes.
    constexpr uint8_t kHalt = 0x76, kPrefixED = 0xED;  // HALT/HLT; ED 76 is SLP
    const uint16_t pc = m.Cpu.RegPC;
    const uint8_t op = m.Mem.Read(pc);
    // The address after the prefix wraps, so an EDh at FFFFh is paired with the byte at 0000h.
    return op == kHalt || (m.InstructionSet == InstructionSetZ80 && op == kPrefixED &&
                           m.Mem.Read(static_cast<uint16_t>(pc + 1)) == kHalt);
}

uint8_t CpmRunner::InPort(uint8_t port) {
    ++accessCount_;
    if (next_ != nullptr) return next_->InPort(port);
    return 0xFF;
}

void CpmRunner::EndHalt(bool loop) {
    haltedForGood_ = true;
    looped_ = loop;
    machine_.Run.Running = false;
}

void CpmRunner::EndWait(uint16_t devices) {
    waitEnded_ = true;
    waitDevices_ = devices;
    machine_.Run.Running = false;
}

void CpmRunner::OutPort(uint8_t port, uint8_t value) {
    ++accessCount_;
    // Only writes are claimed, and by port number alone: an OUT to FEh from the program's own code
    // is also taken as a BDOS call. Reads of both ports go to the attached bus.
    const bool stub = stubLive_ && (port == kEndPort || port == kBdosPort);
    if (!stub) {
        if (next_ != nullptr) next_->OutPort(port, value);
        return;
    }
    if (port == kEndPort) {
        finished_ = true;
        machine_.Run.Running = false;
    } else {
        Bdos();
    }
}

void CpmRunner::Bdos() {
    CpuState& c = machine_.Cpu;
    switch (c.RegC) {
        case 2:
            output_(static_cast<char>(c.RegE));
            break;
        case 9:
            // The count bounds a text without "$" to 65535 characters, and the address wraps from
            // FFFFh to 0000h on the way.
            for (uint16_t a = c.DE(), n = 0; n < 0xFFFF; ++a, ++n) {
                const uint8_t ch = machine_.Mem.Read(a);
                if (ch == '$') break;
                output_(static_cast<char>(ch));
            }
            break;
        default:
            char text[64];
            std::snprintf(text, sizeof text, "unhandled BDOS call %u at %04X", c.RegC, c.RegPC);
            // Run recognises this ending by the text not being empty.
            unhandled_ = text;
            machine_.Run.Running = false;
            break;
    }
}

}  // namespace navo
