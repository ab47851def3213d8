// Disk format files: the 146 bytes written, the four layouts read, and the files refused
// with every field left as it was.

#include "core/host/binary_io.h"
#include "diskformats/disk_format_file.h"
#include "format_fixture.h"

namespace navo::testing {
namespace {

// A layout A, B or C file from its fields, written by hand.
std::vector<uint8_t> HandMade(uint32_t magic, int16_t order, std::array<int16_t, 3> logSizes, int extra) {
    // The fields follow each other without padding, so the result is 66 bytes for layout A (extra
    // 0), 78 for B (1) and 142 for C (2). Each step of extra appends to the same start.
    ByteWriter w;
    w.U32(magic);
    w.I16(order);
    w.I16(1);    // OverRide BIOS
    w.I16(0);    // 16bit params
    w.I16(999);  // unused before layout D
    // Data, track 0 and system zone, in that order. Layouts A and B hold a size entry n here,
    // meaning 128 << n bytes, so 2 is 512; layout C holds the byte count itself.
    for (int16_t s : logSizes) w.I16(s);
    for (int32_t v : {26, 26, 26, 1, 1, 77, 1}) w.I32(v);
    for (int32_t v : {2, 3, 0x100, 0x200, 1}) w.I32(v);  // boot values
    if (extra >= 1) {                                     // layout B on
        // Three densities with track 0 in the middle, then the data kind. Layout B stores no kind
        // for the other zones, so loading has to copy this 8 to them.
        for (int16_t v : {2, 1, 2, 8}) w.I16(v);
        w.I32(1);
    }
    if (extra >= 2) {  // layout C
        // Track 0 kind, system kind, zone model and Use Pre/Post, where 2 is the greyed state.
        for (int16_t v : {7, 6, 0, 2}) w.I16(v);
        // Distinct values, 10 to 23, so an amble read from the wrong offset shows up as a wrong
        // number.
        for (int32_t i = 0; i < 14; ++i) w.I32(i + 10);
    }
    return w.Data();
}

class FormatFileTest : public FormatTest {
protected:
    void SetUp() override {
        // The drive table starts zeroed, and zero cylinders or heads break the input rules, which
        // would refuse a save. Drives 1 and 2 therefore both start from this valid geometry.
        DriveRecord& r = drives[2];
        r.Cylinders = 77, r.Heads = 1, r.SectorsPerTrack = 26, r.SectorsPerTrack0 = 26, r.SectorsPerSystemTrack = 26;
        r.DiskFormatName = "Before";
        drives[1] = r;
    }
    void Load(const std::string& name) {
        // Queued before the click, because the dialog runs inside it and takes the front answer. A
        // click that stops before its dialog leaves the answer in the queue.
        dialogs.Answers.push_back(dir.File(name));
        props.ClickLoadFromFile();
    }
    void Save(const std::string& name) {
        dialogs.Answers.push_back(dir.File(name));
        props.ClickSaveToFile();
    }
    // Every control's state, to see that a refused file changed nothing.
    std::vector<std::string> Snapshot() const {
        std::vector<std::string> all;
        // The colours are included so that a field turned red counts as a change too. What the
        // model keeps outside its controls, such as MemoryFileName, needs a check of its own.
        for (std::size_t i = 0; i < kDrivePropsControlCount; ++i) {
            const ControlState& s = props[static_cast<Ctl>(i)];
            all.push_back(s.Text + "|" + std::to_string(s.ListIndex) + "|" + std::to_string(s.Value) + "|" +
                          std::to_string(s.ForeColour) + "|" + std::to_string(s.BackColour));
        }
        return all;
    }
};

TEST_F(FormatFileTest, SavesLayoutDAndLoadsItBack) {
    Open(1);
    props.UserSelect(Ctl::comboDiskFormat, 9);
    props.UserText(Ctl::txtTrackPreAmbleSYS, "12");
    props.UserText(Ctl::comboPhySecSizeT0, "256");
    props.UserText(Ctl::lstLogSecSizeT0, "256");
    props.UserCheck(Ctl::chkUsePrePost, 1);
    // The mixed case checks that the extension is matched without regard to case and that the name
    // is kept as typed.
    Save("jade.FmT");
    EXPECT_TRUE(host.Boxes.empty());
    const auto bytes = dir.Read("jade.FmT");
    ASSERT_EQ(bytes.size(), 146u);
    // The layout D magic 0xAD6EFC6E, stored low byte first.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4), (std::vector<uint8_t>{0x6E, 0xFC, 0x6E, 0xAD}));
    EXPECT_EQ(props.MemoryFileName, dir.File("jade.FmT"));
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"jade.FmT"});  // no temporary file left
    // Taken while drive 1 is still open, since Open(2) refills the fields from another record.
    const DiskFormatFile saved = props.FormatFileFromFields();

    Open(2);
    Load("jade.FmT");
    EXPECT_EQ(props.FormatFileFromFields().Order, saved.Order);
    DiskFormatFile loaded = props.FormatFileFromFields();
    // Drive B: takes no boot values from the file.
    loaded.BootSector = saved.BootSector, loaded.BootLength = saved.BootLength;
    // With the five boot fields levelled, the comparison below covers what the file does hand over
    // to drive 2.
    loaded.BootLoadAddress = saved.BootLoadAddress, loaded.BootExecAddress = saved.BootExecAddress;
    loaded.BootBank = saved.BootBank;
    EXPECT_EQ(loaded, saved);
    // The file holds 3 from drive 1; drive 2 keeps showing its own 6.
    EXPECT_EQ(Text(Ctl::txtBootSector), "6");
    EXPECT_EQ(props[Ctl::comboDiskFormat].ListIndex, 0);
    EXPECT_EQ(Text(Ctl::lblFormatName), "jade.FmT");
    // One edited field is enough to end the link with the file, so the label gives up its name.
    props.UserText(Ctl::txtCylinders, "70");
    EXPECT_EQ(Text(Ctl::lblFormatName), "Custom");

    Open(1);
    // A value that differs from the file's 3, so the 3 seen after loading can't be a leftover.
    // Drive 1, unlike drive 2, does take the boot values.
    props.UserText(Ctl::txtBootSector, "5");
    Load("jade.FmT");
    EXPECT_EQ(Text(Ctl::txtBootSector), "3");
}

TEST_F(FormatFileTest, ListsWithoutSelectionRoundTripAsMinusOne) {
    // Values past the end of each list, which leave it without a selection.
    drives[2].Kind = 20, drives[2].Density = 7, drives[2].Order = 9, drives[2].FormatType = 4;
    Open(2);
    EXPECT_EQ(props[Ctl::comboDiskKind].ListIndex, -1);
    Save("none.fmt");
    const auto bytes = dir.Read("none.fmt");
    // Bytes 4 and 5 are the order: -1 as a 16-bit value is FF FF.
    EXPECT_EQ(bytes[4], 0xFF);
    EXPECT_EQ(bytes[5], 0xFF);
    // Valid selections now, so the -1 expected after loading has to come from the file.
    drives[2].Kind = 3, drives[2].Density = 1, drives[2].Order = 1, drives[2].FormatType = 1;
    Open(2);
    Load("none.fmt");
    for (Ctl list : {Ctl::comboDiskKind, Ctl::comboDData, Ctl::comboOrder, Ctl::comboHomoHetero})
        EXPECT_EQ(props[list].ListIndex, -1) << Info(list).Name;
    EXPECT_TRUE(host.Boxes.empty());
}

TEST_F(FormatFileTest, OlderLayoutsFillWhatTheyLack) {
    // Layout A: size entries, order 3 = order 0 in three zones, nothing past the boot values.
    dir.Write("a.fmt", HandMade(0x23EAF56C, 3, {2, 0, 1}, 0));
    Open(2);
    // Layout A has neither ambles nor Use Pre/Post. Setting both first shows that loading resets
    // them instead of leaving the old values.
    props.UserText(Ctl::txtSectorPreAmble, "8");
    props.UserCheck(Ctl::chkUsePrePost, 1);
    Load("a.fmt");
    EXPECT_TRUE(host.Boxes.empty());
    // Order 3 is split in two: order entry 0 here, and zone model 1 in the next line.
    EXPECT_EQ(props[Ctl::comboOrder].ListIndex, 0);
    EXPECT_EQ(props[Ctl::comboHomoHetero].ListIndex, 1);
    EXPECT_EQ(Text(Ctl::lstLogSecSize), "512");
    // Layout A has no physical sizes, so they follow the logical ones: entry 2 gives 128 << 2 =
    // 512, and the system zone's entry 1 gives 256.
    EXPECT_EQ(Text(Ctl::comboPhySecSize), "512");
    EXPECT_EQ(Text(Ctl::comboPhySecSizeSYS), "256");
    for (Ctl list : {Ctl::comboDiskKind, Ctl::comboDiskKindT0, Ctl::comboDData, Ctl::comboDSYS})
        EXPECT_EQ(props[list].ListIndex, 0) << Info(list).Name;
    EXPECT_EQ(Text(Ctl::txtSectorPreAmble), "0");
    EXPECT_EQ(props[Ctl::chkUsePrePost].Value, 0);
    EXPECT_EQ(props[Ctl::chkOverRideBios].Value, 1);
    EXPECT_EQ(props.EditFlag00(), 0);

    // Layout B: densities, data kind and flag word; the zone kinds copy the data kind.
    dir.Write("b.fmt", HandMade(0x32AE5FC6, 1, {0, 0, 0}, 1));
    // There is no Open between the loads, so anything layout A left behind and B fails to
    // overwrite would show here.
    Load("b.fmt");
    EXPECT_EQ(props[Ctl::comboOrder].ListIndex, 1);
    EXPECT_EQ(props[Ctl::comboHomoHetero].ListIndex, 0);
    EXPECT_EQ(props[Ctl::comboDT0].ListIndex, 1);
    EXPECT_EQ(props[Ctl::comboDiskKindSYS].ListIndex, 8);
    EXPECT_EQ(props[Ctl::chkDSIDMflag].Value, 1);
    EXPECT_EQ(Text(Ctl::comboPhySecSize), "128");

    // Layout C: byte sizes, its own zone model over order 3, pre/postambles; greyed
    // Use Pre/Post loads checked.
    dir.Write("c.fmt", HandMade(0xFDE5A699, 3, {256, 128, 128}, 2));
    Load("c.fmt");
    EXPECT_TRUE(host.Boxes.empty());
    // Order 3 gave zone model 1 in layout A; here the stored 0 wins.
    EXPECT_EQ(props[Ctl::comboHomoHetero].ListIndex, 0);
    EXPECT_EQ(props[Ctl::comboDiskKindT0].ListIndex, 7);
    EXPECT_EQ(props[Ctl::chkUsePrePost].Value, 1);
    EXPECT_EQ(Text(Ctl::txtDiskPreAmble), "10");
    EXPECT_EQ(Text(Ctl::txtSectorPostAmbleSYS), "23");
    EXPECT_EQ(Text(Ctl::lstLogSecSize), "256");
    EXPECT_EQ(Text(Ctl::comboPhySecSize), "256");
    EXPECT_EQ(Text(Ctl::lblFormatName), "c.fmt");
}

TEST_F(FormatFileTest, RefusedFilesChangeNothing) {
    std::vector<uint8_t> d(146, 0);
    {
        // A file the model itself saved is the base, so each patched case is wrong in just one
        // value.
        Open(2);
        Save("good.fmt");
        d = dir.Read("good.fmt");
    }
    auto patched = [&](std::size_t offset, int16_t value) {
        std::vector<uint8_t> bytes = d;
        // Low byte first, as in the file: -2 becomes FE FF.
        bytes[offset] = static_cast<uint8_t>(value);
        bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
        return bytes;
    };
    struct Case {
        const char* What;
        std::vector<uint8_t> Bytes;
        const char* Title;
        const char* TextStart;
    };
    // One byte under and one over the exact 146.
    std::vector<uint8_t> truncated(d.begin(), d.end() - 1), longer = d;
    longer.push_back(0);
    std::vector<uint8_t> badMagic = d;
    badMagic[0] ^= 1;
    std::vector<uint8_t> layoutASizes = HandMade(0x23EAF56C, 0, {8, 0, 0}, 0);
    // The first three cases fail on length, and even a file too short for its magic counts as
    // corrupt rather than foreign. The patched offsets are order 4, a check box 8, track 0 density
    // 68, track 0 kind 78, zone model 82 and Use Pre/Post 84. A list accepts -1 as no selection,
    // so order is tried with -2, while a check box already refuses -1.
    const Case cases[] = {
        {"truncated", truncated, "Error", "Disk Format file may be corrupt because\rError # "},
        {"a byte too many", longer, "Error", "Disk Format file may be corrupt because\rError # "},
        {"three bytes", {0x6E, 0xFC, 0x6E}, "Error", "Disk Format file may be corrupt because\rError # "},
        {"bad magic", badMagic, "Error Reading File", "File is NOT a Disk Format File"},
        {"order 4", patched(4, 4), "Error", "Disk Format file may be corrupt because"},
        {"order -2", patched(4, -2), "Error", "Disk Format file may be corrupt because"},
        {"box value 3", patched(8, 3), "Error", "Disk Format file may be corrupt because"},
        {"density 3", patched(68, 3), "Error", "Disk Format file may be corrupt because"},
        {"kind 13", patched(78, 13), "Error", "Disk Format file may be corrupt because"},
        {"zone model 2", patched(82, 2), "Error", "Disk Format file may be corrupt because"},
        {"Use Pre/Post -1", patched(84, -1), "Error", "Disk Format file may be corrupt because"},
        {"layout A size entry 8", layoutASizes, "Error", "Disk Format file may be corrupt because"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Open(2);
        // Preset 6 moves the fields away from what good.fmt holds, so a file applied in part
        // before its refusal would alter the snapshot.
        props.UserSelect(Ctl::comboDiskFormat, 6);
        const auto before = Snapshot();
        host.Boxes.clear();
        dir.Write("bad.fmt", c.Bytes);
        Load("bad.fmt");
        EXPECT_EQ(Snapshot(), before);
        ASSERT_EQ(host.Boxes.size(), 1u);
        EXPECT_EQ(host.Boxes[0].Title, c.Title);
        // rfind with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(host.Boxes[0].Text.rfind(c.TextStart, 0), 0u) << host.Boxes[0].Text;
        // A refusal must also leave the filling state, not just restore the fields.
        EXPECT_FALSE(props.FillingFields());
    }
}

TEST_F(FormatFileTest, VanishedWrongExtensionCancelAndRedFields) {
    Open(2);
    props.UserSelect(Ctl::comboDiskFormat, 3);
    const auto before = Snapshot();
    Load("gone.fmt");  // named in the dialog, deleted before it is read
    EXPECT_EQ(Snapshot(), before);
    ASSERT_EQ(BoxTitles(), std::vector<std::string>{"Error"});
    EXPECT_NE(host.Boxes[0].Text.find("gone.fmt"), std::string::npos);

    host.Boxes.clear();
    // Three names, each loaded and saved, give the six refusals below. "fmt" has no dot and so no
    // extension.
    for (const char* name : {"x.fmtx", "fmt", "x.txt"}) {
        Load(name);
        Save(name);
    }
    EXPECT_EQ(BoxTitles(), std::vector<std::string>(6, "Refuse"));
    EXPECT_EQ(host.Boxes[0].Text, "Not a proper file Extension\r\n" + dir.File("x.fmtx") + "\r\nMust be .FMT");
    // Every earlier click used up its answer, so the empty queue acts as a cancel.
    props.ClickLoadFromFile();  // cancelled
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(props.MemoryFileName, "");
    EXPECT_TRUE(dir.Names().empty());

    host.Boxes.clear();
    // Heads must be at least 1, so this turns the input invalid.
    props.UserText(Ctl::txtHeads, "0");
    // Emptied so that the check below proves the input rules are applied before any dialog opens.
    dialogs.Requests.clear();
    Save("red.fmt");
    EXPECT_EQ(BoxTitles(), std::vector<std::string>{"Error in Input"});
    EXPECT_TRUE(dialogs.Requests.empty());
    EXPECT_FALSE(dir.Exists("red.fmt"));
}

TEST_F(FormatFileTest, AFailedWriteKeepsWhatWasThereAndNoTemporaryFile) {
    Open(2);
    // A folder of that name cannot be replaced by the file.
    std::filesystem::create_directory(dir.Path() / "keep.fmt");
    // Content that must survive, which shows the folder was not removed and made anew.
    dir.Write("keep.fmt/inside", {1, 2, 3});
    Save("keep.fmt");
    ASSERT_EQ(BoxTitles(), std::vector<std::string>{"Error"});
    EXPECT_EQ(host.Boxes[0].Text.rfind("Error # ", 0), 0u);
    EXPECT_NE(host.Boxes[0].Text.find(" was generated by WriteFormatFile\r\n"), std::string::npos);
    EXPECT_EQ(dir.Read("keep.fmt/inside"), (std::vector<uint8_t>{1, 2, 3}));
    // Names does not look into subfolders, so the folder alone means no temporary file stayed
    // beside it.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"keep.fmt"});
}

}  // namespace
}  // namespace navo::testing
