// The board configuration model: field checks, the drive numbers shared by both Intellec
// controllers, the error text, the switch bank's working copies, applying and the defaults.

#include <gtest/gtest.h>

#include "ioconfig/board_config_model.h"

namespace navo {
namespace {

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
    const Case cases[] = {
        {MIOSerialDev, "15", true},  {MIOSerialDev, "&HF", true}, {MIOSerialDev, "0x0F", true},
        {MIOSerialDev, "&hf", true}, {MIOSerialDev, "0", true},   {MIOSerialDev, "16", false},
        {MIOSerialDev, "-1", false}, {MIOSerialDev, "1k", false}, {MIOSerialDev, "", false},
        {MIOSerialDev, "ab", false}, {MIOSerialDev, "1.5", false},
        {Intel1Drive3, "16", true},  {Intel1Drive3, "0x10", true}, {Intel1Drive3, "9", true},
        {Intel1Drive3, "0", false},  {Intel1Drive3, "17", false},
    };
    for (const Case& c : cases) {
        BoardConfigModel m = Loaded();
        m.Text[c.field] = c.text;
        EXPECT_EQ(m.IsValid(c.field), c.valid) << c.field << " '" << c.text << "'";
        EXPECT_EQ(m.Check(c.field).ForeColour, c.valid ? kColourBlack : kColourRed) << c.text;
        std::string msg;
        EXPECT_EQ(m.Validate(msg), c.valid) << c.text;
        EXPECT_EQ(msg, c.valid ? "" : kBoardConfigErrorText);
    }
    BoardConfigModel m = Loaded();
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
        for (int i = 0; i < 8; ++i) m.Text[Intel0Drive0 + i] = c.drives[i];
        std::string msg;
        EXPECT_EQ(m.Validate(msg), c.valid) << c.drives[0] << " " << c.drives[7];
        EXPECT_EQ(msg, c.valid ? "" : kBoardConfigErrorText);
    }
    // An out-of-range field counts towards no drive number: 0 and 17 alone leave the
    // other fields valid.
    BoardConfigModel m = Loaded();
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

    m.WDFlip = true;
    m.Apply(v);
    EXPECT_EQ(v.Boards.WDFlip, 0xFF);
}

TEST(BoardConfigModelTest, SwitchBankWorksOnCopies) {
    BoardConfigValues v;  // the empty store's EDh and 01h
    BoardConfigModel m = Loaded(v);
    for (int b = 0; b < kBoardSwitchCount; ++b)
        EXPECT_STREQ(m.SwitchCaption(b), (b == 1 || b == 4) ? "on" : "off") << b;

    m.PressSwitch(8);
    EXPECT_STREQ(m.SwitchCaption(8), "on");
    EXPECT_EQ(v.Boards.C64FDCDipSwitch, 1);  // only the copy changed
    m.PressSwitch(8);
    m.PressSwitch(1);
    m.Apply(v);
    EXPECT_EQ(v.Boards.C64FDCDipSwitch, 1);  // pressed twice: unchanged
    EXPECT_EQ(v.Boards.C16FDCDipSwitch, 0xEF);
    EXPECT_STREQ(kBoardSwitchTips[8], "Auto Self Test");
}

TEST(BoardConfigModelTest, DSfdc1BoxesActOnTheByte) {
    EXPECT_EQ(ClickDSfdc1Box(0x00, BoxBootOnReset, true), 0x01);
    EXPECT_EQ(ClickDSfdc1Box(0x86, BoxReset126, false), 0x84);
    EXPECT_EQ(ClickDSfdc1Box(0x00, BoxReset125, true), 0x04);
    EXPECT_EQ(ClickDSfdc1Box(0xFF, BoxMicroCodeEnable, false), 0x7F);
}

TEST(BoardConfigModelTest, ReturnToDefaultsSetsOnlyFields) {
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
    for (const Case& c : cases) EXPECT_EQ(m.ReturnToDefaults(c.entry), c.tab) << c.entry;

    const std::pair<int, const char*> fields[] = {
        {Fdc16SerialDev, "0"}, {TUARTSerialA, "1"}, {TUARTSerialB, "2"}, {TUARTParA, "9"},
        {TUARTParB, "10"},     {PRIdmDev, "8"},     {MIOSerialDev, "0"}, {MIOParOneIn, "8"},
        {MIOParOneOut, "8"},   {MIOParTwoIn, "9"},  {MIOParTwoOut, "9"}, {PIO1A, "10"},
        {PIO4A, "13"},         {PIO2B, "11"},       {PIO4B, "13"},       {Intel0Drive0, "1"},
        {Intel0Drive3, "4"},   {Intel1Drive0, "5"}, {Intel1Drive3, "8"},
    };
    for (auto [f, text] : fields) EXPECT_EQ(m.Text[f], text) << f;
    EXPECT_EQ(m.DoubleDensity, (std::array<bool, 2>{true, true}));
    EXPECT_EQ(m.ParUsesSens, (std::array<bool, 2>{false, false}));  // sense boxes kept
    // Nothing reached the owners.
    EXPECT_EQ(v.TUARTSerialDev[0], 6);
    EXPECT_EQ(v.IntelDrive[0][0], 16);
    EXPECT_EQ(v.Boards.PIO1DevA, 3);
    std::string msg;
    EXPECT_TRUE(m.Validate(msg));
}

}  // namespace
}  // namespace navo
