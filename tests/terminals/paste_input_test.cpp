// Paste as Input in both kinds of terminal: every line end of the pasted text (CR LF, LF
// alone or CR alone) reaches the guest as one CR, so text copied on any host keeps its
// lines. A paste with nothing in it sends nothing: the receive request stays as it was,
// dropped after a typed key was read, raised while an earlier paste is still being read,
// whose rest then arrives as it would have.

#include <string>

#include "terminal_fixture.h"
#include "terminals/tty_console.h"

namespace navo::testing {
namespace {

class PasteInputTest : public TerminalTest {
protected:
    template <typename Console>
    void Attach(Console& console, int type) {
        dev.ConsoleTypes[kDevice] = type;
        dev.AttachConsole(kDevice, type, &console);
        console.Load();
    }

    template <typename Console>
    void PasteLines(Console& console) {
        struct Case {
            std::string Pasted, Read;
        };
        const Case cases[] = {
            {"DIR\nSTAT\n", "DIR\rSTAT\r"},         // text copied on this host
            {"DIR\r\nSTAT\r\n", "DIR\rSTAT\r"},     // a CR LF clipboard
            {"DIR\rSTAT\r", "DIR\rSTAT\r"},         // CR alone
            {"a\r\nb\nc\rd", "a\rb\rc\rd"},         // mixed, the last line without an end
            {"\n", "\r"},                           // a lone line end is Enter
            {"\n\n", "\r\r"},                       // two empty lines
            {"\r\n\r\n", "\r\r"},
            {"\n\r", "\r\r"},                       // LF then CR: two line ends, not one pair
            {"A\r\nB", "A\rB"},                     // 41h 0Dh 42h
            {"AB\r\nC", "AB\rC"},                   // 41h 42h 0Dh 43h
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << "paste of " << ::testing::PrintToString(c.Pasted));
            console.PasteAsInput(c.Pasted);
            EXPECT_EQ(ReadAll(), c.Read);
            EXPECT_FALSE(RxPending());
        }
    }

    template <typename Console>
    void PasteNothing(Console& console) {
        int key = 'Q', ch = 'q';
        console.KeyDown(key, 0);
        console.KeyPress(ch);
        EXPECT_EQ(ReadAll(), "q");
        console.PasteAsInput("");
        EXPECT_FALSE(RxPending());
        EXPECT_EQ(ReadAll(), "");

        console.PasteAsInput("AB\r\nC");
        EXPECT_EQ(dev.DeviceReadRegister(kDevice, DeviceData), 'A');
        console.PasteAsInput("");
        EXPECT_EQ(ReadAll(), "B\rC");
    }

    // Runs `check` on a CRT console of the device, then on a TTY console of it.
    template <typename Check>
    void ForBoth(Check check) {
        CrtConsoleStores stores;
        CrtConsole crt(m, dev, stores, kDevice, "");
        Attach(crt, ConsoleCRT);
        {
            SCOPED_TRACE("CRT");
            check(crt);
        }
        TtyConsole tty(m, dev, kDevice);
        Attach(tty, ConsoleTTY);
        SCOPED_TRACE("TTY");
        check(tty);
    }
};

TEST_F(PasteInputTest, EveryLineEndArrivesAsOneCarriageReturn) {
    ForBoth([this](auto& console) { PasteLines(console); });
}

TEST_F(PasteInputTest, NothingToPasteSendsNothing) {
    ForBoth([this](auto& console) { PasteNothing(console); });
}

}  // namespace
}  // namespace navo::testing
