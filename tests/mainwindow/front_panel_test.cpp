// The front panel drives the machine through the run state: run, stop, step, go, reset,
// breakpoints, the throttle and the lamps, with the captions and status texts a user sees.
#include <QApplication>
#include <QCheckBox>
#include <QWheelEvent>
#include <QGroupBox>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "core/run_loop.h"
#include "core/util/ui/colour_widgets.h"
#include "mainwindow/ui/panel_colours.h"
#include "testkit/wait_until.h"
#include "window_fixture.h"

namespace navo::testing {
namespace {

class FrontPanelTest : public ::testing::Test {
protected:
    // What navo's loop does while the machine runs, for a bounded number of passes.
    uint64_t RunPasses(uint64_t passes) { return RunWhileRunning(p.m, passes); }
    QString Caption() { return p.window->windowTitle(); }
    QString RunMenuText() { return p.window->Menus().mnuRunStep->text(); }

    SettingsFolder settings;
    Program p{"TEST"};
};

TEST_F(FrontPanelTest, StartsStoppedAtZeroAndReady) {
    EXPECT_EQ(p.Text("lblStatus"), "Stopped @ 0/0000");
    EXPECT_EQ(p.Text("cmdStep"), "Run");
    EXPECT_EQ(p.Text("txtStepCount"), "1");
    EXPECT_EQ(p.Text("lblFast"), "Fast");
    EXPECT_EQ(p.m.Run.YieldPeriod(), 65536);
    EXPECT_EQ(p.m.Run.HaltFactor, 255u);
    EXPECT_FALSE(p.m.Run.Running);
}

TEST_F(FrontPanelTest, RunThenStop) {
    // Memory is cleared: a field of NOPs.
    p.Click("cmdStep");
    EXPECT_TRUE(p.m.Run.Running);
    EXPECT_EQ(p.Text("cmdStep"), "Stop");
    EXPECT_EQ(RunMenuText(), "Stop");
    EXPECT_EQ(p.Text("lblStatus"), "Running");
    EXPECT_EQ(Caption(), "TEST - Running");
    EXPECT_FALSE(p.Find<QPushButton>("cmdGo")->isEnabled());

    EXPECT_EQ(RunPasses(0x100), 0x100u);
    EXPECT_EQ(p.m.Cpu.RegPC, 0x100);

    p.Click("cmdStep");
    EXPECT_FALSE(p.m.Run.Running);
    EXPECT_EQ(p.Text("cmdStep"), "Run");
    EXPECT_EQ(RunMenuText(), "Run");
    EXPECT_EQ(p.Text("lblStatus"), "Stopped @ 0/0100");
    EXPECT_EQ(Caption(), "TEST - Stopped @ 0/0100");
    EXPECT_TRUE(p.Find<QPushButton>("cmdGo")->isEnabled());
    EXPECT_EQ(RunPasses(10), 0u) << "a stopped machine runs nothing";
}

TEST_F(FrontPanelTest, StepRunsTheStepCountThenWaitsForTheButton) {
    p.Find<QCheckBox>("chkStep")->setChecked(true);
    EXPECT_EQ(p.Text("cmdStep"), "Step");
    EXPECT_EQ(RunMenuText(), "Step");
    EXPECT_TRUE(p.m.Run.DebugChecks);
    p.Retype("txtStepCount", "3");
    EXPECT_EQ(p.m.Run.StepCount, 3);

    p.Click("cmdStep");
    EXPECT_EQ(p.Text("cmdStep"), "Wait");
    EXPECT_EQ(p.Text("lblStatus"), "Running");
    p.Click("cmdStep");  // a click on "Wait" does nothing
    EXPECT_EQ(p.Text("cmdStep"), "Wait");

    EXPECT_EQ(RunPasses(100), 3u);
    EXPECT_EQ(p.m.Cpu.RegPC, 3);
    EXPECT_EQ(p.Text("cmdStep"), "Step");
    EXPECT_EQ(RunMenuText(), "Step");
    EXPECT_EQ(p.Text("lblStatus"), "Stopped @ 0/0003");
    EXPECT_EQ(Caption(), "TEST - Stopped @ 0/0003");

    // The Run menu's entry steps as the button does.
    p.window->Menus().mnuRunStep->trigger();
    EXPECT_EQ(RunPasses(100), 3u);
    EXPECT_EQ(p.Text("lblStatus"), "Stopped @ 0/0006");

    p.Find<QCheckBox>("chkStep")->setChecked(false);
    EXPECT_EQ(p.Text("cmdStep"), "Run");
    EXPECT_FALSE(p.m.Run.DebugChecks);
}

TEST_F(FrontPanelTest, StepCountFieldRepairsSmallNumbersAndRefusesBadOnes) {
    for (const char* small : {"0", "-5"}) {
        p.Retype("txtStepCount", small);
        EXPECT_EQ(p.Text("txtStepCount"), "1") << small;
        EXPECT_EQ(p.m.Run.StepCount, 1);
    }
    p.Retype("txtStepCount", "123456");
    EXPECT_EQ(p.m.Run.StepCount, 1);
    p.Click("cmdStep");
    EXPECT_FALSE(p.m.Run.Running);
    ASSERT_EQ(p.boxes.Messages.size(), 1u);
    EXPECT_EQ(p.boxes.Messages[0].Title, "Parameter Error");
    EXPECT_EQ(p.boxes.Messages[0].Text, "\r\nStep Count is invalid - 123456");
}

TEST_F(FrontPanelTest, GoToInSingleStepOnlyPositions) {
    p.Find<QCheckBox>("chkStep")->setChecked(true);
    p.Retype("txtExecutionAddress", "1234");
    p.Retype("txtExecutionBank", "2");
    p.Click("cmdGo");
    EXPECT_FALSE(p.m.Run.Running);
    EXPECT_EQ(p.m.Cpu.RegPC, 0x1234);
    EXPECT_EQ(p.m.Mem.LowerBank(), 2);
    EXPECT_EQ(p.m.Mem.BankSelect(), 4);
    EXPECT_EQ(p.Text("lblStatus"), "Stopped @ 2/1234");

    p.Retype("txtExecutionBank", "9");
    p.Click("cmdGo");
    EXPECT_EQ(p.m.Mem.BankSelect(), 0);
}

TEST_F(FrontPanelTest, GoToRunsFromTheAddress) {
    p.Retype("txtExecutionAddress", "200");
    p.Click("cmdGo");
    EXPECT_TRUE(p.m.Run.Running);
    EXPECT_EQ(p.Text("cmdStep"), "Stop");
    RunPasses(2);
    EXPECT_EQ(p.m.Cpu.RegPC, 0x202);
}

TEST_F(FrontPanelTest, GoToReportsBadFieldsInOneBox) {
    p.Retype("txtExecutionAddress", "");
    p.Click("cmdGo");
    ASSERT_EQ(p.boxes.Messages.size(), 1u);
    EXPECT_EQ(p.boxes.Messages[0].Text, "\r\nExecution Address is invalid - ");
    p.Retype("txtExecutionAddress", "12345");
    p.Retype("txtExecutionBank", "G");
    p.Click("cmdGo");
    ASSERT_EQ(p.boxes.Messages.size(), 2u);
    EXPECT_EQ(p.boxes.Messages[1].Text,
              "\r\nExecution Address is invalid - 12345\r\nExecution Bank is invalid - G");
    EXPECT_EQ(p.boxes.Messages[1].Title, "Parameter Error");
    EXPECT_FALSE(p.m.Run.Running);
}

TEST_F(FrontPanelTest, ResetStartsFromTheResetStateOrOnlyPositions) {
    p.m.Cpu.RegPC = 0x4000;
    p.m.Mem.At(0x4000, 0) = 0x76;  // memory survives the reset
    p.Click("cmdReset");
    EXPECT_TRUE(p.m.Run.Running);
    EXPECT_EQ(p.m.Cpu.RegPC, 0);
    EXPECT_EQ(p.m.Cpu.RegSP, 0xFFFF);
    EXPECT_EQ(p.m.Mem.At(0x4000, 0), 0x76);
    EXPECT_EQ(p.Text("cmdStep"), "Stop");

    p.Click("cmdStep");
    p.Find<QCheckBox>("chkStep")->setChecked(true);
    p.m.Cpu.RegPC = 0x4000;
    p.Click("cmdReset");
    EXPECT_FALSE(p.m.Run.Running);
    EXPECT_EQ(p.Text("lblStatus"), "Stopped @ 0/0000");
}

TEST_F(FrontPanelTest, BreakpointStopsAndContResumesPastIt) {
    p.m.Points.BreakPoint[2] = {0x0005, true};
    p.m.Run.BreakPointsEnabled = true;
    p.m.Run.DebugChecks = AnyDebugStopSet(p.m.Run);
    p.Click("cmdStep");
    RunPasses(100);
    EXPECT_FALSE(p.m.Run.Running);
    EXPECT_EQ(p.Text("lblStatus"), "Break BP2 @ 0/0005");
    EXPECT_EQ(p.Text("cmdStep"), "Cont");
    EXPECT_EQ(RunMenuText(), "Cont");
    EXPECT_EQ(Caption(), "TEST - Break BP2 @ 0/0005");

    p.Click("cmdStep");
    EXPECT_EQ(p.Text("cmdStep"), "Stop");
    RunPasses(10);
    EXPECT_TRUE(p.m.Run.Running);
    EXPECT_EQ(p.m.Cpu.RegPC, 0x000F);
}

TEST_F(FrontPanelTest, ResetEmuInitialisesTheWholeMachine) {
    p.Find<QCheckBox>("chkStep")->setChecked(true);
    p.Find<QCheckBox>("chkTrace")->setChecked(true);
    p.Retype("txtStepCount", "7");
    p.m.Mem.At(0x100, 0) = 0xC3;
    p.m.Cpu.RegPC = 0x100;
    p.Click("cmdResetEmu");
    EXPECT_FALSE(p.Find<QCheckBox>("chkStep")->isChecked());
    EXPECT_FALSE(p.Find<QCheckBox>("chkTrace")->isChecked());
    EXPECT_FALSE(p.m.Run.SingleStep);
    EXPECT_FALSE(p.m.Run.TraceOn);
    EXPECT_EQ(p.Text("txtStepCount"), "1");
    EXPECT_EQ(p.m.Run.StepCount, 1);
    EXPECT_EQ(p.Text("cmdStep"), "Run");
    EXPECT_EQ(p.Text("lblStatus"), "Stopped @ 0/0000");
    EXPECT_EQ(Caption(), "TEST - Stopped @ 0/0000");
    EXPECT_EQ(p.m.Mem.At(0x100, 0), 0);
}

TEST_F(FrontPanelTest, ThrottleSetsYieldPeriodAndFastLabel) {
    auto* throttle = p.Find<QScrollBar>("vsThrottle");
    const struct {
        int Position;
        int32_t Period;
        const char* Label;
    } cases[] = {{20, 65536, "Fast"}, {12, 16, "Fast"}, {11, 11, "Fast"},
                 {1, 1, "Fast"},      {0, 0, "Slow"},   {-20, -20, "Slow"}};
    for (const auto& c : cases) {
        p.window->PanelModel().SetThrottle(c.Position);
        EXPECT_EQ(p.m.Run.YieldPeriod(), c.Period) << c.Position;
        EXPECT_EQ(p.m.Run.FastMode, c.Position > 0) << c.Position;
        EXPECT_EQ(p.Text("lblFast"), c.Label) << c.Position;
    }
    // A click on the label switches between the fastest setting and one yield per instruction.
    QTest::mouseClick(p.Find<QLabel>("lblFast"), Qt::LeftButton);
    EXPECT_EQ(p.m.Run.YieldPeriod(), 65536);
    EXPECT_EQ(throttle->value(), throttle->minimum()) << "the fastest setting is at the top";
    EXPECT_EQ(p.Text("lblFast"), "Fast");
    QTest::mouseClick(p.Find<QLabel>("lblFast"), Qt::LeftButton);
    EXPECT_EQ(p.m.Run.YieldPeriod(), 0);
    EXPECT_EQ(p.Text("lblFast"), "Slow");
    EXPECT_TRUE(p.m.Run.StopRequest);

    auto* halt = p.Find<QScrollBar>("vsHaltFactor");
    p.window->PanelModel().SetHaltFactor(0);
    EXPECT_EQ(p.m.Run.HaltFactor, 0u);
    EXPECT_EQ(halt->value(), halt->maximum()) << "the smallest factor is at the bottom";
    p.window->PanelModel().SetHaltFactor(16);
    EXPECT_EQ(p.m.Run.HaltFactor, 65535u);
}

// Both bars have their fastest end at the top: the top arrow, a click into the trough
// above the handle and the wheel turned up all move the handle up and make it faster.
TEST_F(FrontPanelTest, ScrollBarControlsMoveTheHandleTheWayTheyPoint) {
    auto* throttle = p.Find<QScrollBar>("vsThrottle");
    const QPoint topArrow(throttle->width() / 2, 2);
    const QPoint bottomArrow(throttle->width() / 2, throttle->height() - 3);
    const QPoint troughAboveHandle(throttle->width() / 2, throttle->width() + 2);

    p.window->PanelModel().SetThrottle(5);
    QTest::mouseClick(throttle, Qt::LeftButton, {}, topArrow);
    EXPECT_EQ(p.m.Run.YieldPeriod(), 6);
    QTest::mouseClick(throttle, Qt::LeftButton, {}, bottomArrow);
    QTest::mouseClick(throttle, Qt::LeftButton, {}, bottomArrow);
    EXPECT_EQ(p.m.Run.YieldPeriod(), 4);
    QTest::mouseClick(throttle, Qt::LeftButton, {}, troughAboveHandle);
    EXPECT_EQ(p.m.Run.YieldPeriod(), 9) << "a page up is five positions";
    const QPointF inside(throttle->width() / 2.0, throttle->height() / 2.0);
    QWheelEvent wheelUp(inside, throttle->mapToGlobal(inside), QPoint(), QPoint(0, 120), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(throttle, &wheelUp);
    EXPECT_GT(p.m.Run.YieldPeriod(), 9);

    auto* halt = p.Find<QScrollBar>("vsHaltFactor");
    p.window->PanelModel().SetHaltFactor(8);
    QTest::mouseClick(halt, Qt::LeftButton, {}, QPoint(halt->width() / 2, 2));
    EXPECT_EQ(p.m.Run.HaltFactor, 511u);
    QTest::mouseClick(halt, Qt::LeftButton, {}, QPoint(halt->width() / 2, halt->height() - 3));
    QTest::mouseClick(halt, Qt::LeftButton, {}, QPoint(halt->width() / 2, halt->height() - 3));
    EXPECT_EQ(p.m.Run.HaltFactor, 127u);
}

TEST_F(FrontPanelTest, ResizingTheWindowKeepsThePanelsShape) {
    auto* status = p.Find<QLabel>("lblStatus");
    const QSize statusSize = status->size();
    const QSize windowSize = p.window->size();
    p.window->resize(windowSize + QSize(400, 300));
    QApplication::processEvents();
    EXPECT_EQ(status->size(), statusSize);
    EXPECT_EQ(p.window->size(), windowSize);
}

TEST_F(FrontPanelTest, SlowModeYieldsAsOftenAsTheThrottleSays) {
    p.window->PanelModel().SetThrottle(-20);
    int yields = 0;
    // Count the yields of one pass through a zero-time timer that fires in each of them.
    QTimer counter;
    QObject::connect(&counter, &QTimer::timeout, [&] { ++yields; });
    counter.start(0);
    p.Click("cmdStep");
    RunPasses(1);
    counter.stop();
    EXPECT_GE(yields, 21);
    EXPECT_EQ(p.m.Cpu.RegPC, 1);
}

TEST_F(FrontPanelTest, NmiAndSid) {
    p.Click("cmdNMI");
    EXPECT_TRUE(p.m.Ints.InterruptStubs[0].Pending());
    // The next step takes it: one instruction, then the jump to 66h.
    p.Find<QCheckBox>("chkStep")->setChecked(true);
    p.Click("cmdStep");
    RunPasses(10);
    EXPECT_EQ(p.m.Cpu.RegPC, 0x66);
    EXPECT_EQ(p.m.Cpu.RegSP, 0xFFFD);
    EXPECT_FALSE(p.m.Ints.InterruptStubs[0].Pending());
    EXPECT_EQ(p.Text("lblStatus"), "Stopped @ 0/0066");
    p.io.Assignments.NmiDevInterrupt = 5;
    p.Click("cmdNMI");
    EXPECT_TRUE(p.m.Ints.InterruptStubs[5].Pending());
    EXPECT_FALSE(p.m.Ints.InterruptStubs[0].Pending());

    EXPECT_FALSE(p.Find<QGroupBox>("frmSIO")->isVisibleTo(p.window.get()));
    p.io.Router.SelectCPU(1);
    EXPECT_TRUE(p.Find<QGroupBox>("frmSIO")->isVisibleTo(p.window.get()));
    EXPECT_FALSE(p.Find<QGroupBox>("frmNMI")->isVisibleTo(p.window.get()));
    EXPECT_TRUE(p.window->Menus().mnuIS8080->isChecked());
    EXPECT_FALSE(p.window->Menus().mnuISZ80->isChecked());

    auto* sid = p.Find<ColourButton>("cmdSID");
    p.Click("cmdSID");
    EXPECT_TRUE(p.m.Cpu.SidState);
    EXPECT_EQ(sid->Colour(), colours::kSidHigh);
    p.Click("cmdSID");
    EXPECT_FALSE(p.m.Cpu.SidState);
    EXPECT_EQ(sid->Colour(), colours::kSidLow);

    p.m.Panel->SetSodLamp(true);
    EXPECT_EQ(p.Find<Lamp>("shpSOD")->Colour(), colours::kLampRed);
    p.m.Panel->SetSodLamp(false);
    EXPECT_EQ(p.Find<Lamp>("shpSOD")->Colour(), colours::kSodOff);
}

TEST_F(FrontPanelTest, WaitLampShowsAndEndsAPanelWait) {
    auto* lamp = p.Find<ColourButton>("cmdIOWaitCancel");
    SetIOWaitIndicator(p.m, true);
    EXPECT_TRUE(p.m.Run.IOWaitActive);
    EXPECT_EQ(lamp->Colour(), colours::kLampRed);
    p.Click("cmdIOWaitCancel");
    EXPECT_FALSE(p.m.Run.IOWaitActive);
    EXPECT_EQ(lamp->Colour(), colours::kLampDark);
}

TEST_F(FrontPanelTest, SpeedDisplayShowsTheLastSecondsTStates) {
    auto* oneSecond = p.window->findChild<QTimer*>(QStringLiteral("TimerOneSec"));
    ASSERT_NE(oneSecond, nullptr);
    EXPECT_EQ(oneSecond->interval(), 1000);
    oneSecond->setInterval(5);
    p.m.Run.TStatesThisSecond = 4000000;
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.Text("lblSpeedMHZ") == "4.000000 mhz"; }, kPatienceMs));
    EXPECT_LT(p.m.Run.TStatesThisSecond, 4000000u);

    // A running machine shows what it executed.
    p.Click("cmdStep");
    RunPasses(250);  // 250 NOPs of 4 T-states, with no yield in between
    EXPECT_EQ(p.m.Run.TStatesThisSecond, 1000u);
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.Text("lblSpeedMHZ") == "1000 hz"; }, kPatienceMs));
}

}  // namespace
}  // namespace navo::testing
