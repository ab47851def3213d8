// Memory image files: the rules of every load, the Intel hex, S-record, .ent, binary and
// dump formats, and how the text readers take damaged lines and data past FFFFh.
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

TEST_F(FilesTest, EveryLoadStartsFromAnEmptyLoadedRangeAMissingFileToo) {
    const std::string hex = dir.Write("one.hex", ":01010000AA54\n");
    for (int reader = 0; reader < 4; ++reader) {
        files.LoadIntelHexFile(hex, 0, false, false);
        ASSERT_EQ(m.LoadedLowAddress, 0x100);
        const std::string before = State();
        values.SaveAddress = m.LoadedLowAddress;
        values.SaveEnd = m.LoadedHighAddress;
        LoadOutcome outcome = LoadOutcome::Loaded;
        switch (reader) {
            case 0: outcome = files.LoadIntelHexFile(dir.File("none.hex"), 0, false, true); break;
            case 1: outcome = files.LoadBinaryFile(dir.File("none.bin"), 0, 0, false, true); break;
            case 2: outcome = files.LoadSRecordFile(dir.File("none.mx"), 0, false, true); break;
            case 3: outcome = files.LoadEntFile(dir.File("none.ent"), 0, false, true); break;
        }
        EXPECT_EQ(outcome, LoadOutcome::Missing) << reader;
        EXPECT_EQ(m.LoadedLowAddress, 0xFFFF) << reader;
        EXPECT_EQ(m.LoadedHighAddress, 0) << reader;
        // Nothing else changes, and nothing is said.
        m.LoadedLowAddress = 0x100;
        m.LoadedHighAddress = 0x100;
        EXPECT_EQ(State(), before) << reader;
        EXPECT_TRUE(fileHost.Boxes.empty()) << reader;
    }
}

TEST_F(FilesTest, IntelHexRecordsAndEndRecord) {
    const std::string file = dir.Write("a.hex", ":03010000C3000138\r\n:020000040000FA\n:00010000FF\n");
    EXPECT_EQ(files.LoadIntelHexFile(file, 0, false, true), LoadOutcome::Loaded);
    EXPECT_EQ(Bytes(0x100, 3), (std::vector<uint8_t>{0xC3, 0x00, 0x01}));
    EXPECT_EQ(m.Mem.At(0, 0), 0);  // the extended address record stores nothing
    EXPECT_EQ(m.Goto.Address, "0100");
    EXPECT_EQ(values.SaveAddress, 0x100);
    EXPECT_EQ(values.SaveEnd, 0x102);

    // The end record is a zero-length record like any other: its address is the
    // execution address and the reading goes on.
    const std::string ends = dir.Write("b.hex", ":00000001FF\n:01020000AA53\n");
    files.LoadIntelHexFile(ends, 0, false, true);
    EXPECT_EQ(m.Goto.Address, "0000");
    EXPECT_EQ(m.Mem.At(0x200, 0), 0xAA);
}

TEST_F(FilesTest, IntelHexRecordLayoutWithAndWithoutMod16) {
    for (int a = 0x100; a <= 0x120; ++a) m.Mem.At(static_cast<uint32_t>(a), 0) = static_cast<uint8_t>(a);
    m.Goto.Address = "100";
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
    EXPECT_EQ(m.Goto.Address, "0");
    EXPECT_EQ(values.SaveAddress, 0x1234);
    // The passes ran over the empty range the load leaves.
    EXPECT_EQ(fileHost.ProgressTitles.size(), 1u);
    EXPECT_EQ(m.LoadedLowAddress, 0xFFFF);
    EXPECT_EQ(m.LoadedHighAddress, 0);

    values.LoadCode = true;
    values.LoadSymbols = false;
    files.LoadIntelHexFile(file, 0, false, false);
    EXPECT_EQ(m.Mem.At(0x100, 0), 0xC3);
    EXPECT_EQ(dis.Symbols.SymbolCount(), 1);
    EXPECT_EQ(m.Goto.Address, "0200");
}

TEST_F(FilesTest, LoadCodeOffStoresNothingWhateverTheRecords) {
    const std::string records[] = {
        ":03010000C3000139",         // wrong checksum
        ":03010000C3G00138",         // not hex
        ":03FFFE00C300013C",         // past FFFFh
        ":020000040001F9\n:01000000AA55",  // above FFFFh
        ":" + std::string(5000, '0'),  // execution address
    };
    values.LoadCode = false;
    for (const std::string& record : records) {
        dis.Symbols.ClearSymbols();
        fileHost.Boxes.clear();
        const std::string file =
            dir.Write("d.hex", " 1 HERE 0100\n$\n" + record + "\n:03010000C3000138\n 2 AFTER 0200\n");
        EXPECT_EQ(files.LoadIntelHexFile(file, 0, false, true), LoadOutcome::Loaded) << record;
        EXPECT_TRUE(fileHost.Boxes.empty()) << record;
        ASSERT_EQ(dis.Symbols.SymbolCount(), 2) << record;
        EXPECT_EQ(dis.Symbols.Record(2).Value, 0x200);
        EXPECT_EQ(m.Mem.At(0x100, 0), 0x00);
        EXPECT_EQ(m.Mem.At(0xFFFE, 0), 0x00);
        EXPECT_EQ(m.Goto.Address, "0");
    }
}

TEST_F(FilesTest, FullSymbolTableEmptiesItAndKeepsTheCode) {
    std::string text;
    for (int i = 0; i <= kMaxSymbols; ++i) text += " " + std::to_string(i) + " S" + std::to_string(i) + " 0100\n";
    text += ":03010000C3000138\n";
    EXPECT_EQ(files.LoadIntelHexFile(dir.Write("full.hex", text), 0, false, true), LoadOutcome::Loaded);
    EXPECT_EQ(dis.Symbols.SymbolCount(), 0);
    ASSERT_EQ(fileHost.Boxes.size(), 1u);
    EXPECT_EQ(fileHost.Boxes[0].Title, "Symbol Load Error");
    EXPECT_EQ(m.Mem.At(0x100, 0), 0xC3);
}

std::vector<uint8_t> Sixteen(std::vector<uint8_t> bytes) {
    bytes.resize(16, 0);
    return bytes;
}

struct StoredRun {
    int32_t Address;
    std::vector<uint8_t> Bytes;
};

struct ReadCase {
    const char* Name;  // the extension picks the reader
    std::string Content;
    std::vector<StoredRun> Stored;  // the only bytes of bank 0 that change
    const char* Execution;          // the box's text afterwards; "1234" before
    const char* BoxTitle;           // of the one message box; "" for none
    int32_t SaveAddress;            // 4444h and 5555h before
    int32_t SaveEnd;
    LoadOutcome Outcome = LoadOutcome::Loaded;
};

// The text readers read what they can: fields that are not hex read as 0, checksums are not
// examined, other lines are skipped; data past FFFFh is stored up to FFFFh and ends the
// reading; an .ent execution line without a blank is a failure. What was read stays.
TEST_F(FilesTest, TextReadersReadWhatTheyCanAndStopAtTheEndOfMemory) {
    const char* kPastEnd = "Error";
    const char* kFailure = "Load File Error";
    const LoadOutcome kCut = LoadOutcome::Cut;  // stored up to FFFFh
    const int32_t kNone = 0xFFFF;  // the save range of a load that stored nothing: FFFFh to 0
    const ReadCase cases[] = {
        // Intel hex.
        {"checksum.hex", ":03010000C3000139\n", {{0x100, {0xC3, 0x00, 0x01}}}, "1234", "", 0x100, 0x102},
        {"pairs.hex", ":05010000C3ZZ01\n", {{0x100, {0xC3, 0x00, 0x01, 0x00, 0x00}}}, "1234", "", 0x100, 0x104},
        {"length.hex", ":ZZ0100000000\n", {}, "0100", "", kNone, 0},
        {"address.hex", ":030G0000C3000138\n:01020000AA53\n", {{0x200, {0xAA}}}, "1234", "", 0x200, 0x200},
        {"eof.hex", ":00000001FF\n:01020000AA53\n", {{0x200, {0xAA}}}, "0000", "", 0x200, 0x200},
        {"type06.hex", ":02010006AABBEB\n", {{0x100, {0xAA, 0xBB}}}, "1234", "", 0x100, 0x101},
        {"long.hex", ":" + std::string(5000, '0') + "\n", {}, "0000", "", kNone, 0},
        {"linear.hex", ":020000040000FA\n:01020000AA53\n", {{0x200, {0xAA}}}, "1234", "", 0x200, 0x200},
        {"segment.hex", ":020000020010EC\n:01000000BB44\n", {{0x100, {0xBB}}}, "1234", "", 0x100, 0x100},
        {"start.hex", ":0400000300000100F8\n:0400000500000100F6\n", {}, "1234", "", kNone, 0},
        {"above.hex", ":020000040001F9\n:01000000BB44\n:01030000CC30\n", {}, "1234", kPastEnd, kNone, 0, kCut},
        {"past.hex", ":01FF0000DD23\n:04FFFE00C3000138\n:00010000FF\n:01030000CC30\n",
         {{0xFF00, {0xDD}}, {0xFFFE, {0xC3, 0x00}}}, "1234", kPastEnd, 0xFF00, 0xFFFF, kCut},
        // S-records.
        {"sum.mx", "S1060100C3000135\n", {{0x100, {0xC3, 0x00, 0x01}}}, "1234", "", 0x100, 0x102},
        {"pairs.mx", "S1070100C3XX01\n", {{0x100, {0xC3, 0x00, 0x01, 0x00}}}, "1234", "", 0x100, 0x103},
        {"address.mx", "S10601G0C3000134\n", {{0x000, {0xC3, 0x00, 0x01}}}, "1234", "", 0x000, 0x002},
        {"count.mx", "S1030100FB\nS1ZZ0200AA\n", {}, "1234", "", kNone, 0},
        {"other.mx", "S403000AF2\n S1060100C3000134\nX1060100C3000134\ns1060200c3000133\n",
         {{0x200, {0xC3, 0x00, 0x01}}}, "1234", "", 0x200, 0x202},
        {"wide.mx", "S207000100C3000133\nS30800000200AABBCCCF\n",
         {{0x100, {0xC3, 0x00, 0x01}}, {0x200, {0xAA, 0xBB, 0xCC}}}, "1234", "", 0x100, 0x202},
        {"s8.mx", "S804000200F9\n", {}, "0200", "", kNone, 0},
        {"s7.mx", "S804010000FA\nS70500000300F7\n", {}, "0300", "", kNone, 0},
        {"above.mx", "S1040100DD1D\nS205010000AA4F\nS1040200BB3E\n", {{0x100, {0xDD}}}, "1234", kPastEnd, 0x100,
         0x100, kCut},
        {"past.mx", "S106FFFEC3000138\nS9030100FB\n", {{0xFFFE, {0xC3, 0x00}}}, "1234", kPastEnd, 0xFFFE, 0xFFFF,
         kCut},
        // .ent files.
        {"three.ent", "0100  C3 00 01\n", {{0x100, Sixteen({0xC3, 0x00, 0x01})}}, "1234", "", 0x100, 0x10F},
        {"pairs.ent", "0100: C3 0X 01\n", {{0x100, Sixteen({0xC3, 0x00, 0x01})}}, "1234", "", 0x100, 0x10F},
        {"address.ent", "01G0  C3 00 01\n", {{0x000, Sixteen({0xC3, 0x00, 0x01})}}, "1234", "", 0x000, 0x00F},
        {"blank.ent", "\n   \n\t\n", {}, "1234", "", kNone, 0},
        {"exec.ent", "EN 100\n", {}, "100", "", kNone, 0},
        {"exec4.ent", "0100  AA\nen 0100 start\n", {{0x100, Sixteen({0xAA})}}, "0100", "", 0x100, 0x10F},
        {"top.ent", "FFF8  11 22 33 44 55 66 77 88 99 AA\n0100  C3\n",
         {{0xFFF8, {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88}}}, "1234", kPastEnd, 0xFFF8, 0xFFFF, kCut},
        {"noblank.ent", "0100  C3\nend\n0200  AA\n", {{0x100, Sixteen({0xC3})}}, "1234", kFailure, 0x4444, 0x5555,
         LoadOutcome::Failed},
    };
    for (const ReadCase& c : cases) {
        const std::vector<uint8_t> before(0x10000, 0xEE);
        Put(0, before);
        std::vector<uint8_t> expected = before;
        for (const StoredRun& run : c.Stored)
            std::copy(run.Bytes.begin(), run.Bytes.end(), expected.begin() + run.Address);
        values.SaveAddress = 0x4444;
        values.SaveEnd = 0x5555;
        m.Goto.Address = "1234";
        fileHost.Boxes.clear();
        const std::string name = c.Name;
        const std::string file = dir.Write(name, c.Content);
        LoadOutcome outcome;
        if (name.ends_with(".hex")) {
            outcome = files.LoadIntelHexFile(file, 0, false, false);
        } else if (name.ends_with(".mx")) {
            outcome = files.LoadSRecordFile(file, 0, false, false);
        } else {
            outcome = files.LoadEntFile(file, 0, false, false);
        }
        EXPECT_EQ(outcome, c.Outcome) << name;
        const std::vector<uint8_t> after = Bytes(0, 0x10000);
        const auto differs = std::mismatch(after.begin(), after.end(), expected.begin());
        EXPECT_EQ(differs.first, after.end()) << name << ": first wrong byte at " << (differs.first - after.begin());
        EXPECT_EQ(m.Goto.Address, c.Execution) << name;
        EXPECT_EQ(values.SaveAddress, c.SaveAddress) << name;
        EXPECT_EQ(values.SaveEnd, c.SaveEnd) << name;
        const std::string title = c.BoxTitle;
        if (title.empty()) {
            EXPECT_TRUE(fileHost.Boxes.empty()) << name << ": " << fileHost.Boxes[0].Text;
            continue;
        }
        ASSERT_EQ(fileHost.Boxes.size(), 1u) << name;
        EXPECT_EQ(fileHost.Boxes[0].Title, title) << name;
        EXPECT_EQ(fileHost.Boxes[0].Buttons, MsgButtons::Ok) << name;
        EXPECT_EQ(fileHost.Boxes[0].Text, title == kPastEnd ? "Attempting to load pass end of memory"
                                                            : "Error # 5 was generated by Navo\r\n"
                                                              "Line 2: the execution line holds no blank")
            << name;
    }
}

TEST_F(FilesTest, TextLoadsAskOnceAtTheEndOfTheBank) {
    m.Mem.SetCommonAddresses(0xC0, 0xFF);
    // No: the bytes below C000h stay, and nothing after is read.
    fileHost.Answers = {MsgResult::No};
    const std::string file = dir.Write("b.hex", ":04BFFE00AABBCCDDBE\n:00020000FE\n");
    EXPECT_EQ(files.LoadIntelHexFile(file, 3, false, false), LoadOutcome::Loaded);
    ASSERT_EQ(fileHost.Boxes.size(), 1u);
    EXPECT_EQ(fileHost.Boxes[0].Text, "Bank Ends at BFFF\r\n\r\nDo you want to continue?");
    EXPECT_EQ(Bytes(0xBFFE, 3, 3), (std::vector<uint8_t>{0xAA, 0xBB, 0x00}));
    EXPECT_EQ(m.Goto.Address, "0");
    EXPECT_EQ(values.SaveAddress, 0xBFFE);
    EXPECT_EQ(values.SaveEnd, 0xBFFF);

    // Data above FFFFh meets the end of the bank first, then the end of memory.
    fileHost.Boxes.clear();
    files.LoadSRecordFile(dir.Write("c.mx", "S205010000AA4F\n"), 3, false, false);
    ASSERT_EQ(fileHost.Boxes.size(), 2u);
    EXPECT_EQ(fileHost.Boxes[0].Title, "Attempting to load pass end of bank");
    EXPECT_EQ(fileHost.Boxes[1].Title, "Error");
    EXPECT_EQ(m.Mem.At(0x0000, 3), 0x00);
}

TEST_F(FilesTest, SRecordsReadAndWritten) {
    Put(0x100, {0xC3, 0x00, 0x01});
    EXPECT_EQ(SRecordLine(m.Mem, 0x100, 0x102, 0), "S1060100C3000134");
    m.Goto.Address = "0100";
    ASSERT_TRUE(files.SaveSRecordFile(dir.File("a.mx"), 0x100, 3, 0, true));
    EXPECT_EQ(TempFolder::Read(dir.File("a.mx")), "S1060100C3000134\r\nS9030100FB\r\n");

    m.Mem.Clear();
    m.Goto.Address = "";
    const std::string file = dir.Write("b.mx", "S00600004844521B\ns1060100c3000134\n\n text\nS503000AF2\nS9030100FB\n");
    EXPECT_EQ(files.LoadSRecordFile(file, 0, false, false), LoadOutcome::Loaded);
    EXPECT_EQ(Bytes(0x100, 3), (std::vector<uint8_t>{0xC3, 0x00, 0x01}));
    EXPECT_EQ(m.Goto.Address, "0100");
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
