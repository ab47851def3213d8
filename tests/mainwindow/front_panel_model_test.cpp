// The front panel's behaviour without a window: a click acts on the run button's state,
// and go and reset work on the machine alone, as the debug console will use them.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/run_loop.h"
#include "system/navo_system.h"
#include "mainwindow/front_panel_model.h"
#include "mainwindow/run_button_text.h"
#include "testkit/fake_platform.h"

namespace navo::testing {
namespace {

// Keeps what the model shows; the machine's calls go to the model as the main window's do.
struct RecordingView : FrontPanelView, FrontPanel {
    void SetStatusText(std::string_view text) override { Status = text; }
    void StopRefresh(RunButton button) override { Model->MachineStopped(button); }
    void RefreshFrontPanel() override { Model->Refresh(); }
    void ShowRunButton(RunButton button) override { Button = std::string(RunButtonText(button)); }
    void EnableStartControls(bool enabled) override { StartControls = enabled; }
    std::string StatusText() const override { return Status; }
    void ShowCaption(std::string_view caption) override { Caption = caption; }
    void ShowField(PanelField field, std::string_view text, const TextBoxCheck&) override {
        Fields[field] = std::string(text);
    }
    void ShowSwitches(bool, bool, bool) override {}
    void ShowThrottle(int) override {}
    void ShowFast(bool) override {}
    void ShowHaltFactor(int) override {}
    void ShowSid(bool) override {}
    void SetIOWaitLamp(bool) override {}
    void ShowSpeed(std::string_view) override {}
    void RefreshDisplay() override {}
    void FocusDummy() override {}
    void FocusRunButton() override {}
    void RepaintNow() override {}
    void ShowBusy(bool) override {}

    FrontPanelModel* Model = nullptr;
    std::string Status, Button, Caption;
    bool StartControls = true;
    std::map<PanelField, std::string> Fields;
};

class FrontPanelModelTest : public ::testing::Test {
protected:
    FrontPanelModelTest() : sys(host), m(sys.M), io(sys.Io), model(sys, view) {
        m.ProfileName = "TEST";
        view.Model = &model;
        m.AttachPanel(&view);
        sys.InitMachine();
        model.SetThrottle(20);
    }

    FakePlatform host;
    NavoSystem sys;
    Machine& m;
    IoSystem& io;
    RecordingView view;
    FrontPanelModel model;
};

TEST_F(FrontPanelModelTest, TheRunButtonActsOnItsState) {
    const struct {
        const char* Name;
        void (*Enter)(FrontPanelModel&, Machine&);
        bool Running;
        bool SkipBreakOnce;
        const char* ButtonAfter;
    } cases[] = {
        {"Run", [](FrontPanelModel&, Machine&) {}, true, false, "Stop"},
        {"Step", [](FrontPanelModel& p, Machine&) { p.SetSingleStep(true); }, true, true, "Wait"},
        {"Cont", [](FrontPanelModel& p, Machine& m) {
             m.Run.Button = RunButton::Cont;  // as a stop at a breakpoint leaves it
             p.MachineStopped(m.Run.Button);
         }, true, true, "Stop"},
        {"Stop", [](FrontPanelModel& p, Machine&) { p.StartRun(); }, false, false, "Run"},
        {"Wait", [](FrontPanelModel& p, Machine&) {
             p.SetSingleStep(true);
             p.RunButtonClick();
         }, true, true, "Wait"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        model.SetSingleStep(false);
        model.StopExe();
        m.Run.SkipBreakOnce = false;
        c.Enter(model, m);
        EXPECT_EQ(view.Button, c.Name);
        model.RunButtonClick();
        EXPECT_EQ(m.Run.Running, c.Running);
        EXPECT_EQ(m.Run.SkipBreakOnce, c.SkipBreakOnce);
        EXPECT_EQ(view.Button, c.ButtonAfter);
        EXPECT_EQ(RunButtonText(model.Button()), c.ButtonAfter);
        EXPECT_EQ(view.StartControls, !c.Running);
    }
    EXPECT_TRUE(host.Boxes.empty());
}

// A console window that only counts how often it was brought to the front.
struct ShownConsole : DeviceConsole {
    explicit ShownConsole(DeviceLayer& devices) : DeviceConsole(devices) {}
    uint8_t InputByte() override { return 0; }
    void OutPutByte(uint8_t&) override {}
    void Show() override { ++Shown; }
    int Shown = 0;
};

TEST_F(FrontPanelModelTest, RunAndContBringTheActiveTerminalToTheFront) {
    ShownConsole crt(io.Devices);
    io.Devices.ConsoleTypes[3] = ConsoleCRT;
    io.Devices.AttachConsole(3, ConsoleCRT, &crt);
    io.Devices.ActiveConsole = 3;

    model.RunButtonClick();  // Run
    EXPECT_EQ(crt.Shown, 1);
    model.RunButtonClick();  // Stop
    model.SetSingleStep(true);
    model.RunButtonClick();  // Step
    EXPECT_EQ(crt.Shown, 1) << "a single step leaves the focus on the panel";
    model.StopExe();
    model.SetSingleStep(false);
    io.Devices.ConsoleTypes[3] = ConsoleGeneric;
    model.RunButtonClick();
    EXPECT_EQ(crt.Shown, 1) << "a generic device has no window";
    io.Devices.AttachConsole(3, ConsoleCRT, nullptr);
}

TEST_F(FrontPanelModelTest, GoAndResetWorkWithoutAWindow) {
    m.Mem.CommonStart = 0xE0;
    model.GoExe(0x1234, 2);
    EXPECT_TRUE(m.Run.Running);
    EXPECT_EQ(m.Cpu.RegPC, 0x1234);
    EXPECT_EQ(m.Mem.LowerBank(), 2);
    EXPECT_EQ(m.Mem.BankSelect(), 4);
    EXPECT_EQ(m.Mem.CommonStartAddress(), 0xE000u);
    EXPECT_EQ(view.Button, "Stop");
    EXPECT_EQ(view.Caption, "TEST - Running");
    EXPECT_EQ(RunWhileRunning(m, 2), 2u);
    EXPECT_EQ(m.Cpu.RegPC, 0x1236);

    model.StopExe();
    model.SetSingleStep(true);
    model.ResetExe();
    EXPECT_FALSE(m.Run.Running);
    EXPECT_EQ(m.Cpu.RegPC, 0);
    EXPECT_EQ(view.Status, "Stopped @ 0/0000");
    EXPECT_EQ(view.Caption, "TEST - Stopped @ 0/0000");
    EXPECT_EQ(view.Button, "Step");

    PositionMachine(m, 0x4000, 9);
    EXPECT_EQ(m.Cpu.RegPC, 0x4000);
    EXPECT_EQ(m.Mem.BankSelect(), 0) << "banks above 7 have no select bit";
    EXPECT_FALSE(m.Run.Running);
}

}  // namespace
}  // namespace navo::testing
