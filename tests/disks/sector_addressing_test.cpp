// Sector positions in plain and framed raw images, track orders and the range checks.

#include <gtest/gtest.h>

#include "disks/sector_addressing.h"

namespace navo {
namespace {

// The framed, zoned disk of the worked example.
struct WorkedExample : ::testing::Test {
    WorkedExample() {
        InitSectorTables(r);
        r.FormatType = 1, r.UsePrePost = true, r.Order = 0, r.Heads = 2, r.Cylinders = 40;
        r.DiskPreAmble = 16;
        r.NumberOfTrack0 = 1, r.SectorsPerTrack0 = 26, r.LogSecSizeTrack0 = 128, r.PhySecSizeT0 = 128;
        r.NumberOfSystemTrack = 1, r.SectorsPerSystemTrack = 26, r.LogSecSizeSystemTrack = 128, r.PhySecSizeSYS = 256;
        r.SectorsPerTrack = 36, r.LogSecSize = 128, r.PhySecSize = 512;
        r.DiskSectorPreamble = 4, r.DiskSectorPostamble = 2, r.TrackPreAmble = 10, r.TrackPostAmble = 6;
        // The geometry is loaded last because it is taken from the record; a test that changes r
        // must load it again before asking for a position.
        LoadActiveGeometry(g, r);
    }
    DriveRecord r;
    ActiveGeometry g;
};

TEST_F(WorkedExample, FramedPositions) {
    EXPECT_EQ(g.TracksPerDisk, 80);
    // Track 0 and the system track are plain, 26 * 128 = 3328 bytes each, so data starts at 16 +
    // 6656 = 6672. A data track takes 10 + 9 * (4 + 512 + 2) + 6 = 4678 bytes, and three of them
    // lead to 20706. Sector 7 is the third logical sector in slot 1: 10 + 518 + 4 + 2 * 128 = 788,
    // which gives 21494.
    EXPECT_EQ(SectorImageOffset(g, r, 5, 7, false, false), 21494);
    EXPECT_EQ(SectorImageOffset(g, r, 2 * 2 + 1, 7, true, false), 21494);  // cylinder 2, head 1
    EXPECT_EQ(SectorImageOffset(g, r, 0, 1, false, false), 16);
    EXPECT_EQ(SectorImageOffset(g, r, 1, 3, false, false), 3600);
    r.Order = 2;
    LoadActiveGeometry(g, r);
    EXPECT_EQ(TrackImagePosition(g, 5, false), 10);
    // Position 10 puts eight data tracks ahead instead of three: 6672 + 8 * 4678 + 788 = 44884.
    EXPECT_EQ(SectorImageOffset(g, r, 5, 7, false, false), 44884);
    r.Order = 0, r.UsePrePost = false;
    LoadActiveGeometry(g, r);
    // Without frames the disk preamble goes too: 2 * 3328 + 3 * 4608 + 6 * 128 = 21248.
    EXPECT_EQ(SectorImageOffset(g, r, 5, 7, false, false), 21248);
}

TEST_F(WorkedExample, LoginModeDividesByOneHundredTwentyEight) {
    // Data zone: 512-byte physical sectors hold four 128-byte login units.
    r.FormatType = 0;
    // A logical size other than 128 shows that login sectors ignore it: dividing by 256 would put
    // sector 5 in slot 2, not slot 1.
    r.LogSecSize = 256;
    LoadActiveGeometry(g, r);
    // Track 0, login sector 5: slot 1, first unit.
    EXPECT_EQ(LoginImageOffset(g, r, 5), 16 + 10 + 1 * 518 + 4 + 0);
}

TEST(TrackOrderTest, TwoHeadsEightyTracks) {
    ActiveGeometry g;
    g.Heads = 2, g.TracksPerDisk = 80;
    struct Case {
        int Order;
        int Track;
        int Position;
    };
    // Under order 1 the first half of the tracks takes the even positions, and the second half
    // comes back from the end on the odd ones: 79 goes to (79 - 79) * 2 + 1 = 1, and 40 to 79.
    // Order 2 runs the second half forwards, so 40 goes to 1 and 41 to 3. Track 80, past the end,
    // gives 0.
    for (const Case c : {Case{1, 79, 1}, Case{1, 40, 79}, Case{1, 0, 0}, Case{1, 1, 2}, Case{2, 40, 1},
                         Case{2, 41, 3}, Case{2, 79, 79}, Case{2, 80, 0}, Case{0, 41, 41}}) {
        g.Order = c.Order;
        EXPECT_EQ(TrackImagePosition(g, c.Track, false), c.Position) << c.Order << " " << c.Track;
    }
    g.Order = 1;
    EXPECT_EQ(TrackImagePosition(g, 79, true), 79);  // CHS mode ignores the order
    // With one head there is no second side to interleave, so order 1 leaves 79 in place rather
    // than moving it to 1.
    g.Heads = 1;
    EXPECT_EQ(TrackImagePosition(g, 79, false), 79);
}

TEST(SectorRangeTest, MessagesOfTheChecks) {
    ActiveGeometry g;
    g.SectorsPerTrack = 72, g.TracksPerDisk = 160;
    std::string message;
    // True means refused. The sector comes before the track here, the reverse of
    // SectorImageOffset.
    EXPECT_TRUE(CheckSectorRange(g, message, 0, 0));
    EXPECT_EQ(message, "Requested Sector - 0 is less than 1 ");
    EXPECT_TRUE(CheckSectorRange(g, message, 73, 3));
    EXPECT_EQ(message, "Requested Sector - 73 is greater than SPT - 72");
    EXPECT_FALSE(CheckSectorRange(g, message, 72, 3));

    // Track 0 and track 1 now have limits of their own, and data begins at track 2. Each sector
    // below is one past the limit of its zone.
    g.FormatType = 1, g.NumberOfTrack0 = 1, g.SectorsPerTrack0 = 26, g.NumberOfSystemTrack = 1;
    g.SectorsPerSystemTrack = 48;
    EXPECT_TRUE(CheckSectorRange(g, message, 27, 0));
    EXPECT_EQ(message, "Requested Sector - 27 is greater than SPT of Track 0 - 26");
    EXPECT_TRUE(CheckSectorRange(g, message, 49, 1));
    EXPECT_EQ(message, "Requested Sector - 49 is greater than SPT of System Track - 48");
    EXPECT_TRUE(CheckSectorRange(g, message, 73, 2));
    EXPECT_EQ(message, "Requested Sector - 73 is greater than SPT of Data Track - 72");
    // Sector 1 is valid in any zone, so the refusal can only come from the track.
    EXPECT_TRUE(CheckSectorRange(g, message, 1, 161));
    EXPECT_EQ(message, "Requested Track - 161 is greater than  Tracks per disk - 160");
}

TEST(SectorOffsetTest, AFormatTypeOtherThanZeroOrOneIsOneZone) {
    DriveRecord r;
    InitSectorTables(r);
    r.FormatType = 7;
    ActiveGeometry g;
    LoadActiveGeometry(g, r);
    EXPECT_EQ(SectorImageOffset(g, r, 3, 2, false, false), 3 * 72 * 128 + 128);
    r.UsePrePost = true;
    // The disk preamble moves the whole image by 9 bytes; the rest of the sum is unchanged.
    r.DiskPreAmble = 9;
    LoadActiveGeometry(g, r);
    EXPECT_EQ(SectorImageOffset(g, r, 3, 2, false, false), 9 + 3 * 72 * 128 + 128);
    std::string message;
    EXPECT_TRUE(CheckSectorRange(g, message, 73, 3));
}

TEST(SectorOffsetTest, ImpossibleFramesAndHugeDisksHaveNoPosition) {
    DriveRecord r;
    InitSectorTables(r);
    r.UsePrePost = true;
    // No logical sector fits in a physical one, so there is no slot to compute, and -1 is returned
    // instead of dividing by zero.
    r.PhySecSize = 64;  // smaller than the logical sector: ratio 0
    ActiveGeometry g;
    LoadActiveGeometry(g, r);
    EXPECT_EQ(SectorImageOffset(g, r, 1, 1, false, false), -1);
    r.PhySecSize = 128;
    r.LogSecSize = 0;
    LoadActiveGeometry(g, r);
    EXPECT_EQ(SectorImageOffset(g, r, 1, 1, false, false), -1);

    r.UsePrePost = false;
    r.LogSecSize = 16384;
    r.SectorsPerTrack = 255;
    // 1000 cylinders make track 514 a real track of the disk, so the -1 below comes from the size
    // of the offset.
    r.Cylinders = 1000;
    LoadActiveGeometry(g, r);
    // 514 tracks of 4,177,920 bytes end 32,767 bytes short of 2^31.
    EXPECT_EQ(SectorImageOffset(g, r, 514, 2, false, false), 2147467264);
    // Sector 3 would start at 2,147,450,880 + 2 * 16384 = 2,147,483,648, one more than a signed
    // 32-bit offset can hold.
    EXPECT_EQ(SectorImageOffset(g, r, 514, 3, false, false), -1);
}

}  // namespace
}  // namespace navo
