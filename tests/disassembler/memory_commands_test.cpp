// The file commands: format by extension, when the dialogs and questions come, and the
// definition file commands' name checks.
#include <gtest/gtest.h>

#include "disassembler/data_definition_file.h"
#include "disassembler/load_save_form.h"
#include "disassembler/memory_commands.h"
#include "disassembler/progress_range.h"
#include "files_fixture.h"
#include "iobus/io_system.h"

namespace navo::testing {
namespace {

class CommandsTest : public FilesTest {
protected:
    CommandsTest() : io(m), commands(m, dis, io.Router, fileHost, values) {}
    IoSystem io;
    MemoryCommands commands;
};

TEST_F(CommandsTest, FormatComesFromTheExtensionInAnyCase) {
    EXPECT_EQ(LoadFormatOf("PROG.HEX"), MemoryFileFormat::IntelHex);
    EXPECT_EQ(LoadFormatOf("a.Ihx"), MemoryFileFormat::IntelHex);
    EXPECT_EQ(LoadFormatOf("a.COM"), MemoryFileFormat::Binary);
    EXPECT_EQ(LoadFormatOf("a.mx"), MemoryFileFormat::SRecord);
    EXPECT_EQ(LoadFormatOf("a.ent"), MemoryFileFormat::Ent);
    EXPECT_EQ(LoadFormatOf("a.dasm"), MemoryFileFormat::Unknown);
    EXPECT_EQ(SaveFormatOf("a.DLST"), MemoryFileFormat::Listing);
    EXPECT_EQ(SaveFormatOf("a.dump"), MemoryFileFormat::Dump);
    EXPECT_EQ(SaveFormatOf("a.ent"), MemoryFileFormat::Unknown);
}

TEST_F(CommandsTest, TextImagesSkipTheDialogBinariesShowIt) {
    fileHost.FileNames = {dir.Write("PROG.HEX", ":03010000C3000138\n"), dir.Write("p.com", "\x76")};
    commands.LoadMemoryFile(false);
    EXPECT_TRUE(fileHost.LoadSaveShown.empty());
    EXPECT_EQ(m.Mem.At(0x100, 0), 0xC3);
    EXPECT_EQ(fileHost.Refreshes, 1);
    EXPECT_EQ(fileHost.Dialogs[0], "Open loadfiles");

    LoadSaveValues atTwo = values;
    atTwo.LoadAddress = 0x200;
    fileHost.DialogValues = atTwo;
    commands.LoadMemoryFile(true);
    EXPECT_EQ(fileHost.LoadSaveShown, (std::vector<std::string>{"load"}));
    EXPECT_EQ(m.Mem.At(0x200, 0), 0x76);
    EXPECT_FALSE(m.Mem.IsPageWritable(0, 0x200));
}

TEST_F(CommandsTest, ALoadThatEndsEarlyStillRefreshesTheDisplay) {
    fileHost.FileNames = {dir.Write("p.ent", "0100  C3 00 01\nEND\n")};
    commands.LoadMemoryFile(false);
    EXPECT_EQ(m.Mem.At(0x100, 0), 0xC3);
    ASSERT_EQ(fileHost.Boxes.size(), 1u);
    EXPECT_EQ(fileHost.Boxes[0].Title, "Load File Error");
    EXPECT_EQ(fileHost.Refreshes, 1);
}

TEST_F(CommandsTest, OtherNamesAskFirstAndCancelEndsTheCommand) {
    const std::string file = dir.Write("prog.img", "\x11");
    fileHost.FileNames = {file};
    fileHost.Answers = {MsgResult::No};
    commands.LoadMemoryFile(false);
    ASSERT_EQ(fileHost.Boxes.size(), 1u);
    EXPECT_EQ(fileHost.Boxes[0].Title, "Load Query");
    EXPECT_EQ(fileHost.Boxes[0].Text, "Unable to determine file format\r\n" + file + "\r\nShould I treat as binary?");
    EXPECT_TRUE(fileHost.LoadSaveShown.empty());

    fileHost.FileNames = {file};
    fileHost.AcceptLoadSave = false;
    commands.LoadMemoryFile(false);  // Yes, then Cancel in the dialog
    EXPECT_EQ(m.Mem.At(0x100, 0), 0x00);
    EXPECT_EQ(fileHost.Refreshes, 0);

    commands.LoadMemoryFile(false);  // cancelled file dialog
    EXPECT_EQ(commands.MemoryFileName, "");
}

// Before the reader starts: for a binary image, and for a file that turns out missing.
TEST_F(CommandsTest, LoadSymbolsEmptiesTheTableForABinaryAndAMissingFileToo) {
    for (const std::string& file : {dir.Write("x.bin", "\x01"), dir.File("none.hex"), dir.File("none.bin")}) {
        dis.Symbols.AddSymbol("OLD", 1, 0, 0);
        fileHost.FileNames = {file};
        commands.LoadMemoryFile(false);
        EXPECT_EQ(dis.Symbols.SymbolCount(), 0) << file;
    }
}

TEST_F(CommandsTest, SaveAsksForUnknownNamesAndUsesTheDialogsRange) {
    Put(0x100, {1, 2, 3, 4});
    LoadSaveValues range = values;
    range.SaveAddress = 0x101;
    range.SaveSize = 2;
    fileHost.DialogValues = range;
    fileHost.FileNames = {dir.File("notes.txt")};
    commands.SaveMemoryFile();
    ASSERT_EQ(fileHost.Boxes.size(), 1u);
    EXPECT_EQ(fileHost.Boxes[0].Title, "Save Query");
    EXPECT_EQ(TempFolder::Read(dir.File("notes.txt")), "\x02\x03");
    EXPECT_EQ(fileHost.LoadSaveShown, (std::vector<std::string>{"save"}));

    fileHost.FileNames = {dir.File("cancel.bin")};
    fileHost.AcceptLoadSave = false;
    commands.SaveMemoryFile();
    EXPECT_FALSE(std::filesystem::exists(dir.File("cancel.bin")));
}

TEST_F(CommandsTest, DefinitionFilesNeedTheirExtension) {
    fileHost.FileNames = {dir.File("remap.txt")};
    commands.SaveIORemapFile();
    ASSERT_EQ(fileHost.Boxes.size(), 1u);
    EXPECT_EQ(fileHost.Boxes[0].Title, "Refuse");
    EXPECT_EQ(fileHost.Boxes[0].Text, "Not a proper file Extension\r\n" + dir.File("remap.txt") + "\r\nMust be .IOM or .IOMAP");
    EXPECT_EQ(commands.MemoryFileName, dir.File("remap.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir.File("remap.txt")));
    EXPECT_EQ(fileHost.Dialogs[0], "Save ioRemapfiles");

    fileHost.FileNames = {dir.File("a.IOMAP"), dir.File("m.RWE"), dir.File("m.txt")};
    commands.SaveIORemapFile();
    EXPECT_TRUE(std::filesystem::exists(dir.File("a.IOMAP")));
    commands.SaveMemoryAttributesFile();
    EXPECT_TRUE(std::filesystem::exists(dir.File("m.RWE")));
    commands.LoadMemoryAttributesFile();
    EXPECT_EQ(fileHost.Boxes.back().Text, "Not a proper file Extension\r\n" + dir.File("m.txt") + "\r\nMust be .RWE");
    commands.LoadIORemapFile();  // cancelled
    EXPECT_EQ(commands.MemoryFileName, "");
}

TEST_F(CommandsTest, LoadDataDefinitionReplacesTheTables) {
    dis.Areas.SetDataArea(1, 0x10, 0x20, 0);
    SaveDataAreaFile(dis.Areas, fileHost, dir.File("d.dad"));
    dis.Areas.SetDataArea(1, 0x500, 0x600, 0);
    dis.Areas.RSTParameterTable[0] = 3;
    fileHost.FileNames = {dir.File("d.dad")};
    commands.LoadDataDefinition();
    EXPECT_EQ(dis.Areas.DataAreaCount(), 1);
    EXPECT_EQ(dis.Areas.RSTParameterTable[0], 0);
    EXPECT_EQ(fileHost.Dialogs.back(), "Open dad");
}

TEST(LoadSaveForm, SizeFollowsStartAndEnd) {
    LoadSaveValues v;
    v.SaveAddress = 0x100;
    v.SaveEnd = 0x1FF;
    v.LoadBank = 0xF;
    LoadSaveForm f;
    f.Fill(v);
    EXPECT_EQ(f.SaveSize, "100");
    EXPECT_EQ(f.LoadBank, "F");
    f.SaveEnd = "FE";
    f.UpdateSize();
    EXPECT_EQ(f.SaveSize, "FFFFFFFF");
    EXPECT_FALSE(f.IsValid(LoadSaveBox::SaveSize));
    EXPECT_EQ(f.Problems(), "1 <= Save size <= 10000 (65536)\r\n");
    // Editing the size leaves the end as it was; both are stored as shown.
    f.SaveSize = "20";
    f.Store(v);
    EXPECT_EQ(v.SaveSize, 0x20);
    EXPECT_EQ(v.SaveEnd, 0xFE);
}

TEST(LoadSaveForm, BoxRules) {
    struct Case {
        LoadSaveBox Box;
        const char* Text;
        bool Valid;
    };
    const Case cases[] = {
        {LoadSaveBox::LoadBank, "0", true},      {LoadSaveBox::LoadBank, "0F", true},
        {LoadSaveBox::SaveBank, " f ", true},    {LoadSaveBox::SaveBank, "10", false},
        {LoadSaveBox::SaveBank, "", false},      {LoadSaveBox::SaveSize, "10000", true},
        {LoadSaveBox::SaveSize, "10001", false}, {LoadSaveBox::SaveSize, "0", false},
        {LoadSaveBox::SaveSize, "00001", true},  {LoadSaveBox::LoadAddress, "FFFF", true},
        {LoadSaveBox::LoadAddress, "10000", false}, {LoadSaveBox::SaveEnd, "00ffff", true},
        {LoadSaveBox::SaveAddress, "12G", false},
    };
    for (const Case& c : cases) {
        LoadSaveForm f;
        f.Text(c.Box) = c.Text;
        EXPECT_EQ(f.IsValid(c.Box), c.Valid) << c.Text;
    }
    LoadSaveForm empty;
    EXPECT_EQ(empty.Problems(),
              "0 <= Load Bank <= F (15)\r\n0 <= Load Address <= ffff (65535)\r\n0 <= Save Bank <= F (15)\r\n"
              "0 <= Save Address <= ffff (65535)\r\n0 <= Save End <= ffff (65535)\r\n"
              "1 <= Save size <= 10000 (65536)\r\n");
    EXPECT_EQ(LoadSaveTitle(true, "load"), "Load/Save Properties");
    EXPECT_EQ(LoadSaveTitle(false, "Load"), "Load File into Memory");
    EXPECT_EQ(LoadSaveTitle(false, "save"), "Save Memory to File");
}

TEST(ProgressRange, RangeAndValueRules) {
    ProgressRange p;
    p.SetMinMAx(0, 6);
    p.SetValue(3);
    p.SetValue(7);
    EXPECT_EQ(p.Value, 3);
    p.SetMinMAx(5, 5);
    EXPECT_EQ(p.Minimum, 0);
    EXPECT_EQ(p.Maximum, 32767);
    p.SetMinMAx(0, 40000);
    EXPECT_EQ(p.Maximum, 32767);
    p.SetMinMAx(0, 0);
    EXPECT_EQ(p.Maximum, 32767);
    p.SetMinMAx(10, 20);
    EXPECT_EQ(p.Value, 10);
}

}  // namespace
}  // namespace navo::testing
