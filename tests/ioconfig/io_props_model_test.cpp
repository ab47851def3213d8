// The I/O properties dialog's model: group masks, device type presets, becoming Custom,
// OK and "Save Settings", and the .pio file.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/host/binary_io.h"
#include "ioconfig/io_props_model.h"
#include "testkit/fake_platform.h"

namespace navo {
namespace {

using testing::FakePlatform;

// The field order is part of the contract: MasksOf and the literals in the tests fill this struct
// by position, as mask then value for input ready, output ready, receive enable and transmit
// enable. Swapping two fields would still compile, because all eight have the same type.
struct Masks {
    uint8_t InMask, InValue, OutMask, OutValue, RxMask, RxValue, TxMask, TxValue;
};
Masks MasksOf(const IOPropsModel& m) {
    return {m.V.InputReadyMask, m.V.InputReadyValue, m.V.OutputReadyMask, m.V.OutputReadyValue,
            m.V.RxFullEIMask,   m.V.RxFullEIValue,   m.V.TxEmptyEIMask,   m.V.TxEmptyEIValue};
}
// Uses EXPECT rather than ASSERT, so one failing run lists every field that differs instead of
// stopping at the first.
void ExpectMasks(const IOPropsModel& m, Masks e) {
    const Masks a = MasksOf(m);
    EXPECT_EQ(a.InMask, e.InMask);
    EXPECT_EQ(a.InValue, e.InValue);
    EXPECT_EQ(a.OutMask, e.OutMask);
    EXPECT_EQ(a.OutValue, e.OutValue);
    EXPECT_EQ(a.RxMask, e.RxMask);
    EXPECT_EQ(a.RxValue, e.RxValue);
    EXPECT_EQ(a.TxMask, e.TxMask);
    EXPECT_EQ(a.TxValue, e.TxValue);
}

// Builds an untyped device. Only the input ready and receive enable groups vary; output ready is
// fixed at bit 0, state 1, and transmit enable is switched off (mask 0x00, value 0xFF). Type
// number 0 makes Fill derive the options from these masks instead of from a preset, and "Console3"
// is the section that SaveSettings writes to.
DevicePropsValues Custom(uint8_t inMask, uint8_t inValue, uint8_t rxMask, uint8_t rxValue) {
    DevicePropsValues v;
    v.InputReadyMask = inMask;
    v.InputReadyValue = inValue;
    v.RxFullEIMask = rxMask;
    v.RxFullEIValue = rxValue;
    v.OutputReadyMask = 0xFE;
    v.OutputReadyValue = 1;
    v.TxEmptyEIMask = 0;
    v.TxEmptyEIValue = 0xFF;
    v.IOtypeNumber = 0;
    v.IOtypeName = "mine";
    v.SettingsSection = "Console3";
    return v;
}

TEST(GroupMaskTest, ReadyAndEnableGroups) {
    struct Case { int group, bit, state; uint8_t mask, value; };
    // The two kinds of group use opposite masks. A ready mask has its chosen bit clear, so bit 1
    // gives 0xFD; an enable mask has only its chosen bit set, so bit 7 gives 0x80. The value is
    // the chosen bit when the state is 1 and zero when it is 0. With kBitNA the pair is 0x00 and
    // 0xFF whatever the state.
    const Case cases[] = {
        {GroupInputReady, 1, 1, 0xFD, 0x02}, {GroupOutputReady, 7, 0, 0x7F, 0x00},
        {GroupRxEnable, 1, 1, 0x02, 0x02},   {GroupTxEnable, 7, 0, 0x80, 0x00},
        {GroupRxEnable, kBitNA, 1, 0x00, 0xFF}, {GroupTxEnable, kBitNA, 0, 0x00, 0xFF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GroupMask(c.group, c.bit), c.mask) << c.group << " " << c.bit;
        EXPECT_EQ(GroupValue(c.group, c.bit, c.state), c.value) << c.group << " " << c.bit;
    }
}

TEST(IOPropsModelTest, CustomDeviceShowsItsStoredMasksAsOptions) {
    IOPropsModel m;
    // 0xFD has bit 1 clear, which selects bit 1, and 0x02 has that bit set, which selects state 1.
    // The receive mask 0x00 has no bit at all and so reads as kBitNA.
    m.Fill(Custom(0xFD, 0x02, 0x00, 0xFF));
    EXPECT_EQ(m.Bit[GroupInputReady], 1);
    EXPECT_EQ(m.State[GroupInputReady], 1);
    EXPECT_EQ(m.Bit[GroupRxEnable], kBitNA);
    EXPECT_EQ(m.V.IOtypeName, "mine");
    EXPECT_EQ(m.ListEntry, 0);
    FakePlatform host;
    ASSERT_TRUE(m.Ok(host));
    EXPECT_EQ(m.ReturnValue, 1);
    // The masks rebuilt from the options must equal the stored ones, so opening the dialog and
    // pressing OK leaves a well-formed device unchanged.
    ExpectMasks(m, {0xFD, 0x02, 0xFE, 0x01, 0x00, 0xFF, 0x00, 0xFF});
    EXPECT_EQ(m.V.IOtypeName, "mine");

    // A mask with two clear bits comes back as its lowest one.
    IOPropsModel two;
    // 0xFC has bits 0 and 1 clear, so bit 0 is chosen and the mask becomes 0xFE. 0x0C has bits 2
    // and 3 set, so bit 2 is chosen and the mask becomes 0x04. V already holds the reduced masks
    // after Fill, before any OK.
    two.Fill(Custom(0xFC, 0x01, 0x0C, 0x0C));
    EXPECT_EQ(two.Bit[GroupInputReady], 0);
    EXPECT_EQ(two.V.InputReadyMask, 0xFE);
    EXPECT_EQ(two.Bit[GroupRxEnable], 2);
    EXPECT_EQ(two.V.RxFullEIMask, 0x04);
}

TEST(IOPropsModelTest, EnableGroupStepsThroughBitStateAndNA) {
    IOPropsModel m;
    m.Fill(Custom(0xFD, 0x02, 0x00, 0xFF));
    // The group starts at kBitNA. Bit 3 with state 1 gives 0x08 for both mask and value; going to
    // state 0 then clears the value.
    m.ChooseBit(GroupRxEnable, 3);
    m.ChooseState(GroupRxEnable, 1);
    EXPECT_EQ(m.V.RxFullEIMask, 0x08);
    EXPECT_EQ(m.V.RxFullEIValue, 0x08);
    m.ChooseState(GroupRxEnable, 0);
    EXPECT_EQ(m.V.RxFullEIValue, 0x00);
    m.ChooseBit(GroupRxEnable, kBitNA);
    EXPECT_EQ(m.V.RxFullEIMask, 0x00);
    EXPECT_EQ(m.V.RxFullEIValue, 0xFF);
    // While the bit is kBitNA, the state has no effect: the value stays 0xFF instead of following
    // the click.
    m.ChooseState(GroupRxEnable, 1);
    EXPECT_EQ(m.V.RxFullEIValue, 0xFF);
    // The device was filled as "mine"; choosing options is what renamed it.
    EXPECT_EQ(m.V.IOtypeName, "Custom");
}

TEST(IOPropsModelTest, EveryPresetSetsItsMasksStatusAndName) {
    // Row order follows the type numbers, with type 1 in row 0, because the loop reads
    // expected[type - 1]. Type 0 is "Custom" and has no preset, so it has no row.
    const Masks expected[] = {
        {0xFD, 0x02, 0xFE, 0x01, 0x00, 0xFF, 0x00, 0xFF},  // USART
        {0xFD, 0x02, 0xFE, 0x01, 0x04, 0x04, 0x01, 0x01},  // 8251/9551
        {0xFE, 0x01, 0xFD, 0x02, 0x80, 0x80, 0x20, 0x20},  // 6850
        {0xFE, 0x00, 0x7F, 0x00, 0x01, 0x01, 0x04, 0x04},  // SIO
        {0xDF, 0x20, 0xFD, 0x02, 0x00, 0xFF, 0x00, 0xFF},  // SIO(rev0)
        {0xFE, 0x01, 0xFD, 0x02, 0x80, 0x80, 0x20, 0x20},  // 2SIO
        {0xFD, 0x02, 0xFE, 0x01, 0x00, 0xFF, 0x00, 0xFF},  // 88PIO
        {0xFE, 0x00, 0x7F, 0x00, 0x01, 0x01, 0x04, 0x04},  // ACR
        {0xBF, 0x40, 0x7F, 0x80, 0x10, 0x10, 0x20, 0x20},  // 16FDC
        {0xF7, 0x08, 0xEF, 0x10, 0x10, 0x10, 0x20, 0x20},  // TMS5501
    };
    for (int type = 1; type <= 10; ++type) {
        IOPropsModel m;
        // Masks, status text and both invert boxes start out different from what a preset leaves
        // behind, so a preset that forgets to set one of them fails here.
        m.Fill(Custom(0x00, 0x00, 0x00, 0x00));
        m.EditStatusText("4");
        m.SetInInvert(true);
        m.SetOutInvert(true);
        m.ChooseListEntry(type);
        // ExpectMasks reports lines inside the helper, so the trace is what tells which type
        // failed.
        SCOPED_TRACE(type);
        ExpectMasks(m, expected[type - 1]);
        EXPECT_EQ(m.StatusText, "00");
        EXPECT_FALSE(m.InInvertChecked);
        EXPECT_FALSE(m.OutInvertChecked);
        EXPECT_EQ(m.V.IOtypeNumber, type);
        EXPECT_EQ(m.V.IOtypeName, kIOtypeNames[type]);
    }
}

TEST(IOPropsModelTest, ThreeWaysOfBecomingCustom) {
    // A click on an option: name "Custom", labels follow the click.
    IOPropsModel click;
    click.Fill(Custom(0xFD, 2, 0, 0xFF));
    // Entry 10 sets input ready to bit 3, state 1 (0xF7, 0x08). Clicking bit 2 moves only the bit
    // and keeps the state, hence 0xFB with 0x04.
    click.ChooseListEntry(10);
    click.ChooseBit(GroupInputReady, 2);
    EXPECT_EQ(click.ListEntry, 0);
    EXPECT_EQ(click.V.IOtypeNumber, 0);
    EXPECT_EQ(click.V.IOtypeName, "Custom");
    EXPECT_EQ(click.V.InputReadyMask, 0xFB);
    EXPECT_EQ(click.V.InputReadyValue, 0x04);

    // Choosing "Custom" in the list keeps every option and the name.
    IOPropsModel list;
    list.Fill(Custom(0xFD, 2, 0, 0xFF));
    // Entry 9 supplies the mask 0xBF and the name "16FDC". Going on to entry 0 resets only the
    // type number, so the device ends up untyped but still carries that name.
    list.ChooseListEntry(9);
    list.ChooseListEntry(0);
    FakePlatform host;
    ASSERT_TRUE(list.Ok(host));
    EXPECT_EQ(list.V.IOtypeNumber, 0);
    EXPECT_EQ(list.V.IOtypeName, "16FDC");
    EXPECT_EQ(list.V.InputReadyMask, 0xBF);

    // An invert box keeps the type.
    IOPropsModel invert;
    invert.Fill(Custom(0xFD, 2, 0, 0xFF));
    invert.ChooseListEntry(3);
    // Unlike a click on a bit or state, this leaves type 3 in place. The checkbox is stored as a
    // full byte, 0xFF when ticked.
    invert.SetInInvert(true);
    ASSERT_TRUE(invert.Ok(host));
    EXPECT_EQ(invert.V.IOtypeNumber, 3);
    EXPECT_EQ(invert.V.InInvert, 0xFF);
    // (The third way, loading a file, is in the file tests.)
}

TEST(IOPropsModelTest, TypedDeviceOpensWithItsPresetAndKeepsInvertFlags) {
    // These masks match no preset, so the final check can pass only if type 3 replaced them. The
    // stored status 0x40 is dropped for the preset's 00 as well. The invert flag survives, whereas
    // choosing an entry from the list clears it.
    DevicePropsValues v = Custom(0x12, 0x34, 0x56, 0x78);
    v.IOtypeNumber = 3;
    v.StatusValue = 0x40;
    v.InInvert = 0xFF;
    IOPropsModel m;
    m.Fill(v);
    EXPECT_EQ(m.StatusText, "00");
    EXPECT_TRUE(m.InInvertChecked);
    FakePlatform host;
    ASSERT_TRUE(m.Ok(host));
    EXPECT_EQ(m.V.StatusValue, 0);
    EXPECT_EQ(m.V.InInvert, 0xFF);
    ExpectMasks(m, {0xFE, 0x01, 0xFD, 0x02, 0x80, 0x80, 0x20, 0x20});
}

TEST(IOPropsModelTest, TypeNumberOutsideTheListShowsAsCustomAndKeepsItsName) {
    DevicePropsValues v = Custom(0xFB, 0x04, 0x00, 0xFF);
    // The list ends at 10, so 42 falls back to entry 0. The masks are then read as for any custom
    // device: 0xFB has bit 2 clear, which selects bit 2.
    v.IOtypeNumber = 42;
    v.IOtypeName = "hand edited";
    IOPropsModel m;
    m.Fill(v);
    EXPECT_EQ(m.ListEntry, 0);
    EXPECT_EQ(m.V.IOtypeNumber, 0);
    EXPECT_EQ(m.V.IOtypeName, "hand edited");
    EXPECT_EQ(m.Bit[GroupInputReady], 2);
}

TEST(IOPropsModelTest, StatusTextBlocksOkAndSaveSettingsUntilCorrected) {
    FakePlatform host;
    IOPropsModel m;
    m.Fill(Custom(0xFD, 2, 0, 0xFF));
    // 0x1FF is valid hex but exceeds FF. OK and SaveSettings each run the check and each show a
    // box, which accounts for the two boxes below.
    m.EditStatusText("1FF");
    EXPECT_EQ(m.StatusState(), FieldState::Invalid);
    EXPECT_FALSE(m.Ok(host));
    EXPECT_FALSE(m.SaveSettings(host));
    ASSERT_EQ(host.Boxes.size(), 2u);
    EXPECT_EQ(host.Boxes[0].Title, "Error in Input");
    EXPECT_EQ(host.Boxes[0].Text, "0 <= Initial Status Value <= FF (Hex Only)\r\n");
    // Getting the default back shows that the refused save wrote nothing to the section.
    EXPECT_EQ(host.ReadSetting("Console3", "InputReadyMask", "none"), "none");
    m.EditStatusText("");
    // An empty field has a state of its own, distinct from Invalid.
    EXPECT_EQ(m.StatusState(), FieldState::Empty);
    // Three digits are accepted because the limit applies to the value, not the length: 01F is 31.
    // Settings are written in decimal, so the mask 0xFD is stored as "253".
    m.EditStatusText("01F");
    ASSERT_TRUE(m.SaveSettings(host));
    EXPECT_EQ(host.ReadSetting("Console3", "InputReadyMask", ""), "253");
    EXPECT_EQ(host.ReadSetting("Console3", "StatusValue", ""), "31");
    EXPECT_EQ(host.ReadSetting("Console3", "IOtypeName", ""), "Custom");
    // SaveSettings does not close the dialog as accepted; ReturnValue becomes 1 through Ok.
    EXPECT_EQ(m.ReturnValue, 0);
}

TEST(IOPropsModelTest, CassetteHidesTheEnableGroups) {
    DevicePropsValues v = Custom(0xFD, 2, 0, 0xFF);
    // The section name decides whether the enable groups show. The second Fill on the same model
    // checks that the decision is made afresh each time.
    v.SettingsSection = "Cassette";
    IOPropsModel m;
    m.Fill(v);
    EXPECT_FALSE(m.EnableGroupsShown());
    m.Fill(Custom(0xFD, 2, 0, 0xFF));
    EXPECT_TRUE(m.EnableGroupsShown());
}

// --- the .pio file ---------------------------------------------------------------------

class PioFileTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) { return (dir_ / name).string(); }
    void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        // The temporary stream is destroyed at the end of this statement, which closes the file,
        // so the bytes are on disk before a model opens it.
        std::ofstream(Path(name), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                           static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<uint8_t> Read(const std::string& name) {
        std::vector<uint8_t> out;
        std::string error;
        // The result and the error text are ignored here, so a failed read has to be caught by the
        // caller's comparison.
        ReadWholeFile(Path(name), out, error);
        return out;
    }
    void SetUp() override {
        // Each test gets a directory named after itself, so tests of this fixture running in
        // parallel do not touch each other's files. The test name is available only while a test
        // is running, which is why this is done in SetUp.
        dir_ = std::filesystem::temp_directory_path() /
               ("navo_pio_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path dir_;
    // GoogleTest builds a new fixture for each test, so Boxes starts empty, but it accumulates
    // within a test.
    FakePlatform host;
};

const std::vector<uint8_t> kUsartFile = {0xFC, 0x3A, 0xE6, 0x8D, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 1, 0,
                                         0,    0,    0,    0,    8, 0, 1, 0, 8, 0, 1, 0, 0, 0, 0, 0};

TEST_F(PioFileTest, UsartSavesAsThe32BytesAndReadsBackAsCustomNamedAfterTheFile) {
    Write("uart.pio", std::vector<uint8_t>(100, 0x55));  // a longer file to replace
    IOPropsModel m;
    m.Fill(Custom(0, 0, 0, 0));
    m.ChooseListEntry(1);
    ASSERT_TRUE(m.SaveToFile(host, Path("uart.pio")));
    // The comparison includes the length, so any of the 100 old bytes left behind the new 32 would
    // fail it.
    EXPECT_EQ(Read("uart.pio"), kUsartFile);

    IOPropsModel back;
    // The input and receive masks differ from those of the USART preset, so they can match only if
    // the file was really applied.
    back.Fill(Custom(0x7F, 0, 0x80, 0x80));
    // The path locates the file and the third argument becomes the device name. Although it was
    // saved as type 1, the device comes back as type 0.
    ASSERT_TRUE(back.LoadFromFile(host, Path("uart.pio"), "uart.pio"));
    ExpectMasks(back, {0xFD, 0x02, 0xFE, 0x01, 0x00, 0xFF, 0x00, 0xFF});
    EXPECT_EQ(back.V.IOtypeNumber, 0);
    EXPECT_EQ(back.ListEntry, 0);
    EXPECT_EQ(back.V.IOtypeName, "uart.pio");
    EXPECT_TRUE(host.Boxes.empty());
}

TEST_F(PioFileTest, OlderLayoutsFillWhatTheyLack) {
    // 20 bytes: no enable groups, no invert flags.
    std::vector<uint8_t> old20(kUsartFile.begin(), kUsartFile.begin() + 20);
    // Each older layout has its own four leading bytes, which must go with its length: these for
    // 20 bytes, another set for 28.
    old20[0] = 0x8E, old20[1] = 0x2A, old20[2] = 0xEF, old20[3] = 0x14;
    Write("old.pio", old20);
    IOPropsModel m;
    m.Fill(Custom(0xFD, 2, 0x04, 0x04));
    // Ticked first so that the load has something to clear; the receive group is likewise filled
    // with 0x04 so that its reset to 0x00 shows.
    m.SetInInvert(true);
    ASSERT_TRUE(m.LoadFromFile(host, Path("old.pio"), "old.pio"));
    EXPECT_EQ(m.V.RxFullEIMask, 0x00);
    EXPECT_EQ(m.V.RxFullEIValue, 0xFF);
    EXPECT_EQ(m.State[GroupRxEnable], 0);
    EXPECT_EQ(m.V.TxEmptyEIValue, 0xFF);
    EXPECT_FALSE(m.InInvertChecked);

    // 28 bytes: enable groups from the file, invert boxes cleared.
    std::vector<uint8_t> old28(kUsartFile.begin(), kUsartFile.begin() + 28);
    old28[0] = 0xE8, old28[1] = 0xA2, old28[2] = 0xFE, old28[3] = 0x41;
    old28[20] = 7;  // receive enable bit 7, One
    // The upper-case extension is deliberate: the check accepts either case.
    Write("mid.PIO", old28);
    IOPropsModel mid;
    mid.Fill(Custom(0xFD, 2, 0, 0xFF));
    mid.SetOutInvert(true);
    ASSERT_TRUE(mid.LoadFromFile(host, Path("mid.PIO"), "mid.PIO"));
    // Enable bit 7 gives 1 << 7 = 0x80, and state 1 puts the same bit in the value.
    EXPECT_EQ(mid.V.RxFullEIMask, 0x80);
    EXPECT_EQ(mid.V.RxFullEIValue, 0x80);
    EXPECT_FALSE(mid.OutInvertChecked);
    EXPECT_TRUE(host.Boxes.empty());
}

TEST_F(PioFileTest, BadFilesAreRefusedWithTheirMessages) {
    // Enable bit 9: the corrupt-file message; the ready options read before it stay.
    std::vector<uint8_t> nine = kUsartFile;
    nine[8] = 3;   // input ready bit 3
    nine[20] = 9;
    Write("nine.pio", nine);
    IOPropsModel m;
    m.Fill(Custom(0xFD, 2, 0, 0xFF));
    // Entry 6 is "2SIO". The failed load leaves that type and name in place even though bit 3 from
    // the file has already turned the input mask into 0xF7.
    m.ChooseListEntry(6);
    EXPECT_FALSE(m.LoadFromFile(host, Path("nine.pio"), "nine.pio"));
    ASSERT_EQ(host.Boxes.size(), 1u);
    EXPECT_EQ(host.Boxes[0].Title, "Error Reading I/O Properties");
    // rfind with position 0 tests for a prefix, so the number after "Error # " is left open.
    EXPECT_EQ(host.Boxes[0].Text.rfind("IO Properties file may be corrupt because\rError # ", 0), 0u);
    EXPECT_EQ(m.V.InputReadyMask, 0xF7);
    EXPECT_EQ(m.V.IOtypeNumber, 6);
    EXPECT_EQ(m.V.IOtypeName, "2SIO");

    // A wrong magic, and a file shorter than its layout, change nothing.
    std::vector<uint8_t> zeros = kUsartFile;
    zeros[0] = zeros[1] = zeros[2] = zeros[3] = 0;
    zeros[8] = 5;
    Write("zero.pio", zeros);
    // The leading bytes still announce the 32-byte layout, but only 30 bytes follow through.
    std::vector<uint8_t> cut(kUsartFile.begin(), kUsartFile.begin() + 30);
    // Byte 8 is the input ready bit. Had it been applied, the mask would be 0xDF, so finding 0xFD
    // below proves that nothing was taken from the file.
    cut[8] = 5;
    Write("cut.pio", cut);
    for (const char* name : {"zero.pio", "cut.pio"}) {
        IOPropsModel fresh;
        fresh.Fill(Custom(0xFD, 2, 0, 0xFF));
        // The host is shared by both passes, so it is cleared to make the count of one apply to
        // this load alone.
        host.Boxes.clear();
        EXPECT_FALSE(fresh.LoadFromFile(host, Path(name), name)) << name;
        ASSERT_EQ(host.Boxes.size(), 1u);
        EXPECT_EQ(fresh.V.InputReadyMask, 0xFD) << name;
        EXPECT_EQ(fresh.V.IOtypeName, "mine") << name;
    }
    // Only the box of the last pass, cut.pio, is left at this point; zero.pio is loaded again
    // below to check its own message.
    EXPECT_EQ(host.Boxes[0].Title, "Error Reading I/O Properties");

    IOPropsModel z;
    z.Fill(Custom(0xFD, 2, 0, 0xFF));
    host.Boxes.clear();
    z.LoadFromFile(host, Path("zero.pio"), "zero.pio");
    ASSERT_EQ(host.Boxes.size(), 1u);
    EXPECT_EQ(host.Boxes[0].Text, "File is NOT a IO Properties File");
    EXPECT_EQ(host.Boxes[0].Title, "Error Reading File");
}

TEST_F(PioFileTest, WrongExtensionIsRefusedBothWaysAndRedStatusBlocksTheSave) {
    IOPropsModel m;
    m.Fill(Custom(0xFD, 2, 0, 0xFF));
    // The content is valid, so the extension alone can be the reason for the refusal.
    Write("x.pi", kUsartFile);
    EXPECT_FALSE(m.SaveToFile(host, Path("y.pi")));
    EXPECT_FALSE(m.LoadFromFile(host, Path("x.pi"), "x.pi"));
    ASSERT_EQ(host.Boxes.size(), 2u);
    EXPECT_EQ(host.Boxes[0].Title, "Refuse");
    EXPECT_EQ(host.Boxes[0].Text, "Not a proper file Extension\r\n" + Path("y.pi") + "\r\nMust be .PIO");
    EXPECT_FALSE(std::filesystem::exists(Path("y.pi")));
    EXPECT_EQ(m.V.IOtypeName, "mine");

    // "G" is not a hex digit. CheckBeforeSave takes no path, so the status can be refused before a
    // file name comes into play.
    m.EditStatusText("G");
    EXPECT_FALSE(m.CheckBeforeSave(host));
    EXPECT_EQ(host.Boxes.back().Title, "Error in Input");
}

}  // namespace
}  // namespace navo
