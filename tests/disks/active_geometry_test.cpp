// The merge of guest geometry into the drive record at the start of a command.

#include <gtest/gtest.h>

#include "disks/active_geometry.h"

namespace navo {
namespace {

// Checks how geometry values a guest sets through Override reach the drive record. The fixture
// names a format and loads once, so g starts from the record; each test then overrides fields and
// loads again, and that second load decides which side wins.
struct MergeTest : ::testing::Test {
    MergeTest() {
        r.DiskFormat = 2;
        r.DiskFormatName = "IBM3740";
        LoadActiveGeometry(g, r);
    }
    DriveRecord r;
    ActiveGeometry g;
};

TEST_F(MergeTest, TheGuestsHeadsReachTheRecordWithoutOverride) {
    g.Override(GeoField::Heads, 4);
    LoadActiveGeometry(g, r);
    EXPECT_EQ(r.Heads, 4);
    EXPECT_EQ(g.Heads, 4);
    // The track count follows the merged heads: 80 cylinders * 4 heads = 320.
    EXPECT_EQ(g.TracksPerDisk, 320);
    EXPECT_EQ(r.DiskFormat, 0);
    EXPECT_EQ(r.DiskFormatName, "Set by BIOS");
    // The load uses up the override, so its flag is clear afterwards.
    EXPECT_FALSE(g.BiosOverride[static_cast<int>(GeoField::Heads)]);
}

TEST_F(MergeTest, OverrideBiosKeepsTheRecordAndForgetsTheGuest) {
    r.OverRideBios = true;
    g.Override(GeoField::Heads, 4);
    g.Override(GeoField::SectorsPerTrack, 26);
    LoadActiveGeometry(g, r);
    EXPECT_EQ(r.Heads, 2);
    EXPECT_EQ(g.Heads, 2);
    EXPECT_EQ(g.SectorsPerTrack, 72);
    EXPECT_EQ(r.DiskFormatName, "IBM3740");
}

TEST_F(MergeTest, TheSameValueIsNoChange) {
    // Both values equal the record's own, so the named format survives.
    g.Override(GeoField::SectorsPerTrack, 72);
    g.Override(GeoField::Heads, 2);
    LoadActiveGeometry(g, r);
    EXPECT_EQ(r.DiskFormat, 2);
    EXPECT_EQ(r.DiskFormatName, "IBM3740");
}

TEST_F(MergeTest, AGuestTrackCountSetsTheCylinders) {
    g.Override(GeoField::TracksPerDisk, 160);
    // A stale 77 shows that the 80 comes from 160 tracks / 2 heads.
    r.Cylinders = 77;
    LoadActiveGeometry(g, r);
    EXPECT_EQ(r.Cylinders, 80);
    EXPECT_EQ(g.Cylinders, 80);
    EXPECT_EQ(r.DiskFormatName, "Set by BIOS");
}

TEST_F(MergeTest, ZeroHeadsFromTheRecordDivideNothing) {
    r.Heads = 0;
    // Two heads would give 77 cylinders; with none, the record keeps its 80.
    g.Override(GeoField::TracksPerDisk, 154);
    LoadActiveGeometry(g, r);
    EXPECT_EQ(g.Heads, 0);
    EXPECT_EQ(r.Cylinders, 80);
}

TEST_F(MergeTest, ByteFieldsKeepTheirLowByteAndTheRecordItsRange) {
    g.Override(GeoField::Kind, 0x102);
    // Override itself cuts 0x102 to 0x02, before any load.
    EXPECT_EQ(g.Kind, 2);
    g.Override(GeoField::LogSecSize, 65535);
    LoadActiveGeometry(g, r);
    EXPECT_EQ(r.Kind, 2);
    EXPECT_EQ(r.LogSecSize, 32767);  // saturated into the record's 16-bit field
}

}  // namespace
}  // namespace navo
