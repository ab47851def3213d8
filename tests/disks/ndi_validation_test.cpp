// The request checks: definition, sector sizes, track/cylinder/head, clock and density.

#include <gtest/gtest.h>

#include "disks/ndi_validation.h"

namespace navo {
namespace {

// The active geometry of a fresh drive record.
ActiveGeometry FreshGeometry(DriveRecord& r) {
    // Tests edit this copy of the geometry, not the record, so a change made to r afterwards shows
    // up in a check only once the geometry is loaded again.
    ActiveGeometry g;
    LoadActiveGeometry(g, r);
    return g;
}

TEST(DiskDefinitionTest, BrokenRulesWithTheirBitsAndLines) {
    DriveRecord r;
    ActiveGeometry g = FreshGeometry(r);
    NdiRequest rq;
    std::string m;
    EXPECT_EQ(CheckDiskDefinition(g, rq, m), 0);
    EXPECT_EQ(m, "");

    // 81 % 2 leaves 1, so the tracks cannot be shared evenly between the two heads.
    g.TracksPerDisk = 81;
    EXPECT_EQ(CheckDiskDefinition(g, rq, m), 8);
    EXPECT_EQ(rq.Status3, 0x40);
    EXPECT_EQ(m, " Tracks per Disk (81) is not Modulo Number of Heads (2)\r\n");

    // Status3 is compared exactly below, so the bit from the previous call is cleared first. The
    // message needs no clearing: each check that finds a fault leaves only its own lines in m.
    rq.Status3 = 0;
    // The sum must stay strictly below the track count: 1 + 1 = 2 against 2 tracks already fails.
    // 2 % 2 is 0, so the rule about heads stays quiet and 0x20 stands alone.
    g.TracksPerDisk = 2, g.FormatType = 1, g.NumberOfTrack0 = 1, g.NumberOfSystemTrack = 1;
    EXPECT_EQ(CheckDiskDefinition(g, rq, m), 8);
    EXPECT_EQ(rq.Status3, 0x20);
    EXPECT_EQ(m, " Number of Track0 (1) + Number of System Tracks (1) must be < Tracks per Disk (2)\r\n");

    rq.Status3 = 0;
    // Two rules break in one call: 70000 exceeds 65535, and zero heads count as a failed modulo
    // rule. Both bits are set and both lines are gathered, while the return value stays 8.
    g.TracksPerDisk = 70000, g.Heads = 0, g.FormatType = 0;
    EXPECT_EQ(CheckDiskDefinition(g, rq, m), 8);  // no division by zero heads
    EXPECT_EQ(rq.Status3, 0x80 | 0x40);
    EXPECT_EQ(m, "Tracks Per Disk > 16 bits\r\n Tracks per Disk (70000) is not Modulo Number of Heads (0)\r\n");
}

TEST(DiskDefinitionTest, TwoGigabytesIsTheLimit) {
    DriveRecord r;
    ActiveGeometry g = FreshGeometry(r);
    // One track is 512 * 255 = 130,560 bytes. The two track counts below fall on either side of
    // 2^31 = 2,147,483,648, and one head keeps the modulo rule satisfied for both.
    g.LogSecSize = 512, g.SectorsPerTrack = 255, g.Heads = 1;
    NdiRequest rq;
    std::string m;
    g.TracksPerDisk = 16500;  // 2,154,240,000 bytes
    EXPECT_EQ(CheckDiskDefinition(g, rq, m), 8);
    EXPECT_EQ(rq.Status3, 0x10);
    rq.Status3 = 0;
    g.TracksPerDisk = 16400;  // 2,141,184,000 bytes
    EXPECT_EQ(CheckDiskDefinition(g, rq, m), 0);
}

TEST(SectorSizesTest, RangesRatiosAndZeroDivisors) {
    DriveRecord r;
    ActiveGeometry g = FreshGeometry(r);
    NdiRequest rq;
    std::string m;
    // One size lies below 1 and the other above 16384. They share bit 0x04, so only the message
    // tells which of them was wrong.
    g.FormatType = 1, g.LogSecSize = 0, g.LogSecSizeTrack0 = 20000;
    EXPECT_EQ(CheckSectorSizes(g, rq, m), 9);
    EXPECT_EQ(rq.Status3, 0x04);
    EXPECT_EQ(m, " Sector Size - 1 < 0 > 16384\r\n Track0 Sector Size - 1 < 20000 > 16384\r\n");

    g = FreshGeometry(r);
    rq.Status3 = 0;
    // A physical sector holds 512 / 128 = 4 logical ones, and 36 % 4 is 0, so whole physical
    // sectors fill the track. With 35 the remainder is 3 and the check fails.
    g.UsePrePost = 1, g.SectorsPerTrack = 36, g.LogSecSize = 128, g.PhySecSize = 512;
    EXPECT_EQ(CheckSectorSizes(g, rq, m), 0);
    g.SectorsPerTrack = 35;
    EXPECT_EQ(CheckSectorSizes(g, rq, m), 9);
    EXPECT_EQ(rq.Status3, 0x02);
    EXPECT_EQ(m, " SPT must be MOD( Physical Sector Size / Logical Sector Size)\r\n");

    rq.Status3 = 0;
    // 64 / 128 is 0 in integer division, and 36 % 0 would be undefined, so the ratio has to be
    // caught before the modulo is taken.
    g.SectorsPerTrack = 36, g.PhySecSize = 64;  // physical smaller than logical: ratio 0
    EXPECT_EQ(CheckSectorSizes(g, rq, m), 9);
    EXPECT_EQ(rq.Status3, 0x02);
}

TEST(TrackCylinderHeadTest, RangesInBothAddressingModes) {
    DriveRecord r;
    ActiveGeometry g = FreshGeometry(r);
    NdiRequest rq;
    std::string m;
    // Heads count from 0, so with two heads the number 2 is already one too many, although the
    // message says "greater than".
    rq.Head = 2;
    EXPECT_EQ(CheckTrackCylinderHead(g, r, rq, true, m), 4);
    EXPECT_EQ(rq.Status2, 0x02);
    EXPECT_EQ(rq.Status1, 0x10);
    EXPECT_EQ(m, " Requested Head - 2 is greater than # Heads - 2\r\n");

    // A fresh request drops the bad head as well as the status bits; otherwise the head would
    // still be refused along with the cylinder.
    rq = {};
    rq.Cylinder = 80;
    EXPECT_EQ(CheckTrackCylinderHead(g, r, rq, true, m), 4);
    EXPECT_EQ(rq.Status2, 0x04);
    EXPECT_EQ(m, " Requested Cylinder - 80 is greater than CPD - 80\r\n");

    rq = {};
    rq.Track = 160;
    EXPECT_EQ(CheckTrackCylinderHead(g, r, rq, false, m), 4);
    EXPECT_EQ(rq.Status2, 0x08);
    EXPECT_EQ(m, " Requested Track - 160 is greater than TPD - 160\r\n");
    rq = {};
    // Tracks count from 0, so 159 is the last of 160.
    rq.Track = 159;
    EXPECT_EQ(CheckTrackCylinderHead(g, r, rq, false, m), 0);

    // An IMD drive holds at most 256 cylinders and two heads.
    r.IsIMD = true;
    r.Cylinders = 400;
    g = FreshGeometry(r);
    rq = {};
    // 300 lies between the 256 limit and the 400 cylinders in the record, so only the limit can
    // refuse it.
    rq.Cylinder = 300;
    EXPECT_EQ(CheckTrackCylinderHead(g, r, rq, true, m), 4);
    EXPECT_EQ(rq.Status2, 0x04);
}

TEST(ClockAndDensityTest, CompareRules) {
    DiskOptions o;
    struct Case {
        int Compare, Requested, Zone;
        bool Eq250, Allow5HD, Expected;
    };
    // Columns follow the struct: Compare, Requested, Zone, Eq250, Allow5HD, Expected. Neighbouring
    // rows often differ in one input: 6 against 7 passes under compare 4 only with Eq250, and 3
    // against 8 passes under compare 2 only with Allow5HD. Compare 0 accepts even 5 against 9,
    // while 7 refuses even 2 against 2.
    const Case cases[] = {
        {1, 6, 7, true, false, false},  {4, 6, 7, true, false, true},  {4, 6, 7, false, false, false},
        {2, 3, 8, true, false, false},  {2, 3, 8, true, true, true},   {2, 3, 0, true, false, true},
        {3, 8, 2, true, false, true},   {3, 8, 3, true, true, true},   {3, 9, 3, true, true, false},
        {4, 8, 3, true, false, false},  {4, 9, 4, true, false, true},  {0, 5, 9, true, false, true},
        {7, 2, 2, true, false, false},  {2, 4, 9, true, false, true},  {1, 2, 2, true, false, true},
    };
    for (const Case& c : cases) {
        // The options object is shared by the rows, so all three settings are written each time
        // and nothing carries over.
        o.DiskClockCompare = static_cast<int16_t>(c.Compare);
        o.Disk250eq300 = c.Eq250;
        o.DiskAllow5inchHDClock = c.Allow5HD;
        EXPECT_EQ(KindsCompatible(c.Requested, c.Zone, o), c.Expected)
            << c.Compare << " " << c.Requested << " " << c.Zone;
    }
}

TEST(ClockAndDensityTest, MismatchLinesAndBits) {
    DriveRecord r;
    r.Kind = 3, r.Density = 1;
    ActiveGeometry g = FreshGeometry(r);
    NdiRequest rq;
    DiskOptions o;
    std::string m;
    // Only the clock is set. The request's default density adds no line, so the message holds the
    // clock mismatch alone.
    rq.Clock = 2;
    EXPECT_EQ(CheckClockAndDensity(g, r, rq, o, m), 5);
    EXPECT_EQ(m, " Requested Clock/Kind=2:8 inch does not match kind of track=3:5 inch\r\n");
    EXPECT_EQ(rq.Status2, 0x10);

    rq = {};
    rq.Density = 2;
    EXPECT_EQ(CheckClockAndDensity(g, r, rq, o, m), 5);
    EXPECT_EQ(rq.Status2, 0x20);
    EXPECT_EQ(rq.Status1, 0x10);
    EXPECT_EQ(m, " Requested Density=2:Double MFM does not match track density=1:Single FM\r\n");
    rq = {};
    // Density 0 is accepted on a track of density 1, where 2 was refused above.
    rq.Density = 0;
    EXPECT_EQ(CheckClockAndDensity(g, r, rq, o, m), 0);
}

}  // namespace
}  // namespace navo
