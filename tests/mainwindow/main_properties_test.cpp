// The "Main Properties" model: boot sector and length against drive A:'s track 0, the
// colours of the fields, the "Error in Input" lines and the values OK applies.
#include <gtest/gtest.h>

#include "mainwindow/main_properties.h"

namespace navo {
namespace {

using F = MainPropField;

// The settings and the memory's common pages the dialog edits.
struct Edited {
    MainSettings s;
    uint8_t commonStart = 0xC0;
    uint8_t commonEnd = 0xFA;
    MainPropValues values{s, commonStart, commonEnd};
};

TEST(MainProperties, BootLengthFollowsTheSector) {
    Edited e;
    MainSettings& s = e.s;
    s.BootSector = 1;
    MainPropModel p(e.values, 26);
    EXPECT_EQ(p.MaxBootSector(), 26);
    EXPECT_EQ(p.MaxBootLength(), 26);
    p.SetText(F::BootSector, "1A");
    EXPECT_EQ(p.MaxBootLength(), 1);
    EXPECT_EQ(p.BootSectorDecimal(), 26);
    EXPECT_FALSE(p.Check(F::BootLength).IsError);
    p.SetText(F::BootLength, "2");
    EXPECT_EQ(p.Check(F::BootLength).ForeColour, kColourRed);
    EXPECT_EQ(p.BootLengthDecimal(), 0);
    std::string message;
    EXPECT_FALSE(p.ValidateMainProp(message));
    EXPECT_EQ(message, "1 <= Boot Length <= 1\r\n");
}

TEST(MainProperties, AnInvalidSectorTurnsRedAndNamesTheMaximum) {
    Edited e;
    MainPropModel p(e.values, 72);
    for (const char* text : {"0", "49", "100"}) {
        p.SetText(F::BootSector, text);
        EXPECT_EQ(p.Check(F::BootSector).ForeColour, kColourRed) << text;
    }
    p.SetText(F::BootSector, "");
    EXPECT_EQ(p.Check(F::BootSector).BackColour, kColourRed);
    std::string message;
    EXPECT_FALSE(p.ValidateMainProp(message));
    // With the sector invalid the length line names the sector's maximum.
    p.SetText(F::BootLength, "0");
    p.ValidateMainProp(message);
    EXPECT_EQ(message, "1 <= Boot Sector <= 72\r\n1 <= Boot Length <= 72\r\n");
}

TEST(MainProperties, HexFieldsTakeTheirDigitsAndLeadingZeros) {
    Edited e;
    MainPropModel p(e.values, 72);
    p.SetText(F::CommonStart, "00C0");
    EXPECT_FALSE(p.Check(F::CommonStart).IsError);
    p.SetText(F::BootBank, "10");
    p.SetText(F::BootLoadAddress, "10000");
    p.SetText(F::ResetBank, "g");
    p.SetText(F::CommonEnd, "");
    std::string message;
    EXPECT_FALSE(p.ValidateMainProp(message));
    EXPECT_EQ(message,
              "0 <= Boot Load Address <= 0xffff (65535)\r\n1 <= Boot Bank <= 0xf (15)\r\n"
              "1 <= Reset Bank <= 0xf (15)\r\n1 <= Upper Bank Start <= 0xff (255)\r\n");
}

TEST(MainProperties, OkAppliesEveryField) {
    Edited e;
    MainSettings& s = e.s;
    MainPropModel p(e.values, 72);
    EXPECT_EQ(p.Text(F::BootLoadAddress), "100");
    p.SetText(F::BootSector, "3");
    p.SetText(F::BootLength, "2");
    p.SetText(F::BootBank, "2");
    p.SetText(F::BootLoadAddress, "E000");
    p.SetText(F::BootExecAddress, "e003");
    p.SetText(F::ResetAddress, "F000");
    p.SetText(F::ResetBank, "1");
    p.SetText(F::CommonStart, "00B0");
    p.SetText(F::CommonEnd, "F0");
    std::string message;
    ASSERT_TRUE(p.ValidateMainProp(message)) << message;
    p.ApplyMainProp(e.values);
    EXPECT_EQ(s.BootSector, 3u);
    EXPECT_EQ(s.BootLength, 2u);
    EXPECT_EQ(s.BootBank, 2);
    EXPECT_EQ(s.BootLoadAddress, 0xE000u);
    EXPECT_EQ(s.BootExecAddress, 0xE003u);
    EXPECT_EQ(s.ResetAddress, 0xF000u);
    EXPECT_EQ(s.ResetBank, 1);
    EXPECT_EQ(e.commonStart, 0xB0);
    EXPECT_EQ(e.commonEnd, 0xF0);
}

}  // namespace
}  // namespace navo
