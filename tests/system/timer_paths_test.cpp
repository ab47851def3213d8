// The T-state timers on the fast way (the quiet path, the timers settled only at their
// next expiry) against every pass the full way (RunState::FullPasses: the timers settled
// after every instruction). A table of guests on the assembled machine, with timers of the
// native map, the TUART and the 16/64FDC or timers the test programs, runs once each way
// in the same slices of passes, from one pass to tens of thousands; after every slice the
// clock, the registers, every timer (settled first, as anything reading its count does),
// every request and the guest's own log of what it read must be the same.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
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

struct TimerGuest {
    const char* Name;
    const char* Program;
    uint8_t IoMap;
    std::vector<TimerSetting> Timers;
    uint8_t RegB = 0;        // count_loop: interrupts on when not 0
    uint64_t ClockAt = 0;    // the pass at which the clock changes (0: never)
    int32_t ClockMhz = 0;
};

std::string Snapshot(Machine& m, uint64_t passes) {
    SettleTsTimers(m);
    const CpuState& c = m.Cpu;
    char line[256];
    std::snprintf(line, sizeof line,
                  "pass %llu clock %llu pc %04X af %04X bc %04X de %04X hl %04X ix %04X sp %04X iff1 %d int %d acc %d",
                  static_cast<unsigned long long>(passes), static_cast<unsigned long long>(m.Run.TStatesTotal()),
                  c.RegPC, c.AF(), c.BC(), c.DE(), c.HL(), c.RegIX, c.RegSP, m.Ints.IFF1, m.Ints.IntPending(),
                  m.Timers.TsTimerAccumulator);
    std::string s = line;
    for (const TsTimer& t : m.Timers.TsTimers) {
        s += " [" + std::to_string(t.Counting) + std::to_string(t.Enabled) + std::to_string(t.Fired) + " " +
             std::to_string(t.Counter) + " " + std::to_string(t.FireCount) + "]";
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
    uint64_t passes = 0;
    while (passes < totalPasses) {
        uint64_t slice = std::min(kSlices[rng() % std::size(kSlices)], totalPasses - passes);
        if (g.ClockAt > passes) slice = std::min(slice, g.ClockAt - passes);
        const uint64_t ran = RunWhileRunning(m, slice, &run.QuietPasses);
        EXPECT_EQ(ran, slice);
        passes += ran;
        if (passes == g.ClockAt) SetClockRate(m, g.ClockMhz);
        run.Snapshots.push_back(Snapshot(m, passes));
        if (ran != slice) break;
    }
    for (const TsTimer& t : m.Timers.TsTimers) run.Expiries += t.FireCount;
    run.LogLength = m.Cpu.RegIX - 0x4000u;
    return run;
}

const TimerGuest kGuests[] = {
    {"native timers under interrupts, halted, then polled", "native_timers", IOMapNavo, {}},
    {"native timers with the clock changed mid-run", "native_timers", IOMapNavo, {}, 0, 150'000, 7},
    {"TUART timers", "tuart_timers", IOMapRealHardware, {}},
    {"16/64FDC timers, halted", "fdc16_timers", IOMapRealHardware, {}},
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
    {"one timer under interrupts at 1 MHz", "count_loop", IOMapNavo, {{3, 45, false}}, 1, 1, 1},
};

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
    // The timers did expire, and the guests that log did.
    EXPECT_GT(full.Expiries, 0u);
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
