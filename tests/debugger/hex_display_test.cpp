// The display window's model: the page and its copy, the address box, banks, the
// character forms, the caret rules and edits of the hex and character panes, and the
// register panel with its positions, edits and limits.

#include <gtest/gtest.h>

#include <string>

#include "core/machine.h"
#include "debugger/hex_display.h"
#include "disassembler/disassembler.h"
#include "testkit/fake_platform.h"

namespace navo::testing {
namespace {

class HexDisplayTest : public ::testing::Test {
protected:
    HexDisplayTest() : m(host), dis(m), d(m, dis) {
        m.Mem.SetCommonAddresses(0xC0, 0xFF);
        d.Load();
    }
    // Types a key into a pane as the window hands it on: key-down, then key-press.
    bool Type(bool (HexDisplay::*pane)(int), char c) {
        d.KeyDown(std::toupper(static_cast<unsigned char>(c)));
        return (d.*pane)(static_cast<unsigned char>(c));
    }
    std::string At(const RichText& pane, int position, int length) const {
        return pane.Text().substr(static_cast<std::size_t>(position), static_cast<std::size_t>(length));
    }

    FakePlatform host;
    Machine m;
    Disassembler dis;
    HexDisplay d;
};

TEST_F(HexDisplayTest, CopyDisplayGivesSixteenLinesOfSeventyOneCharacters) {
    for (int i = 0; i < 256; ++i) m.Mem.At(0x1200 + static_cast<uint32_t>(i), 0) = static_cast<uint8_t>(i);
    d.SetAddressText("1200");
    d.RefreshDisplayCommand();
    d.ToggleIgnoreParity();
    const std::string copy = d.CopyDisplay();
    ASSERT_EQ(copy.size(), 16u * 73);
    for (int row = 0; row < 16; ++row) {
        const std::string line = copy.substr(static_cast<std::size_t>(row) * 73, 73);
        EXPECT_EQ(line.substr(71), "\r\n");
        EXPECT_EQ(line.substr(0, 6), (row == 0 ? "1200  " : "12" + std::string(1, "0123456789ABCDEF"[row]) + "0  "));
    }
    EXPECT_EQ(copy.substr(6, 48), "00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F ");
    EXPECT_EQ(copy.substr(4 * 73 + 55, 16), "@ABCDEFGHIJKLMNO");
    EXPECT_EQ(copy.substr(12 * 73 + 55, 16), "................");  // C0h-CFh: the copy ignores the mask
    EXPECT_EQ(At(d.Ascii, 12 * 18 + 1, 1), "A");                  // the pane does not
    EXPECT_EQ(At(d.Location, 8, 6), "1210  ");
}

TEST_F(HexDisplayTest, AddressIsRoundedDownAndCappedAtTheLastPage) {
    struct Case {
        const char* Typed;
        int32_t Shown;
        const char* Box;
    };
    for (const Case& c : {Case{"1234", 0x1230, "1230"}, Case{"FFFF", 0xFF00, "FF00"}, Case{"ff0f", 0xFF00, "FF00"},
                          Case{"0", 0, "0"}}) {
        d.SetAddressText(c.Typed);
        EXPECT_FALSE(d.AddressRed);
        d.RefreshDisplayCommand();
        EXPECT_EQ(d.DisplayAddress, c.Shown) << c.Typed;
        EXPECT_EQ(d.AddressText, c.Box);
        EXPECT_EQ(d.Label, c.Box == std::string("0") ? "0000" : std::string(c.Box).substr(0, 3) + "0");
    }
    for (const char* bad : {"", "12345", "12 3", "xyz"}) {
        d.SetAddressText(bad);
        EXPECT_TRUE(d.AddressRed) << bad;
        d.RefreshDisplayCommand();
        ASSERT_FALSE(host.Boxes.empty());
        EXPECT_EQ(host.Boxes.back().Text, std::string("Display Address is invalid - ") + bad);
        EXPECT_EQ(host.Boxes.back().Title, "Display Error");
        EXPECT_EQ(d.DisplayAddress, 0);
    }
}

TEST_F(HexDisplayTest, EachBankReturnsToItsPage) {
    m.Mem.At(0x100, 0) = 0x11;
    m.Mem.At(0x000, 1) = 0x22;
    d.Scroll(0x10, true);
    EXPECT_EQ(At(d.Hex, 0, 2), "11");
    d.SelectBank(1);
    EXPECT_EQ(d.DisplayAddress, 0);
    EXPECT_EQ(At(d.Hex, 0, 2), "22");
    d.SelectBank(0);
    EXPECT_EQ(d.DisplayAddress, 0x100);
    d.Scroll(0x20, false);  // dragging: the box follows, the page not yet
    EXPECT_EQ(d.AddressText, "200");
    EXPECT_EQ(At(d.Hex, 0, 2), "11");
    d.Scroll(0x5000, true);
    EXPECT_EQ(d.DisplayAddress, 0xFF00);
    EXPECT_TRUE(d.BankHoldsPC(0));
    EXPECT_FALSE(d.BankHoldsPC(1));
}

TEST_F(HexDisplayTest, CharacterColumnShowsParityAndExtendedCharacters) {
    const uint8_t bytes[] = {0x41, 0x7F, 0xFF, 0xC1, 0x1F, 0xA0};
    for (int i = 0; i < 6; ++i) m.Mem.At(static_cast<uint32_t>(i), 0) = bytes[i];
    d.RefreshDisplay();
    EXPECT_EQ(At(d.Ascii, 0, 6), "A.....");
    EXPECT_EQ(d.Ascii.ColourAt(0), kBlack);
    EXPECT_EQ(d.Ascii.ColourAt(1), kRed);
    EXPECT_EQ(d.Hex.ColourAt(0), kBlue);
    d.ToggleExtendedAscii();
    EXPECT_EQ(At(d.Ascii, 0, 6), "A\x7F.\xC1.\xA0");
    d.ToggleIgnoreParity();  // switches the other off
    EXPECT_FALSE(d.ExtendedAscii);
    EXPECT_EQ(At(d.Ascii, 0, 6), "A..A. ");
    d.ToggleExtendedAscii();
    EXPECT_FALSE(d.IgnoreParity);
}

TEST_F(HexDisplayTest, HexEditsFollowTheCaretRules) {
    EXPECT_FALSE(Type(&HexDisplay::HexKey, 'A'));  // "Allow Modify" is off
    EXPECT_EQ(m.Mem.At(0, 0), 0);
    d.ToggleAllowModify();
    EXPECT_TRUE(Type(&HexDisplay::HexKey, 'a'));
    EXPECT_TRUE(Type(&HexDisplay::HexKey, '5'));
    EXPECT_EQ(m.Mem.At(0, 0), 0xA5);
    EXPECT_EQ(At(d.Hex, 0, 2), "A5");
    EXPECT_EQ(d.Hex.ColourAt(0), kMagenta);
    EXPECT_EQ(d.Hex.ColourAt(1), kMagenta);
    EXPECT_EQ(d.Ascii.ColourAt(0), kMagenta);
    EXPECT_EQ(d.Hex.SelStart(), 3);  // first digit of the next byte
    EXPECT_EQ(d.Label, "0001");
    EXPECT_FALSE(Type(&HexDisplay::HexKey, 'G'));

    // The last byte of a row: on to the start of the next row.
    d.Hex.SetCaret(45);
    Type(&HexDisplay::HexKey, '4');
    Type(&HexDisplay::HexKey, '1');
    EXPECT_EQ(m.Mem.At(0x0F, 0), 0x41);
    EXPECT_EQ(At(d.Ascii, 15, 1), "A");
    EXPECT_EQ(d.Hex.SelStart(), 49);
    EXPECT_EQ(d.Label, "0010");

    // Left from the first digit of a row: the second digit of the row above's last byte.
    d.KeyDown(kKeyLeft);
    d.Hex.SetCaret(47);
    EXPECT_EQ(d.Hex.SelStart(), 46);
    EXPECT_EQ(d.CaretByte, 15);
    EXPECT_EQ(d.CaretNibble, 1);

    // The last byte of the page: the caret stays on its last digit.
    d.Hex.SetCaret(15 * 49 + 45);
    Type(&HexDisplay::HexKey, '7');
    Type(&HexDisplay::HexKey, '7');
    EXPECT_EQ(m.Mem.At(0xFF, 0), 0x77);
    EXPECT_EQ(d.Hex.SelStart(), 15 * 49 + 46);
    EXPECT_EQ(d.Hex.Length(), 15 * 49 + 47);
    // A click on a blank moves to the next digit; the label is empty only on a blank.
    d.Hex.SetCaret(2);
    EXPECT_EQ(d.Hex.SelStart(), 3);
    EXPECT_EQ(d.DisassembleCaption(), "Disassemble 0001");
}

TEST_F(HexDisplayTest, CharacterEditsStoreAnyCode) {
    d.ToggleAllowModify();
    d.Ascii.SetCaret(18 + 2);  // row 1, byte 2
    EXPECT_TRUE(Type(&HexDisplay::AsciiKey, '\x1B'));  // Escape
    EXPECT_EQ(m.Mem.At(0x12, 0), 0x1B);
    EXPECT_EQ(At(d.Ascii, 20, 1), ".");
    EXPECT_EQ(At(d.Hex, 49 + 6, 2), "1B");
    EXPECT_EQ(d.Hex.ColourAt(49 + 6), kMagenta);
    EXPECT_EQ(d.Ascii.SelStart(), 21);
    Type(&HexDisplay::AsciiKey, '\r');
    EXPECT_EQ(m.Mem.At(0x13, 0), 0x0D);
    Type(&HexDisplay::AsciiKey, 'z');
    EXPECT_EQ(m.Mem.At(0x14, 0), 'z');
    EXPECT_EQ(At(d.Ascii, 22, 1), "z");
    EXPECT_EQ(d.Label, "0015");
}

TEST_F(HexDisplayTest, RegisterPanelKeepsItsPositions) {
    m.Cpu.RegF = 0x81;
    m.Cpu.RegA = 0x12;
    m.Cpu.SetBC(0x3456);
    m.Cpu.RegSP = 0xFFEE;
    m.Cpu.RegPC = 0xC123;
    m.Cpu.RegAltA = 0x9A;
    m.Cpu.RegIY = 0xBEEF;
    m.Cpu.InterruptMode = 2;
    m.Ints.IFF1 = 1;
    m.Mem.SetLowerBank(5);
    d.RefreshRegDisplay();
    const RichText& r = d.Registers;
    struct Value {
        int Position;
        const char* Text;
    };
    for (const Value& v : {Value{4, "1"}, Value{9, "0"}, Value{32, "1"}, Value{38, "00"}, Value{51, "1"},
                           Value{57, "2"}, Value{63, "81"}, Value{68, "12"}, Value{74, "3456"}, Value{98, "FFEE"},
                           Value{106, "C123"}, Value{120, "9A"}, Value{158, "BEEF"}, Value{168, "5"}}) {
        EXPECT_EQ(At(r, v.Position, static_cast<int>(std::string(v.Text).size())), v.Text) << v.Position;
    }
    EXPECT_EQ(r.Length(), 169);
    EXPECT_EQ(At(r, 58, 2), "\r\n");
    EXPECT_EQ(At(r, 110, 2), "\r\n");
    EXPECT_EQ(r.ColourAt(106), kBrown);  // PC in the common area
    EXPECT_EQ(r.ColourAt(112), kRed);    // the alternate set's labels
    EXPECT_EQ(r.ColourAt(146 + 1), kBlack);
    EXPECT_EQ(r.SelStart(), 4);
    EXPECT_EQ(d.Label, "S");
}

TEST_F(HexDisplayTest, RegisterEditsChangeOneNibbleWithinTheirLimits) {
    d.ToggleAllowModify();
    d.RefreshRegDisplay();
    RichText& r = d.Registers;
    for (int16_t set : {InstructionSetZ80, InstructionSet8080}) {
        m.InstructionSet = set;
        m.Cpu.RegF = 0;
        d.RefreshRegDisplay();
        r.SetCaret(63);
        EXPECT_EQ(d.RegField, "CC");
        EXPECT_EQ(d.RegDigit, 1);
        Type(&HexDisplay::RegisterKey, 'A');
        EXPECT_EQ(m.Cpu.RegF, 0xA0);
        EXPECT_EQ(At(r, 4, 1), "1");
        EXPECT_EQ(r.ColourAt(4), kMagenta);
        EXPECT_EQ(At(r, 27, 1), set == InstructionSet8080 ? "1" : "0");  // N is bit 5 on the 8080
    }
    m.InstructionSet = InstructionSetZ80;
    m.Cpu.RegF = 0;
    d.RefreshRegDisplay();
    r.SetCaret(9);
    EXPECT_FALSE(Type(&HexDisplay::RegisterKey, '2'));
    EXPECT_TRUE(Type(&HexDisplay::RegisterKey, '1'));
    EXPECT_EQ(m.Cpu.RegF, 0x40);
    EXPECT_EQ(At(r, 63, 2), "40");
    EXPECT_EQ(r.SelStart(), 15);  // on to the next flag

    r.SetCaret(57);
    EXPECT_FALSE(Type(&HexDisplay::RegisterKey, '3'));
    EXPECT_TRUE(Type(&HexDisplay::RegisterKey, '2'));
    EXPECT_EQ(m.Cpu.InterruptMode, 2);
    EXPECT_EQ(r.SelStart(), 63);  // across the line break

    r.SetCaret(68);
    Type(&HexDisplay::RegisterKey, '5');
    Type(&HexDisplay::RegisterKey, 'a');
    EXPECT_EQ(m.Cpu.RegA, 0x5A);
    EXPECT_EQ(r.SelStart(), 74);
    d.KeyDown(kKeyLeft);
    r.SetCaret(73);
    EXPECT_EQ(r.SelStart(), 69);
    EXPECT_EQ(d.Label, "A");

    r.SetCaret(76);  // C's high digit
    Type(&HexDisplay::RegisterKey, 'F');
    EXPECT_EQ(m.Cpu.BC(), 0x00F0);
    const std::string instruction = d.Instruction;
    r.SetCaret(106);
    Type(&HexDisplay::RegisterKey, '9');
    EXPECT_EQ(m.Cpu.RegPC, 0x9000);
    EXPECT_EQ(d.Instruction, instruction);  // until "Refresh Registers"

    r.SetCaret(168);
    Type(&HexDisplay::RegisterKey, '9');
    EXPECT_EQ(m.Mem.LowerBank(), 9);
    EXPECT_EQ(m.Mem.BankSelect(), 0);
    Type(&HexDisplay::RegisterKey, '3');
    EXPECT_EQ(m.Mem.LowerBank(), 3);
    EXPECT_EQ(m.Mem.BankSelect(), 0x08);
    EXPECT_EQ(r.SelStart(), 168);  // the last value keeps the caret

    r.SetCaret(0);
    EXPECT_EQ(r.SelStart(), 4);
    r.SetCaret(6);
    EXPECT_EQ(r.SelStart(), 9);
}

}  // namespace
}  // namespace navo::testing
