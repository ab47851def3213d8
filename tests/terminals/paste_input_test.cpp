// Paste as Input in both kinds of terminal with nothing to send (an empty clipboard, or
// text of line feeds alone, which are dropped): no byte arrives, and the receive request
// stays as it was, dropped after a typed key was read, raised while an earlier paste is
// still being read, whose rest then arrives as it would have.

#include <cstring>

#include "terminal_fixture.h"
#include "terminals/tty_console.h"

namespace navo::testing {
namespace {

class PasteInputTest : public TerminalTest {
protected:
    template <typename Console>
    void PasteNothing(Console& console, int type) {
        dev.ConsoleTypes[kDevice] = type;
        dev.AttachConsole(kDevice, type, &console);
        console.Load();
        for (const char* nothing : {"", "\n", "\n\n\n"}) {
            SCOPED_TRACE(::testing::Message() << "console type " << type << ", paste of " << std::strlen(nothing)
                                              << " line feeds");
            int key = 'Q', ch = 'q';
            console.KeyDown(key, 0);
            console.KeyPress(ch);
            EXPECT_EQ(ReadAll(), "q");
            console.PasteAsInput(nothing);
            EXPECT_FALSE(RxPending());
            EXPECT_EQ(ReadAll(), "");

            console.PasteAsInput("AB\r\nC");
            EXPECT_EQ(dev.DeviceReadRegister(kDevice, DeviceData), 'A');
            console.PasteAsInput(nothing);
            EXPECT_EQ(ReadAll(), "B\rC");
        }
    }
};

TEST_F(PasteInputTest, NothingToPasteSendsNothing) {
    CrtConsoleStores stores;
    CrtConsole crt(m, dev, stores, kDevice, "");
    PasteNothing(crt, ConsoleCRT);
    TtyConsole tty(m, dev, kDevice);
    PasteNothing(tty, ConsoleTTY);
}

}  // namespace
}  // namespace navo::testing
