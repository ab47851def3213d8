// The drive properties dialog's spine: what it shows for each record, and what OK, Save,
// Cancel and Load Default do with the record and the boot settings.

#include "disks/imd_file.h"
#include "format_fixture.h"

namespace navo::testing {
namespace {

using DrivePropsTest = FormatTest;

TEST_F(DrivePropsTest, CaptionAndControlsFollowTheDrive) {
    struct Case {
        int Drive;
        const char* Caption;
        bool BootFrame, Order, OverRide, Note, Save, SaveMenu, IdmFlag;
    };
    const Case cases[] = {
        {1, "Drives Properties - A:", true, true, true, false, true, true, true},
        {2, "Drives Properties - B:", false, true, true, false, true, false, true},
        {16, "Drives Properties - P:", false, true, true, false, true, false, true},
        {0, "Drives Properties - New Disk Image", false, false, false, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Caption);
        Open(c.Drive);
        EXPECT_EQ(props.Caption(), c.Caption);
        EXPECT_EQ(props.BootFrameShown(), c.BootFrame);
        EXPECT_EQ(props[Ctl::comboOrder].Visible, c.Order);
        EXPECT_EQ(props[Ctl::chkOverRideBios].Visible, c.OverRide);
        EXPECT_EQ(props[Ctl::lblNewImage].Visible, c.Note);
        EXPECT_EQ(props[Ctl::cmdSaveDefault].Visible, c.Save);
        EXPECT_EQ(props[Ctl::mnuSave].Visible, c.SaveMenu);
        EXPECT_EQ(props[Ctl::chkDSIDMflag].Visible, c.IdmFlag);
        EXPECT_FALSE(props[Ctl::frameIMD].Visible);
        EXPECT_EQ(Text(Ctl::lblNewImage), "Calculate the size of the new disk image or set IMD file specifications");
    }
}

TEST_F(DrivePropsTest, PresetNamesAndErrorOutsideTheList) {
    EXPECT_EQ(props.DiskFormatName(0), "Custom");
    EXPECT_EQ(props.DiskFormatName(11), "Jade50DSDD");
    EXPECT_EQ(props.DiskFormatName(12), "Error");
    EXPECT_EQ(props.DiskFormatName(-1), "Error");
}

TEST_F(DrivePropsTest, OkStoresEveryFieldIncludingTheHiddenOrderList) {
    DriveRecord& r = drives[0];
    r.Order = 2;
    Open(0);
    props.UserText(Ctl::txtCylinders, "40");
    props.UserSelect(Ctl::comboDiskKind, 8);
    props.UserText(Ctl::txtSectorPreAmbleT0, "5");
    props.UserCheck(Ctl::chkDSIDMflag, 1);
    props.UserCheck(Ctl::chkUsePrePost, 1);
    props.ClickOK();
    EXPECT_TRUE(props.Hidden());
    EXPECT_EQ(props.DriveDialogResult, 0);
    EXPECT_EQ(r.Cylinders, 40);
    EXPECT_EQ(r.Kind, 8);
    EXPECT_EQ(r.DiskSectorPreambleT0, 5);
    EXPECT_EQ(r.Flag00 & 1, 1);
    EXPECT_TRUE(r.UsePrePost);
    EXPECT_EQ(r.Order, 2);
    EXPECT_EQ(r.DiskFormat, 0);
    EXPECT_EQ(r.DiskFormatName, "Custom");
    EXPECT_TRUE(host.Boxes.empty());
}

TEST_F(DrivePropsTest, RefusedOkChangesNothingAndCancelReportsMinusOne) {
    boot.BootSector = 2;
    Open(1);
    props.DriveDialogResult = 7;
    props.UserText(Ctl::txtSectorsPerTrack, "");
    props.UserText(Ctl::txtBootSector, "3");
    props.ClickOK();
    EXPECT_FALSE(props.Hidden());
    EXPECT_EQ(props.DriveDialogResult, 7);
    EXPECT_EQ(drives[1].SectorsPerTrack, 72);
    EXPECT_EQ(boot.BootSector, 2u);
    ASSERT_EQ(BoxTitles(), std::vector<std::string>{"Error in Input"});
    EXPECT_EQ(host.Boxes[0].Text.substr(0, 27), "1 <= Sectors Per Track <= 2");

    props.CloseBox();  // the window's close box is Cancel
    EXPECT_TRUE(props.Hidden());
    EXPECT_EQ(props.DriveDialogResult, -1);
}

TEST_F(DrivePropsTest, SaveStoresTheDriveAndOnDriveAOnlyTheBootSettings) {
    Open(2);
    props.UserText(Ctl::txtBootSector, "9");
    props.UserText(Ctl::txtCylinders, "33");
    props.ClickSave();
    EXPECT_EQ(host.ReadSetting("Drives", "Drive2Cylinders", ""), "33");
    EXPECT_EQ(host.ReadSetting("Main", "BootSector", "none"), "none");
    EXPECT_EQ(boot.BootSector, 6u);

    Open(1);
    props.UserText(Ctl::txtBootSector, "A");
    props.ClickSave();
    EXPECT_EQ(props.DriveDialogResult, 1);
    EXPECT_EQ(boot.BootSector, 0xAu);
    EXPECT_EQ(host.ReadSetting("Main", "BootSector", "none"), "A");
}

TEST_F(DrivePropsTest, LoadDefaultThenCancelKeepsTheStoredDefault) {
    DriveRecord& r = drives[3];
    r.Cylinders = 50;
    r.DiskSectorPreamble = 4;
    r.TrackPreAmble = 9;
    SaveDriveSettings(host, 3, r);
    r.Cylinders = 60;
    r.DiskSectorPreamble = 7;
    Open(3);
    EXPECT_EQ(Text(Ctl::txtCylinders), "60");
    props.ClickLoadDefault();
    EXPECT_EQ(Text(Ctl::txtCylinders), "50");
    EXPECT_EQ(Text(Ctl::txtSectorPreAmble), "4");  // stored
    EXPECT_EQ(Text(Ctl::txtTrackPreAmble), "9");   // not stored: the record's own
    props.ClickCancel();
    EXPECT_EQ(props.DriveDialogResult, -1);
    EXPECT_EQ(r.Cylinders, 50);
}

TEST_F(DrivePropsTest, PresetRecordOnDriveAShowsThePresetsBootValues) {
    drives[1].DiskFormat = 2;  // IBM3740: boot sector 1, addresses 0
    drives[1].DiskFormatName = "IBM3740";
    drives[1].SectorsPerTrack = 26;
    Open(1);
    EXPECT_EQ(Text(Ctl::txtBootSector), "1");
    EXPECT_EQ(Text(Ctl::txtBootLoadAddress), "0");
    EXPECT_EQ(props[Ctl::comboDiskFormat].ListIndex, 2);
    props.ClickOK();
    EXPECT_EQ(boot.BootSector, 1u);
    EXPECT_EQ(boot.BootLoadAddress, 0u);
}

TEST_F(DrivePropsTest, ImdOptionBoxesAndReadOnlyFollowTheImage) {
    DriveRecord& r = drives[4];
    auto img = std::make_shared<ImdFile>();
    img->UseHeadMap = false;
    img->ZeroBaseAdjust = true;
    r.IMDFile = img;
    r.IsIMD = true;
    r.DriveReadOnly = true;
    Open(4);
    EXPECT_TRUE(props[Ctl::frameIMD].Visible);
    EXPECT_EQ(props[Ctl::ChkIMDuseHeadMap].Value, 0);
    EXPECT_EQ(props[Ctl::chkIMDZeroBaseAdjust].Value, 1);
    props.UserCheck(Ctl::ChkIMDuseHeadMap, 1);
    props.UserCheck(Ctl::chkIMDZeroBaseAdjust, 0);
    props.ClickOK();
    EXPECT_TRUE(img->UseHeadMap);
    EXPECT_FALSE(img->ZeroBaseAdjust);
    EXPECT_TRUE(r.DriveReadOnly);  // OK never clears it
}

TEST_F(DrivePropsTest, SixteenBitParamsRechecksTheGeometryAtOnce) {
    Open(2);
    EXPECT_EQ(props.GeometryLimit(), 256);
    props.UserText(Ctl::txtCylinders, "300");
    EXPECT_TRUE(Red(Ctl::txtCylinders));
    props.UserCheck(Ctl::chk16bit, 1);
    EXPECT_EQ(props.GeometryLimit(), 65536);
    EXPECT_FALSE(Red(Ctl::txtCylinders));
    props.ClickOK();
    EXPECT_EQ(drives[2].Cylinders, 300);
    Open(2);
    EXPECT_EQ(props[Ctl::chk16bit].Value, 0);  // a new window starts clear
    EXPECT_TRUE(Red(Ctl::txtCylinders));
}

TEST_F(DrivePropsTest, WindowPlaceIsStoredOnlyForANormalWindow) {
    Open(2);
    props.Unload({1200, 3000, 0});
    EXPECT_EQ(host.ReadSetting("DriveProps", "Top", ""), "1200");
    EXPECT_EQ(host.ReadSetting("DriveProps", "WindowState", ""), "0");
    const DialogPlacement place = props.Load();
    EXPECT_EQ(place.Left, 3000);
    props.Unload({10, 20, 2});
    EXPECT_EQ(host.ReadSetting("DriveProps", "Top", ""), "1200");
    EXPECT_EQ(host.ReadSetting("DriveProps", "WindowState", ""), "2");
}

}  // namespace
}  // namespace navo::testing
