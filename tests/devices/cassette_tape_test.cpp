#include "devices/cassette_tape.h"

#include "device_fixture.h"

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
    tape.OutPutByte(9);  // dropped while stopped
    EXPECT_EQ(ReadAll(path), std::string("\1\2\3\4\5"));
    tape.Record();  // appends
    tape.Line.SetASCII(true);
    tape.OutPutByte(0x86);
    tape.OutPutByte(7);
    tape.Rewind();
    EXPECT_EQ(Play(8), std::string("\1\2\3\4\5\6\7\x1a"));

    tape.Record();
    tape.ControlACR(0xFF);  // rewound while recording: overwrites from the start
    tape.OutPutByte('Z');
    tape.Record();
    EXPECT_EQ(ReadAll(path), std::string("Z\2\3\4\5\6\7"));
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
}

}  // namespace
}  // namespace navo::testing
