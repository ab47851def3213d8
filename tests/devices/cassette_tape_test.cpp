#include "devices/cassette_tape.h"

#include <filesystem>
#include <vector>

#include "device_fixture.h"
#include "iobus/device_props_dialog.h"

namespace navo::testing {
namespace {

class TapeTest : public ::testing::Test {
protected:
    TapeTest() : tape(host) { tape.Load(); }
    std::string Play(int reads) {
        std::string s;
        for (int i = 0; i < reads; ++i) s.push_back(static_cast<char>(tape.InputByte()));
        return s;
    }
    void Write(uint8_t b) { tape.OutPutByte(b); }
    FakePlatform host;
    CassetteTape tape;
};

TEST_F(TapeTest, PlayingToTheEndOfTheTape) {
    const std::string path = ScratchDir() + "/abc.cas";
    WriteAll(path, "ABC");
    EXPECT_EQ(tape.Label(), "No Cassette Loaded");
    EXPECT_EQ(tape.StatusByte(), 0x81);
    tape.LoadTape(path);
    EXPECT_EQ(tape.Label(), "abc.cas");
    EXPECT_EQ(tape.StatusByte(), 0x80);
    EXPECT_EQ(Play(3), "ABC");
    EXPECT_TRUE(tape.IsInputReady());
    EXPECT_EQ(tape.InputByte(), 0x1A);
    EXPECT_FALSE(tape.IsInputReady());
    EXPECT_EQ(tape.StatusByte(), 0x81);

    tape.ControlACR(0xFF);  // rewound: the next read delivers the first byte again
    EXPECT_FALSE(tape.IsInputReady());
    EXPECT_EQ(Play(1), "A");
    EXPECT_TRUE(tape.IsInputReady());
    tape.ControlACR(0xFE);
    EXPECT_EQ(tape.InputByte(), 0x1A);
    EXPECT_FALSE(tape.IsInputReady());

    tape.Rewind();
    tape.Line.SetASCII(true);
    tape.Line.SetParity(2);
    EXPECT_EQ(Play(4), "AB\xc3\x9a");  // 43h has three 1 bits
    EXPECT_TRUE(host.Boxes.empty());
}

TEST_F(TapeTest, RecordingNewAndAppended) {
    const std::string path = ScratchDir() + "/rec.cas";
    WriteAll(path, "old content");
    tape.NewTape(path);  // replaces the file
    EXPECT_TRUE(tape.Recording);
    EXPECT_EQ(tape.StatusByte(), 0x01);
    for (uint8_t b : {1, 2, 3, 4, 5}) tape.OutPutByte(b);
    EXPECT_EQ(tape.InputByte(), 0x1A);  // reads while recording change nothing
    EXPECT_TRUE(tape.IsOutputReady());
    tape.Record();  // stop
    EXPECT_EQ(tape.StatusByte(), 0x81);
    Write(9);  // dropped while stopped
    EXPECT_EQ(FileText(path), std::string("\1\2\3\4\5"));
    tape.Record();  // appends
    tape.Line.SetASCII(true);
    Write(0x86);
    Write(7);
    tape.Rewind();
    EXPECT_EQ(Play(8), std::string("\1\2\3\4\5\6\7\x1a"));

    tape.Record();
    tape.ControlACR(0xFF);  // rewound while recording: overwrites from the start
    Write('Z');
    tape.Record();
    EXPECT_EQ(FileText(path), std::string("Z\2\3\4\5\6\7"));
}

TEST_F(TapeTest, FailuresAndTheCloseCommand) {
    tape.Record();
    ASSERT_EQ(host.Boxes.size(), 1u);
    EXPECT_EQ(host.Boxes[0].Text, "No Tape");
    EXPECT_EQ(tape.Label(), "No Cassette Loaded");
    tape.LoadTape("");  // a cancelled dialog changes nothing
    EXPECT_FALSE(tape.TapeLoaded);

    tape.LoadTape(ScratchDir() + "/missing.cas");
    ASSERT_EQ(host.Boxes.size(), 2u);
    EXPECT_EQ(host.Boxes[1].Title, "Error");
    EXPECT_FALSE(tape.TapeLoaded);
    EXPECT_FALSE(tape.TapeFileName.empty());  // kept: Rewind tries the same file again

    const std::string path = ScratchDir() + "/t.cas";
    WriteAll(path, "AB");
    tape.LoadTape(path);
    tape.ControlACR(0xFD);  // closes the file and stops the tape
    EXPECT_FALSE(tape.TapeRunning);
    EXPECT_EQ(tape.InputByte(), 0x1A);
    tape.ControlACR(0xFF);
    const std::size_t boxes = host.Boxes.size();
    EXPECT_EQ(host.Boxes.back().Title, "Cassette Error");
    EXPECT_EQ(tape.InputByte(), 0x1A);
    EXPECT_EQ(host.Boxes.size(), boxes);  // stopped: no box per byte
    tape.SetStatus(6);
    EXPECT_FALSE(tape.IsInputReady());

    // A tape that cannot be recorded stops and takes no more: a run without a user ends.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    tape.LoadTape("/dev/full");
    tape.Record();  // appends, so nothing is removed first
    ASSERT_TRUE(tape.Recording);
    for (int i = 0; i < 70000 && tape.Recording; ++i) Write('x');  // fails once the buffer flushes
    EXPECT_FALSE(tape.TapeRunning);
    EXPECT_EQ(host.Boxes.back().Text.rfind("While attempting to write Cassette Tape File", 0), 0u);
    ASSERT_EQ(host.Failures.size(), 1u);
    EXPECT_EQ(host.Failures[0].Device, "the cassette tape");
    EXPECT_TRUE(host.Failures[0].TakesNoMore);
}

// The dialog as the tape window hands it over: records what it was given and answers with
// its edits and the user's choice; it flips the tape's ready states meanwhile, so that the
// test sees whether the states from before the dialog are put back.
class FakePropsDialog : public DevicePropsDialog {
public:
    explicit FakePropsDialog(CassetteTape& tape) : tape_(tape) {}
    bool ShowIOProps(DevicePropsValues& values) override {
        Given = values;
        ++Shows;
        tape_.InputReady = !tape_.InputReady;
        tape_.OutputReady = !tape_.OutputReady;
        if (Accept) values = Edits;
        return Accept;
    }
    DevicePropsValues Given;
    DevicePropsValues Edits;
    bool Accept = false;
    int Shows = 0;

private:
    CassetteTape& tape_;
};

TEST_F(TapeTest, IOPropertiesGoThroughTheDialogAndComeBackOnlyOnAccept) {
    tape.InputReadyMask = 0xFD;
    tape.InputReadyValue = 0x02;
    tape.OutputReadyMask = 0xBF;
    tape.OutputReadyValue = 0x00;
    tape.StatusValue = 0x11;
    tape.IOtypeNumber = 0;
    tape.IOtypeName = "tape.pio";
    tape.InputReady = true;
    tape.OutputReady = false;
    FakePropsDialog dialog(tape);

    tape.IOPropertiesCommand(&dialog, "Cassette Tape");
    ASSERT_EQ(dialog.Shows, 1);
    const DevicePropsValues& g = dialog.Given;
    EXPECT_EQ(g.Caption, "I/O Properties for Cassette Tape");
    EXPECT_EQ(g.SettingsSection, "Cassette");
    EXPECT_EQ(std::vector<int>({g.InputReadyMask, g.InputReadyValue, g.OutputReadyMask, g.OutputReadyValue,
                                g.StatusValue, g.IOtypeNumber}),
              std::vector<int>({0xFD, 0x02, 0xBF, 0x00, 0x11, 0}));
    EXPECT_EQ(g.IOtypeName, "tape.pio");

    // Cancelled: the tape keeps its values.
    EXPECT_EQ(tape.InputReadyMask, 0xFD);
    EXPECT_EQ(tape.IOtypeName, "tape.pio");

    // Accepted: the seven values come back, and the ready states are those from before.
    tape.InputReady = true;
    tape.OutputReady = false;
    dialog.Accept = true;
    dialog.Edits = g;
    dialog.Edits.InputReadyMask = 0x7F;
    dialog.Edits.InputReadyValue = 0x80;
    dialog.Edits.OutputReadyMask = 0xFE;
    dialog.Edits.OutputReadyValue = 0x01;
    dialog.Edits.StatusValue = 0x00;
    dialog.Edits.IOtypeNumber = 8;
    dialog.Edits.IOtypeName = "ACR";
    tape.IOPropertiesCommand(&dialog, "Cassette Tape");
    EXPECT_EQ(std::vector<int>({tape.InputReadyMask, tape.InputReadyValue, tape.OutputReadyMask,
                                tape.OutputReadyValue, tape.StatusValue, tape.IOtypeNumber}),
              std::vector<int>({0x7F, 0x80, 0xFE, 0x01, 0x00, 8}));
    EXPECT_EQ(tape.IOtypeName, "ACR");
    EXPECT_TRUE(tape.InputReady);
    EXPECT_FALSE(tape.OutputReady);
    EXPECT_EQ(tape.StatusByte(), 0x80);  // input ready at bit 7, output not ready at bit 0

    tape.IOPropertiesCommand(nullptr, "Cassette Tape");  // no dialog: nothing happens
    EXPECT_EQ(dialog.Shows, 2);
}

}  // namespace
}  // namespace navo::testing
