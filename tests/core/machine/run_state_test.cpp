// The run-state helpers: the run button a stop leaves and the tests of the debug switches.

#include <gtest/gtest.h>

#include "core/run_state.h"

namespace navo {
namespace {

TEST(RunState, TheButtonAStopLeaves) {
    // While single-stepping every stop leaves Step; otherwise a plain stop leaves Run and
    // a stop at a debug point Cont.
    const struct {
        bool SingleStep;
        RunButton Stopped;
        RunButton Break;
    } cases[] = {
        {false, RunButton::Run, RunButton::Cont},
        {true, RunButton::Step, RunButton::Step},
    };
    for (const auto& c : cases) {
        RunState run;
        run.SingleStep = c.SingleStep;
        EXPECT_EQ(StoppedButton(run), c.Stopped) << c.SingleStep;
        EXPECT_EQ(BreakButton(run), c.Break) << c.SingleStep;
    }
}

TEST(RunState, AnyDebugStopSet) {
    RunState run;
    EXPECT_FALSE(AnyDebugStopSet(run));
    bool RunState::*switches[] = {&RunState::BreakPointsEnabled, &RunState::DataPointsEnabled,
                                  &RunState::IOPointsEnabled, &RunState::SingleStep};
    for (bool RunState::*s : switches) {
        RunState one;
        one.*s = true;
        EXPECT_TRUE(AnyDebugStopSet(one));
    }
    run.TraceOn = true;
    run.DisableIRQ = true;
    EXPECT_FALSE(AnyDebugStopSet(run));
}

TEST(RunState, AnyBreakPointEnabled) {
    DebugPoints points;
    points.BreakPoint[1].Address = 0x100;
    EXPECT_FALSE(AnyBreakPointEnabled(points));
    points.BreakPoint[3].Enabled = true;
    EXPECT_TRUE(AnyBreakPointEnabled(points));
}

TEST(RunState, AnyDataPointEnabledByEntry) {
    bool DataPointEntry::*flags[] = {&DataPointEntry::ReadMatch, &DataPointEntry::ReadEnable,
                                     &DataPointEntry::WriteMatch, &DataPointEntry::WriteEnable};
    for (bool DataPointEntry::*f : flags) {
        DebugPoints points;
        points.DataPoint[2].*f = true;
        EXPECT_TRUE(AnyDataPointEnabled(points, -1));
        EXPECT_TRUE(AnyDataPointEnabled(points, 2));
        EXPECT_FALSE(AnyDataPointEnabled(points, 1));
    }
    DebugPoints none;
    none.DataPoint[0].ReadData = 5;
    EXPECT_FALSE(AnyDataPointEnabled(none, -1));
}

TEST(RunState, AnyIOPointEnabledByEntryOrAllInOut) {
    bool IOPointEntry::*flags[] = {&IOPointEntry::InMatch, &IOPointEntry::InEnable, &IOPointEntry::OutMatch,
                                   &IOPointEntry::OutEnable};
    for (bool IOPointEntry::*f : flags) {
        DebugPoints points;
        points.IOPoint[0].*f = true;
        EXPECT_TRUE(AnyIOPointEnabled(points, -1));
        EXPECT_TRUE(AnyIOPointEnabled(points, 0));
        EXPECT_FALSE(AnyIOPointEnabled(points, 3));
    }
    DebugPoints all;
    EXPECT_FALSE(AnyIOPointEnabled(all, 2));
    all.AllIn = true;
    EXPECT_TRUE(AnyIOPointEnabled(all, 2));
    all.AllIn = false;
    all.AllOut = true;
    EXPECT_TRUE(AnyIOPointEnabled(all, 0));
}

TEST(RunState, BankAddressText) {
    EXPECT_EQ(BankAddressText(0, 0x0103), "0/0103");
    EXPECT_EQ(BankAddressText(15, 0xABCD), "F/ABCD");
}

}  // namespace
}  // namespace navo
