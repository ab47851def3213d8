// Drive records in the settings store: defaults of a fresh profile, key names, the old
// order 3, a round trip, and text that does not convert.

#include <gtest/gtest.h>

#include "disks/drive_record.h"
#include "testkit/fake_platform.h"

namespace navo {
namespace {

using testing::FakePlatform;

TEST(DriveRecordTest, FreshProfileGivesTheDefaultFormatInAllZones) {
    FakePlatform host;
    DriveRecord r;
    r.Cylinders = 1;
    r.DiskFormatName = "old";
    GetDriveSettings(host, 3, r);
    EXPECT_EQ(r.Cylinders, 80);
    EXPECT_EQ(r.Heads, 2);
    for (int32_t spt : {r.SectorsPerTrack, r.SectorsPerTrack0, r.SectorsPerSystemTrack}) EXPECT_EQ(spt, 72);
    for (int16_t size : {r.LogSecSize, r.LogSecSizeTrack0, r.LogSecSizeSystemTrack, r.PhySecSize, r.PhySecSizeT0,
                         r.PhySecSizeSYS})
        EXPECT_EQ(size, 128);
    EXPECT_EQ(r.NumberOfTrack0, 1);
    EXPECT_EQ(r.NumberOfSystemTrack, 1);
    EXPECT_EQ(r.FormatType, 0);
    EXPECT_EQ(r.Order, 0);
    EXPECT_EQ(r.DiskSectorPostamble, 0);
    EXPECT_EQ(r.Kind + r.KindT0 + r.KindSYS + r.Density + r.DensityT0 + r.DensitySys, 0);
    EXPECT_EQ(r.DiskFormatName, "Custom");
}

TEST(DriveRecordTest, KeysCarryTheDriveNumberInHex) {
    EXPECT_EQ(DriveSettingsKey(1, "Cylinders"), "Drive1Cylinders");
    EXPECT_EQ(DriveSettingsKey(10, "Cylinders"), "DriveACylinders");
    EXPECT_EQ(DriveSettingsKey(16, "Cylinders"), "Drive10Cylinders");
    EXPECT_EQ(DriveSettingsKey(0, "Heads"), "Drive0Heads");
}

TEST(DriveRecordTest, OldOrderThreeLoadsAsZonedOrderZeroAndSavesSo) {
    FakePlatform host;
    host.WriteSetting("Drives", "Drive2Order", "3");
    host.WriteSetting("Drives", "Drive2FormatType", "0");
    DriveRecord r;
    GetDriveSettings(host, 2, r);
    EXPECT_EQ(r.Order, 0);
    EXPECT_EQ(r.FormatType, 1);
    SaveDriveSettings(host, 2, r);
    EXPECT_EQ(host.ReadSetting("Drives", "Drive2Order", ""), "0");
    EXPECT_EQ(host.ReadSetting("Drives", "Drive2FormatType", ""), "1");
}

TEST(DriveRecordTest, SaveThenGetRestoresEveryKey) {
    FakePlatform host;
    DriveRecord a;
    a.DiskFormat = 2;
    a.DiskFormatName = "Mine";
    a.Kind = 2, a.KindT0 = 3, a.KindSYS = 4;
    a.Cylinders = 77, a.Heads = 1;
    a.LogSecSize = 256, a.LogSecSizeTrack0 = 128, a.LogSecSizeSystemTrack = 512;
    a.PhySecSize = 1024, a.PhySecSizeT0 = 256, a.PhySecSizeSYS = 2048;
    a.Density = 2, a.DensityT0 = 1, a.DensitySys = 2;
    a.SectorsPerTrack = 26, a.SectorsPerTrack0 = 15, a.SectorsPerSystemTrack = 8;
    a.NumberOfTrack0 = 2, a.NumberOfSystemTrack = 3;
    a.DiskSectorPreamble = 1, a.DiskSectorPreambleT0 = 2, a.DiskSectorPreambleSys = 3;
    a.DiskSectorPostamble = 4, a.DiskSectorPostambleT0 = 5, a.DiskSectorPostambleSys = 6;
    a.Order = 2, a.FormatType = 1, a.UsePrePost = true, a.Flag00 = 1, a.OverRideBios = true;
    SaveDriveSettings(host, 12, a);
    EXPECT_EQ(host.ReadSetting("Drives", "DriveCUsePrePost", ""), "True");

    DriveRecord b;
    GetDriveSettings(host, 12, b);
    EXPECT_EQ(b.DiskFormat, 2);
    EXPECT_EQ(b.DiskFormatName, "Mine");
    EXPECT_EQ(std::tie(b.Kind, b.KindT0, b.KindSYS, b.Heads, b.Order, b.FormatType),
              std::tie(a.Kind, a.KindT0, a.KindSYS, a.Heads, a.Order, a.FormatType));
    EXPECT_EQ(std::tie(b.LogSecSize, b.LogSecSizeTrack0, b.LogSecSizeSystemTrack, b.PhySecSize, b.PhySecSizeT0,
                       b.PhySecSizeSYS),
              std::tie(a.LogSecSize, a.LogSecSizeTrack0, a.LogSecSizeSystemTrack, a.PhySecSize, a.PhySecSizeT0,
                       a.PhySecSizeSYS));
    EXPECT_EQ(std::tie(b.Density, b.DensityT0, b.DensitySys), std::tie(a.Density, a.DensityT0, a.DensitySys));
    EXPECT_EQ(std::tie(b.Cylinders, b.SectorsPerTrack, b.SectorsPerTrack0, b.SectorsPerSystemTrack, b.NumberOfTrack0,
                       b.NumberOfSystemTrack),
              std::tie(a.Cylinders, a.SectorsPerTrack, a.SectorsPerTrack0, a.SectorsPerSystemTrack, a.NumberOfTrack0,
                       a.NumberOfSystemTrack));
    EXPECT_EQ(std::tie(b.DiskSectorPreamble, b.DiskSectorPreambleT0, b.DiskSectorPreambleSys, b.DiskSectorPostamble,
                       b.DiskSectorPostambleT0, b.DiskSectorPostambleSys),
              std::tie(a.DiskSectorPreamble, a.DiskSectorPreambleT0, a.DiskSectorPreambleSys, a.DiskSectorPostamble,
                       a.DiskSectorPostambleT0, a.DiskSectorPostambleSys));
    EXPECT_TRUE(b.UsePrePost);
    EXPECT_EQ(b.Flag00, 1);
    EXPECT_TRUE(b.OverRideBios);
}

TEST(DriveRecordTest, TextThatDoesNotConvertOrFitGivesTheDefault) {
    FakePlatform host;
    host.WriteSetting("Drives", "Drive1Heads", "two");
    host.WriteSetting("Drives", "Drive1LogSecSize", "70000");  // beyond a 16-bit field
    host.WriteSetting("Drives", "Drive1Cylinders", "12x");
    host.WriteSetting("Drives", "Drive1UsePrePost", "maybe");
    host.WriteSetting("Drives", "Drive1SectorsPerTrack", "26");
    DriveRecord r;
    GetDriveSettings(host, 1, r);
    EXPECT_EQ(r.Heads, 2);
    EXPECT_EQ(r.LogSecSize, 128);
    EXPECT_EQ(r.LogSecSizeTrack0, 128);
    EXPECT_EQ(r.Cylinders, 80);
    EXPECT_FALSE(r.UsePrePost);
    EXPECT_EQ(r.SectorsPerTrack0, 26);  // the data zone's value just read
}

}  // namespace
}  // namespace navo
