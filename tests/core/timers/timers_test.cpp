// The 15 timers: T-state counting in microseconds and milliseconds on the machine's clock,
// the next expiry the run loop waits for, window timers on a fake host clock, fire counts,
// one-shot and periodic timers, acknowledge modes, the 16/64FDC board's 512 ms special
// case, and numbers out of range.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>

#include "core/cpu_reset.h"
#include "core/machine.h"
#include "core/run_loop.h"
#include "core/timers.h"
#include "testkit/fake_platform.h"
#include "testkit/timer_clock.h"

namespace navo {
namespace {

// A host whose window timers run on a clock that the test moves by hand.
class ClockPlatform : public testing::FakePlatform {
public:
    void SetWindowTimer(int index, int32_t intervalMs, bool running) override {
        FakePlatform::SetWindowTimer(index, intervalMs, running);
        ++WindowTimerCalls;
        due_.at(index) = now_ + intervalMs;
    }

    // Moves the clock by `ms`, ticking every running window timer whose time has come.
    void AdvanceMs(Machine& m, int ms) {
        for (int k = 0; k < ms; ++k) {
            ++now_;
            for (int i = 0; i < kTsTimerCount; ++i) {
                if (!WindowTimer(i).Running || due_[i] > now_) continue;
                due_[i] += WindowTimer(i).IntervalMs;
                TsTimerExpired(m, i);
            }
        }
    }

    int WindowTimerCalls = 0;

private:
    int64_t now_ = 0;
    std::array<int64_t, kTsTimerCount> due_{};
};

class TimersTest : public ::testing::Test {
protected:
    TimersTest() : m(host) { InitTsTimers(m); }

    TsTimer& T(int i) { return m.Timers.TsTimers[i]; }
    InterruptStub& StubOf(int i) { return m.Ints.InterruptStubs[T(i).InterruptStub]; }
    // A timer counting T-states, interval in microseconds, its stub enabled.
    void StartMicroseconds(int i, int32_t interval, bool oneShot) {
        T(i).Interval = interval;
        SetTsTimer(m, i, true, oneShot, true, std::nullopt, false, true);
    }
    void Run(int64_t instructions, uint32_t tStates) { testing::RunInstructions(m, instructions, tStates); }

    ClockPlatform host;
    Machine m;
};

TEST_F(TimersTest, FreshBankRaisesStubIndexPlusOne) {
    for (int i = 0; i < kTsTimerCount; ++i) EXPECT_EQ(T(i).InterruptStub, i + 1);
    EXPECT_EQ(m.Timers.FDC16Timers[4], 4);
    EXPECT_EQ(m.Timers.FDC16Control, 0);
}

TEST_F(TimersTest, InitStopsEveryTimerAndKeepsTheStubs) {
    StartMicroseconds(3, 50, false);
    T(3).Fired = true;
    T(3).FireCount = 7;
    T(3).InterruptStub = 40;
    InitTsTimers(m);
    EXPECT_FALSE(TsTimerExpiryAhead(m.Timers));
    for (int i = 0; i < kTsTimerCount; ++i) {
        EXPECT_TRUE(T(i).UseWindowTimer);
        EXPECT_FALSE(T(i).Counting || T(i).Enabled || T(i).Fired || T(i).OneShot || T(i).IntervalInMicroseconds);
        EXPECT_EQ(T(i).Counter, 0);
        EXPECT_EQ(T(i).FireCount, 0u);
        EXPECT_EQ(T(i).Interval, i == 0 ? 20 : 1000);
        EXPECT_FALSE(host.WindowTimer(i).Running);
        EXPECT_EQ(host.WindowTimer(i).IntervalMs, i == 0 ? 20 : 1000);
    }
    EXPECT_EQ(T(3).InterruptStub, 40);
}

TEST_F(TimersTest, MicrosecondIntervalAt4MHzExpiresAfterThatManyTicks) {
    StartMicroseconds(2, 1000, true);
    EXPECT_TRUE(TsTimerExpiryAhead(m.Timers));
    // A remainder equal to one microsecond's T-states waits for the next instruction:
    // 1000 instructions of 4 T-states make 999 ticks.
    Run(1000, 4);
    EXPECT_FALSE(T(2).Fired);
    SettleTsTimers(m);
    EXPECT_EQ(T(2).Counter, 1);
    Run(1, 4);
    EXPECT_TRUE(T(2).Fired);
    EXPECT_EQ(T(2).FireCount, 1u);
    EXPECT_TRUE(StubOf(2).Pending());
    EXPECT_TRUE(m.Ints.IntPending());
    EXPECT_FALSE(T(2).Counting);  // one-shot
    // It was the only timer counting: no expiry lies ahead, though it stays in T-state mode.
    EXPECT_FALSE(TsTimerExpiryAhead(m.Timers));
    EXPECT_TRUE(AnyTsTimerInTStateMode(m));
}

TEST_F(TimersTest, MillisecondIntervalCountsAMillionTicksInTStateMode) {
    T(5).Interval = 1000;
    SetTsTimer(m, 5, true, true, true, std::nullopt, false, false);
    EXPECT_EQ(TsTimerTicks(T(5)), 1'000'000);
    Run(1, 4'000'000);  // 999 999 ticks
    EXPECT_FALSE(T(5).Fired);
    Run(1, 4);
    EXPECT_TRUE(T(5).Fired);
}

TEST_F(TimersTest, WindowTimerIntervalsInMillisecondsNeverBelowOne) {
    struct Case {
        int32_t interval;
        bool inMicroseconds;
        int32_t ticks, platformMs;
    };
    constexpr Case cases[] = {
        {1000, false, 1000, 1000}, {1500, true, 1, 1}, {2'500'000, true, 2500, 2500},
        {500, true, 0, 1},         {0, false, 0, 1},  {-5, false, -5, 1},
    };
    for (const Case& k : cases) {
        T(6).Interval = k.interval;
        SetTsTimer(m, 6, true, false, true, std::nullopt, true, k.inMicroseconds);
        EXPECT_EQ(TsTimerTicks(T(6)), k.ticks) << k.interval;
        EXPECT_EQ(host.WindowTimer(6).IntervalMs, k.platformMs) << k.interval;
        EXPECT_TRUE(host.WindowTimer(6).Running);
    }
    EXPECT_FALSE(TsTimerExpiryAhead(m.Timers));
}

TEST_F(TimersTest, DisabledTimerReachingZeroDoesNothing) {
    StartMicroseconds(1, 3, false);
    T(1).Enabled = false;
    Run(1, 4 * 10);
    SettleTsTimers(m);
    EXPECT_EQ(T(1).Counter, 0);  // no reload
    EXPECT_EQ(T(1).FireCount, 0u);
    EXPECT_FALSE(T(1).Fired);
    EXPECT_FALSE(StubOf(1).Pending());
}

TEST_F(TimersTest, DisabledStubCountsButRaisesNothing) {
    T(1).Interval = 2;
    SetTsTimer(m, 1, true, true, false, std::nullopt, false, true);
    Run(1, 4 * 3);
    EXPECT_TRUE(T(1).Fired);
    EXPECT_EQ(T(1).FireCount, 1u);
    EXPECT_FALSE(StubOf(1).Pending());
    EXPECT_FALSE(m.Ints.IntPending());
}

TEST_F(TimersTest, PeriodicReloadsAndOneShotStops) {
    StartMicroseconds(0, 10, false);
    StartMicroseconds(1, 10, true);
    Run(1, 4 * 30 + 1);  // 30 ticks
    EXPECT_EQ(T(0).FireCount, 3u);
    EXPECT_TRUE(T(0).Counting);
    EXPECT_EQ(T(0).Counter, 10);
    EXPECT_EQ(T(1).FireCount, 1u);
    EXPECT_FALSE(T(1).Counting);
}

TEST_F(TimersTest, FireCountWrapsAt65536) {
    StartMicroseconds(4, 1, false);
    T(4).FireCount = 0xFFFF;
    TsTimerExpired(m, 4);
    EXPECT_EQ(T(4).FireCount, 0u);
    EXPECT_TRUE(T(4).Fired);
}

TEST_F(TimersTest, AcknowledgeKeepsTheRequestOnlyForRetiMode) {
    StartMicroseconds(2, 1, false);
    m.Ints.SetAckMode(T(2).InterruptStub, AckDuringReti);
    TsTimerExpired(m, 2);
    ClearTsTimerFired(m, 2);
    EXPECT_FALSE(T(2).Fired);
    EXPECT_TRUE(StubOf(2).Pending());

    m.Ints.SetAckMode(T(2).InterruptStub, AckNormal);
    ClearTsTimerFired(m, 2);
    EXPECT_FALSE(StubOf(2).Pending());
    EXPECT_FALSE(m.Ints.IntPending());
}

TEST_F(TimersTest, SetTsTimerProgramsModeStubAndCounts) {
    T(3).Interval = 250;
    T(3).FireCount = 9;
    T(3).Fired = true;
    SetInterruptEnable(m.Ints, T(3).InterruptStub, true);
    SetInterruptRequest(m.Ints, T(3).InterruptStub, true);
    m.Ints.SetAckMode(T(3).InterruptStub, AckDuringIntAck);

    SetTsTimer(m, 3, true, false, true);  // window-timer and microseconds flags omitted
    EXPECT_TRUE(T(3).UseWindowTimer);
    EXPECT_FALSE(T(3).IntervalInMicroseconds);
    EXPECT_EQ(host.WindowTimer(3).IntervalMs, 250);
    EXPECT_TRUE(host.WindowTimer(3).Running);
    EXPECT_EQ(T(3).FireCount, 0u);
    EXPECT_FALSE(T(3).Fired);
    EXPECT_FALSE(StubOf(3).Pending());       // the request is dropped
    EXPECT_TRUE(StubOf(3).Enabled());
    EXPECT_EQ(StubOf(3).AckMode(), AckDuringIntAck);  // no acknowledge mode given: kept

    SetTsTimer(m, 3, false, false, false, AckDuringReti);
    EXPECT_EQ(StubOf(3).AckMode(), AckDuringReti);
    EXPECT_FALSE(StubOf(3).Enabled());
    EXPECT_FALSE(host.WindowTimer(3).Running);
}

TEST_F(TimersTest, WindowTimersTickOnTheHostClock) {
    T(7).Interval = 10;
    SetTsTimer(m, 7, true, false, true);
    T(8).Interval = 10;
    SetTsTimer(m, 8, true, true, true);
    host.AdvanceMs(m, 50);
    EXPECT_EQ(T(7).FireCount, 5u);
    EXPECT_TRUE(host.WindowTimer(7).Running);
    EXPECT_EQ(T(8).FireCount, 1u);
    EXPECT_FALSE(host.WindowTimer(8).Running);  // one-shot stops its window timer
    EXPECT_TRUE(StubOf(7).Pending());
}

TEST_F(TimersTest, SwitchingToTStateModeStopsTheWindowTimer) {
    T(9).Interval = 5;
    SetTsTimer(m, 9, true, false, true);
    ASSERT_TRUE(host.WindowTimer(9).Running);
    SetTsTimer(m, 9, true, false, true, std::nullopt, false, true);
    EXPECT_FALSE(host.WindowTimer(9).Running);
    host.AdvanceMs(m, 100);
    EXPECT_EQ(T(9).FireCount, 0u);
    EXPECT_TRUE(AnyTsTimerInTStateMode(m));
}

TEST_F(TimersTest, BoardControlMovesTimer5InterruptOntoThe512msTick) {
    m.Timers.FDC16Timers[4] = 7;
    m.Timers.FDC16Control = 0x04;
    StartMicroseconds(7, 1, true);
    StartMicroseconds(6, 1, true);
    Run(1, 4 * 2);
    EXPECT_TRUE(T(7).Fired);
    EXPECT_EQ(T(7).FireCount, 1u);
    EXPECT_FALSE(StubOf(7).Pending());
    EXPECT_TRUE(StubOf(6).Pending());  // other timers are not affected

    Fdc512msTick(m);
    EXPECT_TRUE(StubOf(7).Pending());
    EXPECT_EQ(T(7).FireCount, 1u);  // the tick neither counts nor marks

    ClearTsTimerFired(m, 7);
    EXPECT_TRUE(T(7).Fired);
    EXPECT_FALSE(StubOf(7).Pending());

    // Without bit 2 the tick raises nothing and the timer raises its own stub.
    m.Timers.FDC16Control = 0xFB;
    Fdc512msTick(m);
    EXPECT_FALSE(StubOf(7).Pending());
    StartMicroseconds(7, 1, true);
    Run(1, 4 * 2);
    EXPECT_TRUE(StubOf(7).Pending());
    ClearTsTimerFired(m, 7);
    EXPECT_FALSE(T(7).Fired);
}

TEST_F(TimersTest, ClockBelowOneTStatePerMicrosecondCountsAsOne) {
    for (int32_t perUs : {0, -3}) {
        m.TStatesPer1us = perUs;
        m.Timers.TsTimerAccumulator = 0;
        StartMicroseconds(2, 100, true);
        Run(1, 10);  // nine ticks, one T-state left over
        SettleTsTimers(m);
        EXPECT_EQ(T(2).Counter, 91) << perUs;
        EXPECT_EQ(m.Timers.TsTimerAccumulator, 1) << perUs;
    }
}

TEST_F(TimersTest, TheClockCountsAtTheRateItRanAtAndReadsSettleIt) {
    StartMicroseconds(2, 100, true);
    m.Run.TStatesThisSecond += 200;  // 49 ticks at 4 MHz, 4 T-states left over
    SetClockRate(m, 1);
    EXPECT_EQ(T(2).Counter, 51);
    m.Run.TStatesThisSecond += 10;  // 13 ticks at 1 MHz
    SettleTsTimers(m);
    EXPECT_EQ(T(2).Counter, 38);
    EXPECT_EQ(m.Timers.TsTimerAccumulator, 1);
    EXPECT_EQ(m.TStatesPer1ms, 1000);
    EXPECT_FALSE(T(2).Fired);
}

// The clock at which the timer `index` first shows an expiry when the timers are settled
// after every T-state (at most `limit` T-states on).
uint64_t ClockOfFirstExpiry(Machine& m, int index, uint64_t limit) {
    const uint32_t fires = m.Timers.TsTimers[index].FireCount;
    for (uint64_t t = 0; t < limit && m.Timers.TsTimers[index].FireCount == fires; ++t) {
        ++m.Run.TStatesThisSecond;
        SettleTsTimers(m);
    }
    return m.Run.TStatesTotal();
}

// Where the run loop next settles the timers (Due) is the first clock at which an expiry
// shows when they are settled after every T-state: for each of the 15 timers, from every
// phase of the accumulator, at clock rates of 1, 4 and 7 T-states per microsecond, and
// after the rate changes mid-count to a faster or a slower one.
TEST(TimerDuePoint, IsTheFirstClockAtWhichAnExpiryShows) {
    struct Rates {
        int32_t Before, After;  // After: the rate set 3 T-states after the start
    };
    constexpr Rates kRates[] = {{4, 4}, {1, 1}, {7, 7}, {4, 7}, {7, 4}, {4, 1}, {1, 4}};
    for (int index = 0; index < kTsTimerCount; ++index) {
        for (const Rates& rate : kRates) {
            for (int32_t phase = 0; phase <= rate.Before; ++phase) {
                for (int32_t interval : {1, 2, 9}) {
                    testing::FakePlatform host;
                    Machine m(host);
                    InitTsTimers(m);
                    SetClockRate(m, rate.Before);
                    m.Timers.TsTimerAccumulator = phase;
                    m.Timers.TsTimers[index].Interval = interval;
                    SetTsTimer(m, index, true, false, true, std::nullopt, false, true);
                    const std::string where = "timer " + std::to_string(index) + " rate " +
                                              std::to_string(rate.Before) + ">" + std::to_string(rate.After) +
                                              " phase " + std::to_string(phase) + " interval " +
                                              std::to_string(interval);
                    if (rate.After != rate.Before) {
                        m.Run.TStatesThisSecond += 3;
                        SetClockRate(m, rate.After);
                    }
                    for (int expiry = 0; expiry < 2; ++expiry) {
                        // A slower clock may leave more than a microsecond's T-states in the
                        // accumulator: the expiry is then due at once, at the next instruction's end.
                        const uint64_t due = std::max(m.Timers.Due, m.Run.TStatesTotal() + 1);
                        ASSERT_EQ(ClockOfFirstExpiry(m, index, 1000), due) << where << " expiry " << expiry;
                    }
                }
            }
        }
    }
}

TEST_F(TimersTest, NoStubAndOutOfRangeNumbersAreHarmless) {
    T(4).InterruptStub = -1;
    StartMicroseconds(4, 1, true);
    Run(1, 4 * 2);
    EXPECT_EQ(T(4).FireCount, 1u);
    EXPECT_FALSE(m.Ints.IntPending());
    ClearTsTimerFired(m, 4);
    EXPECT_FALSE(T(4).Fired);

    const int calls = host.WindowTimerCalls;
    SetTsTimer(m, 15, true, false, true);
    SetTsTimer(m, -1, true, false, true);
    TsTimerExpired(m, 15);
    ClearTsTimerFired(m, -2);
    EXPECT_EQ(host.WindowTimerCalls, calls);

    m.Timers.FDC16Control = 0x04;
    m.Timers.FDC16Timers[4] = 99;
    Fdc512msTick(m);
    EXPECT_FALSE(m.Ints.IntPending());
}

// The timers' rule taken literally: while some timer is in T-state mode, one microsecond
// tick at a time, every counting timer in index order.
void AdvanceTickByTick(Machine& m, int32_t tStates) {
    TsTimerBank& bank = m.Timers;
    if (!AnyTsTimerInTStateMode(m)) return;
    const int32_t perTick = std::max(m.TStatesPer1us, 1);
    bank.TsTimerAccumulator += tStates;
    while (bank.TsTimerAccumulator > perTick) {
        bank.TsTimerAccumulator -= perTick;
        for (int i = 0; i < kTsTimerCount; ++i) {
            TsTimer& t = bank.TsTimers[i];
            if (t.UseWindowTimer || !t.Counting) continue;
            if (--t.Counter <= 0) {
                t.Counter = 0;
                TsTimerExpired(m, i);
            }
        }
    }
}

// Every field of the timers and the interrupt stubs.
std::string TimersAndInterrupts(const Machine& m) {
    std::ostringstream out;
    out << "acc " << m.Timers.TsTimerAccumulator << " pending " << m.Ints.IntPending() << "\n";
    for (int i = 0; i < kTsTimerCount; ++i) {
        const TsTimer& t = m.Timers.TsTimers[i];
        out << "timer " << i << ": window " << t.UseWindowTimer << " counting " << t.Counting << " counter "
            << t.Counter << " fires " << t.FireCount << " enabled " << t.Enabled << " fired " << t.Fired
            << " oneshot " << t.OneShot << "\n";
    }
    for (int i = 0; i < kInterruptStubCount; ++i) {
        const InterruptStub& s = m.Ints.InterruptStubs[i];
        out << "stub " << i << ": vector " << int(s.Vector) << " enabled " << s.Enabled() << " pending "
            << s.Pending() << " masked " << s.Masked() << " ack " << s.AckMode() << " service " << s.InService << "\n";
    }
    return out.str();
}

// Random timers, stubs shared between them, chained and masked stubs, the board's
// control byte, and clocks below 1 T-state per microsecond.
void RandomTimers(Machine& m, uint32_t seed) {
    std::mt19937 rng(seed);
    auto pick = [&](auto... values) {
        const std::array<int32_t, sizeof...(values)> list{static_cast<int32_t>(values)...};
        return list[rng() % list.size()];
    };
    m.TStatesPer1us = pick(-1, 1, 4, 4, 7);
    m.Timers.TsTimerAccumulator = pick(0, 1, 3, 4);
    m.Timers.FDC16Control = static_cast<uint8_t>(pick(0, 0, 4));
    m.Timers.FDC16Timers[4] = static_cast<int16_t>(pick(4, 7, 99));
    for (int i = 1; i < 10; ++i) {
        m.Ints.SetEnabled(i, rng() % 4 != 0);
        m.Ints.SetMasked(i, rng() % 5 == 0);
        m.Ints.SetAckMode(i, static_cast<int16_t>(pick(AckNormal, AckNormal, AckDuringIntAck, AckDuringReti,
                                                       AckChained, AckChainedEnabled)));
        m.Ints.InterruptStubs[i].Vector = static_cast<uint8_t>(rng() % 10);
    }
    for (int i = 0; i < kTsTimerCount; ++i) {
        TsTimer& t = m.Timers.TsTimers[i];
        t.UseWindowTimer = rng() % 6 == 0;
        t.Counting = rng() % 5 != 0;
        t.Enabled = rng() % 6 != 0;
        t.OneShot = rng() % 4 == 0;
        t.IntervalInMicroseconds = rng() % 8 != 0;
        t.Interval = pick(-3, 0, 1, 2, 3, 7, 50, 1000, 20000);
        t.Counter = pick(-2, 0, 1, 2, 5, 40, 900, 100000);
        t.FireCount = static_cast<uint32_t>(pick(0, 3, 0xFFFE));
        t.InterruptStub = static_cast<int16_t>(pick(-1, 1, 2, 3, 4, 5, 6, 7, 8, 9));
    }
}

TEST(TimerArithmetic, CountingAtOnceEqualsTickingOneMicrosecondAtATime) {
    for (uint32_t seed = 1; seed <= 600; ++seed) {
        testing::FakePlatform hostA, hostB;
        Machine a(hostA), b(hostB);
        RandomTimers(a, seed);
        RandomTimers(b, seed);
        std::mt19937 rng(seed * 7919);
        for (int call = 0; call < 6; ++call) {
            // Every 16th machine also gets a memory access at 65,535 wait states.
            constexpr int32_t kSizes[] = {2, 1, 4, 5, 11, 23, 90, 400, 4001, 65539};
            const int32_t tStates = kSizes[rng() % (seed % 16 == 0 ? 10 : 9)];
            a.Run.TStatesThisSecond += static_cast<uint32_t>(tStates);
            SettleTsTimers(a);
            AdvanceTickByTick(b, tStates);
            ASSERT_EQ(TimersAndInterrupts(a), TimersAndInterrupts(b)) << "seed " << seed << " call " << call;
        }
    }
}

TEST_F(TimersTest, TStateTimerWakesAHalted8080ThroughTheRunLoop) {
    ClearRegisters(m.Cpu);
    ResetCPU(m);
    m.InstructionSet = InstructionSet8080;
    m.Run.SetYieldPeriod(65536);
    m.Cpu.RegSP = 0x8000;
    m.Mem.At(0x0100, 0) = 0xFB;  // EI
    m.Mem.At(0x0101, 0) = 0x76;  // HLT
    m.Cpu.RegPC = 0x0100;
    StubOf(0).Vector = 0xCF;  // RST 1
    StartMicroseconds(0, 10, true);
    m.Run.Running = true;
    int passes = 0;
    while (m.Cpu.RegPC != 0x0008 && passes < 100) {
        RunPass(m);
        ++passes;
    }
    EXPECT_EQ(m.Cpu.RegPC, 0x0008);
    EXPECT_GT(passes, 10);  // ten microseconds of 4-T-state passes
    EXPECT_EQ(T(0).FireCount, 1u);
    // The timer's request came after the HLT's wake test, in a pass that repeated it: the
    // address pushed is the one after the HLT all the same.
    EXPECT_EQ(m.Cpu.RegSP, 0x7FFE);
    EXPECT_EQ(m.Mem.At(0x7FFE, 0), 0x02);
    EXPECT_EQ(m.Mem.At(0x7FFF, 0), 0x01);
}

}  // namespace
}  // namespace navo
