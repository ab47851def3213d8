// The data definition file and the port remap file.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/host/binary_io.h"
#include "disassembler/data_definition_file.h"
#include "disassembler/port_remap_file.h"
#include "fake_file_host.h"
#include "files_fixture.h"
#include "iobus/io_system.h"
#include "testkit/file_size_limit.h"

namespace navo::testing {
namespace {

// The string is built from an iterator range, so zero bytes inside the data are kept. Building it
// from a character pointer would stop at the first zero, and nearly all of these files contain
// some.
std::string Bytes(const ByteWriter& w) { return {w.Data().begin(), w.Data().end()}; }
using Areas = std::vector<std::tuple<int32_t, int32_t, int>>;
// Records come out in table order, so comparing two of these lists checks the order of the areas
// as well as their limits and banks.
Areas AreasOf(const DataAreas& d) {
    Areas out;
    for (const DataAreaRecord& a : d.DataAreaTable) out.emplace_back(a.Start, a.End, a.Bank);
    return out;
}

// GoogleTest builds a new fixture for each test, so every test starts with fresh tables, no
// recorded message boxes and its own folder.
class DataDefinitionTest : public ::testing::Test {
protected:
    DataAreas areas;
    FakeFileHost host;
    TempFolder dir;
};

TEST_F(DataDefinitionTest, EmptyTablesMakeASixteenByteFile) {
    ASSERT_TRUE(SaveDataAreaFile(areas, host, dir.File("e.dad")));
    // The sixteen bytes are the magic 6E95A2C3h with its low byte first, a four-byte area count of
    // zero and eight zero RST counts. Both strings are given explicit lengths because the zeros
    // are part of what is compared.
    EXPECT_EQ(TempFolder::Read(dir.File("e.dad")), std::string("\xC3\xA2\x95\x6E", 4) + std::string(12, '\0'));
}

TEST_F(DataDefinitionTest, AFailedWriteIsReportedAndKeepsTheOldFile) {
    const std::string file = dir.Write("keep.dad", "old");
    {
        // The inner block destroys the limit before the old file is read back, so only the save
        // runs under it.
        const FileSizeLimit noRoom(0);  // no byte can be written
        EXPECT_FALSE(SaveDataAreaFile(areas, host, file));
    }
    EXPECT_EQ(TempFolder::Read(file), "old");
    ASSERT_EQ(host.Boxes.size(), 1u);
    EXPECT_EQ(host.Boxes[0].Title, "Error Writing Data Area Definition file");
}

TEST_F(DataDefinitionTest, SavedFileLoadsBackAndAddingMerges) {
    // The three areas are set in the order bank 0, 255, 3, with the lowest address last. The load
    // below expects the same order, so neither addresses nor bank numbers sort the table across
    // banks.
    areas.SetDataArea(1, 0x100, 0x1FF, 0);
    areas.SetDataArea(1, 0x400, 0x40F, 255);
    areas.SetDataArea(1, 0x20, 0x2F, 3);
    areas.RSTParameterTable = {0, 2, 0, 0, 0, 0, 0, 1};
    ASSERT_TRUE(SaveDataAreaFile(areas, host, dir.File("a.dad")));
    const Areas saved = AreasOf(areas);

    DataAreas loaded;
    // This area is in none of the files. It has to be gone after the load, which shows that a last
    // argument of true replaces the table instead of adding to it.
    loaded.SetDataArea(1, 0x9000, 0x9000, 0);
    ASSERT_TRUE(LoadDataAreaFile(loaded, host, dir.File("a.dad"), 0, true));
    EXPECT_EQ(AreasOf(loaded), (Areas{{0x100, 0x1FF, 0}, {0x400, 0x40F, 255}, {0x20, 0x2F, 3}}));
    EXPECT_EQ(loaded.RSTParameterTable, areas.RSTParameterTable);

    // Adding: the file's area touches a held one and merges; twice is the same as once.
    DataAreas held;
    // The file holds 0100h to 01FFh in the same bank, which ends right before this area starts, so
    // the two become 0100h to 02FFh.
    held.SetDataArea(1, 0x200, 0x2FF, 0);
    // The RST counts are not merged as areas are. Even when adding, the file's eight counts
    // replace the held ones, so this 9 ends as the file's 0.
    held.RSTParameterTable[3] = 9;
    LoadDataAreaFile(held, host, dir.File("a.dad"), 0, false);
    LoadDataAreaFile(held, host, dir.File("a.dad"), 0, false);
    EXPECT_EQ(AreasOf(held), (Areas{{0x100, 0x2FF, 0}, {0x400, 0x40F, 255}, {0x20, 0x2F, 3}}));
    EXPECT_EQ(held.RSTParameterTable, areas.RSTParameterTable);
    EXPECT_TRUE(host.Boxes.empty());
}

TEST_F(DataDefinitionTest, OlderLayouts) {
    ByteWriter pairs;
    // This layout is the magic followed by start and end pairs up to the end of the file, with
    // neither a count nor a bank.
    pairs.U32(0x45DE4563);
    // The pairs run 0 to 1, 4 to 5, 8 to 9 and so on. Two free addresses lie between neighbours,
    // so nothing merges and each accepted pair takes a table entry of its own.
    for (int i = 0; i < 250; ++i) {
        pairs.I32(i * 4);
        pairs.I32(i * 4 + 1);
    }
    pairs.I32(0x5000);  // a record cut short
    LoadDataAreaFile(areas, host, dir.Write("p.dad", Bytes(pairs)), 0, true);
    // Of the 250 whole pairs 200 are kept, which is the capacity of the table. The surplus is
    // dropped and the areas that fit stay.
    EXPECT_EQ(areas.DataAreaCount(), 200);

    ByteWriter skip;
    skip.U32(0x901EFA94);
    for (int i = 0; i < 3; ++i) {
        skip.I32(0x100 * (i + 1));
        skip.I32(0x100 * (i + 1) + 7);
        // Each record of this layout ends in a two-byte field that the loader passes over. With
        // FFFFh in it the areas still come out in bank 0, so it is not taken as a bank.
        skip.U16(0xFFFF);
    }
    skip.I32(0x900);
    skip.I32(0x905);  // the last record without its skipped field is dropped
    LoadDataAreaFile(areas, host, dir.Write("s.dad", Bytes(skip)), 0, true);
    EXPECT_EQ(AreasOf(areas), (Areas{{0x100, 0x107, 0}, {0x200, 0x207, 0}, {0x300, 0x307, 0}}));

    ByteWriter counted;
    // This layout has an area count and eight RST counts before its records, and each record again
    // ends in a two-byte field that is skipped.
    counted.U32(0x8237FEDC);
    counted.I32(1);
    // The eight values all differ, so finding 8 in entry 7 shows that the counts are stored in
    // file order.
    counted.Bytes(std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8});
    counted.I32(0x10);
    counted.I32(0x20);
    counted.U16(0);
    LoadDataAreaFile(areas, host, dir.Write("c.dad", Bytes(counted)), 0, true);
    EXPECT_EQ(AreasOf(areas), (Areas{{0x10, 0x20, 0}}));
    EXPECT_EQ(areas.RSTParameterTable[7], 8);

    ByteWriter banked;
    // Here the area count is followed directly by the records, and each record ends in a one-byte
    // bank.
    banked.U32(0xAFC53694);
    banked.I32(1);
    banked.I32(0x30);
    banked.I32(0x40);
    banked.U8(3);
    // This load adds, so the area from the previous file stays. The RST counts stay too, because
    // there are none in the file to replace them.
    LoadDataAreaFile(areas, host, dir.Write("b.dad", Bytes(banked)), 0, false);
    EXPECT_EQ(AreasOf(areas), (Areas{{0x10, 0x20, 0}, {0x30, 0x40, 3}}));
    EXPECT_EQ(areas.RSTParameterTable[7], 8);  // that layout has no counts
    EXPECT_TRUE(host.Boxes.empty());
}

TEST_F(DataDefinitionTest, RefusedFilesKeepTheTables) {
    // Builds a file of the current layout that always holds exactly one record, whatever count is
    // passed. A count of 2 therefore promises a record that is not there.
    auto current = [](int32_t count, int32_t start, int32_t end, uint8_t bank) {
        ByteWriter w;
        w.U32(0x6E95A2C3);
        w.I32(count);
        // The filler is 4 while the held entry 2 is 5, so RST counts taken from a refused file
        // would show in the check below.
        w.Bytes(std::vector<uint8_t>(8, 4));
        w.I32(start);
        w.I32(end);
        w.U8(bank);
        return Bytes(w);
    };
    struct Case {
        std::string Content;
        const char* Title;
    };
    // An unknown magic gives the "Opening" title, and everything after that gives "Reading": a
    // magic cut short, a missing record, a negative count, bank 16, an end above FFFFh and a
    // negative start. Banks 0 to 15 and 255 are the values a record may carry.
    const Case cases[] = {
        {"\x01\x02\x03\x04 and more", "Error Opening Data Area Definition file"},
        {"\xC3\xA2", "Error Reading Data Area Definition file"},
        {current(2, 0x100, 0x1FF, 0), "Error Reading Data Area Definition file"},
        {current(-1, 0x100, 0x1FF, 0), "Error Reading Data Area Definition file"},
        {current(1, 0x100, 0x1FF, 16), "Error Reading Data Area Definition file"},
        {current(1, 0x100, 0x10000, 0), "Error Reading Data Area Definition file"},
        {current(1, -1, 0x10, 0), "Error Reading Data Area Definition file"},
    };
    // The tables are filled once, before the loop. Each case must leave them untouched, or the
    // cases after it fail as well.
    areas.SetDataArea(1, 0x700, 0x7FF, 1);
    areas.RSTParameterTable[2] = 5;
    for (const Case& c : cases) {
        host.Boxes.clear();
        const std::string file = dir.Write("bad.dad", c.Content);
        // Even a replacing load must leave the held area in place when the file is refused, so a
        // bad record may not cost the user the current table.
        EXPECT_FALSE(LoadDataAreaFile(areas, host, file, 0, true));
        EXPECT_EQ(AreasOf(areas), (Areas{{0x700, 0x7FF, 1}}));
        EXPECT_EQ(areas.RSTParameterTable[2], 5);
        ASSERT_EQ(host.Boxes.size(), 1u);
        EXPECT_EQ(host.Boxes[0].Title, c.Title);
        EXPECT_NE(host.Boxes[0].Text.find(file), std::string::npos);
    }
    EXPECT_FALSE(LoadDataAreaFile(areas, host, dir.File("none.dad"), 0, false));
    // Searching backwards from position 0 can only match at the start, so a result of 0 means that
    // the text begins with this phrase.
    EXPECT_EQ(host.Boxes.back().Text.rfind("Could not properly acquire file - ", 0), 0u);
    EXPECT_EQ(areas.DataAreaCount(), 1);
}

class PortRemapTest : public DisassemblerTest {
protected:
    // The I/O system is built on the machine of the base fixture. Base members are constructed
    // first and destroyed last, so the machine outlives it.
    PortRemapTest() : io(m) {}
    IoSystem io;
    FakeFileHost fileHost;
    TempFolder dir;
};

TEST_F(PortRemapTest, ResetTablesMakeTheDocumentedFileAndLoadBack) {
    io.Router.ResetIORemapTables();
    io.Router.SelectIOMap(4);
    io.Router.SelectPortValue(0);
    ASSERT_TRUE(WriteIORemapFile(io.Router, InstructionSet8080, fileHost, dir.File("r.iom")));
    const std::string bytes = TempFolder::Read(dir.File("r.iom"));
    // The size is 4 bytes of magic, four tables of 256 bytes and 3 setting bytes: 4 + 1024 + 3 =
    // 1031.
    ASSERT_EQ(bytes.size(), 1031u);
    EXPECT_EQ(bytes.substr(0, 4), "\xFC\x32\xDA\xE6");
    // After a reset each port leads to itself. Input ports start at offset 4 and output ports at
    // 260, which is 4 + 256.
    for (int p = 0; p < 256; ++p) {
        EXPECT_EQ(static_cast<uint8_t>(bytes[4 + p]), p);
        EXPECT_EQ(static_cast<uint8_t>(bytes[260 + p]), p);
    }
    // The input and output maps follow, 256 bytes each. FAh, which is 250, marks an entry that
    // goes through the system map.
    EXPECT_EQ(bytes.substr(516, 512), std::string(512, '\xFA'));
    // The last three bytes are the system map 4, the selector 0 for the unused port value, and 1
    // for the 8080.
    EXPECT_EQ(bytes.substr(1028), std::string("\x04\x00\x01", 3));

    // One table entry and all three settings are changed before the load, so a value that the file
    // failed to restore would show.
    io.Router.InPortRemap[5] = {9, 0};
    io.Router.SelectIOMap(1);
    io.Router.SelectPortValue(1);
    m.InstructionSet = InstructionSetZ80;
    ASSERT_TRUE(ReadIORemapFile(io.Router, fileHost, dir.File("r.iom")));
    EXPECT_EQ(io.Router.InPortRemap[5].Port, 5);
    EXPECT_EQ(io.Router.InPortRemap[5].Map, IOMapSystem);
    EXPECT_EQ(io.Router.SystemIOmap, 4);
    EXPECT_EQ(io.Router.UnusedPortValue, 0);
    // The processor choice goes past the router: reading the file switches the instruction set of
    // the machine itself.
    EXPECT_EQ(m.InstructionSet, InstructionSet8080);
}

TEST_F(PortRemapTest, EverySystemMapSavedLoadsBack) {
    // Any byte can be the system map (a guest or the command line sets 7 to 255 as well);
    // what is saved must load back.
    io.Router.ResetIORemapTables();
    // The counter is an int so that the loop can end after FFh. The range includes 250, the value
    // that marks an entry using the system map, which must work as a system map as well.
    for (int map = 0; map <= 0xFF; ++map) {
        io.Router.SelectIOMap(map);
        ASSERT_TRUE(WriteIORemapFile(io.Router, InstructionSetZ80, fileHost, dir.File("m.iom"))) << map;
        // Another map is selected before the load, so a read that left the map alone could not
        // pass. Map 2 needs a different stand-by, which is 3.
        io.Router.SelectIOMap(map == 2 ? 3 : 2);
        fileHost.Boxes.clear();
        EXPECT_TRUE(ReadIORemapFile(io.Router, fileHost, dir.File("m.iom"))) << map;
        EXPECT_EQ(io.Router.SystemIOmap, map);
        EXPECT_TRUE(fileHost.Boxes.empty()) << map;
    }
}

TEST_F(PortRemapTest, SystemMapAppliesOnlyWhenAnEntryUsesIt) {
    // Zero bytes send every port to port 0 through map 0. No entry carries the system marker, so
    // the system map byte set below has nothing to act on.
    std::string bytes(1031, '\0');
    bytes.replace(0, 4, "\xFC\x32\xDA\xE6");
    bytes[1028] = 6;  // system map
    bytes[1029] = 1;  // unused ports FFh
    bytes[1030] = 2;  // any processor but 1 is the Z80
    io.Router.SelectIOMap(3);
    io.Router.SelectPortValue(0);
    m.InstructionSet = InstructionSet8080;
    ASSERT_TRUE(ReadIORemapFile(io.Router, fileHost, dir.Write("n.iom", bytes)));
    // Map 6 from the file is ignored and 3 stays, while the unused port value and the processor
    // after it still take effect.
    EXPECT_EQ(io.Router.SystemIOmap, 3);
    EXPECT_EQ(io.Router.OutPortRemap[7].Map, 0);
    EXPECT_EQ(io.Router.UnusedPortValue, 0xFF);
    EXPECT_EQ(m.InstructionSet, InstructionSetZ80);
}

TEST_F(PortRemapTest, OldLayoutSetsTargetsThroughTheSystemMap) {
    // Bytes past the layout are not read; a file that ends in the output ports stops there,
    // the entries before its end replaced and no map set.
    for (const std::size_t size : {std::size_t{516}, std::size_t{700}, std::size_t{300}}) {
        std::string bytes(size, '\x33');
        bytes.replace(0, 4, "\x2D\x9C\xA4\xE8");
        io.Router.ResetIORemapTables();
        // The output entries get a port and a map that the file cannot produce, so the untouched
        // ones can be told from the replaced ones.
        for (PortRemapEntry& e : io.Router.OutPortRemap) e = {1, 5};
        io.Router.SelectIOMap(2);
        fileHost.Boxes.clear();
        const bool whole = size >= 516;
        EXPECT_EQ(ReadIORemapFile(io.Router, fileHost, dir.Write("o.iom", bytes)), whole) << size;
        EXPECT_EQ(io.Router.InPortRemap[1].Port, 0x33) << size;
        // This is the last output entry the file reaches: 300 - 4 - 256 - 1 = 39 for the short
        // file, held at 255 for the longer ones.
        EXPECT_EQ(io.Router.OutPortRemap[std::min<std::size_t>(size - 4 - 256 - 1, 255)].Port, 0x33) << size;
        EXPECT_EQ(io.Router.OutPortRemap[255].Port, whole ? 0x33 : 1) << size;
        EXPECT_EQ(io.Router.OutPortRemap[255].Map, whole ? IOMapSystem : 5) << size;
        // This layout has no system map byte, so the selected map stays while the entries are
        // pointed at it.
        EXPECT_EQ(io.Router.SystemIOmap, 2);
        EXPECT_EQ(fileHost.Boxes.size(), whole ? 0u : 1u) << size;
    }
}

TEST_F(PortRemapTest, AReadStopsAtAFaultKeepingWhatItTook) {
    // A file of the current layout: input entries to port 20h through map 250 (or map 4
    // where no entry uses the system map), output entries to 21h through map 3, unused
    // ports FFh, the Z80. Before each read: every entry to 11h through map 5, system map 2,
    // unused ports 00h, the 8080.
    struct Case {
        const char* What;
        std::size_t Size;
        uint8_t SystemMap;
        bool SystemMapUsed;
        std::size_t Taken;  // bytes after the magic that took effect
    };
    // A whole file has 1027 bytes after the magic, 1024 in the tables and 3 settings. An unused
    // system map byte still counts as taken, since the read goes on past it without a fault.
    const Case cases[] = {
        {"longer than the layout", 1100, 3, true, 1027},
        {"system map 7 used", 1031, 7, true, 1027},
        {"system map 7 unused", 1031, 7, false, 1027},
        {"ends in the input ports", 4 + 100, 3, true, 100},
        {"ends in the output maps", 4 + 900, 3, true, 900},
        {"ends before the unused-port byte", 1029, 3, true, 1025},
        {"ends before the processor byte", 1030, 3, true, 1026},
    };
    for (const Case& c : cases) {
        // The string starts at full length at least, so the replacements at fixed offsets stay in
        // range. It is cut to the size of the case, or extended with 66h, only afterwards.
        std::string bytes(std::max<std::size_t>(c.Size, 1031), '\0');
        bytes.replace(0, 4, "\xFC\x32\xDA\xE6");
        bytes.replace(4, 256, std::string(256, '\x20'));
        bytes.replace(260, 256, std::string(256, '\x21'));
        bytes.replace(516, 256, std::string(256, c.SystemMapUsed ? '\xFA' : '\x04'));
        bytes.replace(772, 256, std::string(256, '\x03'));
        bytes.replace(1028, 3, {static_cast<char>(c.SystemMap), '\x01', '\x00'});
        bytes.resize(c.Size, '\x66');
        for (PortRemapEntry& e : io.Router.InPortRemap) e = {0x11, 5};
        for (PortRemapEntry& e : io.Router.OutPortRemap) e = {0x11, 5};
        io.Router.SelectIOMap(2);
        io.Router.SelectPortValue(0);
        io.Router.SelectCPU(1);
        fileHost.Boxes.clear();
        const bool whole = c.Taken == 1027;
        EXPECT_EQ(ReadIORemapFile(io.Router, fileHost, dir.Write("r.iom", bytes)), whole) << c.What;
        // The tables are joined in file order, input ports, output ports, input maps, output maps,
        // so they compare directly with the bytes after the magic.
        std::string tables;
        for (const auto& e : io.Router.InPortRemap) tables += static_cast<char>(e.Port);
        for (const auto& e : io.Router.OutPortRemap) tables += static_cast<char>(e.Port);
        for (const auto& e : io.Router.InPortRemap) tables += static_cast<char>(e.Map);
        for (const auto& e : io.Router.OutPortRemap) tables += static_cast<char>(e.Map);
        // The table bytes up to the fault from the file, the rest as they were.
        const std::size_t tablesTaken = std::min<std::size_t>(c.Taken, 1024);
        const std::string before = std::string(512, '\x11') + std::string(512, '\x05');
        // With 900 bytes taken, both port tables and the input maps use 768. The remaining 132 go
        // to the output maps, and the last 124 of those keep map 5.
        EXPECT_EQ(tables, bytes.substr(4, tablesTaken) + before.substr(tablesTaken)) << c.What;
        // The settings are bytes 1025, 1026 and 1027 after the magic, and each applies as soon as
        // it is read. A file of 1029 bytes sets the system map but neither of the other two.
        EXPECT_EQ(io.Router.SystemIOmap, c.Taken >= 1025 && c.SystemMapUsed ? c.SystemMap : 2) << c.What;
        EXPECT_EQ(io.Router.UnusedPortValue, c.Taken >= 1026 ? 0xFF : 0x00) << c.What;
        EXPECT_EQ(m.InstructionSet, c.Taken >= 1027 ? InstructionSetZ80 : InstructionSet8080) << c.What;
        if (whole) {
            EXPECT_TRUE(fileHost.Boxes.empty()) << c.What;
        } else {
            // The assertion ends the test here if there is no box, because the lines below index
            // the first one.
            ASSERT_EQ(fileHost.Boxes.size(), 1u) << c.What;
            EXPECT_EQ(fileHost.Boxes[0].Title, "Error") << c.What;
            EXPECT_EQ(fileHost.Boxes[0].Text.rfind("I/O Remap file may be corrupt because\r\n", 0), 0u) << c.What;
        }
    }
}

TEST_F(PortRemapTest, RefusedFilesChangeNothing) {
    std::string attributes(4100, '\0');
    attributes.replace(0, 4, "\x23\x7D\x8E\xAD");
    io.Router.ResetIORemapTables();
    io.Router.InPortRemap[9] = {1, 2};
    // A file with a different magic and one that ends inside the right magic are refused with the
    // same message.
    for (const std::string& content : {attributes, std::string("\xFC\x32\xDA", 3)}) {
        fileHost.Boxes.clear();
        EXPECT_FALSE(ReadIORemapFile(io.Router, fileHost, dir.Write("bad.iom", content)));
        EXPECT_EQ(io.Router.InPortRemap[9].Port, 1);
        EXPECT_EQ(io.Router.InPortRemap[0].Map, IOMapSystem);
        ASSERT_EQ(fileHost.Boxes.size(), 1u);
        EXPECT_EQ(fileHost.Boxes[0].Title, "Error Reading File");
        EXPECT_EQ(fileHost.Boxes[0].Text, "File is NOT a I/O Remap File");
    }
    fileHost.Boxes.clear();
    // A file that does not exist fails without a box, unlike the data definition file, which
    // reports it.
    EXPECT_FALSE(ReadIORemapFile(io.Router, fileHost, dir.File("none.iom")));
    EXPECT_TRUE(fileHost.Boxes.empty());
}

}  // namespace
}  // namespace navo::testing
