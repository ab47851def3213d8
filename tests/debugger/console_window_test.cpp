// The console's screen and keys: the prompt, the command line after the last "»", the
// split into 21 records, Backspace, the screen limit, keys during a command, and the
// answers of the commands the console itself holds, outside the command groups: help,
// reset, forms and "?"; a pasted text typed, its lines run.

#include <string>
#include <vector>

#include "console_fixture.h"
#include "debugger/console_texts.h"

namespace navo::testing {
namespace {

TEST_F(ConsoleTest, LoadShowsThePromptAndEveryAnswerEndsWithANewOne) {
    EXPECT_EQ(console.Screen.Text(), "\xBB");
    EXPECT_EQ(Answer("xyz"), "?\r\n");
    EXPECT_EQ(Answer(""), "?\r\n");
    EXPECT_EQ(Answer("   \t "), "?\r\n");
    EXPECT_EQ(console.Screen.Text(), "\xBBxyz\r\n?\r\n\r\n\xBB\r\n?\r\n\r\n\xBB   \t \r\n?\r\n\r\n\xBB");
}

TEST_F(ConsoleTest, TheLineIsSplitIntoTwentyOneRecords) {
    console.TypeLine("  E\t100/2/3   x/ ");
    EXPECT_EQ(console.CommandLine, "E 100/2/3 x/");
    EXPECT_EQ(console.Args.ArgCount, 2);
    EXPECT_EQ(console.Args[1].ValueText, "100");
    EXPECT_EQ(console.Args[1].BankText, "2/3");
    EXPECT_EQ(console.Args[2].ValueText, "x");
    EXPECT_EQ(console.Args[2].BankText, "");

    std::string line = "f";
    for (int i = 1; i <= 24; ++i) line += " " + std::to_string(i);
    ConsoleArgs args(dis.Symbols);
    args.Split(line);
    EXPECT_EQ(args.ArgCount, 20);
    EXPECT_EQ(args[19].ValueText, "19");
    EXPECT_EQ(args[20].ValueText, "20 21 22 23 24");
    args.ParseHexValue(20, std::nullopt, 4);
    EXPECT_FALSE(args[20].ValueOk);
}

TEST_F(ConsoleTest, TheCommandIsTheTextAfterTheLastPrompt) {
    // "»" typed inside a line cuts it; the command word keeps its "/" part apart.
    Poke(0x300, {0x3E, 0x12});
    Keys("junk \xBB");
    EXPECT_EQ(Answer("L/3 300 1"), "0300  3E 12\tld\ta,12\r\n");
    // With the prompt deleted, the line runs from the one before: the earlier answer's
    // text is part of it.
    Keys("\b\b\b");  // the prompt and the two line breaks before it
    console.KeyPress('\r');
    EXPECT_EQ(console.CommandLine.substr(0, 20), "L/3 300 1\r\n0300 3E 1");
    EXPECT_EQ(console.Args.ArgCount, 6);
}

TEST_F(ConsoleTest, BackspaceTakesALineBreakAsOneAndKeysGoToTheEnd) {
    Keys("help");
    console.Screen.SetCaret(0);
    Keys("\b\b");
    EXPECT_EQ(console.Screen.Text(), "\xBBhe");
    Keys("\b\b\b\b");
    EXPECT_EQ(console.Screen.Text(), "");
    // Clipboard keys are left to the window where the caret stands.
    console.Screen.SetCaret(0);
    EXPECT_EQ(console.KeyPress(22), DebugConsole::KeyResult::Clipboard);
    EXPECT_EQ(console.Screen.SelStart(), 0);
    EXPECT_EQ(console.KeyPress('a'), DebugConsole::KeyResult::Typed);
    // Ctrl+Enter breaks the line without a command.
    EXPECT_EQ(Keys("\n"), "\r\n");
}

TEST_F(ConsoleTest, ALongScreenLosesItsFirst999CharactersAtTheNextPrint) {
    Keys(std::string(32001, 'x'));
    ASSERT_EQ(console.Screen.Length(), 32002);
    console.PrintText({"y"});
    EXPECT_EQ(console.Screen.Length(), 32002 - 999 + 1);
    EXPECT_EQ(console.Screen.SelStart(), console.Screen.Length());
    // One check drops 999, however long the text.
    Keys(std::string(5000, 'x'));
    console.PrintText({""});
    EXPECT_EQ(console.Screen.Length(), 32002 - 999 + 1 + 5000 - 999);
}

TEST_F(ConsoleTest, AKeyDuringACommandOnlyAsksItToStop) {
    for (int a = 0; a < 0x400; ++a) m.Mem.At(static_cast<uint32_t>(a), 0) = 0;
    int rows = 0;
    control.OnYield = [&] {
        if (++rows == 3) {
            EXPECT_EQ(console.KeyPress('q'), DebugConsole::KeyResult::Consumed);
        }
    };
    const std::string answer = Answer("d 0 3FF");
    EXPECT_EQ(answer,
              "0000 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 ................\r\n"
              "0010 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 ................\r\n"
              "0020 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 ................\r\n");
    EXPECT_TRUE(dis.ConsoleAbortFlag);
    EXPECT_FALSE(console.CommandRunning);
    // The dump goes on at the row shown last; Enter clears the request.
    control.OnYield = nullptr;
    EXPECT_EQ(Answer("d").substr(0, 4), "0020");
    EXPECT_FALSE(dis.ConsoleAbortFlag);
}

// Types all of a paste, a few characters at a time.
void TypeAll(DebugConsole& console, const std::string& text) {
    console.Paste(text);
    int pieces = 0;
    while (console.TypePasted(4)) ASSERT_LT(++pieces, 1000);
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Each line end of a paste (CR LF, LF or CR) runs the line before it once, in order, as
// Enter does; a last line without one waits for Enter. Control characters but tab are
// left out; an edit mode takes the characters one by one.
TEST_F(ConsoleTest, APasteTypesItsLinesAndEachLineEndRunsTheLineBefore) {
    TypeAll(console, "bf 0 f 41");
    EXPECT_EQ(console.Screen.Text(), "\xBB" "bf 0 f 41");
    EXPECT_EQ(m.Mem.At(0, 0), 0);
    console.KeyPress('\r');
    EXPECT_EQ(m.Mem.At(0xF, 0), 0x41);

    struct Case {
        const char* what;
        std::string pasted;
        std::vector<std::string> commands;
        uint8_t at30;  // what the last command left at 30h
    };
    const Case cases[] = {
        {"one line with CR LF", "bf 30 3f 1\r\n", {"bf 30 3f 1"}, 1},
        {"two, LF and CR", "bf 30 3f 2\nbf 31 3f 3\r", {"bf 30 3f 2", "bf 31 3f 3"}, 2},
        {"three, CR LF, LF, CR", "bf 30 30 4\r\nbf 30 30 5\nbf 30 30 6\r", {"bf 30 30 4", "bf 30 30 5", "bf 30 30 6"}, 6},
        {"an empty line between", "bf 30 30 7\n\nbf 30 30 8\n", {"bf 30 30 7", "", "bf 30 30 8"}, 8},
        {"tab kept, control characters left out", "bf\t30\b 30\x03 9\n", {"bf\t30 30 9"}, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t before = console.Screen.Text().size();
        TypeAll(console, c.pasted);
        const std::string added = console.Screen.Text().substr(before);
        std::size_t at = 0;
        for (const std::string& command : c.commands) {
            const std::size_t echo = added.find(command + "\r\n", at);
            ASSERT_NE(echo, std::string::npos) << command << " did not run after the one before: " << added;
            if (!command.empty()) {
                EXPECT_EQ(Count(console.Screen.Text(), "\xBB" + command + "\r\n"), 1u) << command;
            }
            at = echo + command.size();
        }
        EXPECT_EQ(Count(added, "\r\n\xBB"), c.commands.size()) << "one prompt after each command: " << added;
        EXPECT_EQ(added.substr(added.size() - 1), "\xBB") << "nothing waits on the line";
        EXPECT_EQ(m.Mem.At(0x30, 0), c.at30);
    }

    // Examine's edit mode takes the digits; the line end leaves it with a prompt.
    TypeAll(console, "e 100\n1234\nbf 30 30 a\n");
    EXPECT_EQ(m.Mem.At(0x100, 0), 0x12);
    EXPECT_EQ(m.Mem.At(0x101, 0), 0x34);
    EXPECT_EQ(m.Mem.At(0x30, 0), 0xA);
    EXPECT_FALSE(console.EditModeActive);
}

// A new paste ends one still being typed, and so does EndPaste: nothing more of it comes.
TEST_F(ConsoleTest, ANewPasteEndsOneStillBeingTyped) {
    console.Paste("bf 40 40 1\nbf 41 41 1\nbf 42 42 1\n");
    EXPECT_TRUE(console.TypePasted(100));  // the first line's characters
    EXPECT_TRUE(console.TypePasted(100));  // its line end
    EXPECT_EQ(m.Mem.At(0x40, 0), 1);
    TypeAll(console, "bf 50 50 2\n");
    console.Paste("bf 43 43 1\n");
    console.EndPaste();
    EXPECT_FALSE(console.Pasting());
    EXPECT_FALSE(console.TypePasted(100));
    EXPECT_EQ(m.Mem.At(0x41, 0), 0);
    EXPECT_EQ(m.Mem.At(0x42, 0), 0);
    EXPECT_EQ(m.Mem.At(0x43, 0), 0);
    EXPECT_EQ(m.Mem.At(0x50, 0), 2);
}

TEST_F(ConsoleTest, HelpResetFormsAndUnknownWords) {
    std::string help;
    for (const char* line : console_texts::kHelpLines) help += std::string(line) + "\r\n";
    EXPECT_EQ(Answer("HELP"), help);
    EXPECT_EQ(Answer("?"), help);
    ASSERT_EQ(console_texts::kHelpLines.size(), 54u);
    EXPECT_STREQ(console_texts::kHelpLines[8], "  BlockFill <start>[/<bank>] <end>[ <value>]  ");

    EXPECT_EQ(Answer("reset 5"), "");
    EXPECT_EQ(control.Resets, 1);
    EXPECT_EQ(Answer("forms"), "Navo\r\n Debug Console\r\n");
    EXPECT_EQ(Answer("find2"), "?\r\n");
}

// ---- Parsers --------------------------------------------------------------------------

struct ParseCase {
    const char* Text;
    char Base;  // 'h', 'o', 'd'
    int Digits;
    bool Ok;
    int32_t Value;
};

TEST_F(ConsoleTest, ParsersTakeDigitsBoundsAndSymbolsAsTheLanguageSays) {
    const ParseCase cases[] = {
        {"0FF", 'h', 4, true, 0xFF},      {"fF", 'h', 4, true, 0xFF},      {"10000", 'h', 4, false, 0},
        {"010000", 'h', 4, false, 0},     {"000100", 'h', 4, true, 0x100}, {"0x10", 'h', 4, false, 0},
        {"10h", 'h', 4, false, 0},        {"", 'h', 4, false, 0},          {"177777", 'o', 6, true, 0xFFFF},
        {"200000", 'o', 6, false, 0x10000}, {"8", 'o', 6, false, 0},       {"-5", 'd', 1, false, -5},
        {"007", 'd', 3, true, 7},         {"0007", 'd', 3, false, 0},      {"65535", 'd', 5, true, 65535},
        {"65536", 'd', 5, false, 65536},
    };
    for (const ParseCase& c : cases) {
        ConsoleArgs args(dis.Symbols);
        args.Split(std::string("x ") + c.Text);
        if (c.Base == 'h') args.ParseHexValue(1, std::nullopt, c.Digits);
        if (c.Base == 'o') args.ParseOctValue(1, std::nullopt, c.Digits);
        if (c.Base == 'd') args.ParseDecValue(1, std::nullopt, c.Digits);
        EXPECT_EQ(args[1].ValueOk, c.Ok) << c.Text;
        if (c.Value != 0) {
            EXPECT_EQ(args[1].Value.value_or(-1), c.Value) << c.Text;
        }
        EXPECT_EQ(args[1].AnyOk, c.Ok) << c.Text;
    }
    ConsoleArgs args(dis.Symbols);
    args.Split("x 3 /0F /10");
    args.ParseDecValue(1, std::nullopt, 1, -9);
    EXPECT_TRUE(args[1].ValueOk);
    args.ParseHexBank(2, std::nullopt, 1);
    args.ParseHexBank(3, std::nullopt, 1);
    EXPECT_EQ(args[2].Bank, 0xF);
    EXPECT_TRUE(args[2].BankOk);
    EXPECT_FALSE(args[3].BankOk);
    EXPECT_FALSE(args[3].Bank.has_value());
    // A default replaces only an empty text; a failing parse never clears AnyOk.
    args.ParseHexValue(2, "12", 2);
    EXPECT_EQ(args[2].Value, 0x12);
    args.ParseHexValue(2, std::nullopt, 1);
    EXPECT_FALSE(args[2].ValueOk);
    EXPECT_TRUE(args[2].AnyOk);
}

TEST_F(ConsoleTest, ASymbolIsLookedUpBeforeTheDigits) {
    dis.Symbols.AddSymbol("ADD", 0x1234, 0, SymbolLabel);
    dis.Symbols.AddSymbol("FF", 0x77, 1, SymbolByte);
    ConsoleArgs args(dis.Symbols);
    args.Split("x add ff ff add");
    args.ParseHexValue(1, std::nullopt, 4, std::nullopt, std::nullopt, kAnySymbolBank);
    args.ParseHexValue(2, std::nullopt, 2, std::nullopt, std::nullopt, kAnySymbolBank);
    args.ParseHexValue(3, std::nullopt, 2, std::nullopt, std::nullopt, 0);  // FF lives in bank 1
    args.ParseHexValue(4, std::nullopt, 2, std::nullopt, std::nullopt, kAnySymbolBank);
    EXPECT_EQ(args[1].Value, 0x1234);
    EXPECT_EQ(args[2].Value, 0x77);
    EXPECT_EQ(args[3].Value, 0xFF);
    // A symbol is held to the bounds of the parse.
    EXPECT_FALSE(args[4].ValueOk);
    EXPECT_EQ(args[4].Value, 0x1234);
}

}  // namespace
}  // namespace navo::testing
