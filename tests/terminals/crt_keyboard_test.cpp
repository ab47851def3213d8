// Keys, characters and pastes as the guest reads them through the data register: key
// strings replace the pending text, Ctrl letters become control codes, Enter is one CR,
// and 7-bit input carries the chosen parity.

#include "terminal_fixture.h"

namespace navo::testing {
namespace {

class CrtKeyboardTest : public CrtTest {
protected:
    // One key as the window sends it: the key event, then the character event when the
    // key produces one (ch >= 0).
    void Key(int keyCode, int shift, int ch = -1) {
        crt.KeyDown(keyCode, shift);
        if (ch >= 0) crt.KeyPress(ch);
    }
    uint8_t Read() { return dev.DeviceReadRegister(kDevice, DeviceData); }
};

TEST_F(CrtKeyboardTest, KeyStringsAndCharacters) {
    Key(114, 0);  // F3
    EXPECT_EQ(ReadAll(), "DIR\r");
    EXPECT_FALSE(RxPending());
    Key(123, 0);  // F12 has no string: a beep, nothing to read
    EXPECT_FALSE(RxPending());
    Key(13, 0, 13);  // Enter: one CR through both events
    EXPECT_EQ(ReadAll(), "\r");
    Key(67, kModCtrl, 3);  // Ctrl+C
    EXPECT_EQ(ReadAll(), "\x03");
    Key(67, kModCtrl | kModShift, 'C');  // Ctrl+Shift+C: the character the window produced
    EXPECT_EQ(ReadAll(), "C");
    Key(36, kModCtrl | kModShift);  // Ctrl+Shift+Home: no built-in string
    EXPECT_FALSE(RxPending());
    Key(36, kModCtrl);
    EXPECT_EQ(ReadAll(), "\x17");
}

TEST_F(CrtKeyboardTest, BackspaceWithAndWithoutAString) {
    Key(8, 0, 8);
    EXPECT_EQ(ReadAll(), "\x08");  // one byte: the key byte is not delivered on its own
    crt.Definition().NavigateKeys[8][0].clear();
    Key(8, 0, 8);
    EXPECT_TRUE(RxPending());
    EXPECT_EQ(ReadAll(), "\x08");  // from the character event
}

TEST_F(CrtKeyboardTest, PastesAndTheirCancelling) {
    crt.PasteAsInput("A\r\nB");
    EXPECT_EQ(ReadAll(), "A\rB");
    crt.PasteAsInput(std::string(70000, 'x'));  // any length is sent whole
    EXPECT_EQ(ReadAll().size(), 70000u);
    crt.PasteAsInput("long text");
    EXPECT_EQ(Read(), 'l');
    Key(16, kModShift);  // a modifier alone is a key without a table entry: the rest goes,
    EXPECT_EQ(ReadAll(), std::string(1, '\0'));  // and the raised request reads the key byte
}

TEST_F(CrtKeyboardTest, ParityOfSevenBitInput) {
    struct Case {
        bool Ascii;
        int Parity;
        uint8_t Typed, Read;
    };
    const Case cases[] = {
        {true, 2, 'C', 0xC3}, {true, 2, 'A', 0x41}, {true, 3, 'C', 0x43}, {true, 3, 'A', 0xC1},
        {true, 0, 0xC1, 0x41}, {true, 1, 'A', 0xC1}, {false, 3, 0xC3, 0xC3}, {true, 7, 'A', 0x00},
    };
    for (const Case& c : cases) {
        crt.SetASCII(c.Ascii);
        crt.SetParity(c.Parity);
        int ch = c.Typed;
        crt.KeyPress(ch);
        EXPECT_EQ(Read(), c.Read) << int(c.Typed) << " parity " << c.Parity;
    }
}

TEST_F(CrtKeyboardTest, NothingTypedReadsZero) {
    EXPECT_FALSE(RxPending());
    EXPECT_EQ(Read(), 0);
}

}  // namespace
}  // namespace navo::testing
