// A drive's format taken from the runs of alike tracks of its IMD image.

#include <memory>

#include "disks/imd_file.h"
#include "format_fixture.h"
#include "imd_builder.h"

namespace navo::testing {
namespace {

class ImdImportTest : public FormatTest {
protected:
    // Parses the image and hands it to the drive record. The tests call it before Open, so the
    // dialog loads a record that already has its image.
    void Mount(int drive, const std::vector<uint8_t>& image) {
        auto img = std::make_shared<ImdFile>();
        img->ProcessIMDfile(image);
        drives[drive].IMDFile = img;
        drives[drive].IsIMD = true;
    }
    // The fields of one zone: spt/log/phy/sector pre/sector post/track pre/track post/kind/density.
    std::string Zone(Ctl spt, Ctl log, Ctl phy, Ctl sp, Ctl sq, Ctl tp, Ctl tq, Ctl kind, Ctl density) const {
        // Seven texts and two list positions joined by slashes, so a whole zone compares as one
        // string and a failure shows all nine values at once.
        std::string z;
        for (Ctl c : {spt, log, phy, sp, sq, tp, tq}) z += Text(c) + "/";
        return z + std::to_string(props[kind].ListIndex) + "/" + std::to_string(props[density].ListIndex);
    }
    std::string DataZone() const {
        return Zone(Ctl::txtSectorsPerTrack, Ctl::lstLogSecSize, Ctl::comboPhySecSize, Ctl::txtSectorPreAmble,
                    Ctl::txtSectorPostAmble, Ctl::txtTrackPreAmble, Ctl::txtTrackPostAmble, Ctl::comboDiskKind,
                    Ctl::comboDData);
    }
    std::string Track0Zone() const {
        return Zone(Ctl::txtSectorsPerTrack0, Ctl::lstLogSecSizeT0, Ctl::comboPhySecSizeT0, Ctl::txtSectorPreAmbleT0,
                    Ctl::txtSectorPostAmbleT0, Ctl::txtTrackPreAmbleT0, Ctl::txtTrackPostAmbleT0,
                    Ctl::comboDiskKindT0, Ctl::comboDT0);
    }
    std::string SystemZone() const {
        return Zone(Ctl::txtSectorsPerSystemTrack, Ctl::lstLogSecSizeSYS, Ctl::comboPhySecSizeSYS,
                    Ctl::txtSectorPreAmbleSYS, Ctl::txtSectorPostAmbleSYS, Ctl::txtTrackPreAmbleSYS,
                    Ctl::txtTrackPostAmbleSYS, Ctl::comboDiskKindSYS, Ctl::comboDSYS);
    }
};

TEST_F(ImdImportTest, RunsOfAlikeTracksBecomeTheZones) {
    // The ambles come from the record layout of ImdBytes: a track starts with 5 header bytes and
    // one number per sector, 5 + 26 = 31, and each sector has 1 type byte before its data. Nothing
    // follows either, hence the zeros.
    const std::string fm26 = "26/128/128/1/0/31/0/8/1";    // mode 0: 500 kHz FM
    const std::string mfm26 = "26/256/256/1/0/31/0/8/2";   // mode 3: 500 kHz MFM
    // Nine sectors make the track preamble 5 + 9 = 14.
    const std::string mfm9 = "9/512/512/1/0/14/0/6/2";     // mode 5: 250 kHz MFM
    struct Case {
        const char* What;
        std::vector<ImdRun> Runs;
        int ZoneModel;
        const char *Track0Count, *SystemCount;
        std::string Track0, System, Data;
        const char* DataTracks;
        bool Message;
    };
    // A single run fills all three zones and needs no zone model. With two runs the system zone
    // has no tracks and repeats the format of track 0. With four, the fourth run's format is
    // dropped but its tracks still count as data: 77 - 1 - 1 = 75, not 70.
    const Case cases[] = {
        {"one run", {{77, 0, 26, 0}}, 0, "0", "0", fm26, fm26, fm26, "77", false},
        {"track 0 apart", {{1, 0, 26, 0}, {76, 3, 26, 1}}, 1, "1", "0", fm26, fm26, mfm26, "76", false},
        {"three runs", {{1, 0, 26, 0}, {1, 3, 26, 1}, {75, 5, 9, 2}}, 1, "1", "1", fm26, mfm26, mfm9, "75", false},
        {"three runs of several tracks", {{2, 0, 26, 0}, {3, 3, 26, 1}, {72, 5, 9, 2}}, 1, "2", "3", fm26, mfm26,
         mfm9, "72", false},
        {"four runs: the first three", {{1, 0, 26, 0}, {1, 3, 26, 1}, {70, 5, 9, 2}, {5, 0, 26, 0}}, 1, "1", "1",
         fm26, mfm26, mfm9, "75", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        host.Boxes.clear();
        Mount(3, ImdBytes("made by a test", ImdRuns(c.Runs)));
        Open(3);
        // Preset, check boxes and order are set to something else first, so the values expected
        // after the import can't be there already.
        props.UserSelect(Ctl::comboDiskFormat, 4);
        props.UserCheck(Ctl::chkUsePrePost, 1);
        props.UserCheck(Ctl::chkDSIDMflag, 1);
        props.UserSelect(Ctl::comboOrder, 2);
        props.ClickIMD();
        EXPECT_EQ(props[Ctl::comboHomoHetero].ListIndex, c.ZoneModel);
        EXPECT_EQ(Text(Ctl::txtNumberOfTrack0), c.Track0Count);
        EXPECT_EQ(Text(Ctl::txtNumberOfSystemTrack), c.SystemCount);
        EXPECT_EQ(Track0Zone(), c.Track0);
        EXPECT_EQ(SystemZone(), c.System);
        EXPECT_EQ(DataZone(), c.Data);
        // What remains of the 77 tracks after the other two zones, for example 77 - 2 - 3 = 72.
        EXPECT_EQ(Text(Ctl::lblDataTracks), c.DataTracks);
        EXPECT_EQ(Text(Ctl::txtCylinders), "77");
        EXPECT_EQ(Text(Ctl::txtHeads), "1");
        // The length of the comment "made by a test", without the 0x1A that ends it.
        EXPECT_EQ(Text(Ctl::txtDiskPreAmble), "14");
        EXPECT_EQ(props[Ctl::comboDiskFormat].ListIndex, 0);
        EXPECT_EQ(Text(Ctl::lblFormatName), "Set by IMD file");
        EXPECT_EQ(props[Ctl::chkUsePrePost].Value, 0);
        EXPECT_EQ(props[Ctl::chkDSIDMflag].Value, 0);
        EXPECT_EQ(props.EditFlag00(), 0);
        EXPECT_EQ(props[Ctl::comboOrder].ListIndex, 0);
        // More than three runs still import, but with a notice; the other cases must stay silent.
        if (c.Message) {
            ASSERT_EQ(host.Boxes.size(), 1u);
            EXPECT_EQ(host.Boxes[0].Text, "Set up first three areas of IMD file");
            EXPECT_EQ(host.Boxes[0].Title, "Disk defines more than 3 areas");
        } else {
            EXPECT_TRUE(host.Boxes.empty());
        }
        // The import changes the dialog's fields; OK then carries the format name into the drive
        // record.
        props.ClickOK();
        EXPECT_EQ(props.DriveDialogResult, 3);
        EXPECT_EQ(drives[3].DiskFormatName, "Set by IMD file");
    }
}

TEST_F(ImdImportTest, UnknownModesTwoHeadsAndAnEmptyImage) {
    // Mode 9 is outside the IMD modes 0 to 5, so kind and density fall back to entry 0. ImdRuns
    // spreads the 160 tracks over two heads, giving cylinders 0 to 79.
    Mount(3, ImdBytes("x", ImdRuns({{160, 9, 18, 2}}, 2)));
    Open(3);
    props.ClickIMD();
    EXPECT_EQ(props[Ctl::comboDiskKind].ListIndex, 0);
    EXPECT_EQ(props[Ctl::comboDData].ListIndex, 0);
    EXPECT_EQ(Text(Ctl::txtCylinders), "80");
    EXPECT_EQ(Text(Ctl::txtHeads), "2");
    EXPECT_EQ(Text(Ctl::lblDataTracks), "160");

    // Just a comment and its end mark: the import has no run to take a zone from, yet must finish
    // and set the format name.
    Mount(4, ImdBytes("no tracks", {}));
    Open(4);
    props.ClickIMD();
    EXPECT_EQ(Text(Ctl::lblFormatName), "Set by IMD file");
    EXPECT_EQ(Text(Ctl::lblDataTracks), std::to_string(drives[4].IMDFile->Tracks()));  // as the image reports
}

}  // namespace
}  // namespace navo::testing
