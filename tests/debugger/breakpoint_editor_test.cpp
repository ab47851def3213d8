// The breakpoint editor's model: its boxes arm the machine's stop tables and gates, the
// chains between enable and match boxes, refusals of red boxes, Disable All, and runs
// through the real run loop and port bus that stop where the editor armed them.

#include "core/cpu_reset.h"
#include "core/run_loop.h"
#include "debugger/breakpoint_editor.h"
#include "iobus/io_system.h"
#include "testkit/fake_platform.h"

#include <gtest/gtest.h>

namespace navo::testing {
namespace {

class BreakpointEditorTest : public ::testing::Test {
protected:
    BreakpointEditorTest() : m(host), io(m), editor(m) {
        ClearRegisters(m.Cpu);
        ResetCPU(m);
        m.AttachPorts(&io.Router);
        m.AttachPanel(&host);
        m.Run.SetYieldPeriod(65536);
        editor.Load();
    }
    ~BreakpointEditorTest() override {
        m.AttachPorts(nullptr);
        m.AttachPanel(nullptr);
    }

    // Runs from PC until the machine stops (at most n passes); the status it stopped with.
    std::string RunUntilStop(uint16_t pc, int n = 1000) {
        m.Cpu.RegPC = pc;
        m.Run.Running = true;
        RunWhileRunning(m, static_cast<uint64_t>(n));
        EXPECT_FALSE(m.Run.Running);
        return host.StatusText();
    }

    FakePlatform host;
    Machine m;
    IoSystem io;
    BreakpointEditor editor;
};

TEST_F(BreakpointEditorTest, AFreshEditorShowsZerosAndNothingChecked) {
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(editor.Box(BreakText::BreakPoint, row).Text, "0");
        EXPECT_EQ(editor.Box(BreakText::IOPoint, row).Text, "0");
        EXPECT_EQ(editor.Box(BreakText::ReadData, row).Text, "0x0");
        EXPECT_EQ(editor.Box(BreakText::IOWriteData, row).Text, "0x0");
        for (int b = 0; b < kBreakBoxCount; ++b) EXPECT_FALSE(editor.Checked(static_cast<BreakBox>(b), row));
    }
    EXPECT_FALSE(m.Run.DebugChecks);
}

TEST_F(BreakpointEditorTest, TextsAreColouredByTheirChecks) {
    struct Case {
        BreakText Box;
        const char* Text;
        uint32_t Fore;
    };
    const Case cases[] = {
        {BreakText::BreakPoint, "FFFF", 0x000000}, {BreakText::BreakPoint, "ffff", 0x000000},
        {BreakText::BreakPoint, " 12 ", 0x000000}, {BreakText::BreakPoint, "10000", 0x0000FF},
        {BreakText::DataPoint, "", 0x0000FF},      {BreakText::DataPoint, "1 2", 0x0000FF},
        {BreakText::IOPoint, "100", 0x0000FF},     {BreakText::ReadData, "256", 0xFF0000},
        {BreakText::ReadData, "65536", 0x0000FF},  {BreakText::ReadData, "ff", 0x0000FF},
        {BreakText::ReadData, "0xFF", 0x000000},   {BreakText::WriteData, "1k", 0xFF0000},
        {BreakText::IOReadData, "255", 0x000000},  {BreakText::IOReadData, "256", 0x0000FF},
    };
    for (const Case& c : cases) {
        editor.SetText(c.Box, 1, c.Text);
        EXPECT_EQ(editor.Box(c.Box, 1).ForeColour, c.Fore) << c.Text;
    }
    editor.SetText(BreakText::ReadData, 2, "");
    EXPECT_EQ(editor.Box(BreakText::ReadData, 2).BackColour, 0x0000FFu);
}

TEST_F(BreakpointEditorTest, MatchAndEnableBoxesFormChains) {
    editor.SetText(BreakText::DataPoint, 1, "1234");
    editor.SetText(BreakText::ReadData, 1, "256");  // blue: accepted
    editor.SetChecked(BreakBox::DRME, 1, true);
    EXPECT_TRUE(editor.Checked(BreakBox::DRE, 1));
    EXPECT_FALSE(editor.Box(BreakText::DataPoint, 1).Enabled);
    EXPECT_FALSE(editor.Box(BreakText::ReadData, 1).Enabled);
    const DataPointEntry& dp = m.Points.DataPoint[1];
    EXPECT_EQ(dp.Address, 0x1234u);
    EXPECT_EQ(dp.ReadData, 256u);
    EXPECT_TRUE(dp.ReadEnable && dp.ReadMatch);
    EXPECT_TRUE(m.Run.DataPointsEnabled && m.Run.DebugChecks);

    editor.SetChecked(BreakBox::DWE, 1, true);
    editor.SetChecked(BreakBox::DRE, 1, false);
    EXPECT_FALSE(editor.Checked(BreakBox::DRME, 1));
    EXPECT_FALSE(dp.ReadMatch);
    EXPECT_TRUE(editor.Box(BreakText::ReadData, 1).Enabled);
    EXPECT_FALSE(editor.Box(BreakText::DataPoint, 1).Enabled);  // Write Enable still holds it
    editor.SetChecked(BreakBox::DWE, 1, false);
    EXPECT_TRUE(editor.Box(BreakText::DataPoint, 1).Enabled);
    EXPECT_FALSE(m.Run.DataPointsEnabled || m.Run.DebugChecks);
    EXPECT_TRUE(host.Boxes.empty());
}

TEST_F(BreakpointEditorTest, ARedBoxIsRefusedWithItsMessage) {
    editor.SetText(BreakText::DataPoint, 2, "10000");
    editor.SetChecked(BreakBox::DRME, 2, true);
    ASSERT_EQ(host.Boxes.size(), 1u);
    EXPECT_EQ(host.Boxes[0].Text, "Data Point 2 is Invalid");
    EXPECT_EQ(host.Boxes[0].Title, "Data Point Error");
    EXPECT_FALSE(editor.Checked(BreakBox::DRE, 2) || editor.Checked(BreakBox::DRME, 2));
    EXPECT_FALSE(m.Points.DataPoint[2].ReadEnable || m.Points.DataPoint[2].ReadMatch);
    EXPECT_FALSE(m.Run.DataPointsEnabled);

    struct Case {
        BreakBox Box;
        BreakText Text;
        const char* Bad;
        const char* Message;
        const char* Title;
    };
    const Case cases[] = {
        {BreakBox::BPE, BreakText::BreakPoint, "g", "Break Point 3 is Invalid", "Break Point Error"},
        {BreakBox::DWME, BreakText::WriteData, "65536", "Write Data 3 is Invalid", "Data Point Error"},
        {BreakBox::IORE, BreakText::IOPoint, "100", "Input Point 3 is Invalid", "Input Point Error"},
        {BreakBox::IORME, BreakText::IOReadData, "256", "Input Data 3 is Invalid", "IO Point Error"},
        {BreakBox::IOWE, BreakText::IOPoint, "100", "Output Point 3 is Invalid", "Output Point Error"},
        {BreakBox::IOWME, BreakText::IOWriteData, "ff", "Ouput Data 3 is Invalid", "Output Point Error"},
    };
    for (const Case& c : cases) {
        editor.SetText(c.Text, 3, c.Bad);
        editor.SetChecked(c.Box, 3, true);
        EXPECT_EQ(host.Boxes.back().Text, c.Message);
        EXPECT_EQ(host.Boxes.back().Title, c.Title);
        EXPECT_FALSE(editor.Checked(c.Box, 3));
    }
    EXPECT_FALSE(m.Run.DebugChecks);
}

TEST_F(BreakpointEditorTest, AllPortsKeepThePortBoxesDisabledAndDisableAllClearsEverything) {
    editor.SetChecked(BreakBox::IORE, 0, true);
    editor.SetInAll(true);
    editor.SetChecked(BreakBox::IORE, 0, false);
    EXPECT_FALSE(editor.Box(BreakText::IOPoint, 0).Enabled);
    editor.SetInAll(false);
    EXPECT_FALSE(editor.Box(BreakText::IOPoint, 0).Enabled);

    for (int row = 0; row < 4; ++row)
        for (int b = 0; b < kBreakBoxCount; ++b) editor.SetChecked(static_cast<BreakBox>(b), row, true);
    editor.SetInAll(true);
    editor.SetOutAll(true);
    EXPECT_TRUE(m.Run.BreakPointsEnabled && m.Run.DataPointsEnabled && m.Run.IOPointsEnabled);
    const std::size_t boxes = host.Boxes.size();
    editor.DisableAll();
    EXPECT_EQ(host.Boxes.size(), boxes);
    for (int row = 0; row < 4; ++row) {
        const auto i = static_cast<std::size_t>(row);
        EXPECT_FALSE(m.Points.BreakPoint[i].Enabled);
        const DataPointEntry& d = m.Points.DataPoint[i];
        EXPECT_FALSE(d.ReadEnable || d.ReadMatch || d.WriteEnable || d.WriteMatch);
        const IOPointEntry& p = m.Points.IOPoint[i];
        EXPECT_FALSE(p.InEnable || p.InMatch || p.OutEnable || p.OutMatch);
        EXPECT_TRUE(editor.Box(BreakText::DataPoint, row).Enabled);
        // The rows were unchecked while the all-ports boxes still held their port boxes.
        EXPECT_FALSE(editor.Box(BreakText::IOPoint, row).Enabled);
    }
    EXPECT_FALSE(m.Points.AllIn || m.Points.AllOut);
    EXPECT_FALSE(m.Run.BreakPointsEnabled || m.Run.DataPointsEnabled || m.Run.IOPointsEnabled || m.Run.DebugChecks);
    // Single-step mode keeps the debug checks on.
    editor.SetChecked(BreakBox::BPE, 0, true);
    m.Run.SingleStep = true;
    editor.DisableAll();
    EXPECT_TRUE(m.Run.DebugChecks);
}

TEST_F(BreakpointEditorTest, AReopenedEditorShowsWhatIsArmed) {
    editor.SetText(BreakText::BreakPoint, 2, "abcd");
    editor.SetChecked(BreakBox::BPE, 2, true);
    editor.SetText(BreakText::IOPoint, 1, "7f");
    editor.SetText(BreakText::IOWriteData, 1, "&h41");
    editor.SetChecked(BreakBox::IOWME, 1, true);
    editor.SetOutAll(true);

    BreakpointEditor again(m);
    again.Load();
    EXPECT_EQ(again.Box(BreakText::BreakPoint, 2).Text, "ABCD");
    EXPECT_TRUE(again.Checked(BreakBox::BPE, 2));
    EXPECT_FALSE(again.Box(BreakText::BreakPoint, 2).Enabled);
    EXPECT_EQ(again.Box(BreakText::IOPoint, 1).Text, "7F");
    EXPECT_EQ(again.Box(BreakText::IOWriteData, 1).Text, "0x41");
    EXPECT_TRUE(again.Checked(BreakBox::IOWE, 1) && again.Checked(BreakBox::IOWME, 1));
    EXPECT_TRUE(again.OutAll());
    EXPECT_EQ(m.Points.IOPoint[1].OutData, 0x41);
}

TEST_F(BreakpointEditorTest, RunsStopWhereTheEditorArmedThem) {
    // 0100: nop / nop / nop / nop / nop / ld (2000h),a / in a,(10h) / halt
    const uint8_t program[] = {0, 0, 0, 0, 0, 0x32, 0x00, 0x20, 0xDB, 0x10, 0x76};
    for (std::size_t i = 0; i < sizeof program; ++i) m.Mem.At(static_cast<uint32_t>(0x100 + i), 0) = program[i];
    m.Cpu.RegA = 0x3C;

    editor.SetText(BreakText::BreakPoint, 0, "105");
    editor.SetChecked(BreakBox::BPE, 0, true);
    EXPECT_EQ(RunUntilStop(0x100), "Break BP0 @ 0/0105");

    editor.SetChecked(BreakBox::BPE, 0, false);
    editor.SetText(BreakText::DataPoint, 0, "2000");
    editor.SetChecked(BreakBox::DWE, 0, true);
    EXPECT_EQ(RunUntilStop(0x105), "Write 2000=3C PC=0/0108");

    editor.SetChecked(BreakBox::DWE, 0, false);
    editor.SetText(BreakText::IOPoint, 3, "10");
    editor.SetChecked(BreakBox::IORE, 3, true);
    EXPECT_EQ(RunUntilStop(0x108), "In 10=FF PC=0/010A");
}

}  // namespace
}  // namespace navo::testing
