// Memory image files: the rules of every load, the Intel hex, S-record, .ent, binary and
// dump formats, and the files each reader refuses.
#include <string>

#include "files_fixture.h"
#include "testkit/file_size_limit.h"

namespace navo::testing {
namespace {

TEST_F(FilesTest, LoadsProtectTouchedPagesAndProposeTheLoadedRange) {
    const std::string file = dir.Write("ten.bin", std::string(10, '\x55'));
    EXPECT_EQ(files.LoadBinaryFile(file, 0x1F8, 0, true, false), LoadOutcome::Loaded);
    EXPECT_FALSE(m.Mem.IsPageWritable(0, 0x100));
    EXPECT_FALSE(m.Mem.IsPageWritable(0, 0x2FF));
    EXPECT_TRUE(m.Mem.IsPageWritable(0, 0x300));
    EXPECT_TRUE(m.Mem.IsPageWritable(1, 0x100));
    EXPECT_EQ(values.SaveAddress, 0x1F8);
    EXPECT_EQ(values.SaveEnd, 0x201);
    // A plain load makes the pages writable again.
    files.LoadBinaryFile(file, 0x1F8, 0, false, false);
    EXPECT_TRUE(m.Mem.IsPageWritable(0, 0x100));
    EXPECT_EQ(m.LoadedLowAddress, 0x1F8);
    EXPECT_EQ(m.LoadedHighAddress, 0x201);
}

TEST_F(FilesTest, BinaryStopsQuietlyAtTheTopOfMemory) {
    const std::string file = dir.Write("big.bin", std::string(0x300, '\x11'));
    files.LoadBinaryFile(file, 0xFF00, 0, false, false);
    EXPECT_EQ(m.Mem.At(0xFFFF, 0), 0x11);
    EXPECT_EQ(m.Mem.At(0x0000, 0), 0x00);
    EXPECT_EQ(values.SaveEnd, 0xFFFF);
    EXPECT_TRUE(fileHost.Boxes.empty());
}

TEST_F(FilesTest, AboveTheCommonStartOfAnotherBankTheLoadAsksOnce) {
    m.Mem.SetCommonAddresses(0xC0, 0xFF);
    const std::string file = dir.Write("span.bin", std::string(0x20, '\x22'));
    fileHost.Answers = {MsgResult::No};
    files.LoadBinaryFile(file, 0xBFF0, 3, false, false);
    ASSERT_EQ(fileHost.Boxes.size(), 1u);
    EXPECT_EQ(fileHost.Boxes[0].Title, "Attempting to load pass end of bank");
    EXPECT_EQ(fileHost.Boxes[0].Text, "Bank Ends at BFFF\r\n\r\nDo you want to continue?");
    EXPECT_EQ(m.Mem.At(0xBFFF, 3), 0x22);
    EXPECT_EQ(m.Mem.At(0xC000, 3), 0x00);
    EXPECT_EQ(values.SaveEnd, 0xBFFF);

    fileHost.Boxes.clear();
    files.LoadBinaryFile(file, 0xBFF0, 3, false, false);  // Yes: on to the end, asked once
    EXPECT_EQ(fileHost.Boxes.size(), 1u);
    EXPECT_EQ(m.Mem.At(0xC00F, 3), 0x22);
    files.LoadBinaryFile(file, 0xBFF0, 0, false, false);
    EXPECT_EQ(fileHost.Boxes.size(), 1u);  // bank 0 never asks
}

TEST_F(FilesTest, MissingFileChangesNothingAndSaysNothing) {
    const std::string before = State();
    EXPECT_EQ(files.LoadIntelHexFile(dir.File("none.hex"), 0, false, true), LoadOutcome::Missing);
    EXPECT_EQ(files.LoadBinaryFile(dir.File("none.bin"), 0, 0, false, true), LoadOutcome::Missing);
    EXPECT_EQ(State(), before);
    EXPECT_TRUE(fileHost.Boxes.empty());
}

TEST_F(FilesTest, IntelHexRecordsAndEndRecord) {
    const std::string file = dir.Write("a.hex", ":03010000C3000138\r\n:020000040000FA\n:00010000FF\n");
    EXPECT_EQ(files.LoadIntelHexFile(file, 0, false, true), LoadOutcome::Loaded);
    EXPECT_EQ(Bytes(0x100, 3), (std::vector<uint8_t>{0xC3, 0x00, 0x01}));
    EXPECT_EQ(m.Mem.At(0, 0), 0);  // the extended address record stores nothing
    EXPECT_EQ(fileHost.Execution, "0100");
    EXPECT_EQ(values.SaveAddress, 0x100);
    EXPECT_EQ(values.SaveEnd, 0x102);

    // Type 01 ends the file and its address is the execution address.
    const std::string ends = dir.Write("b.hex", ":00000001FF\n:01020000AA53\n");
    files.LoadIntelHexFile(ends, 0, false, true);
    EXPECT_EQ(fileHost.Execution, "0000");
    EXPECT_EQ(m.Mem.At(0x200, 0), 0x00);
}

TEST_F(FilesTest, IntelHexRecordLayoutWithAndWithoutMod16) {
    for (int a = 0x100; a <= 0x120; ++a) m.Mem.At(static_cast<uint32_t>(a), 0) = static_cast<uint8_t>(a);
    fileHost.Execution = "100";
    ASSERT_TRUE(files.SaveIntelHexFile(dir.File("r.hex"), 0x100, 0x21, 0, true));
    EXPECT_EQ(TempFolder::Read(dir.File("r.hex")),
              ":10010000000102030405060708090A0B0C0D0E0F77\r\n"
              ":10011000101112131415161718191A1B1C1D1E1F67\r\n"
              ":0101200020BE\r\n"
              ":00010000FF\r\n");
    files.SaveIntelHexFile(dir.File("m.hex"), 0x105, 0x1C, 0, true);
    const std::string mod16 = TempFolder::Read(dir.File("m.hex"));
    EXPECT_EQ(mod16.substr(0, 9), ":0B010500");
    EXPECT_EQ(mod16.substr(mod16.find('\n') + 1, 9), ":10011000");
    files.SaveIntelHexFile(dir.File("p.hex"), 0x105, 0x1C, 0, false);
    const std::string plain = TempFolder::Read(dir.File("p.hex"));
    EXPECT_EQ(plain.substr(0, 9), ":10010500");
    EXPECT_EQ(plain.substr(plain.find('\n') + 1, 9), ":0C011500");
}

TEST_F(FilesTest, IntelHexSymbolLinesRoundTrip) {
    dis.Symbols.AddSymbol("START", 0x100, 0, SymbolLabel);
    dis.Symbols.AddSymbol("block01", 0x1F, 0, SymbolBlock);
    dis.Symbols.AddSymbol("BUF", 0xA000, 0, SymbolWord);
    Put(0x100, {0xC3, 0x00, 0x01});
    ASSERT_TRUE(files.SaveIntelHexFile(dir.File("s.hex"), 0x100, 3, 0, true));
    const std::string text = TempFolder::Read(dir.File("s.hex"));
    EXPECT_EQ(text.substr(0, text.find(":")), " 001 START 0100H\r\n 002 block01 1F\r\n 003 BUF A000H\r\n$\r\n");

    dis.InitDisassembler();
    m.Mem.Clear();
    EXPECT_EQ(files.LoadIntelHexFile(dir.File("s.hex"), 0, false, true), LoadOutcome::Loaded);
    EXPECT_EQ(Bytes(0x100, 3), (std::vector<uint8_t>{0xC3, 0x00, 0x01}));
    ASSERT_GE(dis.Symbols.SymbolCount(), 3);
    EXPECT_EQ(dis.Symbols.Record(1).TrimmedName(), "START");
    EXPECT_EQ(dis.Symbols.Record(1).Kind, SymbolLabel);  // classified by the passes
    EXPECT_TRUE(dis.Symbols.Record(1).Used);
    EXPECT_EQ(dis.Symbols.Record(2).Kind, SymbolBlock);
    EXPECT_EQ(dis.Symbols.Record(2).Value, 0x1F);
    EXPECT_EQ(dis.Symbols.Record(3).Value, 0xA000);
    // The passes ran under the progress window: range 0 to 6, values 1 to 6.
    ASSERT_EQ(fileHost.ProgressTitles.size(), 1u);
    EXPECT_EQ(fileHost.ProgressTitles[0], "Wait - Loading Symbols and processing");
    EXPECT_EQ(fileHost.Ranges.back(), std::make_pair(0, 6));
    EXPECT_EQ(fileHost.Values, (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_FALSE(fileHost.ProgressOpen);
    EXPECT_TRUE(dis.MarkUsedMode);
}

TEST_F(FilesTest, IntelHexSymbolLineForms) {
    const std::string file = dir.Write("f.hex",
                                       " 1 DOLLAR $1F\n"
                                       " 2 SUFFIX 1Fh\n"
                                       " 3 BAD xyz\n"
                                       "4\tTABBED\t0200\n"
                                       " 5 FOUR WORDS 0300\n"
                                       "$\n");
    values.LoadCode = false;
    files.LoadIntelHexFile(file, 2, false, true);
    ASSERT_EQ(dis.Symbols.SymbolCount(), 4);
    EXPECT_EQ(dis.Symbols.Record(1).Value, 0x1F);
    EXPECT_EQ(dis.Symbols.Record(2).Value, 0x1F);
    EXPECT_EQ(dis.Symbols.Record(3).Value, 0);
    EXPECT_EQ(dis.Symbols.Record(4).TrimmedName(), "TABBED");
    EXPECT_EQ(dis.Symbols.Record(4).Bank, 2);
}

TEST_F(FilesTest, LoadCodeOffReadsOnlySymbolsAndLoadSymbolsOffOnlyCode) {
    const std::string file = dir.Write("c.hex", " 1 HERE 0100\n$\n:03010000C3000138\n:00020000FE\n");
    values.LoadCode = false;
    values.SaveAddress = 0x1234;
    files.LoadIntelHexFile(file, 0, false, true);
    EXPECT_EQ(m.Mem.At(0x100, 0), 0x00);
    EXPECT_EQ(dis.Symbols.SymbolCount(), 1);
    EXPECT_EQ(fileHost.Execution, "0");
    EXPECT_EQ(values.SaveAddress, 0x1234);

    values.LoadCode = true;
    values.LoadSymbols = false;
    files.LoadIntelHexFile(file, 0, false, false);
    EXPECT_EQ(m.Mem.At(0x100, 0), 0xC3);
    EXPECT_EQ(dis.Symbols.SymbolCount(), 1);
    EXPECT_EQ(fileHost.Execution, "0200");
}

TEST_F(FilesTest, LoadCodeOffReadsTheSymbolsPastDamagedRecords) {
    const char* damaged[] = {
        ":03010000C3000139",         // checksum
        ":03010000C3G00138",         // not hex
        ":04010000C3000138",         // count
        ":03FFFE00C300013C",         // past FFFFh
        ":020000040001F9",           // address above FFFFh
        ":00000006FA",               // unknown type
    };
    values.LoadCode = false;
    for (const char* record : damaged) {
        const std::string longRecord = ":" + std::string(5000, '0');
        for (const std::string& bad : {std::string(record), longRecord}) {
            dis.Symbols.ClearSymbols();
            fileHost.Boxes.clear();
            const std::string file = dir.Write("d.hex", " 1 HERE 0100\n$\n" + bad + "\n:03010000C3000138\n 2 AFTER 0200\n");
            EXPECT_EQ(files.LoadIntelHexFile(file, 0, false, true), LoadOutcome::Loaded) << bad;
            EXPECT_TRUE(fileHost.Boxes.empty()) << bad;
            ASSERT_EQ(dis.Symbols.SymbolCount(), 2) << bad;
            EXPECT_EQ(dis.Symbols.Record(2).Value, 0x200);
            EXPECT_EQ(m.Mem.At(0x100, 0), 0x00);
        }
    }
    // With Load Code the same damage refuses the file.
    values.LoadCode = true;
    fileHost.Boxes.clear();
    const std::string file = dir.Write("e.hex", " 1 HERE 0100\n$\n:03010000C3000139\n");
    EXPECT_EQ(files.LoadIntelHexFile(file, 0, false, true), LoadOutcome::Refused);
    EXPECT_EQ(fileHost.Boxes.size(), 1u);
}

TEST_F(FilesTest, FullSymbolTableEmptiesItAndKeepsTheCode) {
    std::string text;
    for (int i = 0; i <= kMaxSymbols; ++i) text += " " + std::to_string(i) + " S" + std::to_string(i) + " 0100\n";
    text += ":03010000C3000138\n";
    files.LoadIntelHexFile(dir.Write("full.hex", text), 0, false, true);
    EXPECT_EQ(dis.Symbols.SymbolCount(), 0);
    ASSERT_EQ(fileHost.Boxes.size(), 1u);
    EXPECT_EQ(fileHost.Boxes[0].Title, "Symbol Load Error");
    EXPECT_EQ(m.Mem.At(0x100, 0), 0xC3);
}

struct BadFile {
    const char* Name;
    const char* Content;
    int Line;
};

TEST_F(FilesTest, RefusedFilesChangeNothingAndNameTheLine) {
    const std::string longLine = ":" + std::string(4200, '0') + "\n";
    const BadFile cases[] = {
        {"checksum.hex", ":03010000C3000139\n", 1},
        {"count.hex", ":0201000000\n:03010000C300013800\n", 1},
        {"count2.hex", ":03010000C3000138\n:04010000C3000138\n", 2},
        {"nonhex.hex", ":03010000C3G00138\n", 1},
        {"past.hex", ":03FFFE00C300013C\n", 1},
        {"extended.hex", ":020000040001F9\n", 1},
        {"segment.hex", ":020000021000EC\n", 1},
        {"type06.hex", ":00000006FA\n", 1},
        {"s2.mx", "S1060100C3000134\nS2060100000000F8\n", 2},
        {"s1sum.mx", "S1060100C3000135\n", 1},
        {"s1count.mx", "S1070100C3000134\n", 1},
        {"s1hex.mx", "S1060100C3X00134\n", 1},
        {"s1past.mx", "S106FFFEC3000138\n", 1},
        {"ent.ent", "0100  C3 0X 01\n", 1},
        {"entaddr.ent", "01G0  C3 00 01\n", 1},
        {"entpast.ent", "FFF8  C3 00 01\n", 1},
        {"entexec.ent", "0100  C3\nend\n", 2},
    };
    for (const BadFile& c : cases) {
        Put(0x100, {0x11, 0x22, 0x33});
        m.LoadedLowAddress = 0x40;
        m.LoadedHighAddress = 0x50;
        fileHost.Execution = "1234";
        fileHost.Boxes.clear();
        const std::string before = State();
        const std::string name = c.Name;
        const std::string file = dir.Write(name, c.Content);
        LoadOutcome outcome;
        if (name.ends_with(".hex")) {
            outcome = files.LoadIntelHexFile(file, 0, true, true);
        } else if (name.ends_with(".mx")) {
            outcome = files.LoadSRecordFile(file, 0, true, true);
        } else {
            outcome = files.LoadEntFile(file, 0, true, true);
        }
        EXPECT_EQ(outcome, LoadOutcome::Refused) << name;
        EXPECT_EQ(State(), before) << name;
        ASSERT_EQ(fileHost.Boxes.size(), 1u) << name;
        EXPECT_EQ(fileHost.Boxes[0].Title, "Load File Error");
        EXPECT_NE(fileHost.Boxes[0].Text.find("Line " + std::to_string(c.Line) + ":"), std::string::npos)
            << name << ": " << fileHost.Boxes[0].Text;
    }
    const std::string file = dir.Write("long.hex", longLine);
    EXPECT_EQ(files.LoadIntelHexFile(file, 0, false, true), LoadOutcome::Refused);
}

TEST_F(FilesTest, SRecordsReadAndWritten) {
    Put(0x100, {0xC3, 0x00, 0x01});
    EXPECT_EQ(SRecordLine(m.Mem, 0x100, 0x102, 0), "S1060100C3000134");
    fileHost.Execution = "0100";
    ASSERT_TRUE(files.SaveSRecordFile(dir.File("a.mx"), 0x100, 3, 0, true));
    EXPECT_EQ(TempFolder::Read(dir.File("a.mx")), "S1060100C3000134\r\nS9030100FB\r\n");

    m.Mem.Clear();
    fileHost.Execution = "";
    const std::string file = dir.Write("b.mx", "S00600004844521B\ns1060100c3000134\n\n text\nS503000AF2\nS9030100FB\n");
    EXPECT_EQ(files.LoadSRecordFile(file, 0, false, false), LoadOutcome::Loaded);
    EXPECT_EQ(Bytes(0x100, 3), (std::vector<uint8_t>{0xC3, 0x00, 0x01}));
    EXPECT_EQ(fileHost.Execution, "0100");
}

TEST_F(FilesTest, SRecordsOfEveryAddressWidthBelow10000h) {
    struct Case {
        const char* Content;
        int32_t Address;
        std::vector<uint8_t> Bytes;
        const char* Execution;  // the box's text after the load
        const char* Refusal;    // null: loaded
    };
    const Case cases[] = {
        {"S207000100C3000133\n", 0x100, {0xC3, 0x00, 0x01}, "1234", nullptr},
        {"S30800000100C3000132\n", 0x100, {0xC3, 0x00, 0x01}, "1234", nullptr},
        {"S20600FFFEAABB97\n", 0xFFFE, {0xAA, 0xBB}, "1234", nullptr},
        {"S207000100C3000133\nS804000100FA\n", 0x100, {0xC3}, "0100", nullptr},
        {"S00600004844521B\nS30800000100C3000132\nS503000AF2\nS70500000200F8\n", 0x100, {0xC3}, "0200", nullptr},
        {"S1060100C3000134\nS205010000AA4F\n", 0, {}, "", "Line 2: the address 010000h is above FFFFh."},
        {"S30600010000AA4E\n", 0, {}, "", "Line 1: the address 00010000h is above FFFFh."},
        {"S306FFFF0000AA51\n", 0, {}, "", "Line 1: the address FFFF0000h is above FFFFh."},
        {"S20700FFFEAABBCCCA\n", 0, {}, "", "Line 1: the data run past address FFFFh."},
        {"S804010000FA\n", 0, {}, "", "Line 1: the execution address 010000h is above FFFFh."},
        {"S207000100C3000133\nS70500010100F8\n", 0, {}, "", "Line 2: the execution address 00010100h is above FFFFh."},
        {"S80500000100F9\n", 0, {}, "", "Line 1: the length does not match the count."},
        {"S403000AF2\n", 0, {}, "", "Line 1: S4 records are not known."},
    };
    for (const Case& c : cases) {
        m.Mem.Clear();
        fileHost.Execution = "1234";
        fileHost.Boxes.clear();
        const LoadOutcome outcome = files.LoadSRecordFile(dir.Write("w.mx", c.Content), 0, false, false);
        if (c.Refusal != nullptr) {
            EXPECT_EQ(outcome, LoadOutcome::Refused) << c.Content;
            ASSERT_EQ(fileHost.Boxes.size(), 1u) << c.Content;
            EXPECT_NE(fileHost.Boxes[0].Text.find(c.Refusal), std::string::npos) << fileHost.Boxes[0].Text;
            EXPECT_EQ(fileHost.Execution, "1234");
            continue;
        }
        EXPECT_EQ(outcome, LoadOutcome::Loaded) << c.Content;
        EXPECT_TRUE(fileHost.Boxes.empty()) << c.Content;
        EXPECT_EQ(Bytes(c.Address, static_cast<int32_t>(c.Bytes.size())), c.Bytes) << c.Content;
        EXPECT_EQ(fileHost.Execution, c.Execution) << c.Content;
    }
}

TEST_F(FilesTest, EntLinesStoreSixteenBytes) {
    Put(0x100, std::vector<uint8_t>(16, 0x77));
    Put(0x000, std::vector<uint8_t>(16, 0x66));
    const std::string file = dir.Write("a.ent", "0100: C3 00 01\n\n   \nEN 100\n");
    EXPECT_EQ(files.LoadEntFile(file, 0, false, false), LoadOutcome::Loaded);
    EXPECT_EQ(Bytes(0x100, 4), (std::vector<uint8_t>{0xC3, 0x00, 0x01, 0x00}));
    EXPECT_EQ(m.Mem.At(0x10F, 0), 0x00);
    EXPECT_EQ(m.Mem.At(0x110, 0), 0x00);
    EXPECT_EQ(m.Mem.At(0x000, 0), 0x66);  // blank lines store nothing
    EXPECT_EQ(fileHost.Execution, "100");
    files.LoadEntFile(dir.Write("b.ent", "en 0100\n"), 0, false, false);
    EXPECT_EQ(fileHost.Execution, "0100");
}

TEST_F(FilesTest, DumpLinesAndDumpFiles) {
    Put(0x100, {0x41, 0x42, 0x0D});
    EXPECT_EQ(DumpLine(m.Mem, 0x100, 3, 0), "0100 41 42 0D AB.");
    Put(0xFFF8, {0x20, 0x7F, 0x80, 0xFF, 0x30, 0x31, 0x32, 0x33});
    EXPECT_EQ(DumpLine(m.Mem, 0xFFF8, 16, 0), "FFF8 20 7F 80 FF 30 31 32 33  ...0123");

    ASSERT_TRUE(files.SaveDumpFile(dir.File("a.dump"), 0x100, 0x21, 0, false));
    const std::string plain = TempFolder::Read(dir.File("a.dump"));
    EXPECT_EQ(std::count(plain.begin(), plain.end(), '\n'), 3);
    EXPECT_EQ(plain.substr(plain.rfind("0120"), 5), "0120 ");
    EXPECT_EQ(std::count(plain.begin() + static_cast<long>(plain.rfind("0120")), plain.end(), ' '), 17);
    files.SaveDumpFile(dir.File("b.dump"), 0x105, 3, 0, true);
    const std::string mod16 = TempFolder::Read(dir.File("b.dump"));
    EXPECT_EQ(std::count(mod16.begin(), mod16.end(), '\n'), 1);
    EXPECT_EQ(mod16.substr(0, 4), "0100");
}

TEST_F(FilesTest, SaveRangesStopAtTheTopOfMemory) {
    Put(0xFFFE, {0xAA, 0xBB});
    ASSERT_TRUE(files.SaveBinaryFile(dir.File("top.bin"), 0xFFFE, 0x10000, 0));
    EXPECT_EQ(TempFolder::Read(dir.File("top.bin")), "\xAA\xBB");
    ASSERT_TRUE(files.SaveIntelHexFile(dir.File("top.hex"), 0xFFFE, 0x10000, 0, false));
    EXPECT_EQ(TempFolder::Read(dir.File("top.hex")).substr(0, 15), ":02FFFE00AABB9C");
}

TEST_F(FilesTest, WriteFailureIsReportedAndKeepsTheOldFile) {
    const std::string file = dir.Write("keep.bin", "old");
    {
        const FileSizeLimit noRoom(0);  // no byte can be written
        EXPECT_FALSE(files.SaveBinaryFile(file, 0, 16, 0));
    }
    EXPECT_EQ(TempFolder::Read(file), "old");
    ASSERT_EQ(fileHost.Boxes.size(), 1u);
    EXPECT_EQ(fileHost.Boxes[0].Title, "Error");
    EXPECT_EQ(fileHost.Boxes[0].Text.rfind(" While Writing Binary File, Error # ", 0), 0u);
}

}  // namespace
}  // namespace navo::testing
