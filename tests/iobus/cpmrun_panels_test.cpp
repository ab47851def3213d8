// Hand-operated panels in a headless run: navo-cpmrun reads a panel set, a guest reads an
// input panel (whose I/O wait ends at once without a user) and writes to an output panel,
// and the set is written back with the byte the guest wrote.

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "iobus/hand_panel_files.h"
#include "testkit/file_bytes.h"
#include "testkit/run_program.h"

namespace navo::testing {
namespace {

std::string TempPath(const std::string& name) {
    return ::testing::TempDir() + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
           std::to_string(::getpid()) + "_" + name;
}

RunResult CpmRun(std::vector<std::string> args) {
    args.push_back(NAVO_PANEL_GUEST);
    return RunCpmRun(args);
}

TEST(CpmRunPanels, AGuestReadsTheSwitchesAndItsOutputIsSaved) {
    PanelsFile set;
    set.Width = 6000;
    set.Height = 4000;
    IOPanelRecord in, out;
    in.Caption = "Switches";
    in.InPort = 0x80;
    in.Input = true;
    in.AllowModify = true;
    in.Value = 'K';
    out.Caption = "Lamps";
    out.OutPort = 0x81;
    out.Output = true;
    set.Records = {IOPanelRecord{}, in, out};
    set.InPortPanels[0x80] = {1, false, true};  // the panel is the device, with a wait
    set.OutPortPanels[0x81] = {2, false, false};
    const std::string before = TempPath("before.iop"), after = TempPath("after.IOPANEL");
    const std::vector<uint8_t> bytes = EncodePanelsFile(set);
    std::ofstream(before, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());

    const RunResult r = CpmRun({"--panels", before, "--save-panels", after});
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Out, "K");
    PanelsFile saved;
    ASSERT_EQ(ParsePanelsFile(FileBytes(after), saved), PanelsFileResult::Read);
    ASSERT_EQ(saved.Records.size(), 3u);
    EXPECT_EQ(saved.Records[1].Value, 'K');
    EXPECT_EQ(saved.Records[2].Value, 'L');
    EXPECT_EQ(saved.Records[2].Caption, "Lamps");
    EXPECT_EQ(saved.Width, 6000);
    EXPECT_TRUE(saved.InPortPanels[0x80].DoIOWait);
    EXPECT_EQ(saved.OutPortPanels[0x81].Panel, 2);

    // Without --panels the set is empty; the file still holds the size and panel 0.
    const std::string empty = TempPath("empty.iop");
    EXPECT_EQ(CpmRun({"--save-panels", empty}).Code, 0);
    ASSERT_EQ(ParsePanelsFile(FileBytes(empty), saved), PanelsFileResult::Read);
    EXPECT_EQ(saved.Records.size(), 1u);
    EXPECT_EQ(saved.Width, kFirstWindowWidth);
}

TEST(CpmRunPanels, RefusedAndDamagedFilesEndTheRunWithTheirMessage) {
    const std::string wrong = TempPath("wrong.iop"), txt = TempPath("set.txt");
    std::ofstream(wrong) << "not a panel file";
    RunResult r = CpmRun({"--panels", wrong});
    EXPECT_EQ(r.Code, 66);
    EXPECT_NE(r.Err.find("File is NOT a I/O Panel File"), std::string::npos) << r.Err;
    r = CpmRun({"--panels", txt});
    EXPECT_EQ(r.Code, 66);
    EXPECT_NE(r.Err.find("Must be .IOP or .IOPANEL"), std::string::npos) << r.Err;
    r = CpmRun({"--save-panels", txt});
    EXPECT_EQ(r.Code, 74);
    EXPECT_FALSE(std::ifstream(txt).good());
    // A missing file is an empty set.
    EXPECT_EQ(CpmRun({"--panels", TempPath("missing.iop")}).Code, 0);
}

}  // namespace
}  // namespace navo::testing
