// The files against outside tools: S-record and Intel hex output against srec_cat, files
// that srec_cat and objcopy write read back, a disassembly source reassembled by pasmo,
// and a listing's hex fields.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <random>
#include <sstream>
#include <string>

#include "files_fixture.h"
#include "testkit/run_program.h"

namespace navo::testing {
namespace {

// Runs a tool; its messages go to the test's output when it fails.
bool ToolSucceeds(const std::vector<std::string>& argv) {
    const RunResult r = RunTool(argv, RunOptions().StderrToStdout());
    if (r.Code != 0) std::cerr << CommandLine(argv) << ":\n" << r.Out << r.Err;
    return r.Code == 0;
}

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

class ToolTest : public FilesTest {
protected:
    ToolTest() {
        std::mt19937 random(13);
        for (int i = 0; i < kSize; ++i) m.Mem.At(kStart + i, 0) = static_cast<uint8_t>(random());
        m.Goto.Address = "0105";
        files.SaveBinaryFile(dir.File("image.bin"), kStart, kSize, 0);
    }
    std::string SrecCat(const std::string& output) {
        const std::string out = dir.File("srec_cat.out");
        std::vector<std::string> argv = {NAVO_SREC_CAT, dir.File("image.bin"), "-binary", "-offset", "0x0105", "-o", out};
        for (const std::string& word : Words(output)) argv.push_back(word);
        EXPECT_TRUE(ToolSucceeds(argv)) << output;
        return TempFolder::Read(out);
    }
    static constexpr uint32_t kStart = 0x105;
    static constexpr int kSize = 300;
};

TEST_F(ToolTest, SRecordOutputEqualsSrecCat) {
    for (bool mod16 : {false, true}) {
        ASSERT_TRUE(files.SaveSRecordFile(dir.File("a.mx"), kStart, kSize, 0, mod16));
        const std::string theirs = SrecCat("-motorola -disable=header -disable=data-count "
                                           "-execution-start-address=0x0105 -obs=16" +
                                           std::string(mod16 ? " -output_block_alignment" : ""));
        EXPECT_EQ(LinesOf(TempFolder::Read(dir.File("a.mx"))), LinesOf(theirs)) << "mod16 " << mod16;
        EXPECT_NE(TempFolder::Read(dir.File("a.mx")).find("\r\n"), std::string::npos);
    }
}

TEST_F(ToolTest, IntelHexOutputEqualsSrecCatBesideTheEndRecord) {
    for (bool mod16 : {false, true}) {
        ASSERT_TRUE(files.SaveIntelHexFile(dir.File("a.hex"), kStart, kSize, 0, mod16));
        std::vector<std::string> ours = LinesOf(TempFolder::Read(dir.File("a.hex")));
        std::vector<std::string> theirs = LinesOf(SrecCat("-intel --address-length=2 -execution-start-address=0x0105 "
                                                          "-obs=16" +
                                                          std::string(mod16 ? " -output_block_alignment" : "")));
        ASSERT_FALSE(ours.empty());
        ASSERT_FALSE(theirs.empty());
        EXPECT_EQ(ours.back(), ":00010500FA");  // a zero-length data record carries the execution address
        EXPECT_EQ(theirs.back(), ":00010501F9");
        ours.pop_back();
        theirs.pop_back();
        EXPECT_EQ(ours, theirs) << "mod16 " << mod16;
    }
}

TEST_F(ToolTest, WrittenFilesReadBackToTheSameBytes) {
    files.SaveIntelHexFile(dir.File("b.hex"), kStart, kSize, 0, true);
    files.SaveSRecordFile(dir.File("b.mx"), kStart, kSize, 0, false);
    EXPECT_EQ(files.LoadIntelHexFile(dir.File("b.hex"), 2, false, false), LoadOutcome::Loaded);
    EXPECT_EQ(Bytes(kStart, kSize, 2), Bytes(kStart, kSize, 0));
    EXPECT_EQ(files.LoadSRecordFile(dir.File("b.mx"), 3, false, false), LoadOutcome::Loaded);
    EXPECT_EQ(Bytes(kStart, kSize, 3), Bytes(kStart, kSize, 0));
    EXPECT_EQ(m.LoadedLowAddress, static_cast<int32_t>(kStart));
    EXPECT_EQ(m.LoadedHighAddress, static_cast<int32_t>(kStart + kSize - 1));
}

TEST_F(ToolTest, FilesOfSrecCatAndObjcopyLoad) {
    const std::string bin = dir.File("image.bin");
    struct Writer {
        std::vector<std::string> Command;
        std::string File;
        std::string Execution;
    };
    const std::vector<Writer> writers = {
        {{NAVO_SREC_CAT, bin, "-binary", "-offset", "0x0105", "-o", dir.File("sc.hex"), "-intel"}, "sc.hex", "0000"},
        {{NAVO_SREC_CAT, bin, "-binary", "-offset", "0x0105", "-o", dir.File("sc.mx"), "-motorola",
          "-execution-start-address=0x0105"},
         "sc.mx", "0105"},
        {{NAVO_OBJCOPY, "-I", "binary", "-O", "ihex", "--change-addresses", "0x105", bin, dir.File("oc.hex")},
         "oc.hex", "0000"},
        {{NAVO_OBJCOPY, "-I", "binary", "-O", "srec", "--change-addresses", "0x105", bin, dir.File("oc.mx")},
         "oc.mx", "0105"},
    };
    int bank = 1;
    for (const Writer& w : writers) {
        ASSERT_TRUE(ToolSucceeds(w.Command)) << CommandLine(w.Command);
        m.Goto.Address = "9999";
        const std::string file = dir.File(w.File);
        const LoadOutcome outcome = w.File.ends_with(".hex") ? files.LoadIntelHexFile(file, bank, false, false)
                                                             : files.LoadSRecordFile(file, bank, false, false);
        EXPECT_EQ(outcome, LoadOutcome::Loaded) << w.File << ": " << (fileHost.Boxes.empty() ? "" : fileHost.Boxes.back().Text);
        EXPECT_EQ(Bytes(kStart, kSize, bank), Bytes(kStart, kSize, 0)) << w.File;
        EXPECT_EQ(m.Goto.Address, w.Execution) << w.File;
        ++bank;
    }
}

// Instructions pasmo reads back as the same bytes: every page but the HD64180 additions,
// the index forms this disassembler shows otherwise (DD/FD EA-F8, DD/FD CB register
// forms, ED 70/71), ED 63/6B (ld (nn),hl and ld hl,(nn), which an assembler encodes as
// 22h and 2Ah), and data items of 27h and A7h, which pasmo misreads, and of FFh, which
// the data line writes as "FFh", a name to an assembler. Displacements and operands are 05
// and 12, below 80h.
std::vector<uint8_t> ReassemblyFixture() {
    std::vector<std::vector<uint8_t>> instructions;
    auto isDataQuote = [](uint8_t op) { return op == 0x27 || op == 0xA7 || op == 0xFF; };
    for (int code = 0; code < 256; ++code) {
        const auto op = static_cast<uint8_t>(code);
        if (op != 0xCB && op != 0xDD && op != 0xED && op != 0xFD) instructions.push_back({op, 0x05, 0x12});
        instructions.push_back({0xCB, op});
        const bool hd64180 = (op < 0x40 && ((op & 7) == 0 || (op & 7) == 1 || (op & 7) == 4)) || op == 0x64 ||
                             op == 0x74 || op == 0x76 || (op >= 0x40 && op < 0x80 && (op & 0x0F) == 0x0C) ||
                             op == 0x83 || op == 0x8B || op == 0x93 || op == 0x9B;
        if (!hd64180 && op != 0x70 && op != 0x71 && op != 0x63 && op != 0x6B && !isDataQuote(op)) instructions.push_back({0xED, op, 0x05, 0x12});
        if (op != 0xCB && !(op >= 0xEA && op <= 0xF8) && !isDataQuote(op)) {
            instructions.push_back({0xDD, op, 0x05, 0x12});
            instructions.push_back({0xFD, op, 0x05, 0x12});
        }
        if ((op & 7) == 6) {
            instructions.push_back({0xDD, 0xCB, 0x05, op});
            instructions.push_back({0xFD, 0xCB, 0x05, op});
        }
    }
    std::vector<uint8_t> image;
    for (const auto& bytes : instructions) {
        image.insert(image.end(), bytes.begin(), bytes.end());
        image.resize((image.size() + 7) / 8 * 8, 0);
    }
    return image;
}

TEST_F(FilesTest, SourceWithCreatedSymbolsReassemblesToTheSameBytes) {
    const std::vector<uint8_t> image = ReassemblyFixture();
    Put(0x100, image);
    const auto end = static_cast<int32_t>(0x100 + image.size() - 1);
    dis.CreateSymbolsSequence(0x100, end, 0, [] {});
    for (const char* name : {"B_12", "D_05", "W_1205", "L_1205"})
        ASSERT_TRUE(dis.Symbols.IsSymbolName(name, 0, kAnyKind)) << name;
    ASSERT_TRUE(files.SaveDisassemblyFile(dir.File("round.dasm"), 0x100, static_cast<int32_t>(image.size()), 0, 0));
    ASSERT_TRUE(ToolSucceeds({NAVO_PASMO, dir.File("round.dasm"), dir.File("round.bin")}))
        << "pasmo refused " << dir.File("round.dasm");
    const std::string rebuilt = TempFolder::Read(dir.File("round.bin"));
    for (std::size_t i = 0; i < std::min(image.size(), rebuilt.size()); ++i)
        ASSERT_EQ(static_cast<uint8_t>(rebuilt[i]), image[i]) << "at " << std::hex << 0x100 + i;
    EXPECT_EQ(rebuilt.size(), image.size());
}

TEST_F(FilesTest, ListingHexFieldsRebuildTheBytes) {
    const std::vector<uint8_t> image = ReassemblyFixture();
    Put(0x100, image);
    ASSERT_TRUE(files.SaveDisassemblyFile(dir.File("round.dlst"), 0x100, static_cast<int32_t>(image.size()), 0, 1));
    std::vector<uint8_t> rebuilt;
    for (const std::string& line : LinesOf(TempFolder::Read(dir.File("round.dlst")))) {
        if (line.empty() || line[0] == ';' || line[0] == ' ') continue;
        std::string field = line.substr(6, line.find('\t') - 6);
        std::vector<uint8_t> bytes;
        for (std::size_t i = 0; i + 1 < field.size(); i += (field[i] == ' ' ? 1 : 2)) {
            if (field[i] == ' ') continue;
            bytes.push_back(static_cast<uint8_t>(std::stoi(field.substr(i, 2), nullptr, 16)));
        }
        // DD CB d op shows the operation byte before the displacement.
        if (bytes.size() == 4 && bytes[1] == 0xCB) std::swap(bytes[2], bytes[3]);
        rebuilt.insert(rebuilt.end(), bytes.begin(), bytes.end());
    }
    EXPECT_EQ(rebuilt, image);
}

}  // namespace
}  // namespace navo::testing
