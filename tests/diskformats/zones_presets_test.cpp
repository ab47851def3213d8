// The pale colour of unused fields, the presets, and the return to "Custom".

#include <functional>

#include "format_fixture.h"

namespace navo::testing {
namespace {

using ZonesPresetsTest = FormatTest;

// One field stands for each group, and the test also checks a second field of each to see that the
// group changes as a whole.
constexpr Ctl kTrack0Spt = Ctl::txtSectorsPerTrack0;      // first group: geometry of T0 and SYS
constexpr Ctl kTrack0Framing = Ctl::txtSectorPreAmbleT0;  // second group
constexpr Ctl kDataFraming = Ctl::comboPhySecSize;        // third group
constexpr Ctl kNeverMarked = Ctl::txtSectorsPerTrack;

TEST_F(ZonesPresetsTest, UnusedFieldsArePaleAndKeepTheirValues) {
    struct Case {
        int ZoneModel, PrePost;
        bool Track0Used, Track0FramingUsed, DataFramingUsed;
    };
    // The zone model alone decides the first group and Use Pre/Post alone the third. The second
    // group needs both: 1/0 and 0/1 leave it pale, 1/1 does not.
    const Case cases[] = {
        {0, 0, false, false, false}, {0, 1, false, false, true}, {1, 0, true, false, false},
        {1, 1, true, true, true},    {1, 2, true, true, true},  // a greyed box counts as checked
    };
    Open(2);
    // Typed once before the loop. The field turns pale and back as the cases change, and the 3
    // must still be there after each.
    props.UserText(Ctl::txtSectorPreAmbleT0, "3");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ZoneModel) + "/" + std::to_string(c.PrePost));
        props.UserSelect(Ctl::comboHomoHetero, c.ZoneModel);
        props.UserCheck(Ctl::chkUsePrePost, c.PrePost);
        auto used = [this](Ctl x) { return props[x].BackColour == kColourWindowBackground; };
        EXPECT_EQ(used(kTrack0Spt), c.Track0Used);
        EXPECT_EQ(used(Ctl::comboDiskKindSYS), c.Track0Used);
        EXPECT_EQ(used(kTrack0Framing), c.Track0FramingUsed);
        EXPECT_EQ(used(Ctl::comboPhySecSizeSYS), c.Track0FramingUsed);
        EXPECT_EQ(used(kDataFraming), c.DataFramingUsed);
        EXPECT_EQ(used(Ctl::txtDiskPostAmble), c.DataFramingUsed);
        EXPECT_TRUE(used(kNeverMarked));
        EXPECT_EQ(Text(Ctl::txtSectorPreAmbleT0), "3");
    }
    // A faulty unused field keeps its background; its text alone turns red.
    props.UserSelect(Ctl::comboHomoHetero, 0);
    props.UserText(Ctl::txtSectorsPerTrack0, "x");
    EXPECT_TRUE(Red(Ctl::txtSectorsPerTrack0));
    EXPECT_EQ(props[Ctl::txtSectorsPerTrack0].BackColour, kColourUnusedField);
}

TEST_F(ZonesPresetsTest, IdmFlagSetsOnlyBitZeroAndOnlyWhenChecked) {
    // Starts with other bits set, to show that the box changes bit 0 alone: 30 becomes 31 and goes
    // back to 30. A greyed box counts as not checked here, unlike Use Pre/Post.
    drives[2].Flag00 = 0x30;
    Open(2);
    props.UserCheck(Ctl::chkDSIDMflag, 1);
    EXPECT_EQ(props.EditFlag00(), 0x31);
    props.UserCheck(Ctl::chkDSIDMflag, 2);  // greyed
    EXPECT_EQ(props.EditFlag00(), 0x30);
}

TEST_F(ZonesPresetsTest, PresetsWriteWholeFormatsAndBootValuesOnDriveAOnly) {
    // Drive 1 is the one with boot values. The template and drive 2 must keep the 9, which neither
    // preset uses, while drive 1 takes 1 and then 6.
    for (int drive : {0, 2, 1}) {
        SCOPED_TRACE(drive);
        boot = MainSettings{};
        boot.BootSector = 9;
        // These four settings are switched on so that the checks below can tell that a preset
        // clears them and does not merely leave them alone.
        drives[drive].UsePrePost = true;
        drives[drive].Flag00 = 1;
        drives[drive].DiskSectorPreamble = 4;
        drives[drive].OverRideBios = true;
        Open(drive);
        props.UserSelect(Ctl::comboDiskFormat, 2);  // IBM3740
        EXPECT_EQ(Text(Ctl::lblFormatName), "IBM3740");
        EXPECT_EQ(Text(Ctl::txtBootSector), drive == 1 ? "1" : "9");
        EXPECT_EQ(Text(Ctl::txtBootLoadAddress), drive == 1 ? "0" : "100");
        props.UserSelect(Ctl::comboDiskFormat, 1);  // PC1440
        EXPECT_EQ(Text(Ctl::txtBootSector), drive == 1 ? "6" : "9");
        // This holds for two reasons: on drive 1 the preset writes 100, and on the others the 100
        // from the start was never touched.
        EXPECT_EQ(Text(Ctl::txtBootLoadAddress), "100");
        for (Ctl box : {Ctl::txtDiskPreAmble, Ctl::txtSectorPreAmble, Ctl::txtTrackPostAmbleSYS})
            EXPECT_EQ(Text(box), "0");
        for (Ctl box : {Ctl::comboPhySecSize, Ctl::comboPhySecSizeT0, Ctl::comboPhySecSizeSYS})
            EXPECT_EQ(Text(box), "128");
        EXPECT_EQ(props[Ctl::chkUsePrePost].Value, 0);
        EXPECT_EQ(props[Ctl::chkOverRideBios].Value, 0);
        EXPECT_EQ(props[Ctl::chkDSIDMflag].Value, 0);
        EXPECT_EQ(props.EditFlag00() & 1, 0);
        EXPECT_EQ(props[Ctl::comboOrder].ListIndex, 0);
        EXPECT_EQ(props[Ctl::txtDiskPreAmble].BackColour, kColourUnusedField);
        // A preset changes many fields in turn, and those changes must not count as edits that
        // would send the list back to "Custom".
        EXPECT_EQ(props[Ctl::comboDiskFormat].ListIndex, 1);
    }
}

TEST_F(ZonesPresetsTest, SixteenBitBoxFollowsThePresetBeforeTheCylinders) {
    Open(2);
    props.UserSelect(Ctl::comboDiskFormat, 5);  // SIMhd512
    // The box has to be set before the fields are checked, because it raises their limits. The
    // empty message shows that 16384 sectors per track was accepted.
    EXPECT_EQ(props[Ctl::chk16bit].Value, 1);
    EXPECT_EQ(Text(Ctl::txtSectorsPerTrack), "16384");
    EXPECT_EQ(Message(), "");
    props.UserSelect(Ctl::comboDiskFormat, 4);  // SIMhd4
    // Going the other way, the box must be cleared again, and the 255 cylinders have to pass
    // without it.
    EXPECT_EQ(props[Ctl::chk16bit].Value, 0);
    EXPECT_EQ(Text(Ctl::txtCylinders), "255");
    EXPECT_EQ(Message(), "");
    EXPECT_EQ(props[Ctl::comboHomoHetero].ListIndex, 0);
    EXPECT_EQ(Text(Ctl::txtNumberOfTrack0), "0");

    props.UserSelect(Ctl::comboDiskFormat, 9);  // Jade50SSDD: three zones
    // This preset fills all three zones with different values, so a value that landed in the wrong
    // zone would show: 26 sectors in track 0 and 50 in the system tracks.
    EXPECT_EQ(props[Ctl::comboHomoHetero].ListIndex, 1);
    EXPECT_EQ(Text(Ctl::txtSectorsPerTrack0), "26");
    EXPECT_EQ(props[Ctl::comboDT0].ListIndex, 1);
    EXPECT_EQ(Text(Ctl::txtSectorsPerSystemTrack), "50");
    EXPECT_EQ(props[Ctl::comboDSYS].ListIndex, 2);
}

TEST_F(ZonesPresetsTest, EditsReturnToCustomButBootEditsDoNot) {
    drives[1].SectorsPerTrack = 26;
    Open(1);
    props.UserSelect(Ctl::comboDiskFormat, 2);
    // The boot fields and the IMD sector map are not part of a disk format, so the preset stays
    // selected.
    props.UserText(Ctl::txtBootLength, "2");
    props.UserText(Ctl::txtBootBank, "1");
    props.UserCheck(Ctl::chkIMDuseSectorMap, 1);
    EXPECT_EQ(props[Ctl::comboDiskFormat].ListIndex, 2);

    struct Edit {
        const char* What;
        std::function<void()> Do;
    };
    // One edit for each kind of control that belongs to the format. A field whose change did not
    // reach the model's return to "Custom" would fail under its own name.
    const Edit edits[] = {
        {"cylinders", [this] { props.UserText(Ctl::txtCylinders, "76"); }},
        {"a size list", [this] { props.UserSelect(Ctl::lstLogSecSizeSYS, 0); }},
        {"a kind list", [this] { props.UserSelect(Ctl::comboDiskKindT0, 3); }},
        {"a density list", [this] { props.UserSelect(Ctl::comboDData, 1); }},
        {"the order", [this] { props.UserSelect(Ctl::comboOrder, 1); }},
        {"the zone model", [this] { props.UserSelect(Ctl::comboHomoHetero, 0); }},
        {"Use Pre/Post", [this] { props.UserCheck(Ctl::chkUsePrePost, 1); }},
        {"OverRide BIOS", [this] { props.UserCheck(Ctl::chkOverRideBios, 1); }},
        {"IDM DS Flag", [this] { props.UserCheck(Ctl::chkDSIDMflag, 1); }},
        {"16bit params", [this] { props.UserCheck(Ctl::chk16bit, 1); }},
        {"a preamble", [this] { props.UserText(Ctl::txtTrackPreAmbleSYS, "7"); }},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.What);
        // The edit before has left the list at "Custom", so the preset is picked again to give
        // each edit something to undo.
        props.UserSelect(Ctl::comboDiskFormat, 2);
        e.Do();
        EXPECT_EQ(props[Ctl::comboDiskFormat].ListIndex, 0);
        EXPECT_EQ(Text(Ctl::lblFormatName), "Custom");
    }
    // The edited value stays, the rest is the preset's.
    props.UserSelect(Ctl::comboDiskFormat, 2);
    props.UserText(Ctl::txtCylinders, "76");
    EXPECT_EQ(Text(Ctl::txtCylinders), "76");
    EXPECT_EQ(Text(Ctl::txtSectorsPerTrack), "26");
    // "Custom" itself writes nothing.
    props.UserSelect(Ctl::comboDiskFormat, 0);
    // Picking entry 0 must not reset the fields, so the edited 76 stays.
    EXPECT_EQ(Text(Ctl::txtCylinders), "76");
}

TEST_F(ZonesPresetsTest, RecordOverPresetButSixteenBitAndBootFromThePreset) {
    DriveRecord& r = drives[1];
    r = DriveRecord{};
    // The preset is applied first and the record over it. The record's 300 cylinders and 26
    // sectors win over the preset's numbers, but the 16-bit box and the boot address 0 stay as the
    // preset set them.
    r.DiskFormat = 5;  // SIMhd512: checks 16bit params
    r.DiskFormatName = "My disk";
    r.Cylinders = 300;
    r.Heads = 1;
    r.SectorsPerTrack = 26;
    r.NumberOfTrack0 = 0, r.NumberOfSystemTrack = 0;
    boot.BootLoadAddress = 0x4000;
    Open(1);
    EXPECT_EQ(props[Ctl::chk16bit].Value, 1);
    EXPECT_EQ(Text(Ctl::txtCylinders), "300");
    // 300 is accepted because the 16-bit box is already checked when the field is judged.
    EXPECT_FALSE(Red(Ctl::txtCylinders));
    EXPECT_EQ(Text(Ctl::txtSectorsPerTrack), "26");
    EXPECT_EQ(Text(Ctl::txtBootLoadAddress), "0");
    EXPECT_EQ(Text(Ctl::lblFormatName), "My disk");
    // The preset stays selected although the fields no longer match it, since filling them from
    // the record is not an edit.
    EXPECT_EQ(props[Ctl::comboDiskFormat].ListIndex, 5);
    EXPECT_FALSE(props.FillingFields());
}

}  // namespace
}  // namespace navo::testing
