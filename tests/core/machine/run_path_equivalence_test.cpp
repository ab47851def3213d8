// The run loop's quiet path against the full pass. Every opcode of both processors (all
// Z80 prefixes, DD CB and FD CB included) starts a sequence from seeded random machine
// states under a host that does its worst: data and I/O watch points on the addresses
// and ports the instruction touches, an interrupt request waiting for EI, port writes
// that raise requests, start a timer counting or switch banks, and window events inside
// yields that raise interrupts, stop the machine, change the throttle or ask for a stop.
// Each sequence runs pass by pass through RunPass and once through RunWhileRunning, which
// must take its quiet path for the instruction; the whole machine and every host call,
// with the registers it saw, must come out the same.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/headless_platform.h"
#include "core/interrupts.h"
#include "core/machine.h"
#include "core/run_loop.h"
#include "core/stop_status.h"
#include "core/timers.h"

namespace navo::testing {
namespace {

// A small fast generator; the whole scenario follows from its seed.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    uint32_t Below(uint32_t n) { return static_cast<uint32_t>(Next() % n); }
    bool OneIn(uint32_t n) { return Below(n) == 0; }
    uint8_t Byte() { return static_cast<uint8_t>(Next()); }

private:
    uint64_t state_;
};

// What a window event does inside a yield.
enum class Event : uint8_t {
    None,
    RaiseRequest,     // a device raises its interrupt request
    Nmi,              // the NMI button
    ThrottleChange,   // a new yield period, which raises StopRequest
    StopRequest,      // StopRequest alone
    StopButton,       // Running off
    WindowTimerTick,  // a window timer expires and raises its stub
    StartTimer,       // a board starts a timer counting T-states
    DataPointsOff,    // the breakpoint editor
    DataPointsOn,
    WaitStates,       // the wait-state setting
    TraceOn,
    DisableIRQ,
    Quit,
    EditRegisters,    // the register editor
};
inline constexpr int kEventCount = static_cast<int>(Event::EditRegisters) + 1;

// The registers and counters a host call sees, as text.
std::string Seen(const Machine& m) {
    const CpuState& c = m.Cpu;
    char text[160];
    std::snprintf(text, sizeof text, "pc=%04X sp=%04X af=%04X bc=%04X de=%04X hl=%04X t=%d tss=%llu run=%d stop=%d",
                  c.RegPC, c.RegSP, c.AF(), c.BC(), c.DE(), c.HL(), m.TStates,
                  static_cast<unsigned long long>(m.Run.TStatesThisSecond), m.Run.Running, m.Run.StopRequest);
    return text;
}

// Records every call with what the machine showed at that moment, and plays the
// scenario's window events, one per yield in turn.
class HostileHost final : public HeadlessPlatform {
public:
    void Yield() override {
        const Event event = Events.empty() ? Event::None : Events[yields_ % Events.size()];
        ++yields_;
        Log.push_back("yield " + std::to_string(static_cast<int>(event)) + " " + Seen(*M));
        Play(event);
    }
    void SetStatusText(std::string_view text) override {
        HeadlessPlatform::SetStatusText(text);
        Log.push_back("status " + std::string(text) + " " + Seen(*M));
    }
    void StopRefresh(RunButton button) override { Log.push_back("refresh " + std::to_string(static_cast<int>(button))); }
    void RefreshFrontPanel() override { Log.push_back("panel"); }
    void SetWindowTimer(int index, int32_t ms, bool running) override {
        Log.push_back("window timer " + std::to_string(index) + " " + std::to_string(ms) + " " +
                      std::to_string(running));
    }
    void SetSodLamp(bool on) override { Log.push_back("sod " + std::to_string(on) + " " + Seen(*M)); }
    void SetIOWaitLamp(bool on) override { Log.push_back("wait lamp " + std::to_string(on)); }
    MsgResult MessageBox(std::string_view text, std::string_view, MsgButtons, MsgIcon) override {
        Log.push_back("box " + std::string(text));
        return MsgResult::Ok;
    }
    std::string InputBox(std::string_view prompt, std::string_view, std::string_view) override {
        Log.push_back("input " + std::string(prompt));
        return "";
    }

    void Restart() {
        Log.clear();
        yields_ = 0;
    }

    Machine* M = nullptr;
    std::vector<Event> Events;
    std::vector<std::string> Log;

private:
    void Play(Event event) {
        Machine& m = *M;
        switch (event) {
            case Event::None: break;
            case Event::RaiseRequest: SetInterruptRequest(m.Ints, 6, true); break;
            case Event::Nmi: m.Ints.SetPending(0, true); break;
            case Event::ThrottleChange: m.Run.SetYieldPeriod(1 + static_cast<int32_t>(yields_ % 5)); break;
            case Event::StopRequest: m.Run.StopRequest = true; break;
            case Event::StopButton: m.Run.Running = false; break;
            case Event::WindowTimerTick: TsTimerExpired(m, 2); break;
            case Event::StartTimer:
                m.Timers.TsTimers[4].Interval = 3;
                SetTsTimer(m, 4, true, false, true, std::nullopt, false, true);
                break;
            case Event::DataPointsOff: m.Run.DataPointsEnabled = false; break;
            case Event::DataPointsOn: m.Run.DataPointsEnabled = true; break;
            case Event::WaitStates: m.Mem.WaitRead = m.Mem.WaitWrite = static_cast<int32_t>(yields_ % 3); break;
            case Event::TraceOn: m.Run.TraceOn = true; break;
            case Event::DisableIRQ: m.Run.DisableIRQ = !m.Run.DisableIRQ; break;
            case Event::Quit: m.Run.QuitRequested = true; break;
            case Event::EditRegisters: m.Cpu.RegA ^= 0x5A; m.Cpu.RegL += 3; break;
        }
    }

    size_t yields_ = 0;
};

// A port bus with the real one's habits (wait states, a yield in fast mode, before an
// input and after an output, I/O watch points) and ports that act on the machine:
// 00h-1Fh raise or drop a request, 20h-3Fh start a timer counting, 40h-5Fh switch the
// lower bank, 60h-7Fh raise the NMI.
class HostilePorts final : public PortBus {
public:
    HostilePorts(Machine& m, HostileHost& host) : m_(m), host_(host) {}

    uint8_t InPort(uint8_t port) override {
        m_.TStates += 1;
        if (m_.Run.FastMode) host_.Yield();
        const uint8_t value = static_cast<uint8_t>(port * 37 + inputs_++ * 11);
        host_.Log.push_back("in " + std::to_string(port) + "=" + std::to_string(value) + " " + Seen(m_));
        if (m_.Run.IOPointsEnabled) CheckPoints(port, value, true);
        return value;
    }
    void OutPort(uint8_t port, uint8_t value) override {
        m_.TStates += 2;
        host_.Log.push_back("out " + std::to_string(port) + "=" + std::to_string(value) + " " + Seen(m_));
        switch (port >> 5) {
            case 0: SetInterruptRequest(m_.Ints, 5, (value & 1) != 0); break;
            case 1:
                m_.Timers.TsTimers[3].Interval = 1 + value % 8;
                SetTsTimer(m_, 3, true, (value & 0x80) != 0, true, std::nullopt, false, true);
                break;
            case 2: m_.Mem.SetLowerBank(value & 1); break;
            case 3:
                if (value & 1) m_.Ints.SetPending(0, true);
                break;
            default: break;
        }
        if (m_.Run.IOPointsEnabled) CheckPoints(port, value, false);
        if (m_.Run.FastMode) host_.Yield();
    }

    void Restart() { inputs_ = 0; }

private:
    void CheckPoints(uint8_t port, uint8_t value, bool in) {
        for (const IOPointEntry& p : m_.Points.IOPoint) {
            const bool enable = in ? p.InEnable : p.OutEnable;
            const bool match = in ? p.InMatch : p.OutMatch;
            const uint8_t data = in ? p.InData : p.OutData;
            if (enable && p.Port == port && (!match || data == value)) StopAtDebugPoint(m_, "io point");
        }
        if (in ? m_.Points.AllIn : m_.Points.AllOut) StopAtDebugPoint(m_, "all io");
    }

    Machine& m_;
    HostileHost& host_;
    uint32_t inputs_ = 0;
};

// One machine on its hostile host and bus.
struct Rig {
    Rig() : m(host), ports(m, host) {
        host.M = &m;
        m.AttachPorts(&ports);
        m.AttachPanel(&host);
    }
    ~Rig() {
        m.AttachPorts(nullptr);
        m.AttachPanel(nullptr);
    }
    HostileHost host;
    Machine m;
    HostilePorts ports;
};

constexpr uint32_t kTestedBanks = 2;  // the ports switch between banks 0 and 1 only

// A starting state: everything a run can read or change.
struct Scenario {
    int16_t InstructionSet = InstructionSetZ80;
    CpuState Cpu;
    std::vector<uint8_t> Memory;  // banks 0 and 1
    std::vector<std::pair<int, uint32_t>> ProtectedPages;
    int32_t WaitRead = 0, WaitWrite = 0;
    InterruptController Ints;
    RunState Run;
    DebugPoints Points;
    TsTimerBank Timers;
    uint32_t HaltCounter = 0;
    int32_t TStatesPer1us = 4;
    std::vector<Event> Events;
    int Filler = 0;  // instructions before the one under test
    int Passes = 0;
};

// Random registers and memory, the instruction at PC after a few register-only
// instructions, watch points on the addresses and ports it may use, and a machine that
// runs freely with nothing to serve, so the quiet path can take it.
Scenario MakeScenario(int16_t instructionSet, const std::vector<uint8_t>& instruction, uint64_t seed) {
    Random rng(seed);
    Scenario s;
    s.InstructionSet = instructionSet;
    s.Memory.resize(kTestedBanks * 0x10000);
    for (size_t i = 0; i < s.Memory.size(); i += 8) {
        const uint64_t v = rng.Next();
        std::memcpy(&s.Memory[i], &v, 8);
    }

    CpuState& c = s.Cpu;
    for (uint8_t* r : {&c.RegA, &c.RegF, &c.RegB, &c.RegC, &c.RegD, &c.RegE, &c.RegH, &c.RegL, &c.RegAltA,
                       &c.RegAltF, &c.RegAltB, &c.RegAltC, &c.RegAltD, &c.RegAltE, &c.RegAltH, &c.RegAltL,
                       &c.RegI, &c.RegR})
        *r = rng.Byte();
    c.RegSP = static_cast<uint16_t>(rng.Next());
    c.RegIX = static_cast<uint16_t>(rng.Next());
    c.RegIY = static_cast<uint16_t>(rng.Next());
    c.InterruptMode = instructionSet == InstructionSet8080 ? 0 : static_cast<int16_t>(rng.Below(3));
    c.RimSimMask = rng.Byte() & 0x0F;
    c.SidState = rng.OneIn(2);
    c.RegPC = static_cast<uint16_t>(rng.Next());

    // Register-only instructions first (NOP, LD B,B, LD C,C, LD D,D on both processors).
    constexpr uint8_t kFiller[] = {0x00, 0x40, 0x49, 0x52};
    s.Filler = static_cast<int>(rng.Below(3));
    uint16_t a = c.RegPC;
    for (int i = 0; i < s.Filler; ++i) s.Memory[a++] = kFiller[rng.Below(4)];
    const uint16_t start = a;
    for (uint8_t b : instruction) s.Memory[a++] = b;
    // Operand bytes and what follows stay random: the sequence goes on from there.

    auto at = [&](uint32_t address) { return s.Memory[address & 0xFFFF]; };
    auto word = [&](uint32_t address) { return MakeWord(at(address + 1), at(address)); };
    const uint32_t operand = instruction.size() > 1 ? start + instruction.size() : start + 1u;
    const uint16_t ix = static_cast<uint16_t>(c.RegIX + SignedByte(at(start + 2)));
    const uint16_t iy = static_cast<uint16_t>(c.RegIY + SignedByte(at(start + 2)));
    const uint32_t addresses[] = {c.HL(), c.BC(), c.DE(), c.RegSP, static_cast<uint16_t>(c.RegSP - 2u),
                                  ix, iy, word(operand), word(start + 1), word(start + 2)};
    for (DataPointEntry& p : s.Points.DataPoint) {
        p.Address = addresses[rng.Below(std::size(addresses))];
        p.ReadEnable = !rng.OneIn(3);
        p.WriteEnable = !rng.OneIn(3);
        p.ReadMatch = rng.OneIn(4);
        p.WriteMatch = rng.OneIn(4);
        p.ReadData = rng.OneIn(2) ? at(p.Address) : word(p.Address);
        p.WriteData = rng.Below(256);
    }
    const uint8_t ports[] = {c.RegC, at(start + 1), at(start + 2), rng.Byte()};
    for (IOPointEntry& p : s.Points.IOPoint) {
        p.Port = ports[rng.Below(std::size(ports))];
        p.InEnable = rng.OneIn(2);
        p.OutEnable = rng.OneIn(2);
        p.InMatch = rng.OneIn(4);
        p.OutMatch = rng.OneIn(4);
        p.InData = rng.Byte();
        p.OutData = rng.Byte();
    }
    s.Points.AllIn = rng.OneIn(16);
    s.Points.AllOut = rng.OneIn(16);
    for (int i = 0; i < 3; ++i) s.ProtectedPages.push_back({static_cast<int>(rng.Below(kTestedBanks)), rng.Below(0x10000)});
    if (rng.OneIn(4)) s.WaitRead = static_cast<int32_t>(rng.Below(3));
    if (rng.OneIn(4)) s.WaitWrite = static_cast<int32_t>(rng.Below(3));

    // Stub 5 is the ports' device, stub 6 the window events' device; timers 2 (window
    // timer) and 3 and 4 (counting T-states) raise stubs 3 to 5.
    InterruptController& ic = s.Ints;
    for (int stub : {3, 4, 5, 6}) {
        ic.SetEnabled(stub, true);
        ic.InterruptStubs[stub].Vector = rng.Byte();
        ic.SetAckMode(stub, static_cast<int16_t>(rng.Below(3)));
    }
    ic.InterruptStubs[0].Vector = rng.Byte();
    ic.IFF2 = static_cast<uint8_t>(rng.Below(2));
    if (rng.OneIn(2)) {
        ic.IFF1 = 0;  // a request waits for EI
        SetInterruptRequest(ic, 5, true);
    } else {
        ic.IFF1 = static_cast<uint8_t>(rng.Below(2));
    }
    s.Timers.TsTimers[2].Interval = 10;
    s.Timers.TsTimers[2].Enabled = true;
    s.TStatesPer1us = rng.OneIn(2) ? 4 : 1;

    RunState& r = s.Run;
    r.Running = true;
    r.FastMode = true;
    r.DataPointsEnabled = !rng.OneIn(4);
    r.IOPointsEnabled = !rng.OneIn(3);
    r.HaltFactor = rng.OneIn(2) ? 0 : 3;
    s.HaltCounter = rng.Below(4);
    constexpr int32_t kPeriods[] = {1, 2, 3, 5, 8, 65536};
    // No yield before the instruction under test, so it runs inside the quiet path.
    do {
        r.InstructionCounter = rng.OneIn(8) ? 0x0FFFFFFF - rng.Below(12) : rng.Below(0x0FFFFFFF);
        r.SetYieldPeriod(kPeriods[rng.Below(std::size(kPeriods))]);
    } while (r.PassesUntilYield() <= static_cast<uint32_t>(s.Filler + 1));
    r.StopRequest = false;

    const int events = 1 + static_cast<int>(rng.Below(12));
    for (int i = 0; i < events; ++i)
        s.Events.push_back(rng.OneIn(2) ? Event::None : static_cast<Event>(rng.Below(kEventCount)));
    s.Passes = s.Filler + 1 + static_cast<int>(rng.Below(24));
    return s;
}

// Sets every part of a (reused) rig's machine to the scenario's starting state.
void Prepare(Rig& rig, const Scenario& s) {
    Machine& m = rig.m;
    m.InstructionSet = s.InstructionSet;
    m.Cpu = s.Cpu;
    m.Mem.SetBankingMode(0);
    m.Mem.SetBankSelect(1);
    m.Mem.SetLowerBank(0);
    m.Mem.SetUpperBank(0);
    m.Mem.SetCommonAddresses(0xC0, 0xFF);
    m.Mem.ClearMemoryAttributes();
    for (uint32_t bank = 0; bank < kTestedBanks; ++bank)
        std::memcpy(&m.Mem.At(0, static_cast<int>(bank)), &s.Memory[bank * 0x10000], 0x10000);
    for (const auto& [bank, address] : s.ProtectedPages) m.Mem.SetMemoryAttribute(bank, address, 1);
    m.Mem.WaitRead = s.WaitRead;
    m.Mem.WaitWrite = s.WaitWrite;
    m.Ints = s.Ints;
    m.Run = s.Run;
    m.Points = s.Points;
    m.Timers = s.Timers;
    QueueReset(m.Trace.TraceQueue);
    m.TStates = 0;
    m.HaltCounter = s.HaltCounter;
    m.TStatesPer1us = s.TStatesPer1us;
    rig.host.Events = s.Events;
    rig.host.SetStatusText("");
    rig.host.Restart();
    rig.ports.Restart();
}

// Everything of the machine but its memory, as text.
std::string State(const Machine& m) {
    std::ostringstream out;
    const CpuState& c = m.Cpu;
    out << "cpu " << Seen(m) << " ix=" << c.RegIX << " iy=" << c.RegIY << " alt=" << MakeWord(c.RegAltA, c.RegAltF)
        << "," << MakeWord(c.RegAltB, c.RegAltC) << "," << MakeWord(c.RegAltD, c.RegAltE) << ","
        << MakeWord(c.RegAltH, c.RegAltL) << " i=" << int(c.RegI) << " r=" << int(c.RegR)
        << " im=" << c.InterruptMode << " rimsim=" << int(c.RimSimMask) << " sod=" << c.SodState
        << " sid=" << c.SidState << " halt=" << m.HaltCounter << "\n";
    const InterruptController& ic = m.Ints;
    out << "ints iff=" << int(ic.IFF1) << int(ic.IFF2) << " eidelay=" << ic.EIDelay << " pending=" << ic.IntPending();
    for (int i = 0; i < kInterruptStubCount; ++i) {
        const InterruptStub& s = ic.InterruptStubs[i];
        if (s.Pending() || s.InService || s.Enabled() != (i == 0))
            out << " [" << i << " v" << int(s.Vector) << " e" << s.Enabled() << " p" << s.Pending() << " m" << s.Masked()
                << " a" << s.AckMode() << " s" << s.InService << "]";
    }
    const RunState& r = m.Run;
    out << "\nrun running=" << r.Running << " quit=" << r.QuitRequested << " debug=" << r.DebugChecks
        << " trace=" << r.TraceOn << " timersdue=" << m.Timers.Due << " wd=" << r.WDTicking
        << " fast=" << r.FastMode << " noirq=" << r.DisableIRQ << " step=" << r.SingleStep << "/" << r.StepCount
        << "/" << r.StepCounter << " skip=" << r.SkipBreakOnce << " points=" << r.BreakPointsEnabled
        << r.DataPointsEnabled << r.IOPointsEnabled << " stop=" << r.StopRequest << " count=" << r.InstructionCounter
        << " untilyield=" << r.PassesUntilYield() << " period=" << r.YieldPeriod() << " halt=" << r.HaltFactor
        << " tss=" << r.TStatesThisSecond << " button=" << static_cast<int>(r.Button) << " iowait=" << r.IOWaitActive << "\n";
    out << "timers acc=" << m.Timers.TsTimerAccumulator;
    for (int i = 0; i < kTsTimerCount; ++i) {
        const TsTimer& t = m.Timers.TsTimers[i];
        out << " [" << t.UseWindowTimer << t.Counting << t.Enabled << t.Fired << t.OneShot << " " << t.Counter << " "
            << t.FireCount << " " << t.Interval << "]";
    }
    const BankedMemory& mem = m.Mem;
    out << "\nmem mode=" << mem.BankingMode() << " select=" << int(mem.BankSelect()) << " lower=" << mem.LowerBank()
        << " upper=" << mem.UpperBank() << " wait=" << mem.WaitRead << "/" << mem.WaitWrite << "\n";
    const QueueIndices& q = m.Trace.TraceQueue;
    out << "trace " << q.Head << "-" << q.Tail;
    for (uint32_t slot = q.Head; slot != q.Tail; slot = (slot + 1) & kTraceSlotMask) {
        const TraceRecord& t = m.Trace.TraceRecords[slot];
        out << " [" << t.PCBefore << ">" << t.PCAfter << " " << t.SP << " " << int(t.A) << int(t.F) << " b"
            << int(t.Bank) << " " << int(t.Opcodes[0]) << "," << int(t.Opcodes[1]) << "]";
    }
    out << "\nstatus " << static_cast<const HeadlessPlatform&>(m.Host).StatusText() << "\n";
    return out.str();
}

// The first address where the two machines' memory differs, or "".
std::string MemoryDifference(Machine& a, Machine& b) {
    for (uint32_t bank = 0; bank < kTestedBanks; ++bank) {
        const int k = static_cast<int>(bank);
        if (std::memcmp(&a.Mem.At(0, k), &b.Mem.At(0, k), 0x10000) == 0) continue;
        for (uint32_t address = 0; address < 0x10000; ++address)
            if (a.Mem.At(address, k) != b.Mem.At(address, k))
                return "bank " + std::to_string(bank) + " address " + std::to_string(address);
    }
    return "";
}

class RunPathEquivalenceTest : public ::testing::Test {
protected:
    // Runs the scenario both ways; false after the first difference.
    bool RunBothWays(const Scenario& s, const std::string& name) {
        Prepare(full_, s);
        for (int i = 0; i < s.Passes; ++i) RunPass(full_.m);

        Prepare(quiet_, s);
        uint64_t quietPasses = 0;
        uint64_t passes = RunWhileRunning(quiet_.m, static_cast<uint64_t>(s.Passes), &quietPasses);
        // A machine that stopped or quit goes on pass by pass, as the other one did.
        for (; passes < static_cast<uint64_t>(s.Passes); ++passes) RunPass(quiet_.m);

        // The instruction under test ran on the quiet path (no yield comes before it).
        EXPECT_GE(quietPasses, static_cast<uint64_t>(s.Filler + 1)) << name;
        totalQuietPasses_ += quietPasses;
        totalPasses_ += static_cast<uint64_t>(s.Passes);

        EXPECT_EQ(State(full_.m), State(quiet_.m)) << name;
        EXPECT_EQ(MemoryDifference(full_.m, quiet_.m), "") << name;
        EXPECT_EQ(full_.host.Log, quiet_.host.Log) << name;
        return !HasFailure();
    }

    void RunAll(int16_t instructionSet, const std::vector<std::vector<uint8_t>>& instructions, int seeds) {
        for (const std::vector<uint8_t>& instruction : instructions) {
            for (int seed = 0; seed < seeds; ++seed) {
                uint64_t key = static_cast<uint64_t>(seed) * 0x100000001B3ull + instructionSet;
                for (uint8_t b : instruction) key = key * 131 + b;
                std::ostringstream name;
                name << "opcode";
                for (uint8_t b : instruction) name << " " << std::hex << int(b);
                name << " seed " << std::dec << seed;
                if (!RunBothWays(MakeScenario(instructionSet, instruction, key), name.str())) return;
            }
        }
        // Most passes of a sequence stay on the quiet path.
        EXPECT_GT(totalQuietPasses_ * 2, totalPasses_);
    }

    Rig full_;
    Rig quiet_;
    uint64_t totalQuietPasses_ = 0;
    uint64_t totalPasses_ = 0;
};

constexpr int kSeeds = 8;

// Every opcode after the given prefix bytes.
std::vector<std::vector<uint8_t>> AllAfter(std::initializer_list<uint8_t> prefix, int operandsBetween = 0) {
    std::vector<std::vector<uint8_t>> list;
    for (int op = 0; op < 256; ++op) {
        std::vector<uint8_t> bytes(prefix);
        for (int i = 0; i < operandsBetween; ++i) bytes.push_back(static_cast<uint8_t>(op * 7 + 3));
        bytes.push_back(static_cast<uint8_t>(op));
        list.push_back(bytes);
    }
    return list;
}

TEST_F(RunPathEquivalenceTest, Z80Unprefixed) { RunAll(InstructionSetZ80, AllAfter({}), kSeeds); }
TEST_F(RunPathEquivalenceTest, Z80CB) { RunAll(InstructionSetZ80, AllAfter({0xCB}), kSeeds); }
TEST_F(RunPathEquivalenceTest, Z80ED) { RunAll(InstructionSetZ80, AllAfter({0xED}), kSeeds); }
TEST_F(RunPathEquivalenceTest, Z80DD) { RunAll(InstructionSetZ80, AllAfter({0xDD}), kSeeds); }
TEST_F(RunPathEquivalenceTest, Z80FD) { RunAll(InstructionSetZ80, AllAfter({0xFD}), kSeeds); }
TEST_F(RunPathEquivalenceTest, Z80DDCB) { RunAll(InstructionSetZ80, AllAfter({0xDD, 0xCB}, 1), kSeeds); }
TEST_F(RunPathEquivalenceTest, Z80FDCB) { RunAll(InstructionSetZ80, AllAfter({0xFD, 0xCB}, 1), kSeeds); }
TEST_F(RunPathEquivalenceTest, I8080) { RunAll(InstructionSet8080, AllAfter({}), kSeeds); }

}  // namespace
}  // namespace navo::testing
