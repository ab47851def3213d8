// The interrupt dialog's model: field rules, defaults, validation with the overlap
// question, the status letters, applying and saving, and the .ida/.irs files; and the
// run loop's summary of the stubs, which stays true through every path that changes one.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "core/host/binary_io.h"
#include "core/timers.h"
#include "iobus/io_settings.h"
#include "ioconfig/interrupt_config_model.h"
#include "ioconfig/interrupt_files.h"
#include "restarted_machine.h"
#include "system_fixture.h"

namespace navo {
namespace {

using testing::FakePlatform;
using testing::RestartedMachine;
using testing::SystemTest;

TEST(InterruptFieldRulesTest, StubAckModeAndVectorTexts) {
    // A stub number runs from 0 to 63. Spaces around it and a 0x or &H prefix in either case are
    // allowed, a trailing h is not. N/A is wrong for this check; fields that may go without a stub
    // use StubOrNoneFieldState, which reports NotApplicable.
    for (const char* text : {"63", " 63 ", "0x3F", "&H3f", "0X3F", "0"})
        EXPECT_EQ(StubFieldState(text), FieldState::Valid) << text;
    for (const char* text : {"64", "0x40", "-1", "1k", "3Fh", "N/A"})
        EXPECT_EQ(StubFieldState(text), FieldState::Invalid) << text;
    EXPECT_EQ(StubFieldState(""), FieldState::Empty);
    for (const char* text : {"na", "NA", "n/a"}) EXPECT_EQ(StubOrNoneFieldState(text), FieldState::NotApplicable);
    EXPECT_EQ(StubOrNoneFieldState("0x12"), FieldState::Valid);
    EXPECT_EQ(StubOrNoneFieldState("N/B"), FieldState::Invalid);
    EXPECT_EQ(StubBoxValue("n/a"), -1);

    // The first argument is the stub number. Stub 0 takes modes 0 and 1, the other stubs 0 to 4,
    // so the text "2" is wrong for stub 0 and right for stub 1.
    EXPECT_EQ(AckModeFieldState(0, "2"), FieldState::Invalid);
    EXPECT_EQ(AckModeFieldState(1, "2"), FieldState::Valid);
    EXPECT_EQ(AckModeFieldState(1, "4"), FieldState::Valid);
    EXPECT_EQ(AckModeFieldState(0, "4"), FieldState::Invalid);
    EXPECT_EQ(AckModeFieldState(0, "1"), FieldState::Valid);
    EXPECT_EQ(AckModeFieldState(5, "0x4"), FieldState::Valid);
    EXPECT_EQ(AckModeFieldState(5, "5"), FieldState::Invalid);

    struct Case { const char* vector; const char* ack; FieldState state; };
    // Vectors are plain hex without a prefix, at most FF. In ack modes 3 and 4 the vector names
    // the stub to chain to, so it stops at 3F: "40" would be stub 64, one past the last.
    const Case vectors[] = {
        {"FF", "0", FieldState::Valid},  {"FF", "3", FieldState::Invalid}, {"FF", "4", FieldState::Invalid},
        {"3F", "3", FieldState::Valid},  {"40", "3", FieldState::Invalid}, {"0xFF", "0", FieldState::Invalid},
        {"100", "0", FieldState::Invalid}, {"G", "0", FieldState::Invalid}, {"ff", "0", FieldState::Valid},
        {" 7 ", "0", FieldState::Valid}, {"0x4", "0", FieldState::Invalid}, {"", "0", FieldState::Empty},
    };
    for (const Case& c : vectors) EXPECT_EQ(VectorFieldState(c.vector, c.ack), c.state) << c.vector << " " << c.ack;
}

TEST(InterruptFilesTest, DefaultFilesHaveTheirLayouts) {
    // The 1028 bytes are a magic of 4 and 256 entries of 4, with ack mode and vector as 16 bit
    // words, low byte first. Stub 0 has mode 1 and vector 66h, the entries after it mode 0 and
    // vector FFh.
    const std::vector<uint8_t> irs = EncodeResetSettingsFile(DefaultStubResetValues());
    ASSERT_EQ(irs.size(), 1028u);
    EXPECT_EQ(std::vector<uint8_t>(irs.begin(), irs.begin() + 8),
              (std::vector<uint8_t>{0x6F, 0x2D, 0xBF, 0x34, 0x01, 0x00, 0x66, 0x00}));
    for (std::size_t i = 8; i < irs.size(); i += 4)
        ASSERT_EQ(std::vector<uint8_t>(irs.begin() + i, irs.begin() + i + 4), (std::vector<uint8_t>{0, 0, 0xFF, 0}))
            << i;

    const std::vector<uint8_t> ida = EncodeAssignmentsFile(DefaultInterruptWiring());
    // After the 4 bytes of magic come 71 words. A device's receive and transmit stubs stand side
    // by side, 20h and 21h for device 0, so the receive stub of device 15 is 32 + 2 * 15 = 62.
    ASSERT_EQ(ida.size(), 146u);
    EXPECT_EQ(std::vector<uint8_t>(ida.begin(), ida.begin() + 8),
              (std::vector<uint8_t>{0x5A, 0x3D, 0xAF, 0x56, 0x20, 0x00, 0x21, 0x00}));
    EXPECT_EQ(std::vector<uint8_t>(ida.end() - 4, ida.end()), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));

    // Read back; the older magic ends before the Intellec entries and gives them none.
    InterruptWiring w;
    // A value set beforehand, so the check for -1 shows that the parser wrote the field and did
    // not skip it.
    w.IntelFDC0 = 5;
    ASSERT_EQ(ParseAssignmentsFile(ida, w), InterruptFileResult::Read);
    EXPECT_EQ(w.Rx[15], 62);
    EXPECT_EQ(w.Timer[14], 15);
    EXPECT_EQ(w.SensB, 26);
    EXPECT_EQ(w.IntelFDC0, -1);
    // 142 bytes are the file without its last two words, the Intellec stubs. With the older magic
    // this length is complete, while a file with the newer magic that lacks a single byte is
    // refused as cut short.
    std::vector<uint8_t> old(ida.begin(), ida.begin() + 142);
    old[0] = 0xE5, old[1] = 0xC2, old[2] = 0xAE, old[3] = 0x21;
    InterruptWiring o;
    ASSERT_EQ(ParseAssignmentsFile(old, o), InterruptFileResult::Read);
    EXPECT_EQ(o.WD, 16);
    EXPECT_EQ(o.IntelFDC1, -1);
    EXPECT_EQ(ParseAssignmentsFile(std::vector<uint8_t>(ida.begin(), ida.end() - 1), o), InterruptFileResult::CutShort);
    EXPECT_EQ(ParseAssignmentsFile(irs, o), InterruptFileResult::WrongMagic);
    StubResetValues r;
    EXPECT_EQ(ParseResetSettingsFile(std::vector<uint8_t>(irs.begin(), irs.begin() + 260), r),
              InterruptFileResult::CutShort);
}

class InterruptModelTest : public SystemTest {
protected:
    InterruptModelTest() : boards(sys.Boards) {
        sys.InitMachine();
        // The directory carries the test's name, so two tests of this fixture running at the same
        // time in separate processes do not delete each other's files when the destructor removes
        // it.
        dir = std::filesystem::temp_directory_path() /
              ("navo_irq_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir);
    }
    ~InterruptModelTest() override { std::filesystem::remove_all(dir); }
    // The targets refer to the running machine, so a model or a direct load that gets them acts on
    // its live stubs, and a second call reaches the same ones.
    InterruptTargets Live() { return {m, io, &boards.RealHard.TUARTBoard}; }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream(Path(name), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                           static_cast<std::streamsize>(bytes.size()));
    }

    IoBoards& boards;
    std::filesystem::path dir;
};

TEST_F(InterruptModelTest, FillShowsLiveValuesAndOkAppliesOnlyTheAllowedTabs) {
    m.Ints.InterruptStubs[5].Vector = 0x12;
    m.Ints.SetMasked(5, true);
    m.Ints.SetEnabled(5, true);
    boards.RealHard.TUARTBoard.Channels[1].SensInterrupt = -1;
    InterruptConfigModel d(Live());
    d.AllowChange = true;
    d.Fill();
    EXPECT_FALSE(d.AllowChange);
    EXPECT_EQ(d.Vector[5], "12");
    EXPECT_EQ(d.Letters[5], "ME");
    EXPECT_EQ(d.Letters[0], "E");
    EXPECT_EQ(d.Assignment[BoxRx0 + 1], "0x22");
    EXPECT_EQ(d.Assignment[BoxIntelFDC0], "N/A");
    EXPECT_EQ(d.AssignmentState(BoxIntelFDC0), FieldState::NotApplicable);
    // A TUART sense stub of -1 shows as a red N/A and blocks OK.
    EXPECT_EQ(d.Assignment[BoxSensB], "N/A");
    EXPECT_EQ(d.AssignmentState(BoxSensB), FieldState::Invalid);
    EXPECT_FALSE(d.Ok(host));
    ASSERT_EQ(host.Boxes.size(), 1u);
    EXPECT_EQ(host.Boxes[0].Title, "Error in Input");
    EXPECT_EQ(host.Boxes[0].Text, " On Interrupt Assignment tab, Values MUST be ( 0 (0x00) - 63 (0x3F ) )");
    d.Assignment[BoxSensB] = "26";

    // Tab 3 edits count only with Allow Change; tab 2 always applies.
    d.Vector[5] = "34";
    d.ResetVector[5] = "56";
    d.Assignment[BoxIntelFDC1] = "0x13";
    ASSERT_TRUE(d.Ok(host));
    EXPECT_EQ(m.Ints.InterruptStubs[5].Vector, 0x12);
    EXPECT_EQ(m.Ints.InterruptStubs[5].VectorResetValue, 0x56);
    EXPECT_EQ(io.Assignments.IntelFDC1Interrupt, 0x13);
    EXPECT_EQ(boards.RealHard.TUARTBoard.Channels[1].SensInterrupt, 26);
    d.ToggleAllowChange();
    d.AckMode[5] = "0x3";
    d.Vector[5] = "3F";
    d.Assignment[BoxIntelFDC1] = "na";  // "N/A" really removes the stub
    ASSERT_TRUE(d.Ok(host));
    EXPECT_EQ(m.Ints.InterruptStubs[5].AckMode(), 3);
    EXPECT_EQ(m.Ints.InterruptStubs[5].Vector, 0x3F);
    EXPECT_EQ(io.Assignments.IntelFDC1Interrupt, -1);
}

TEST_F(InterruptModelTest, OverlapQuestionAndMessageOrder) {
    InterruptConfigModel d(Live());
    d.Fill();
    // WD moves from stub 16 to stub 0, which is already in use, and that makes the overlap. The
    // reset vector "G" adds a second error, so the test sees how both are reported in one message.
    d.Assignment[BoxWD] = "0x00";  // the NMI's stub
    d.ResetVector[9] = "G";
    // No turns the overlap into an error whose text comes first in the message. With Yes, further
    // down, that place stays empty but its line breaks remain. The bad vector blocks Ok both
    // times, so WD keeps stub 16.
    host.NextMessageAnswer = MsgResult::No;
    EXPECT_FALSE(d.Ok(host));
    ASSERT_EQ(host.Boxes.size(), 2u);
    EXPECT_EQ(host.Boxes[0].Title, "Overlap Detected");
    EXPECT_EQ(host.Boxes[1].Text,
              "On the Assignments tab, There's Overlap! \r\n\r\nOn Interrupt Reset Settings tab, Vector MUST be 8 bit "
              "Hex Value.");
    EXPECT_EQ(io.Assignments.WDInterrupt, 16);

    host.Boxes.clear();
    host.NextMessageAnswer = MsgResult::Yes;
    EXPECT_FALSE(d.Ok(host));
    ASSERT_EQ(host.Boxes.size(), 2u);
    EXPECT_EQ(host.Boxes[1].Text, "\r\n\r\nOn Interrupt Reset Settings tab, Vector MUST be 8 bit Hex Value.");
    d.ResetVector[9] = "FF";
    host.Boxes.clear();
    ASSERT_TRUE(d.Ok(host));
    EXPECT_EQ(io.Assignments.WDInterrupt, 0);
    EXPECT_EQ(host.Boxes.size(), 1u);  // the question alone

    // Both Intellec boxes at N/A never overlap.
    InterruptConfigModel fresh(Live());
    fresh.Fill();
    // Both Intellec boxes now hold N/A, the same -1 twice. If equal values there counted as a
    // shared stub, the plain defaults would raise the overlap question.
    fresh.ReturnAssignmentsToDefaults();
    host.Boxes.clear();
    ASSERT_TRUE(fresh.Ok(host));
    EXPECT_TRUE(host.Boxes.empty());
}

TEST_F(InterruptModelTest, LetterClicksCycleTheLiveStubAndAPokedRequestInterrupts) {
    InterruptConfigModel d(Live());
    d.Fill();
    d.ClickLetters(7);
    EXPECT_EQ(d.Letters[7], "");  // nothing without Allow Change
    d.ToggleAllowChange();
    std::vector<std::string> seen;
    // The letters count up like a binary number with S as 1, P as 2 and E as 4. After EPS, which
    // is 7, the next click returns to none, so eight clicks complete the round.
    for (int i = 0; i < 8; ++i) {
        d.ClickLetters(7);
        seen.push_back(d.Letters[7]);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"S", "P", "PS", "E", "ES", "EP", "EPS", ""}));
    std::vector<std::string> nmi;
    // Stub 0 keeps its E through the clicks, so S and P alone change and the round has four steps.
    for (int i = 0; i < 4; ++i) {
        d.ClickLetters(0);
        nmi.push_back(d.Letters[0]);
    }
    EXPECT_EQ(nmi, (std::vector<std::string>{"ES", "EP", "EPS", "E"}));

    // A masked, enabled stub shows "ES" after a click and stays masked.
    m.Ints.SetMasked(9, true);
    SetInterruptEnable(m.Ints, 9, true);
    d.ClickLetters(9);
    EXPECT_EQ(d.Letters[9], "ES");
    EXPECT_TRUE(m.Ints.InterruptStubs[9].Masked());

    // Enabled and pending: the run loop sees a request.
    m.Ints.SetMasked(9, false);
    // Stub 7 ended its round without letters and stub 9 stands at ES, so nothing requests yet. One
    // more click turns ES (5) into EP (6), and the new P is what the run loop must notice.
    ASSERT_FALSE(m.Ints.IntPending());
    d.ClickLetters(9);  // EP
    EXPECT_EQ(d.Letters[9], "EP");
    EXPECT_TRUE(m.Ints.IntPending());
}

TEST_F(InterruptModelTest, SaveWritesTheKeysThatARestartReadsBack) {
    InterruptConfigModel d(Live());
    d.Fill();
    d.Assignment[BoxRx0 + 3] = "0x05";
    d.Assignment[BoxSensA] = "40";
    d.Assignment[BoxTimer0 + 2] = "9";
    d.ResetAckMode[4] = "2";
    d.ResetVector[4] = "C7";
    d.Assignment[BoxIntelFDC0] = "0x31";
    host.NextMessageAnswer = MsgResult::Yes;  // several of these share stubs with the defaults
    ASSERT_TRUE(d.Save(host));
    EXPECT_EQ(host.Boxes.at(0).Title, "Overlap Detected");
    // The new machine reads the keys that Save left on the same host. Ack mode 2 and vector C7
    // were typed as reset values, so after the restart they are the live values of stub 4.
    RestartedMachine again(host);
    EXPECT_EQ(again.Io.Devices.DeviceTable[3].RxStub, 5);
    EXPECT_EQ(again.Boards.RealHard.TUARTBoard.Channels[0].SensInterrupt, 40);
    EXPECT_EQ(again.M.Timers.TsTimers[2].InterruptStub, 9);
    EXPECT_EQ(again.M.Ints.InterruptStubs[4].AckMode(), 2);
    EXPECT_EQ(again.M.Ints.InterruptStubs[4].Vector, 0xC7);
    EXPECT_EQ(again.Io.Assignments.IntelFDC0Interrupt, 0x31);
}

TEST_F(InterruptModelTest, FilesRoundTripThroughTheBoxes) {
    InterruptConfigModel d(Live());
    d.Fill();
    d.ReturnResetSettingsToDefaults();
    EXPECT_EQ(d.Tab, TabResetSettings);
    d.ResetAckMode[2] = "0x3";
    d.ResetVector[2] = "f";
    // The upper case extension is accepted. The file holds numbers, not the typed texts, so "0x3"
    // and "f" come back as "3" and, with two hex digits, "0F".
    std::string chosen = Path("a.IRS");
    ASSERT_TRUE(d.SaveResetSettingsToFile(host, [&] { return chosen; }));
    d.ResetAckMode[2] = "0";
    d.ResetVector[2] = "FF";
    ASSERT_TRUE(d.LoadResetSettings(host, chosen));
    EXPECT_EQ(d.ResetAckMode[2], "3");
    EXPECT_EQ(d.ResetVector[2], "0F");
    EXPECT_EQ(m.Ints.InterruptStubs[2].AckModeResetValue, 0);  // nothing applied yet

    // Saving the assignments with an overlap asks first; No shows no file dialog.
    d.Assignment[BoxNdi] = "16";
    host.NextMessageAnswer = MsgResult::No;
    bool asked = false;
    EXPECT_FALSE(d.SaveAssignmentsToFile(host, [&] { asked = true; return Path("w.ida"); }));
    EXPECT_FALSE(asked);
    EXPECT_EQ(host.Boxes.back().Title, "Error in Input");

    // Names that do not end in .ida are refused; a reset file under .ida is not one.
    d.Assignment[BoxNdi] = "17";
    for (const char* name : {"wiring.ida.bak", "wiring"}) {
        host.Boxes.clear();
        EXPECT_FALSE(d.SaveAssignmentsToFile(host, [&] { return Path(name); }));
        EXPECT_EQ(host.Boxes.at(0).Title, "Refuse");
        EXPECT_FALSE(std::filesystem::exists(Path(name)));
    }
    // Here the name is right and the content is not: a reset settings file has another magic. The
    // load fails before it touches a box, so the unsaved 0x01 stays.
    std::filesystem::copy_file(chosen, Path("reset.ida"));
    host.Boxes.clear();
    d.Assignment[BoxRx0] = "0x01";
    EXPECT_FALSE(d.LoadAssignments(host, Path("reset.ida")));
    EXPECT_EQ(host.Boxes.at(0).Text, "File is NOT a Interrupt Device Assignments File");
    EXPECT_EQ(d.Assignment[BoxRx0], "0x01");
}

TEST_F(InterruptModelTest, ABoxLoadKeepsWhatTheFileSaysAndShowsItRed) {
    StubResetValues r = DefaultStubResetValues();
    // The file has 16 bits for a vector. The dialog shows the whole 166 and marks it invalid,
    // whereas the direct load keeps the low byte, 66h, for both the live and the reset vector.
    r.Vector[6] = 0x166;
    Write("wide.irs", EncodeResetSettingsFile(r));
    InterruptConfigModel d(Live());
    d.Fill();
    ASSERT_TRUE(d.LoadResetSettings(host, Path("wide.irs")));
    EXPECT_EQ(d.ResetVector[6], "166");
    EXPECT_EQ(d.ResetVectorState(6), FieldState::Invalid);
    // Directly it loads as the low byte and acts at once.
    InterruptTargets live = Live();
    ASSERT_TRUE(LoadResetSettingsDirect(host, live, Path("wide.irs")));
    EXPECT_EQ(m.Ints.InterruptStubs[6].Vector, 0x66);
    EXPECT_EQ(m.Ints.InterruptStubs[6].VectorResetValue, 0x66);
}

TEST_F(InterruptModelTest, DirectLoadsCheckTheWholeFileBeforeChangingAnything) {
    InterruptTargets live = Live();
    InterruptWiring good = DefaultInterruptWiring();
    // The 7 serves as a marker for the rejected files below: if one of them were applied even in
    // part, device 2 would no longer have stub 7.
    good.Rx[2] = 7;
    good.Timer[0] = 50;
    good.IntelFDC0 = 12;
    Write("good.ida", EncodeAssignmentsFile(good));
    ASSERT_TRUE(LoadAssignmentsDirect(host, live, Path("good.ida")));
    EXPECT_EQ(io.Devices.DeviceTable[2].RxStub, 7);
    EXPECT_EQ(m.Timers.TsTimers[0].InterruptStub, 50);
    EXPECT_EQ(io.Assignments.IntelFDC0Interrupt, 12);

    // The message names every number in one radix, decimal.
    struct Bad { const char* name; InterruptWiring w; const char* says; };
    std::vector<Bad> bads;
    for (int which = 0; which < 3; ++which) {
        InterruptWiring w = DefaultInterruptWiring();
        w.Rx[2] = 9;  // would change device 2 if anything were applied
        // The three faults lie just past a limit: 64 is one above the highest stub, -1 is refused
        // for a TUART sense stub though the Intellec stubs may have it, and -2 is too low even for
        // those.
        if (which == 0) w.Tx[15] = 64;
        if (which == 1) w.SensB = -1;
        if (which == 2) w.IntelFDC1 = -2;
        bads.push_back({which == 0 ? "a.ida" : which == 1 ? "b.ida" : "c.ida", w,
                        which == 0 ? "device 15 TX stub 64" : which == 1 ? "TUART SensB stub -1" : "Intel FDC 1 stub -2"});
    }
    for (const Bad& b : bads) {
        Write(b.name, EncodeAssignmentsFile(b.w));
        host.Boxes.clear();
        EXPECT_FALSE(LoadAssignmentsDirect(host, live, Path(b.name))) << b.name;
        ASSERT_EQ(host.Boxes.size(), 1u);
        EXPECT_EQ(host.Boxes[0].Title, "Error Reading Interrupt Device Assignments");
        // A result of 0 means that the text begins with these words. The error number that follows
        // them is left open.
        EXPECT_EQ(host.Boxes[0].Text.rfind("Problem reading Interrupt Device Assignments file \r\nError # ", 0), 0u);
        EXPECT_TRUE(host.Boxes[0].Text.ends_with(std::string("Invalid property value: ") + b.says)) << host.Boxes[0].Text;
        EXPECT_EQ(io.Devices.DeviceTable[2].RxStub, 7) << b.name;
    }
    // A short file is a read error too.
    std::vector<uint8_t> cut = EncodeAssignmentsFile(DefaultInterruptWiring());
    // Device 2's receive stub stands at byte 12, within the 100 bytes that remain. A loader that
    // applied entries while reading would already have replaced the 7 before it met the end.
    cut.resize(100);
    Write("cut.ida", cut);
    EXPECT_FALSE(LoadAssignmentsDirect(host, live, Path("cut.ida")));
    EXPECT_EQ(io.Devices.DeviceTable[2].RxStub, 7);

    // Reset settings: AckMode 0-4 (0-1 for stub 0), a chained stub's vector 0-63.
    const auto before = m.Ints.InterruptStubs;
    const char* const irsSays[] = {"stub 0 AckMode 2", "stub 63 AckMode 5", "stub 30 chains to 64"};
    for (int which = 0; which < 3; ++which) {
        StubResetValues r = DefaultStubResetValues();
        // A valid change that all three bad files carry. If anything were applied despite the
        // error, stub 1 would show mode 2.
        r.AckMode[1] = 2;
        if (which == 0) r.AckMode[0] = 2;
        if (which == 1) r.AckMode[63] = 5;
        if (which == 2) r.AckMode[30] = 4, r.Vector[30] = 64;
        Write("bad.irs", EncodeResetSettingsFile(r));
        host.Boxes.clear();
        EXPECT_FALSE(LoadResetSettingsDirect(host, live, Path("bad.irs"))) << which;
        ASSERT_EQ(host.Boxes.size(), 1u);
        EXPECT_EQ(host.Boxes[0].Title, "Error Reading Interrupt Reset Settings");
        EXPECT_TRUE(host.Boxes[0].Text.ends_with(std::string("Invalid property value: ") + irsSays[which]))
            << host.Boxes[0].Text;
        EXPECT_EQ(m.Ints.InterruptStubs[1].AckMode(), before[1].AckMode());
    }
    StubResetValues r = DefaultStubResetValues();
    // 63 is the highest stub that a chain may name, so this file must pass. The request made
    // pending before the load has to survive it, as the file brings modes and vectors and no
    // requests.
    r.AckMode[30] = 3, r.Vector[30] = 63;
    m.Ints.SetPending(30, true);
    Write("ok.irs", EncodeResetSettingsFile(r));
    ASSERT_TRUE(LoadResetSettingsDirect(host, live, Path("ok.irs")));
    EXPECT_EQ(m.Ints.InterruptStubs[30].AckMode(), 3);
    EXPECT_EQ(m.Ints.InterruptStubs[30].AckModeResetValue, 3);
    EXPECT_EQ(m.Ints.InterruptStubs[30].Vector, 63);
    EXPECT_TRUE(m.Ints.InterruptStubs[30].Pending());
}


// The summary as the stubs give it: some stub 1 to 63 requesting, enabled, unmasked and not
// chained.
bool SummaryOfStubs(const InterruptController& ic) {
    for (int n = 1; n < kInterruptStubCount; ++n) {
        const InterruptStub& s = ic.InterruptStubs[n];
        if (s.Pending() && s.Enabled() && !s.Masked() && s.AckMode() != AckChained && s.AckMode() != AckChainedEnabled)
            return true;
    }
    return false;
}

TEST_F(InterruptModelTest, EveryPathThatChangesAStubKeepsTheSummary) {
    const int rx = io.Devices.DeviceTable[1].RxStub;  // the TUART's channel A serial input
    const int wd = io.Assignments.WDInterrupt;        // a source of the 16/64FDC
    const int timer = m.Timers.TsTimers[2].InterruptStub;
    Fdc16Board& fdc16 = sys.Floppies.FDC16;
    // The steps work on these three stubs in turn, so they must differ, or a change to one would
    // disturb another. They must be above 0 because stub 0 does not count in the summary.
    ASSERT_TRUE(rx != wd && rx != timer && wd != timer && rx > 0 && wd > 0 && timer > 0);
    InterruptConfigModel d(Live());
    auto resetFile = [&](int16_t ackMode) {
        StubResetValues r = DefaultStubResetValues();
        r.AckMode[rx] = ackMode;
        // 3Fh is valid both as a plain vector and as a stub to chain to, so the file passes the
        // check in either mode.
        r.Vector[rx] = 0x3F;
        Write("summary.irs", EncodeResetSettingsFile(r));
        InterruptTargets live = Live();
        ASSERT_TRUE(LoadResetSettingsDirect(host, live, Path("summary.irs")));
    };
    auto dialogAckMode = [&](const char* ackMode) {
        // Fill has to come first. It clears Allow Change, without which Ok would ignore the ack
        // mode, and it fetches the live values, so Ok does not write old ones back to the other
        // stubs.
        d.Fill();
        d.AllowChange = true;
        d.AckMode[rx] = ackMode;
        d.Vector[rx] = "3F";
        ASSERT_TRUE(d.Ok(host));
    };
    auto tuartCommand = [&](uint8_t command) { boards.RealHard.RealHardOut(34, command); };
    struct Step {
        const char* What;
        std::function<void()> Change;
        bool Summary;
    };
    // The steps build on one another: a step starts from the state that the one before it left.
    // Their order therefore matters, and a new step must leave behind what the next one expects.
    const Step steps[] = {
        {"a request on an enabled stub",
         [&] {
             SetInterruptEnable(m.Ints, rx, true);
             SetInterruptRequest(m.Ints, rx, true);
         },
         true},
        {"the TUART masks its channel", [&] { tuartCommand(0x00); }, false},
        {"the TUART unmasks it", [&] { tuartCommand(0x08); }, true},
        {"the dialog chains the stub", [&] { dialogAckMode("3"); }, false},
        {"the dialog makes it normal again", [&] { dialogAckMode("0"); }, true},
        {"a reset settings file chains it", [&] { resetFile(AckChained); }, false},
        {"the settings' reset values", [&] { GetInterruptResetSettings(m); }, true},
        {"a click on its letters (EPS)", [&] { d.ClickLetters(rx); }, true},
        {"a click on its letters (none)", [&] { d.ClickLetters(rx); }, false},
        {"a click back to EP",
         [&] {
             // The two clicks before this went from EP to EPS and then to no letters. Six more
             // give S, P, PS, E, ES and EP, so the stub is enabled with a request again.
             for (int i = 0; i < 6; ++i) d.ClickLetters(rx);
         },
         true},
        {"the request dropped, the 16/64FDC's source raised",
         [&] {
             // The request on the first stub has to go, or it would hold the summary true when the
             // next step masks the 16/64FDC's sources.
             SetInterruptRequest(m.Ints, rx, false);
             SetInterruptEnable(m.Ints, wd, true);
             SetInterruptRequest(m.Ints, wd, true);
         },
         true},
        {"the 16/64FDC masks its sources", [&] { fdc16.FDC16Out(18, 0x00); }, false},
        {"the 16/64FDC unmasks them", [&] { fdc16.FDC16Out(18, 0x08); }, true},
        {"a timer's stub chained by its programming",
         [&] {
             SetInterruptRequest(m.Ints, wd, false);
             SetInterruptEnable(m.Ints, timer, true);
             SetInterruptRequest(m.Ints, timer, true);
             SetTsTimer(m, 2, true, false, true, AckChained, false, true);
         },
         false},
        {"an acknowledge in mode 1 drops the request",
         [&] {
             // The stub is still chained from the step before and would not count, so its mode
             // changes first. The request then makes the summary true until the acknowledge drops
             // it.
             SetTsTimer(m, 2, true, false, true, AckDuringIntAck, false, true);
             SetInterruptRequest(m.Ints, timer, true);
             InterruptAcknowledge(m.Ints, 0);
         },
         false},
        {"a request left for the reset", [&] { SetInterruptRequest(m.Ints, timer, true); }, true},
        {"the reset", [&] { ResetInterrupts(m.Ints); }, false},
    };
    ASSERT_FALSE(m.Ints.IntPending());
    for (const Step& step : steps) {
        step.Change();
        // The first check pins the state of the stubs, the second the summary that IntPending
        // reports. Comparing the two just with each other would miss a step that had no effect.
        EXPECT_EQ(SummaryOfStubs(m.Ints), step.Summary) << step.What;
        EXPECT_EQ(m.Ints.IntPending(), step.Summary) << step.What;
    }
}

}  // namespace
}  // namespace navo
