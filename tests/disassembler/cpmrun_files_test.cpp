// navo-cpmrun's disassembler and memory file actions, run as a program: listings, dumps,
// loads and saves by extension, damaged files, and a source that pasmo reassembles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_file_host.h"
#include "testkit/run_program.h"

namespace navo::testing {
namespace {

class CpmrunFiles : public ::testing::Test {
protected:
    TempFolder dir;
};

TEST_F(CpmrunFiles, ListInBothSetsAndDump) {
    const std::string bin = dir.Write("p.bin", std::string("\xC3\x00\x01\x41\x42", 5));
    RunResult r = RunCpmRun({"--no-run", "--load", bin, "--list", "100", "1", "--intel", "--list", "100/0", "1", "--dump", "100", "104"});
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Out,
              "0100  C3 0001\tjp\t0100\n"
              "0100  C3 0001\tjmp\t0100\n"
              "0100 C3 00 01 41 42 ...AB\n");
    EXPECT_NE(r.Err.find("loaded " + bin), std::string::npos);
}

TEST_F(CpmrunFiles, LoadAddressBankRomAndTheDefaultSaveRange) {
    const std::string bin = dir.Write("p.bin", "\x11\x22\x33");
    // The save proposes the range the load wrote; the bank is the save's own (0 here).
    RunResult r = RunCpmRun({"--no-run", "--load-address", "2F0", "--rom", "--load", bin, "--save", dir.File("back.bin"),
                             "--load-address", "10/2", "--load", bin, "--save", dir.File("part.mx"), "11/2", "12",
                             "--exec-address", "11", "--save", dir.File("x.hex"), "--dump", "10/2", "12"});
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(TempFolder::Read(dir.File("back.bin")), "\x11\x22\x33");
    EXPECT_EQ(TempFolder::Read(dir.File("part.mx")), "S1050011223394\r\nS9030100FB\r\n");
    EXPECT_EQ(TempFolder::Read(dir.File("x.hex")), ":02001100223398\r\n:00001100EF\r\n");
    EXPECT_EQ(r.Out, "0010 11 22 33 .\"3\n");
}

// The go-to address is one value of the machine: stored, replaced by a loaded file's end
// record or by --exec-address, it is what a hex save ends with and where the console's
// "go" starts (the breakpoint stops it there, in the go-to bank).
TEST_F(CpmrunFiles, TheGotoAddressReachesTheHexEndRecordAndTheConsolesGo) {
    const std::string script = dir.Write("go.script", "go\n");
    const std::string hex = dir.Write("prog.hex", ":03020000C30002F6\r\n:00020000FE\r\n");
    struct Case {
        std::vector<std::string> Options;
        const char* Break;
        const char* EndRecord;
        const char* Status;
    };
    const Case cases[] = {
        {{}, "1234", ":00123400BA", "status: Break BP0 @ 2/1234"},
        {{"--load", hex}, "200", ":00020000FE", "status: Break BP0 @ 2/0200"},
        {{"--load", hex, "--exec-address", "300"}, "300", ":00030000FD", "status: Break BP0 @ 2/0300"},
        {{"--exec-address", "0300/1"}, "300", ":00030000FD", "status: Break BP0 @ 1/0300"},
    };
    for (const Case& c : cases) {
        const std::string saved = dir.File("x.hex");
        std::vector<std::string> words = {"--setting", "Main/ExecutionAddress=1234", "--setting", "Main/ExecutionBank=2"};
        words.insert(words.end(), c.Options.begin(), c.Options.end());
        for (const char* w : {"--save", saved.c_str(), "200", "202", "--break", c.Break, "--console-script", script.c_str(),
                              "--max-instructions", "10"})
            words.emplace_back(w);
        const RunResult r = RunCpmRun(words);
        SCOPED_TRACE(words[4 + (c.Options.empty() ? 0 : c.Options.size() - 1)]);
        EXPECT_EQ(r.Code, 0) << r.Err;
        const std::string file = TempFolder::Read(saved);
        EXPECT_EQ(file.substr(file.rfind(':')), std::string(c.EndRecord) + "\r\n");
        EXPECT_NE(r.Err.find(c.Status), std::string::npos) << r.Err;
    }
}

struct DamagedFile {
    const char* Name;
    std::string Content;
    int Code;
    const char* Says;  // "": loaded
    const char* Dump;  // 0100h-0103h afterwards; none after a load that failed, which ends the run
};

// Symbol lines past the table's 4000 entries: the table is emptied, the records load.
std::string FullSymbolTable() {
    std::string text;
    for (int i = 1; i <= 4001; ++i) text += " " + std::to_string(i) + " S" + std::to_string(i) + " 0100H\r\n";
    return text + "$\r\n:03010000C3000138\r\n";
}

TEST_F(CpmrunFiles, DamagedFilesLoadWhatTheyCanAndEndWithTheirMessage) {
    const std::string good = dir.Write("good.bin", "\x01\x02\x03\x04");
    const DamagedFile cases[] = {
        {"symbols.hex", FullSymbolTable(), 0, "Symbol Load Error: A fatal error occurred while reading symbols",
         "0100 C3 00 01 04 ....\n"},
        {"checksum.hex", ":02010100AABB00\n", 0, "", "0100 01 AA BB 04 ....\n"},
        {"past.hex", ":01010200AA52\n:02FFFF00BBCC00\n:01010300DD1E\n", 1,
         "Error: Attempting to load pass end of memory", ""},
        {"sum.mx", "S1050101AABB00\n", 0, "", "0100 01 AA BB 04 ....\n"},
        {"noblank.ent", "0100  11 22\nEND\n", 1, "Line 2: the execution line holds no blank", ""},
    };
    for (const DamagedFile& c : cases) {
        const std::string damaged = dir.Write(c.Name, c.Content);
        RunResult r = RunCpmRun({"--no-run", "--load", good, "--load", damaged, "--dump", "100", "103"});
        EXPECT_EQ(r.Code, c.Code) << c.Name << ": " << r.Err;
        const std::string says = *c.Says != '\0' ? c.Says : "loaded " + damaged + "\n";
        EXPECT_NE(r.Err.find(says), std::string::npos) << c.Name << ": " << r.Err;
        EXPECT_EQ(r.Err.find("loaded " + damaged + "\n") != std::string::npos, c.Code == 0) << c.Name << ": " << r.Err;
        EXPECT_EQ(r.Out, c.Dump) << c.Name;
    }
}

TEST_F(CpmrunFiles, DefinitionFilesByExtension) {
    // A data definition with one area makes its bytes data lines.
    const std::string dad = dir.Write("a.dad", std::string("\xC3\xA2\x95\x6E\x01\0\0\0", 8) + std::string(8, '\0') +
                                                   std::string("\x01\x01\0\0\x01\x01\0\0\0", 9));
    const std::string bin = dir.Write("p.bin", std::string("\x00\x41", 2));
    RunResult r = RunCpmRun(
        {"--no-run", "--load", bin, "--load", dad, "--list", "100", "2", "--save", dir.File("b.dad"), "--save", dir.File("r.iom")});
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Out, "0100  00\tnop\n0101  41\tDB\t'A'\n");
    EXPECT_EQ(TempFolder::Read(dir.File("b.dad")), TempFolder::Read(dad));
    EXPECT_EQ(TempFolder::Read(dir.File("r.iom")).size(), 1031u);

    const std::string badDad = dir.Write("bad.dad", std::string("\xC3\xA2\x95\x6E\x09\0\0\0", 8));
    r = RunCpmRun({"--no-run", "--load", badDad});
    EXPECT_EQ(r.Code, 1);
    EXPECT_NE(r.Err.find("the count of areas runs past the end of the file"), std::string::npos) << r.Err;
    const std::string badIom = dir.Write("bad.iom", std::string("\xFC\x32\xDA\xE6", 4));
    r = RunCpmRun({"--no-run", "--load", badIom});
    EXPECT_EQ(r.Code, 1);
    EXPECT_NE(r.Err.find("I/O Remap file may be corrupt because"), std::string::npos) << r.Err;
}

TEST_F(CpmrunFiles, SourceAfterCreateSymbolsReassemblesWithPasmo) {
    // ld hl,msg; ld a,(hl); or a; jr z,done; out (1),a; inc hl; djnz loop ... with data.
    const std::string code =
        std::string("\x21\x10\x01\x7E\xB7\x28\x06\xD3\x01\x23\x10\xF7\x18\x00\xC3\x00\x00\x48\x49\x00", 20);
    const std::string bin = dir.Write("p.com", code);
    RunResult r = RunCpmRun({"--no-run", "--load", bin, "--create-symbols", "--save", dir.File("p.dasm")});
    ASSERT_EQ(r.Code, 0) << r.Err;
    const std::string source = TempFolder::Read(dir.File("p.dasm"));
    EXPECT_NE(source.find("L_0103\tld\ta,(hl)"), std::string::npos) << source;
    ASSERT_EQ(RunTool({NAVO_PASMO, dir.File("p.dasm"), dir.File("p.out")}).Code, 0) << source;
    EXPECT_EQ(TempFolder::Read(dir.File("p.out")), code);
}

}  // namespace
}  // namespace navo::testing
