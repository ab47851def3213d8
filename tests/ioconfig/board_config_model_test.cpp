// The board configuration model: field checks, the drive numbers shared by both Intellec
// controllers, the error text, the switch bank's working copies, applying and the defaults;
// and its owners: the Intellec and DSfdc1 values reached through the floppy controllers'
// interface (a fake, and once the real controllers), and the order of the saves.

#include <gtest/gtest.h>

#include "disks/disk_system.h"
#include "disks/floppy_controllers.h"
#include "fake_floppy_config.h"
#include "io_fixture.h"
#include "iobus/tuart_board.h"
#include "ioconfig/board_config_model.h"
#include "ioconfig/board_config_owners.h"
#include "core/util/number_parse.h"

namespace navo {
namespace {

// Without an argument the model holds the defaults of BoardConfigValues, which pass Validate. A
// test that then changes one field knows that a failure comes from that field.
BoardConfigModel Loaded(const BoardConfigValues& v = {}) {
    BoardConfigModel m;
    m.Load(v);
    return m;
}

TEST(BoardConfigModelTest, FieldChecksByRange) {
    struct Case {
        int field;
        const char* text;
        bool valid;
    };
    // "&HF", "&hf" and "0x0F" are all read as 15, the top of the range 0 to 15, and 16 is one too
    // many. The drive field runs from 1 to 16; 9 and 16 pass there because neither repeats another
    // drive's number.
    const Case cases[] = {
        {MIOSerialDev, "15", true},  {MIOSerialDev, "&HF", true}, {MIOSerialDev, "0x0F", true},
        {MIOSerialDev, "&hf", true}, {MIOSerialDev, "0", true},   {MIOSerialDev, "16", false},
        {MIOSerialDev, "-1", false}, {MIOSerialDev, "1k", false}, {MIOSerialDev, "", false},
        {MIOSerialDev, "ab", false}, {MIOSerialDev, "1.5", false},
        {Intel1Drive3, "16", true},  {Intel1Drive3, "0x10", true}, {Intel1Drive3, "9", true},
        {Intel1Drive3, "0", false},  {Intel1Drive3, "17", false},
    };
    for (const Case& c : cases) {
        // A fresh model for each case leaves the changed field as the sole possible error, so the
        // verdict of Validate on the whole form must agree with IsValid on that field.
        BoardConfigModel m = Loaded();
        m.Text[c.field] = c.text;
        EXPECT_EQ(m.IsValid(c.field), c.valid) << c.field << " '" << c.text << "'";
        EXPECT_EQ(m.Check(c.field).ForeColour, c.valid ? kColourBlack : kColourRed) << c.text;
        std::string msg;
        EXPECT_EQ(m.Validate(msg), c.valid) << c.text;
        EXPECT_EQ(msg, c.valid ? "" : kBoardConfigErrorText);
    }
    BoardConfigModel m = Loaded();
    // An empty field has no text that could turn red, so Check colours the background instead.
    // With 99999 the background is white again although the value is out of range.
    m.Text[PIO4B] = "";
    EXPECT_EQ(m.Check(PIO4B).BackColour, kColourRed);
    m.Text[PIO4B] = "99999";
    EXPECT_EQ(m.Check(PIO4B).BackColour, kColourWhite);
}

TEST(BoardConfigModelTest, DriveNumbersAreSharedAcrossBothControllers) {
    struct Case {
        std::array<const char*, 8> drives;  // Intellec 0 drives 0-3, Intellec 1 drives 0-3
        bool valid;
    };
    const Case cases[] = {
        {{"1", "2", "3", "4", "5", "6", "7", "8"}, true},
        {{"16", "15", "14", "13", "1", "2", "3", "4"}, true},
        {{"1", "2", "3", "4", "5", "6", "7", "2"}, false},       // one on each controller
        {{"1", "1", "3", "4", "5", "6", "7", "8"}, false},       // within one controller
        {{"1", "2", "3", "4", "5", "6", "7", "0x2"}, false},     // same number, other spelling
        {{"0", "2", "3", "4", "5", "6", "7", "8"}, false},       // out of range
        {{"0", "0", "3", "4", "5", "6", "7", "8"}, false},
        {{"17", "16", "3", "4", "5", "6", "7", "8"}, false},
    };
    for (const Case& c : cases) {
        BoardConfigModel m = Loaded();
        // Entry i goes to field Intel0Drive0 + i, so entries 4 to 7 land in the second
        // controller's fields. This needs the eight drive fields to stay consecutive in the
        // numbering.
        for (int i = 0; i < 8; ++i) m.Text[Intel0Drive0 + i] = c.drives[i];
        std::string msg;
        EXPECT_EQ(m.Validate(msg), c.valid) << c.drives[0] << " " << c.drives[7];
        EXPECT_EQ(msg, c.valid ? "" : kBoardConfigErrorText);
    }
    // An out-of-range field counts towards no drive number: 0 and 17 alone leave the
    // other fields valid.
    BoardConfigModel m = Loaded();
    // 17 takes no place among the numbers 1 to 16, so the seven fields after it still hold
    // distinct numbers. IsValid thus marks the wrong field and not its neighbours.
    m.Text[Intel0Drive0] = "17";
    EXPECT_FALSE(m.IsValid(Intel0Drive0));
    for (int f = Intel0Drive1; f <= Intel1Drive3; ++f) EXPECT_TRUE(m.IsValid(f));
}

TEST(BoardConfigModelTest, ErrorTextIsFourLinesEachEndedByCrLf) {
    EXPECT_STREQ(kBoardConfigErrorText,
                 "There are errors on one or more tabs.\r\n"
                 "Generic Device Values MUST be (0-15) (0x0-0xF)\r\n"
                 "Disk Drive Values MUST be (1-16) (0x1-0x10)\r\n"
                 "Disk Drive assignments MUST be unique\r\n");
}

TEST(BoardConfigModelTest, LoadAndApplyRoundTheOwnersValues) {
    BoardConfigValues v;
    v.Boards.MIOserialDev = 3;
    v.Boards.PIO3DevB = 7;
    v.Boards.WDFlip = 0x80;  // only FFh shows checked
    v.Boards.UseWDsideSel = true;
    v.TUARTSerialDev = {4, 5};
    v.TUARTParUsesSens = {false, true};
    v.IntelDrive[1] = {9, 10, 11, 12};
    // Load copies the values into the model, so edits must leave v as it was until Apply writes
    // them back. This copy is what the check after Validate compares with.
    const BoardConfigValues before = v;
    BoardConfigModel m = Loaded(v);
    EXPECT_EQ(m.Text[MIOSerialDev], "3");
    EXPECT_EQ(m.Text[PIO3B], "7");
    EXPECT_EQ(m.Text[TUARTSerialB], "5");
    EXPECT_EQ(m.Text[Intel1Drive2], "11");
    EXPECT_EQ(m.Text[PRIdmDev], "8");
    EXPECT_FALSE(m.WDFlip);
    EXPECT_TRUE(m.UseWDsideSel);
    EXPECT_FALSE(m.ParUsesSens[0]);

    m.Text[MIOSerialDev] = "&HF";
    m.Text[TUARTParB] = "0x0c";
    m.Text[Intel0Drive0] = "16";
    m.DoubleDensity[1] = true;
    std::string msg;
    ASSERT_TRUE(m.Validate(msg));
    EXPECT_EQ(v.Boards.MIOserialDev, before.Boards.MIOserialDev);  // nothing applied yet
    m.Apply(v);
    EXPECT_EQ(v.Boards.MIOserialDev, 15);
    EXPECT_EQ(v.TUARTParDev[1], 12);
    EXPECT_EQ(v.IntelDrive[0][0], 16);
    EXPECT_TRUE(v.IntelDoubleDensity[1]);
    EXPECT_EQ(v.Boards.WDFlip, 0x00);  // 80h shown unchecked stores 00h
    EXPECT_EQ(v.Boards.PIO3DevB, 7);
    EXPECT_FALSE(v.TUARTParUsesSens[0]);

    // The box has two states, so Apply can store just 00h or FFh in this byte. The 80h loaded
    // above was lost although the box was left alone.
    m.WDFlip = true;
    m.Apply(v);
    EXPECT_EQ(v.Boards.WDFlip, 0xFF);
}

TEST(BoardConfigModelTest, SwitchBankWorksOnCopies) {
    BoardConfigValues v;  // the empty store's EDh and 01h
    BoardConfigModel m = Loaded(v);
    // A clear bit means "on". EDh is 11101101 in binary, with bits 1 and 4 clear, so switches 1
    // and 4 are on. Switch 8 is bit 0 of the second byte, 01h, which is set, so it is off.
    for (int b = 0; b < kBoardSwitchCount; ++b)
        EXPECT_STREQ(m.SwitchCaption(b), (b == 1 || b == 4) ? "on" : "off") << b;

    m.PressSwitch(8);
    EXPECT_STREQ(m.SwitchCaption(8), "on");
    EXPECT_EQ(v.Boards.C64FDCDipSwitch, 1);  // only the copy changed
    m.PressSwitch(8);
    // Switch 1 is bit 1 of the first byte. The press sets that bit, so EDh becomes EFh once Apply
    // has run, and the switch is off.
    m.PressSwitch(1);
    m.Apply(v);
    EXPECT_EQ(v.Boards.C64FDCDipSwitch, 1);  // pressed twice: unchanged
    EXPECT_EQ(v.Boards.C16FDCDipSwitch, 0xEF);
    EXPECT_STREQ(kBoardSwitchTips[8], "Auto Self Test");
}

// The function changes one bit and returns the new byte. The boxes stand for bits 0, 1, 2 and 7:
// clearing BoxReset126 (02h) in 86h gives 84h, and clearing BoxMicroCodeEnable (80h) in FFh gives
// 7Fh.
TEST(BoardConfigModelTest, DSfdc1BoxesActOnTheByte) {
    EXPECT_EQ(ClickDSfdc1Box(0x00, BoxBootOnReset, true), 0x01);
    EXPECT_EQ(ClickDSfdc1Box(0x86, BoxReset126, false), 0x84);
    EXPECT_EQ(ClickDSfdc1Box(0x00, BoxReset125, true), 0x04);
    EXPECT_EQ(ClickDSfdc1Box(0xFF, BoxMicroCodeEnable, false), 0x7F);
}

TEST(BoardConfigModelTest, ReturnToDefaultsSetsOnlyFields) {
    // The start values differ from the defaults, so a field that ReturnToDefaults passed over
    // would still show them in the checks below.
    BoardConfigValues v;
    v.TUARTSerialDev = {6, 7};
    v.TUARTParUsesSens = {false, false};
    v.IntelDrive = {{{16, 15, 14, 13}, {12, 11, 10, 9}}};
    v.Boards.PIO1DevA = 3;
    BoardConfigModel m = Loaded(v);
    m.Text[Fdc16SerialDev] = "5";
    m.Text[PRIdmDev] = "2";
    m.Text[MIOParTwoOut] = "1";

    struct Case {
        BoardDefaults entry;
        int tab;
    };
    const Case cases[] = {{DefaultsFDC1664, 1}, {DefaultsIntellecFDC, 0}, {DefaultsTUART, 2},
                          {DefaultsPRI, 2},     {DefaultsMIO, 3},         {Defaults4PIO, 3}};
    // The call resets the fields of one entry and returns the number of the tab that shows them.
    // All six cases run on the same model, so the field checks that follow see their combined
    // result.
    for (const Case& c : cases) EXPECT_EQ(m.ReturnToDefaults(c.entry), c.tab) << c.entry;

    const std::pair<int, const char*> fields[] = {
        {Fdc16SerialDev, "0"}, {TUARTSerialA, "1"}, {TUARTSerialB, "2"}, {TUARTParA, "9"},
        {TUARTParB, "10"},     {PRIdmDev, "8"},     {MIOSerialDev, "0"}, {MIOParOneIn, "8"},
        {MIOParOneOut, "8"},   {MIOParTwoIn, "9"},  {MIOParTwoOut, "9"}, {PIO1A, "10"},
        {PIO4A, "13"},         {PIO2B, "11"},       {PIO4B, "13"},       {Intel0Drive0, "1"},
        {Intel0Drive3, "4"},   {Intel1Drive0, "5"}, {Intel1Drive3, "8"},
    };
    for (auto [f, text] : fields) EXPECT_EQ(m.Text[f], text) << f;
    // The Intellec defaults mean double density on both controllers. A start with an empty store
    // differs: it gives the second controller single density.
    EXPECT_EQ(m.DoubleDensity, (std::array<bool, 2>{true, true}));
    EXPECT_EQ(m.ParUsesSens, (std::array<bool, 2>{false, false}));  // sense boxes kept
    // Nothing reached the owners.
    EXPECT_EQ(v.TUARTSerialDev[0], 6);
    EXPECT_EQ(v.IntelDrive[0][0], 16);
    EXPECT_EQ(v.Boards.PIO1DevA, 3);
    std::string msg;
    EXPECT_TRUE(m.Validate(msg));
}

// ---- The owners --------------------------------------------------------------------------------

using testing::FakeFloppyConfig;

class BoardConfigOwnersTest : public testing::IoTest {
protected:
    BoardConfigOwnersTest() : boards(m, io) { boards.Attach(); }
    // io belongs to the base class and outlives boards, which is a member here. Clearing the
    // pointer first keeps the router from holding the address of a destroyed board.
    ~BoardConfigOwnersTest() override { io.Router.RealHard = nullptr; }

    TUART& Tuart() { return boards.RealHard.TUARTBoard; }
    // The owners get pointers to the live TUART and to the fake, so a test sees there what Write
    // and Save do. Both pointers may be null, as the test without controllers shows.
    BoardConfigOwners Owners() { return {m, io, &Tuart(), &fdc}; }

    IoBoards boards;
    FakeFloppyConfig fdc;
};

TEST_F(BoardConfigOwnersTest, IntellecFieldsAndBoxesComeFromTheControllers) {
    fdc.Drives = {{{3, 4, 5, 6}, {16, 9, 10, 11}}};
    fdc.Density = {false, true};
    fdc.Options = 0x85;  // boot on reset, read 7Dh, microcode
    BoardConfigOwners owners = Owners();
    BoardConfigModel model;
    model.Load(owners.Read());
    const std::pair<int, const char*> fields[] = {
        {Intel0Drive0, "3"}, {Intel0Drive3, "6"}, {Intel1Drive0, "16"}, {Intel1Drive3, "11"}};
    for (auto [f, text] : fields) EXPECT_EQ(model.Text[f], text) << f;
    EXPECT_EQ(model.DoubleDensity, (std::array<bool, 2>{false, true}));
    const std::pair<DSfdc1OptionBox, bool> boxes[] = {
        {BoxBootOnReset, true}, {BoxReset126, false}, {BoxReset125, true}, {BoxMicroCodeEnable, true}};
    for (auto [bit, checked] : boxes) EXPECT_EQ(model.DSfdc1Box(bit), checked) << int(bit);
    EXPECT_EQ(fdc.Options, 0x85);  // filling changes nothing
}

TEST_F(BoardConfigOwnersTest, WriteSetsDrivesAndDensityButNeverTheDSfdc1Options) {
    BoardConfigOwners owners = Owners();
    BoardConfigModel model;
    BoardConfigValues v = owners.Read();
    model.Load(v);
    // The user ticks "Boot on Reset" after the dialog was filled: the byte changes at once.
    EXPECT_EQ(owners.ClickDSfdc1Box(BoxBootOnReset, true), 0x01);
    EXPECT_EQ(fdc.Options, 0x01);

    const char* drives[] = {"0x10", "15", "14", "13", "&H1", "2", "3", "4"};
    for (int i = 0; i < 8; ++i) model.Text[Intel0Drive0 + i] = drives[i];
    model.DoubleDensity = {false, true};
    std::string msg;
    ASSERT_TRUE(model.Validate(msg));
    model.Apply(v);  // v still holds the options byte read before the click
    // Write must leave out the options byte. The 00h in v dates from before the click, and sending
    // it would undo the tick made while the dialog was open.
    owners.Write(v);
    EXPECT_EQ(fdc.Drives, (std::array<std::array<uint8_t, 4>, 2>{{{16, 15, 14, 13}, {1, 2, 3, 4}}}));
    EXPECT_EQ(fdc.Density, (std::array<bool, 2>{false, true}));
    EXPECT_EQ(fdc.Options, 0x01);  // OK leaves the clicked bit alone
    // Write changes the running controllers and stores nothing; keeping the values for the next
    // start is left to Save.
    EXPECT_EQ(fdc.Saves, 0);
}

TEST_F(BoardConfigOwnersTest, DSfdc1ClicksReadModifyWriteTheLiveByte) {
    struct Case {
        uint8_t before;
        DSfdc1OptionBox box;
        bool checked;
        uint8_t after;
    };
    // The click changes one bit of the byte that the controller holds: 87h without 02h is 85h, and
    // 40h with 04h is 44h. In the last case bit 04h of 79h is already clear, so the byte stays the
    // same.
    const Case cases[] = {
        {0x00, BoxBootOnReset, true, 0x01},      {0x01, BoxBootOnReset, false, 0x00},
        {0x00, BoxReset126, true, 0x02},         {0x87, BoxReset126, false, 0x85},
        {0x40, BoxReset125, true, 0x44},         {0x7F, BoxMicroCodeEnable, true, 0xFF},
        {0xFF, BoxMicroCodeEnable, false, 0x7F}, {0x79, BoxReset125, false, 0x79},  // unused bits kept
    };
    for (const Case& c : cases) {
        fdc.Options = c.before;
        BoardConfigOwners owners = Owners();
        EXPECT_EQ(owners.ClickDSfdc1Box(c.box, c.checked), c.after) << int(c.box);
        EXPECT_EQ(fdc.Options, c.after) << int(c.box);
    }
}

TEST_F(BoardConfigOwnersTest, SaveWritesIOThenIntellecThenTUART) {
    io.Boards.MIOserialDev = 6;
    Tuart().Channels[0].SerialDev = 3;
    std::string ioAtIntellecSave, tuartAtIntellecSave;
    // The hook runs in the middle of Save and looks at the store at that moment. "6" shows that
    // the I/O settings were written before it, and the fallback "none" that the TUART's key was
    // not there yet.
    fdc.OnSave = [&] {
        ioAtIntellecSave = host.ReadSetting("IO", "MIOserialDev", "none");
        tuartAtIntellecSave = host.ReadSetting("IO", "CTUARTSerialDevA", "none");
    };
    BoardConfigOwners owners = Owners();
    owners.Save();
    EXPECT_EQ(fdc.Saves, 1);
    EXPECT_EQ(ioAtIntellecSave, "6");
    EXPECT_EQ(tuartAtIntellecSave, "none");
    EXPECT_EQ(host.ReadSetting("IO", "CTUARTSerialDevA", "none"), "3");
}

TEST_F(BoardConfigOwnersTest, WithoutControllersTheIntellecValuesAreTheDefaults) {
    // With both pointers null, Read falls back to drives 1 to 8 and a click returns 0. Write and
    // Save pass over the absent owners, so no Intellec key appears in the store.
    BoardConfigOwners owners{m, io, nullptr, nullptr};
    const BoardConfigValues v = owners.Read();
    EXPECT_EQ(v.IntelDrive, (std::array<std::array<uint8_t, 4>, 2>{{{1, 2, 3, 4}, {5, 6, 7, 8}}}));
    EXPECT_EQ(owners.ClickDSfdc1Box(BoxBootOnReset, true), 0);
    owners.Write(v);
    owners.Save();
    EXPECT_EQ(host.ReadSetting("IO", "IntelFDC0Drive0", "none"), "none");
}

// The real controllers: an applied drive map and density reach them, and Save followed by a
// fresh start-up load reads them back.
TEST_F(BoardConfigOwnersTest, RealControllersTakeAndKeepTheDriveMap) {
    DiskSystem disks(m, io);
    FloppyControllers floppies(m, io, disks);
    floppies.LoadIntellecFDCSettings();  // an empty store: 1-4 double, 5-8 single density
    BoardConfigOwners owners{m, io, &Tuart(), &floppies};
    BoardConfigModel model;
    BoardConfigValues v = owners.Read();
    model.Load(v);
    EXPECT_EQ(model.Text[Intel1Drive0], "5");
    EXPECT_EQ(model.DoubleDensity, (std::array<bool, 2>{true, false}));

    // Entries 0 to 3 go to IntelFDC0 and 4 to 7 to IntelFDC1. Entry 5, "0x0F", is therefore read
    // below as 15 from unit 1 of the second controller, and entry 7 as 1 from its unit 3.
    const char* drives[] = {"9", "10", "11", "12", "16", "0x0F", "2", "1"};
    for (int i = 0; i < 8; ++i) model.Text[Intel0Drive0 + i] = drives[i];
    model.DoubleDensity = {false, true};
    std::string msg;
    ASSERT_TRUE(model.Validate(msg));
    model.Apply(v);
    owners.Write(v);
    EXPECT_EQ(floppies.IntelFDC0.Drive(0), 9);
    EXPECT_EQ(floppies.IntelFDC1.Drive(1), 15);
    EXPECT_EQ(floppies.IntelFDC1.Drive(3), 1);
    EXPECT_FALSE(floppies.IntelFDC0.DoubleDensity());
    EXPECT_FALSE(floppies.IntelFDC0.FourDrives);  // density sets both flags
    EXPECT_TRUE(floppies.IntelFDC1.DoubleDensity());
    EXPECT_TRUE(floppies.IntelFDC1.FourDrives);

    // The interface ignores drive numbers outside 1 to 16.
    for (int bad : {0, 17, 255}) floppies.SetIntelDrive(1, 2, bad);
    EXPECT_EQ(floppies.IntelDrive(1, 2), 2);

    owners.Save();
    EXPECT_EQ(host.ReadSetting("IO", "IntelFDC0DoubleDensity", ""), "False");
    EXPECT_EQ(host.ReadSetting("IO", "IntelFDC1Drive1", ""), "15");
    // These controllers have not seen the edits and learn the drive map from the store alone. The
    // owners built on them get no TUART, which Read accepts as well.
    FloppyControllers fresh(m, io, disks);
    fresh.LoadIntellecFDCSettings();
    BoardConfigModel reopened;
    reopened.Load(BoardConfigOwners{m, io, nullptr, &fresh}.Read());
    // Texts can change on the way through the store, since Load shows decimal: "0x0F" comes back
    // as "15". Both sides are therefore compared as numbers.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(ParseNumberText(reopened.Text[Intel0Drive0 + i]), ParseNumberText(drives[i])) << i;
    EXPECT_EQ(reopened.DoubleDensity, (std::array<bool, 2>{false, true}));
}

}  // namespace
}  // namespace navo
