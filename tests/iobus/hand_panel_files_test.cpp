// Panel files: their bytes, both layouts, the extensions, and what a damaged, foreign or
// missing file does to the panels.

#include <bit>
#include <fstream>

#include "core/host/binary_io.h"
#include "hand_panels_fixture.h"
#include "iobus/hand_panel_files.h"
#include "testkit/file_bytes.h"
#include "testkit/file_size_limit.h"

namespace navo::testing {
namespace {

// The stream is a temporary, so the file is closed when the statement ends and can be loaded at
// once. Binary mode keeps 0Ah bytes from being expanded on Windows.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

class HandPanelFilesTest : public HandPanelsTest {};

// The size is 13 header bytes (magic 4, count 1, width 4, height 4), two tables of 256 entries of
// 6 bytes, 13 + 2 * 1536 = 3085, and 41 bytes for each record without its caption. The count byte
// is 2 although three records follow, because record 0 is not counted.
TEST_F(HandPanelFilesTest, TwoPanelsWriteTheHeaderTablesAndThreeRecords) {
    AddPanel(0x10, true, false);
    AddPanel(0x11, false, true, true, true);
    // Empty captions make each record exactly 41 bytes, which the fixed offsets below depend on.
    for (int i = 0; i <= 2; ++i) panels.IOPanels[i].Caption.clear();
    const std::string path = Path("two.iop");
    panels.SaveToFile(path);
    const std::vector<uint8_t> bytes = FileBytes(path);
    ASSERT_EQ(bytes.size(), 3085u + 3 * 41);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 5), (std::vector<uint8_t>{0x15, 0xA0, 0x36, 0x2F, 2}));
    // Low byte first. The top byte is widened before the shift because 80h or more shifted by 24
    // would not fit an int.
    EXPECT_EQ(std::bit_cast<float>(bytes[5] | bytes[6] << 8 | bytes[7] << 16 | static_cast<uint32_t>(bytes[8]) << 24),
              kFirstWindowWidth);
    // Input entry of port 10h: panel 1, not monitoring, no wait; output of 11h: panel 2, both set.
    const std::size_t in10 = 13 + 6 * 0x10, out11 = 1549 + 6 * 0x11;
    // An entry is a two-byte panel number, low byte first, and two flags of two bytes each, with
    // true stored as FFFFh. Port 10h starts at 13 + 96 = 109.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + in10, bytes.begin() + in10 + 6),
              (std::vector<uint8_t>{1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + out11, bytes.begin() + out11 + 6),
              (std::vector<uint8_t>{2, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(bytes[13 + 6 * 0x12], 0xFF);  // unbound: 65535
    // Record 1 starts after record 0; its ports and roles.
    const std::size_t r1 = 3085 + 41;
    EXPECT_EQ(bytes[r1 + 12], 0x10);                 // InPort
    EXPECT_EQ(bytes[r1 + 13], 0xFF);                 // OutPort of a reset record
    EXPECT_EQ(bytes[r1 + 15], 0xFF);                 // Input
    EXPECT_EQ(bytes[r1 + 17], 0x00);                 // Output
    // Colours are stored low byte first, so 007800h reads 00h, then 78h.
    EXPECT_EQ(bytes[r1 + 21], 0x00);                 // iLEDoffColor 007800h
    EXPECT_EQ(bytes[r1 + 22], 0x78);
}

TEST_F(HandPanelFilesTest, ACaptionIsItsLengthAndItsBytes) {
    IOPanelRecord lamp;
    lamp.Caption = "Lamp";
    PanelsFile file;
    file.Records = {IOPanelRecord{}, lamp};
    // Record 0 has to be 41 bytes long for the next one to start at 3085 + 41.
    file.Records[0].Caption.clear();
    const std::vector<uint8_t> bytes = EncodePanelsFile(file);
    ASSERT_EQ(bytes.size(), 3085u + 41 + 45);
    const std::size_t r = 3085 + 41;
    // The length takes two bytes at offset 2 and the text follows at offset 4, so "Lamp" makes the
    // record 41 + 4 = 45 bytes.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + r + 2, bytes.begin() + r + 8),
              (std::vector<uint8_t>{4, 0, 0x4C, 0x61, 0x6D, 0x70}));

    // Windows-1252 bytes, the unassigned ones included, come back unchanged.
    std::vector<uint8_t> odd = bytes;
    const std::vector<uint8_t> caption = {0x80, 0x81, 0xE9, 0x9D};
    // Four bytes replace four, so the stored length stays valid.
    std::copy(caption.begin(), caption.end(), odd.begin() + r + 4);
    PanelsFile read;
    ASSERT_EQ(ParsePanelsFile(odd, read), PanelsFileResult::Read);
    // In memory the caption is Unicode: 80h becomes the euro sign, while 81h and 9Dh map to the
    // code points of the same number. As UTF-8 it takes 9 bytes, so the encoder must count the 4
    // bytes it writes and not the size of the string.
    EXPECT_EQ(read.Records[1].Caption, "\u20AC\u0081\u00E9\u009D");
    EXPECT_EQ(EncodePanelsFile(read), odd);
}

TEST_F(HandPanelFilesTest, OnlyIopAndIopanelNamesAreTaken) {
    for (const char* name : {"a.IOP", "b.iop", "c.IOPANEL", "d.IoPanel"}) {
        panels.SaveToFile(Path(name));
        EXPECT_TRUE(std::filesystem::exists(Path(name))) << name;
    }
    EXPECT_TRUE(host.Boxes.empty());
    const std::string txt = Path("e.txt");
    panels.SaveToFile(txt);
    EXPECT_FALSE(std::filesystem::exists(txt));
    ASSERT_EQ(host.Boxes.size(), 1u);
    EXPECT_EQ(host.Boxes[0].Title, "Refuse");
    EXPECT_EQ(host.Boxes[0].Text, "Not a proper file Extension\r\n" + txt + "\r\nMust be .IOP or .IOPANEL");
    // Refused or cancelled, an open leaves the panels as they are.
    AddPanel(1, true, false);
    // The name is refused before the current panels are touched, whereas a bad file with a proper
    // name empties the set. The empty name stands for a cancelled dialog.
    EXPECT_FALSE(panels.LoadFromFile(txt));
    EXPECT_FALSE(panels.LoadFromFile(""));
    // One panel was added, but PanelCount also counts slot 0, so 2 here means one panel and 1
    // means none.
    EXPECT_EQ(panels.PanelCount(), 2);
}

TEST_F(HandPanelFilesTest, AnOldFileBindsTheOutputFromTheFirstEntryAfterItsRecord) {
    IOPanelRecord out;
    out.Caption = "Old";
    out.OutPort = 0x42;
    out.Output = true;
    // The old layout has no port tables. After the same 13-byte header each record is followed by
    // two six-byte entries, first output, then input, so the file is put together by hand.
    ByteWriter w;
    w.U32(kOldPanelsFileMagic);
    w.U8(1);
    w.U32(std::bit_cast<uint32_t>(3000.0f));
    w.U32(std::bit_cast<uint32_t>(2000.0f));
    PanelsFile file;
    file.Records = {IOPanelRecord{}, out};
    // A record has the same bytes in both layouts, so the current encoder supplies them and only
    // the entries around them differ.
    const std::vector<uint8_t> current = EncodePanelsFile(file);
    // Record 0 with two unbound entries, then record 1 with its output and input entries.
    const auto record = [&](int i) {
        // Records vary in length, so the walk adds 41 plus the caption length of each one before
        // i. It uses only the low byte of that length, which is enough for captions under 256
        // bytes.
        std::size_t at = 3085;
        for (int k = 0; k < i; ++k) at += 41 + current[at + 2];
        return std::vector<uint8_t>(current.begin() + at, current.begin() + at + 41 + current[at + 2]);
    };
    const std::vector<uint8_t> unbound = {0xFF, 0xFF, 0, 0, 0, 0};
    w.Bytes(record(0));
    w.Bytes(unbound);
    w.Bytes(unbound);
    w.Bytes(record(1));
    w.Bytes(std::vector<uint8_t>{1, 0, 0xFF, 0xFF, 0, 0});  // output: panel 1, monitor only
    w.Bytes(std::vector<uint8_t>{1, 0, 0, 0, 0xFF, 0xFF});  // input: ignored, no input role
    const std::string path = Path("old.iopanel");
    WriteBytes(path, w.Data());

    ASSERT_TRUE(panels.LoadFromFile(path));
    EXPECT_EQ(panels.PanelCount(), 2);
    EXPECT_EQ(panels.Frame(1).Caption, "Old");
    EXPECT_EQ(io.Router.OutPortPanels[0x42].Panel, 1);
    EXPECT_TRUE(io.Router.OutPortPanels[0x42].MonitorOnly);
    EXPECT_FALSE(io.Router.OutPortPanels[0x42].DoIOWait);
    // The second entry names panel 1 too, but the record has only the output role, so no input
    // binding appears.
    EXPECT_EQ(io.Router.InPortPanels[0xFF].Panel, kNoPanel);
    EXPECT_FLOAT_EQ(panels.WindowWidth, 3000);
    EXPECT_FLOAT_EQ(panels.WindowHeight, 2000);
}

TEST_F(HandPanelFilesTest, WriteReadWriteGivesTheSameBytesAndTheSamePanels) {
    const int a = AddPanel(0x20, true, false, false, true);
    const int b = AddPanel(0x21, true, true, true, false);
    panels.IOPanels[a].Caption = "Sw\u00E9";
    panels.IOPanels[b].HexLabel = true;
    panels.IOPanels[b].Value = 0x3C;
    panels.IOPanels[b].Left = 812.5f;
    panels.WindowWidth = 6000;
    const std::string first = Path("first.iop"), second = Path("second.iop");
    panels.SaveToFile(first);
    // Copies, because loading rewrites the router's own tables and they could not be compared with
    // themselves afterwards.
    const std::array<PanelPortEntry, 256> in = io.Router.InPortPanels, out = io.Router.OutPortPanels;
    const IOPanelRecord recordB = panels.IOPanels[b];

    // Cleared so that the 6000 checked below can only come from the file.
    panels.WindowWidth = 0;
    ASSERT_TRUE(panels.LoadFromFile(first));
    EXPECT_EQ(panels.PanelCount(), 3);
    EXPECT_FLOAT_EQ(panels.WindowWidth, 6000);
    EXPECT_EQ(panels.IOPanels[b], recordB);
    EXPECT_FLOAT_EQ(panels.Frame(b).Left, 812.5f);
    EXPECT_EQ(panels.Frame(a).Caption, "Sw\u00E9");
    for (int p = 0; p < 256; ++p) {
        EXPECT_EQ(io.Router.InPortPanels[p].Panel, in[p].Panel) << p;
        EXPECT_EQ(io.Router.OutPortPanels[p].MonitorOnly, out[p].MonitorOnly) << p;
    }
    panels.SaveToFile(second);
    // Equal bytes after a load and a second save show that no stored field is lost or altered,
    // including those not checked one by one above.
    EXPECT_EQ(FileBytes(second), FileBytes(first));
    // The traffic reaches the same panels as before.
    io.Router.OutPort(0x21, 0x99);
    // The value was 3Ch when saved, so 99h proves that the reloaded output binding of port 21h
    // leads to panel b.
    EXPECT_EQ(panels.IOPanels[b].Value, 0x99);
}

TEST_F(HandPanelFilesTest, DamagedForeignAndMissingFiles) {
    AddPanel(0x20, true, false);
    AddPanel(0x21, false, true);
    const std::string good = Path("good.iop");
    panels.SaveToFile(good);
    const std::vector<uint8_t> bytes = FileBytes(good);

    // Cut anywhere: the whole set is dropped with the message.
    for (std::size_t length : {std::size_t{2}, std::size_t{4}, std::size_t{12}, std::size_t{2000},
                               std::size_t{3085}, bytes.size() - 1}) {
        SCOPED_TRACE(length);
        // Loaded afresh for each length, since the previous cut has emptied the set and the checks
        // below would otherwise prove nothing.
        ASSERT_TRUE(panels.LoadFromFile(good));
        host.Boxes.clear();
        const std::string cut = Path("cut.iop");
        WriteBytes(cut, std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)));
        EXPECT_FALSE(panels.LoadFromFile(cut));
        ASSERT_EQ(host.Boxes.size(), 1u);
        EXPECT_EQ(host.Boxes[0].Title, "Error");
        // rfind with position 0 tests only the start of the text, leaving the error number open.
        EXPECT_EQ(host.Boxes[0].Text.rfind("Failed to load Panels\rError # ", 0), 0u) << host.Boxes[0].Text;
        EXPECT_EQ(panels.PanelCount(), 1);
        EXPECT_EQ(io.Router.InPortPanels[0x20].Panel, kNoPanel);
    }

    // A foreign file: the panels are gone and the window stays empty.
    ASSERT_TRUE(panels.LoadFromFile(good));
    host.Boxes.clear();
    const std::string foreign = Path("foreign.iop");
    // Also far too short for the tables, yet the message is the one for a foreign file: the magic
    // is judged before the length.
    WriteBytes(foreign, std::vector<uint8_t>(100, 0x41));
    EXPECT_FALSE(panels.LoadFromFile(foreign));
    ASSERT_EQ(host.Boxes.size(), 1u);
    EXPECT_EQ(host.Boxes[0].Text, "File is NOT a I/O Panel File");
    EXPECT_EQ(host.Boxes[0].Title, "Error Reading File");
    EXPECT_EQ(panels.PanelCount(), 1);

    // A missing file counts as read, with no panels.
    ASSERT_TRUE(panels.LoadFromFile(good));
    host.Boxes.clear();
    // Returns true, unlike the damaged and foreign files, but still drops the panels and their
    // port bindings.
    EXPECT_TRUE(panels.LoadFromFile(Path("missing.iop")));
    EXPECT_TRUE(host.Boxes.empty());
    EXPECT_EQ(panels.PanelCount(), 1);
    EXPECT_EQ(io.Router.OutPortPanels[0x21].Panel, kNoPanel);
}

TEST_F(HandPanelFilesTest, AFileBindingToAMissingPanelIsNoBinding) {
    // Built as a PanelsFile and encoded directly, so that entries can name panels that do not
    // exist.
    PanelsFile file;
    IOPanelRecord bound;
    bound.InPort = 5;
    bound.Input = true;
    file.Records = {IOPanelRecord{}, bound};
    file.InPortPanels[5] = {1, false, false};
    file.InPortPanels[6] = {9, false, true};     // panel 9 of a file with one panel
    file.OutPortPanels[7] = {0x0101, false, false};  // its low byte names panel 1
    const std::string path = Path("damaged.iop");
    WriteBytes(path, EncodePanelsFile(file));
    ASSERT_TRUE(panels.LoadFromFile(path));
    EXPECT_EQ(io.Router.InPortPanels[5].Panel, 1);
    EXPECT_EQ(io.Router.InPortPanels[6].Panel, kNoPanel);
    // The wait flag goes with the binding, although the file sets it for port 6.
    EXPECT_FALSE(io.Router.InPortPanels[6].DoIOWait);
    // 0101h is 257, so the whole number must be checked before it is narrowed; cut to a byte it
    // would bind port 7 to panel 1.
    EXPECT_EQ(io.Router.OutPortPanels[7].Panel, kNoPanel);
    panels.IOPanels[1].Value = 0x66;
    EXPECT_EQ(io.Router.InPort(5), 0x66);
    io.Router.OutPort(7, 0x12);
    // Still 66h: the write to port 7 did not reach panel 1.
    EXPECT_EQ(panels.IOPanels[1].Value, 0x66);
}

TEST_F(HandPanelFilesTest, AFailedWriteKeepsTheOldFile) {
    const std::string path = Path("keep.iop");
    WriteBytes(path, {1, 2, 3});
    AddPanel(1, true, false);
    {
        // The block ends the limit before the file is read back and checked.
        const FileSizeLimit noRoom(0);  // no byte can be written
        panels.SaveToFile(path);
    }
    // The old bytes survive only if the target is not truncated before the new contents have been
    // written successfully.
    EXPECT_EQ(FileBytes(path), (std::vector<uint8_t>{1, 2, 3}));
    ASSERT_EQ(host.Boxes.size(), 1u);
    EXPECT_EQ(host.Boxes[0].Title, "Error");
}

}  // namespace
}  // namespace navo::testing
