// The T-state timers on the fast way (the quiet path, the timers settled only at their
// next expiry) against every pass the full way (RunState::FullPasses: the timers settled
// after every instruction). A table of guests on the assembled machine, with timers of the
// native map, the TUART's two channels and the 16/64FDC or timers the test programs, runs
// once each way in the same slices of passes, from one pass to tens of thousands; after
// every slice the clock, the registers, every timer (settled first, as anything reading its
// count does), every request and the guest's own log of what it read must be the same.
// The board guests take each of the 15 timers to expiries on the last T-state of an
// instruction, the request taken right after it, so a next expiry placed one T-state late
// for any timer shows. Guests whose clock rate changes mid-count compare only what the
// guest sees until the end, so nothing but the change settles the timers before their next
// expiry: a next expiry left where the old rate put it shows.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "core/interrupts.h"
#include "core/machine.h"
#include "core/run_loop.h"
#include "core/timers.h"
#include "iobus/port_remap.h"
#include "system/navo_system.h"
#include "testkit/fake_platform.h"

namespace navo {
namespace {

std::vector<uint8_t> GuestBytes(const std::string& name) {
    std::ifstream in(std::string(NAVO_TIMER_GUESTS) + "/" + name + ".com", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Timers programmed by the test: T-state mode, intervals in microseconds, the stubs
// dropping their requests when acknowledged.
struct TimerSetting {
    int Index;
    int32_t Interval;
    bool OneShot;
};

// A change of the clock rate after a slice.
struct ClockChange {
    uint64_t AtPass;
    int32_t Mhz;
};

struct TimerGuest {
    const char* Name;
    const char* Program;
    uint8_t IoMap;
    std::vector<TimerSetting> Timers;
    uint8_t RegB = 0;  // count_loop: interrupts on when not 0; board_timers: the first port
    std::vector<ClockChange> Clock = {};
};

// The machine after `passes` passes. With `settle` the timers are settled first and their
// counts shown; without, only what the guest can see of them (which changes only at an
// expiry) is shown, and the timers are left as the run left them.
std::string Snapshot(Machine& m, uint64_t passes, bool settle) {
    if (settle) SettleTsTimers(m);
    const CpuState& c = m.Cpu;
    char line[256];
    std::snprintf(line, sizeof line,
                  "pass %llu clock %llu pc %04X af %04X bc %04X de %04X hl %04X ix %04X sp %04X iff1 %d int %d",
                  static_cast<unsigned long long>(passes), static_cast<unsigned long long>(m.Run.TStatesTotal()),
                  c.RegPC, c.AF(), c.BC(), c.DE(), c.HL(), c.RegIX, c.RegSP, m.Ints.IFF1, m.Ints.IntPending());
    std::string s = line;
    if (settle) s += " acc " + std::to_string(m.Timers.TsTimerAccumulator);
    for (const TsTimer& t : m.Timers.TsTimers) {
        s += " [" + std::to_string(t.Counting) + std::to_string(t.Enabled) + std::to_string(t.Fired) + " " +
             (settle ? std::to_string(t.Counter) + " " : "") + std::to_string(t.FireCount) + "]";
    }
    s += " pending";
    for (int i = 0; i < kInterruptStubCount; ++i)
        if (m.Ints.InterruptStubs[i].Pending()) s += " " + std::to_string(i);
    uint32_t log = 0;
    for (uint32_t a = 0x4000; a < 0xE000; ++a) log = log * 31 + m.Mem.At(a, 0);
    return s + " log " + std::to_string(log);
}

struct PathRun {
    std::vector<std::string> Snapshots;
    uint64_t QuietPasses = 0;
    uint64_t Expiries = 0;    // of all timers, as their fire counts give them
    uint32_t LogLength = 0;   // bytes the guest logged
    std::array<int, 256> Vectors{};  // board_timers: how often it logged each vector
};

PathRun RunGuest(const TimerGuest& g, bool fullPasses, uint64_t totalPasses) {
    testing::FakePlatform host;
    NavoSystem sys(host);
    Machine& m = sys.M;
    m.AttachPanel(&host);
    sys.InitMachine();
    sys.Io.Router.SelectIOMap(g.IoMap);
    const std::vector<uint8_t> program = GuestBytes(g.Program);
    EXPECT_FALSE(program.empty()) << g.Program;
    for (std::size_t i = 0; i < program.size(); ++i) m.Mem.At(static_cast<uint32_t>(0x100 + i), 0) = program[i];
    for (const TimerSetting& t : g.Timers) {
        m.Timers.TsTimers[t.Index].Interval = t.Interval;
        SetTsTimer(m, t.Index, true, t.OneShot, true, AckDuringIntAck, false, true);
    }
    m.Cpu.RegPC = 0x100;
    m.Cpu.RegB = g.RegB;
    m.Run.SetYieldPeriod(4093);
    m.Run.FullPasses = fullPasses;
    m.Run.Running = true;

    PathRun run;
    std::mt19937 rng(7);
    constexpr uint64_t kSlices[] = {1, 1, 1, 2, 3, 17, 250, 4000, 40000};
    const bool settle = g.Clock.empty();
    uint64_t passes = 0;
    auto change = g.Clock.begin();
    while (passes < totalPasses) {
        uint64_t slice = std::min(kSlices[rng() % std::size(kSlices)], totalPasses - passes);
        if (change != g.Clock.end()) slice = std::min(slice, change->AtPass - passes);
        const uint64_t ran = RunWhileRunning(m, slice, &run.QuietPasses);
        EXPECT_EQ(ran, slice);
        passes += ran;
        if (change != g.Clock.end() && passes == change->AtPass) SetClockRate(m, (change++)->Mhz);
        run.Snapshots.push_back(Snapshot(m, passes, settle));
        if (ran != slice) break;
    }
    run.Snapshots.push_back(Snapshot(m, passes, true));
    for (const TsTimer& t : m.Timers.TsTimers) run.Expiries += t.FireCount;
    run.LogLength = m.Cpu.RegIX - 0x4000u;
    if (std::string(g.Program) == "board_timers") {
        for (uint32_t a = 0x4000; a < m.Cpu.RegIX; a += 2) ++run.Vectors[m.Mem.At(a, 0)];
    }
    return run;
}

const TimerGuest kGuests[] = {
    {"native timers under interrupts, halted, then polled", "native_timers", IOMapNavo, {}},
    {"native timers with the clock made faster, slower and faster mid-count",
     "native_timers",
     IOMapNavo,
     {},
     0,
     {{100'000, 7}, {150'000, 2}, {220'000, 5}}},
    {"TUART channel A's timers", "board_timers", IOMapRealHardware, {}, 32},
    {"TUART channel B's timers", "board_timers", IOMapRealHardware, {}, 128},
    {"16/64FDC timers", "board_timers", IOMapRealHardware, {}, 16},
    {"TUART channel B's timers with the clock made slower, faster and slower mid-count",
     "board_timers",
     IOMapRealHardware,
     {},
     128,
     {{60'000, 3}, {130'000, 9}, {200'000, 1}, {250'000, 6}}},
    {"15 timers, several expiring in one instruction, under DI",
     "count_loop",
     IOMapNavo,
     {{0, 7, false}, {1, 7, false}, {2, 7, true}, {3, 14, false}, {4, 21, true}, {5, 3, false},
      {6, 1, false}, {7, 0, true}, {8, 1000, false}, {9, 35, false}, {10, 35, true}, {11, 49, false},
      {12, 250, false}, {13, 2, true}, {14, 70, false}}},
    {"15 timers under interrupts, running then halted",
     "count_loop",
     IOMapNavo,
     {{0, 70, false}, {1, 70, false}, {2, 70, true}, {3, 140, false}, {4, 210, true}, {5, 33, false},
      {6, 400, false}, {7, 90, true}, {8, 1000, false}, {9, 350, false}, {10, 35, true}, {11, 490, false},
      {12, 250, false}, {13, 20, true}, {14, 700, false}},
     1},
    {"one timer under interrupts at 1 MHz", "count_loop", IOMapNavo, {{3, 45, false}}, 1, {{1, 1}}},
};

// A failing row names itself.
void PrintTo(const TimerGuest& g, std::ostream* os) { *os << g.Name; }

class TimerPathsTest : public ::testing::TestWithParam<TimerGuest> {};

TEST_P(TimerPathsTest, TheFastWayShowsTheGuestWhatEveryFullPassShows) {
    const TimerGuest& g = GetParam();
    constexpr uint64_t kPasses = 300'000;
    const PathRun full = RunGuest(g, true, kPasses);
    const PathRun fast = RunGuest(g, false, kPasses);
    EXPECT_EQ(full.QuietPasses, 0u);
    // The fast way runs most passes quietly while the timers count.
    EXPECT_GT(fast.QuietPasses, kPasses / 2);
    ASSERT_EQ(full.Snapshots.size(), fast.Snapshots.size());
    for (std::size_t i = 0; i < full.Snapshots.size(); ++i)
        ASSERT_EQ(fast.Snapshots[i], full.Snapshots[i]) << "slice " << i;
    // The timers did expire, and the guests that log did. The board guest programs each
    // timer anew after its expiry (which starts its fire count again): each of its five
    // timers interrupted it many times, and nothing else did.
    if (std::string(g.Program) == "board_timers") {
        int timerInterrupts = 0;
        for (const uint8_t vector : {0xC7, 0xCF, 0xDF, 0xF7, 0xFF}) {
            EXPECT_GT(full.Vectors[vector], 100) << int(vector);
            timerInterrupts += full.Vectors[vector];
        }
        EXPECT_EQ(2 * timerInterrupts, static_cast<int>(full.LogLength));
    } else {
        EXPECT_GT(full.Expiries, 0u);
    }
    if (g.RegB != 0 || std::string(g.Program) != "count_loop") {
        EXPECT_GT(full.LogLength, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Guests, TimerPathsTest, ::testing::ValuesIn(kGuests),
                         [](const ::testing::TestParamInfo<TimerGuest>& info) {
                             return "Guest" + std::to_string(info.index);
                         });

}  // namespace
}  // namespace navo
