// The console's machine-control and port commands against exact screen text, with a port
// bus that records every cycle.

#include "console_fixture.h"

namespace navo::testing {
namespace {

struct Case {
    const char* Line;
    const char* Answer;
};

// Refused arguments: the usage line, the pieces of the failed ones, the line end (none
// for bankc); "bank" and "out" have their own forms.
TEST_F(ConsoleTest, RefusedMachineAndPortCommands) {
    const Case cases[] = {
        {"go 12345", " usage goto [<address>[/<bank>]]\r\n - Bad Goto Address (0-FFFF)\r\n"},
        {"go 100/10", " usage goto [<address>[/<bank>]]\r\n - Bad Bank Number (0-F)\r\n"},
        {"go 1 2", " usage goto [<address>[/<bank>]]\r\n\r\n"},
        {"rst 8", " usage RST <RST number> \r\n - Bad RST number(0-7)\r\n"},
        {"rst", " usage RST <RST number> \r\n\r\n"},
        {"int 40", " usage INTerrupt <stub> \r\n - Bad interrupt stub (0-63)\r\n"},
        {"ack 40", " usage AI <stub> \r\n - Bad interrupt stub (0-63)\r\n"},
        {"eint 1 2", " usage EI <stub> \r\n\r\n"},
        {"dint zz", " usage DI <stub> \r\n - Bad interrupt stub (0-63)\r\n"},
        {"sv 5 zz", " usage SV <stub> <vector> \r\n - Bad vector (0-255)\r\n"},
        {"sv 5 1FF", " usage SV <stub> <vector> \r\n - Bad vector (0-255)\r\n"},
        {"sv 5", " usage SV <stub> <vector> \r\n - Bad vector (0-255)\r\n"},
        {"map 10", " usage MAP <bank>\r\n - Bad Bank Number (0-F)\r\n"},
        {"rom 100/G", " usage RAM|ROM <page>[/<bank>]\r\n - Bad Page (0-FF) - Bad Bank Number (0-F)\r\n"},
        {"ram", " usage RAM|ROM <page>[/<bank>]\r\n - Bad Page (0-FF)\r\n"},
        {"bank 1 2", " - Bad Bank Number (0-F)\r\n"},
        {"bank g", " - Bad Bank Number (0-F)\r\n"},
        {"in 100", " - Usage - IN <port>\r\n - Bad Port Number (0-FF)\r\n"},
        {"out 10", " - Usage - out <port> <value>[ <value>...]\r\n"},
        {"out 10 41 zz", " - Usage - out <port> <value>[ <value>...]\r\n - Bad Output Value(3) (0-FF)\r\n"},
        {"o 100 1FF 2", " - Usage - out <port> <value>[ <value>...]\r\n - Bad Port Number (0-FF) - Bad Output Value(2) (0-FF)\r\n"},
        {"outs 10", " - Usage - OUTS <port> <string>\r\n - Bad output string\r\n"},
        {"outs zz x", " - Usage - OUTS <port> <string>\r\n - Bad Port Number (0-FF)\r\n"},
        {"bankc 0", " - Usage - BANKC <bank> <bank>\r\n - Bad bank(second) (0-F)"},
        {"bankc 10 G", " - Usage - BANKC <bank> <bank>\r\n - Bad bank(first) (0-F) - Bad bank(second) (0-F)"},
    };
    for (const Case& c : cases) EXPECT_EQ(Answer(c.Line), c.Answer) << c.Line;
    EXPECT_TRUE(control.Gos.empty());
    EXPECT_TRUE(ports.Cycles.empty());
    EXPECT_EQ(m.Ints.InterruptStubs[5].Vector, 0);

    // While symbols are loaded, the pieces about values that may be symbols say so.
    dis.Symbols.AddSymbol("START", 0x100, 0, SymbolLabel);
    EXPECT_EQ(Answer("go 12345"), " usage goto [<address>[/<bank>]]\r\n - Bad Goto Address (0-FFFF) or Bad Symbol\r\n");
    EXPECT_EQ(Answer("outs 100"),
              " - Usage - OUTS <port> <string>\r\n - Bad Port Number (0-FF) or Bad Symbol - Bad output string\r\n");
    EXPECT_EQ(Answer("out 10 zz"),
              " - Usage - out <port> <value>[ <value>...]\r\n - Bad Output Value(2) (0-FF) or Bad Symbol\r\n");
    EXPECT_EQ(Answer("bank 1 2"), " - Bad Bank Number (0-F)\r\n");
}

// Without an address or bank they come from the machine's go-to texts.
TEST_F(ConsoleTest, GoAndRstStartThroughTheMainWindowsGo) {
    m.Goto = {"1234", "2"};
    dis.Symbols.AddSymbol("START", 0x200, 5, SymbolLabel);
    EXPECT_EQ(Answer("go"), "");
    EXPECT_EQ(Answer("g /3"), "");
    EXPECT_EQ(Answer("goto 100"), "");
    EXPECT_EQ(Answer("go start/1"), "");
    const std::vector<std::pair<uint32_t, uint8_t>> gos = {{0x1234, 2}, {0x1234, 3}, {0x100, 2}, {0x200, 1}};
    EXPECT_EQ(control.Gos, gos);

    m.Cpu.RegPC = 0x4321;
    m.Cpu.RegSP = 0x8000;
    m.Goto.Bank = "G";
    EXPECT_EQ(Answer("rst 7"), "");
    EXPECT_EQ(control.Gos.back(), (std::pair<uint32_t, uint8_t>{0x38, 0}));
    EXPECT_EQ(m.Cpu.RegSP, 0x7FFE);
    EXPECT_EQ(m.Mem.At(0x7FFF, 0), 0x43);
    EXPECT_EQ(m.Mem.At(0x7FFE, 0), 0x21);
}

TEST_F(ConsoleTest, InterruptStubsAndVectors) {
    EXPECT_EQ(Answer("int 0"), "");
    EXPECT_TRUE(m.Ints.InterruptStubs[0].Pending());
    EXPECT_EQ(Answer("ai 0"), "");
    EXPECT_FALSE(m.Ints.InterruptStubs[0].Pending());
    EXPECT_EQ(Answer("di 0"), "");
    EXPECT_TRUE(m.Ints.InterruptStubs[0].Enabled());

    EXPECT_EQ(Answer("ei 5"), "");
    EXPECT_EQ(Answer("gi 5"), "");
    EXPECT_TRUE(m.Ints.InterruptStubs[5].Pending());
    EXPECT_TRUE(m.Ints.IntPending());
    EXPECT_EQ(Answer("ackinterrupt 5"), "");
    EXPECT_FALSE(m.Ints.InterruptStubs[5].Pending());
    EXPECT_FALSE(m.Ints.IntPending());
    EXPECT_EQ(Answer("disableinterrupt 5"), "");
    EXPECT_FALSE(m.Ints.InterruptStubs[5].Enabled());
    EXPECT_EQ(Answer("setintvec 5 CF"), "");
    EXPECT_EQ(m.Ints.InterruptStubs[5].Vector, 0xCF);
}

TEST_F(ConsoleTest, MapRomAndRamShowAndSetWriteProtection) {
    std::string fresh = "\r\n     ";
    for (const char* c : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D", "E", "F"})
        fresh += std::string(" ") + c + " ";
    fresh += "\r\n";
    std::string withRom = fresh;
    for (int row = 0; row < 16; ++row) {
        const std::string label = std::string("\r\n ") + "0123456789ABCDEF"[row] + " - ";
        fresh += label;
        withRom += label;
        for (int col = 0; col < 16; ++col) {
            fresh += "00 ";
            withRom += row == 0 && col == 3 ? "01 " : "00 ";
        }
    }
    fresh += "\r\n";
    withRom += "\r\n";
    ASSERT_EQ(fresh.find("\r\n", 2) - 2, 53u);  // the heading
    EXPECT_EQ(Answer("map 0"), fresh);
    EXPECT_EQ(Answer("rom 3"), "");
    EXPECT_EQ(Answer("map 0"), withRom);
    EXPECT_EQ(Answer("rom 3/1"), "");
    EXPECT_FALSE(m.Mem.IsPageWritable(1, 0x3FF));
    EXPECT_TRUE(m.Mem.IsPageWritable(1, 0x400));
    EXPECT_EQ(Answer("ram 3"), "");
    EXPECT_EQ(Answer("map 0"), fresh);
    EXPECT_FALSE(m.Mem.IsPageWritable(1, 0x300));
}

TEST_F(ConsoleTest, BankSetsEveryRememberedBank) {
    EXPECT_EQ(Answer("bank 2"), "");
    for (uint8_t b : {console.ListBank, console.DumpBank, console.ExamineBank, console.MemoryBank, console.FillBank,
                      console.CompareSourceBank, console.CompareDestinationBank, console.MoveSourceBank,
                      console.MoveDestinationBank, console.FindBank, console.SymbolBank, console.DataBank})
        EXPECT_EQ(b, 2);
    EXPECT_EQ(Answer("bank"), "");
    EXPECT_EQ(console.DataBank, 0);
}

TEST_F(ConsoleTest, BankCompareListsSixDifferencesALine) {
    EXPECT_EQ(Answer("bankc 0 0"), "\r\nFininshed\r\n");
    for (uint16_t a : {0x10, 0x20, 0x30, 0x40, 0x50, 0x60}) m.Mem.At(a, 1) = 0x3E;
    EXPECT_EQ(Answer("bankcompare 0 1"),
              "0010-00<>3E 0020-00<>3E 0030-00<>3E 0040-00<>3E 0050-00<>3E 0060-00<>3E\r\n\r\nFininshed\r\n");
    m.Mem.At(0xFFFF, 1) = 1;
    EXPECT_EQ(Answer("bankc 1 0").substr(71), "\r\nFFFF-01<>00 \r\nFininshed\r\n");
}

TEST_F(ConsoleTest, PortCommandsArePortCycles) {
    dis.Symbols.AddSymbol("CONOUT", 0x10, 0, SymbolByte);
    ports.InValue = 0x5A;
    EXPECT_EQ(Answer("i 20"), " 5A\r\n");
    EXPECT_EQ(Answer("out conout 41 42 43"), "");
    EXPECT_EQ(Answer("outs 10 Hello   world"), "");
    EXPECT_EQ(Answer("outs 10 a/b"), "");
    std::vector<RecordingPorts::Cycle> expected = {{'I', 0x20, 0x5A}, {'O', 0x10, 0x41}, {'O', 0x10, 0x42},
                                                   {'O', 0x10, 0x43}};
    for (char c : std::string("Hello world")) expected.push_back({'O', 0x10, static_cast<uint8_t>(c)});
    expected.push_back({'O', 0x10, 'a'});
    EXPECT_EQ(ports.Cycles, expected);

    // From the twentieth argument on the rest of the line is one argument: nothing is sent.
    std::string line = "out 10";
    for (int i = 0; i < 20; ++i) line += " 41";
    ports.Cycles.clear();
    EXPECT_EQ(Answer(line),
              " - Usage - out <port> <value>[ <value>...]\r\n - Bad Output Value(20) (0-FF) or Bad Symbol\r\n");
    EXPECT_TRUE(ports.Cycles.empty());
}

}  // namespace
}  // namespace navo::testing
