/*
 * Checks the calculations behind a CP/M disk parameter block one function at a time and as a full
 * chain. The functions share a single DiskParamVars: each reads the fields it needs and writes its
 * results into the same struct, so later steps depend on earlier ones. Tests start from the
 * defaults, overwrite the inputs of interest, run either one step or the whole chain, and compare
 * the fields. Besides ordinary disks they cover the limits, negative and empty geometries, and
 * products that leave 32 bits.
 */
#include "tools/diskparams/disk_param_calcs.h"

#include <gtest/gtest.h>

namespace tolva {
namespace {

// Runs every calculation in dependency order, as a full recalculation would.
void RecalcAll(DiskParamVars& v) {
    // CalcDSM gets the record count from DataTracks times SPT, so the first two calls must come
    // before it.
    CalcDataTracks(v);
    CalcSPT(v);
    CalcDSM(v);
    // Reads DSM to decide whether block numbers take one byte or two, so a stale DSM would give
    // the wrong mask.
    CalcEXM(v);
    CalcDiskSize(v);
    CalcCKS(v);
    CalcBSH(v);
    CalcPSH(v);
    CalcAL01(v);
}

DiskParamVars Defaults() {
    DiskParamVars v;
    SetDefaults(v);
    // CalcCKS takes the number of directory entries from this text, so 64 gives DRM 63; left empty
    // it would give -1.
    v.DirEntriesText = "64";
    return v;
}

// The standard 8-inch single-density disk; the figures are those the CP/M 2.2
// alteration guide publishes for it.
TEST(DiskParamCalcs, StandardEightInchDiskMatchesPublishedParameters) {
    DiskParamVars v = Defaults();
    // Recompute from scratch so the defaults themselves are not what is checked.
    v.SPT = v.DSM = v.DRM = v.CKS = v.ALVSize = v.CSVSize = 0;
    // 0xAA matches none of the expected figures. Zero would hide a step that failed to write EXM
    // or AL1, since both should end up 0.
    v.BSH = v.BLM = v.EXM = v.AL0 = v.AL1 = 0xAA;
    RecalcAll(v);
    EXPECT_EQ(v.SPT, 26);
    EXPECT_EQ(v.BSH, 3);
    EXPECT_EQ(v.BLM, 7);
    EXPECT_EQ(v.EXM, 0);
    EXPECT_EQ(v.DSM, 242);
    EXPECT_EQ(v.DRM, 63);
    EXPECT_EQ(v.AL0, 0xC0);
    EXPECT_EQ(v.AL1, 0x00);
    EXPECT_EQ(v.CKS, 16);
    EXPECT_EQ(v.OFF, 2);
    EXPECT_EQ(v.PSH, 0);
    EXPECT_EQ(v.PHM, 0);
    EXPECT_EQ(v.CSVSize, 16);
    EXPECT_EQ(v.ALVSize, 31);
    EXPECT_EQ(v.TotalSectors, 1950);
    EXPECT_EQ(v.TotalRecords, 1944);
    EXPECT_EQ(v.DiskSize, 249600);
    EXPECT_EQ(v.CapacityUsed, 248832);
    // Six records of the data tracks lie beyond the last block.
    EXPECT_EQ(v.Colours.DiskSize, kDisplayOrange);
    EXPECT_EQ(v.Colours.TotalSectors, kDisplayOrange);
    EXPECT_EQ(v.Colours.CapacityUsed, kDisplayBlack);
    EXPECT_EQ(v.Colours.TotalRecords, kDisplayBlack);
    EXPECT_EQ(v.Colours.DSM, kDisplayGreen);
}

TEST(DiskParamCalcs, ThreeAndAHalfInchCpm3Disk) {
    DiskParamVars v = Defaults();
    // The fields are set directly, so the dependent inputs must be kept consistent by hand: 512 /
    // 128 = 4 records per sector, and 128 entries * 32 bytes / 2048 = 2 directory blocks.
    v.TotalTracks = 80;
    v.PhysSPT = 9;
    v.SectorSize = 512;
    v.RecordsPerSector = 4;
    v.BlockSize = 2048;
    v.DirEntriesText = "128";
    v.DirBlocks = 2;
    v.CPMVersion = 3;
    v.ALVBits = 2;
    RecalcAll(v);
    EXPECT_EQ(v.SPT, 36);
    EXPECT_EQ(v.DataTracks, 78);
    EXPECT_EQ(v.TotalSectors, 2808);
    // 2808 records / 16 per block is 175.5, so 175 whole blocks numbered 0 to 174. They cover 2800
    // records, and the last 8 go unused.
    EXPECT_EQ(v.DSM, 174);
    EXPECT_EQ(v.BSH, 4);
    EXPECT_EQ(v.BLM, 15);
    EXPECT_EQ(v.EXM, 1);
    EXPECT_EQ(v.DRM, 127);
    EXPECT_EQ(v.AL0, 0xC0);
    EXPECT_EQ(v.AL1, 0x00);
    EXPECT_EQ(v.CKS, 32);
    EXPECT_EQ(v.PSH, 2);
    EXPECT_EQ(v.PHM, 3);
    EXPECT_EQ(v.CSVSize, 32);
    // Two bits for each of 175 blocks make 350 bits, rounded up to 44 bytes.
    EXPECT_EQ(v.ALVSize, 44);
    EXPECT_EQ(v.TotalRecords, 2800);
    EXPECT_EQ(v.DiskSize, 359424);
    EXPECT_EQ(v.CapacityUsed, 358400);
}

TEST(DiskParamCalcs, PermanentDriveHasNoCheckVector) {
    struct Case {
        int16_t version;
        int32_t cks;
    };
    // Version 2 is the odd one out with CKS 0, the others use 0x8000. CSVSize must be 0 in all
    // three, so it cannot be a plain copy of CKS, and DRM is still worked out.
    for (const Case c : {Case{1, 0x8000}, Case{2, 0}, Case{3, 0x8000}}) {
        DiskParamVars v = Defaults();
        v.CPMVersion = c.version;
        v.Permanent = -1;
        CalcCKS(v);
        EXPECT_EQ(v.CKS, c.cks) << "CP/M " << c.version;
        EXPECT_EQ(v.CSVSize, 0);
        EXPECT_EQ(v.DRM, 63);
    }
}

// Empty text counts as zero entries: DRM is 0 - 1 = -1, and CKS comes to 0 without a failed
// conversion.
TEST(DiskParamCalcs, EmptyDirectoryEntryText) {
    DiskParamVars v = Defaults();
    v.DirEntriesText.clear();
    CalcCKS(v);
    EXPECT_EQ(v.DRM, -1);
    EXPECT_EQ(v.CKS, 0);
    EXPECT_EQ(v.CSVSize, 0);
}

// DataTracks and SPT set directly so the record count can be chosen freely.
DiskParamVars WithRecords(int32_t records, int32_t blockSize, int16_t version) {
    DiskParamVars v = Defaults();
    v.DataTracks = 1;
    v.SPT = records;
    v.BlockSize = blockSize;
    v.CPMVersion = version;
    // Runs alone on purpose: CalcDataTracks and CalcSPT would replace the two values just set.
    CalcDSM(v);
    return v;
}

TEST(DiskParamCalcs, DsmCapAndRecordLimits) {
    struct Case {
        int32_t records;
        int32_t blockSize;
        int16_t version;
        int32_t dsm;
        int64_t totalRecords;
        bool red;
    };
    // A 16384-byte block holds 128 records, so 40001 * 128 records give DSM 40000. Capped at
    // 32767, the disk counts 32768 * 128 = 4194304 records, which is the most 3.x allows but far
    // above the 65536 of 2.x, hence red for 2.x alone. With 1024-byte blocks, 65536 records is
    // exactly at the 2.x limit and one more block of 8 passes it. In the last row the cap brings
    // the total back to the 3.x limit, so it stays black.
    const Case cases[] = {
        // DSM 40000 is capped under 2.x and 3.x, not under 1.x.
        {40001 * 128, 16384, 2, 32767, 4194304, true},
        {40001 * 128, 16384, 3, 32767, 4194304, false},
        {40001 * 128, 16384, 1, 40000, 40001LL * 128, false},
        // The limits themselves are allowed.
        {65536, 1024, 2, 8191, 65536, false},
        {65544, 1024, 2, 8192, 65544, true},
        {4194304 + 128, 16384, 3, 32767, 4194304, false},
    };
    for (const Case& c : cases) {
        const DiskParamVars v = WithRecords(c.records, c.blockSize, c.version);
        SCOPED_TRACE(testing::Message() << c.records << " records, CP/M " << c.version);
        EXPECT_EQ(v.DSM, c.dsm);
        EXPECT_EQ(v.TotalRecords, c.totalRecords);
        const uint32_t expected = c.red ? kDisplayRed : kDisplayBlack;
        EXPECT_EQ(v.Colours.TotalRecords, expected);
        EXPECT_EQ(v.Colours.CapacityUsed, expected);
        // The cap keeps DSM in range, so it stays green even where the record total is red.
        EXPECT_EQ(v.Colours.DSM, kDisplayGreen);
    }
}

// Equal track counts leave zero blocks, so DSM is 0 - 1 = -1. ALVSize is still 1 with either bit
// width, and the disk size is black because no records are left over.
TEST(DiskParamCalcs, NoDataTracks) {
    for (int16_t bits : {1, 2}) {
        DiskParamVars v = Defaults();
        v.TotalTracks = v.ReservedTracks = 2;
        v.ALVBits = bits;
        RecalcAll(v);
        EXPECT_EQ(v.TotalSectors, 0);
        EXPECT_EQ(v.DSM, -1);
        EXPECT_EQ(v.TotalRecords, 0);
        EXPECT_EQ(v.ALVSize, 1);
        EXPECT_EQ(v.DiskSize, 0);
        EXPECT_EQ(v.CapacityUsed, 0);
        EXPECT_EQ(v.Colours.DiskSize, kDisplayBlack);
        EXPECT_EQ(v.Colours.DSM, kDisplayRed) << "no block to number";
    }
}

TEST(DiskParamCalcs, ValuesNoParameterBlockCanHoldAreRed) {
    DiskParamVars v = Defaults();
    RecalcAll(v);
    EXPECT_EQ(v.Colours.SPT, kDisplayMaroon);
    EXPECT_EQ(v.Colours.DSM, kDisplayGreen);

    // A 4096-byte sector holds 32 records, so 2048 sectors give 65536, which no longer fits the
    // 16-bit SPT field, while 2047 give 65504, which does. Maroon is the ordinary colour of SPT,
    // as the defaults above show.
    const struct {
        int32_t PhysSPT, SectorSize, SPT;
        uint32_t Colour;
    } cases[] = {{2048, 4096, 65536, kDisplayRed},     // one record too many
                 {2047, 4096, 65504, kDisplayMaroon},
                 {32767, 4096, 1048544, kDisplayRed}};
    for (const auto& c : cases) {
        v = Defaults();
        v.PhysSPT = c.PhysSPT;
        v.SectorSize = c.SectorSize;
        RecalcAll(v);
        EXPECT_EQ(v.SPT, c.SPT);
        EXPECT_EQ(v.Colours.SPT, c.Colour) << c.SPT;
    }

    v = Defaults();
    v.TotalTracks = 1;  // fewer tracks than system tracks
    RecalcAll(v);
    EXPECT_EQ(v.Colours.DSM, kDisplayRed);
}

// The division cuts toward zero: -26 / 8 gives -3, and one less is DSM -4. The record total is
// then (-4 + 1) * 8 = -24. Rounding down instead would give -5 and -32.
TEST(DiskParamCalcs, FewerTracksThanSystemTracksGoNegative) {
    DiskParamVars v = Defaults();
    v.TotalTracks = 1;
    RecalcAll(v);
    EXPECT_EQ(v.DataTracks, -1);
    EXPECT_EQ(v.TotalSectors, -26);
    EXPECT_EQ(v.DSM, -4);
    EXPECT_EQ(v.TotalRecords, -24);
}

TEST(DiskParamCalcs, DirectoryBlockMaps) {
    struct Case {
        int32_t blocks;
        uint8_t al0, al1;
    };
    // Bits fill from the top of AL0 and run on into the top of AL1, so 9 blocks give 0xFF and
    // 0x80. The two bytes mark at most 16 blocks; 17 gives zero in both rather than a cut-off map.
    for (const Case c : {Case{0, 0x00, 0x00}, Case{1, 0x80, 0x00}, Case{2, 0xC0, 0x00}, Case{8, 0xFF, 0x00},
                         Case{9, 0xFF, 0x80}, Case{15, 0xFF, 0xFE}, Case{16, 0xFF, 0xFF}, Case{17, 0x00, 0x00}}) {
        DiskParamVars v = Defaults();
        v.DirBlocks = c.blocks;
        CalcAL01(v);
        EXPECT_EQ(v.AL0, c.al0) << c.blocks << " blocks";
        EXPECT_EQ(v.AL1, c.al1) << c.blocks << " blocks";
    }
}

// BSH = log2(records per block), BLM = 2^BSH - 1, EXM = records per block / 8 - 1,
// halved when block numbers take two bytes.
TEST(DiskParamCalcs, BlockShiftMaskAndExtentMaskFollowBlockSize) {
    int expectedShift = 3;
    for (int32_t size : {1024, 2048, 4096, 8192, 16384}) {
        DiskParamVars v = Defaults();
        v.BlockSize = size;
        CalcBSH(v);
        EXPECT_EQ(v.BSH, expectedShift) << size;
        EXPECT_EQ(v.BLM, (1 << expectedShift) - 1) << size;
        // The same figure as records per block / 8 - 1, for instance 4096 / 1024 - 1 = 3.
        const int small = size / 1024 - 1;
        // 255 is the last DSM whose block numbers fit one byte, and 256 below is the first that
        // needs two. There 4096-byte blocks go from 3 to 3 / 2 = 1.
        v.DSM = 255;
        CalcEXM(v);
        EXPECT_EQ(v.EXM, small) << size;
        // Blocks of 1024 bytes are left out because a DSM above 255 is not supported with them.
        if (size > 1024) {
            v.DSM = 256;
            CalcEXM(v);
            EXPECT_EQ(v.EXM, small / 2) << size;
        }
        ++expectedShift;
    }
}

TEST(DiskParamCalcs, PhysicalShiftAndMaskFollowSectorSize) {
    int expectedShift = 0;
    for (int32_t size : {128, 256, 512, 1024, 2048, 4096}) {
        DiskParamVars v = Defaults();
        v.SectorSize = size;
        CalcPSH(v);
        EXPECT_EQ(v.PSH, expectedShift) << size;
        EXPECT_EQ(v.PHM, (1 << expectedShift) - 1) << size;
        ++expectedShift;
    }
    DiskParamVars v = Defaults();
    v.SectorSize = 512;
    CalcPSH(v);
    v.SectorSize = 100;  // not a sector size: left as it was
    CalcPSH(v);
    EXPECT_EQ(v.PSH, 2);
    EXPECT_EQ(v.PHM, 3);
}

// INT32_MIN - 1 does not fit 32 bits, and neither does 1073741823 sectors * 4 records. Both
// functions give 0 instead of a wrapped number.
TEST(DiskParamCalcs, OverflowingTrackAndSectorCountsGiveZero) {
    DiskParamVars v = Defaults();
    v.TotalTracks = INT32_MIN;
    v.ReservedTracks = 1;
    CalcDataTracks(v);
    EXPECT_EQ(v.DataTracks, 0);
    v.PhysSPT = INT32_MAX / 2;
    v.SectorSize = 512;
    CalcSPT(v);
    EXPECT_EQ(v.SPT, 0);
}

// Byte sizes are 64-bit: a disk of more than 2 GB shows its true size.
TEST(DiskParamCalcs, LargeDiskSizeIsExact) {
    DiskParamVars v = Defaults();
    v.TotalTracks = 32767;
    v.ReservedTracks = 0;
    v.PhysSPT = 32767;
    v.SectorSize = 256;
    v.BlockSize = 16384;
    // Checked first because the later steps count records in 32 bits: 32767 * 32767 * 2 =
    // 2147352578 is just below the limit.
    ASSERT_TRUE(GeometryFits(v));
    RecalcAll(v);
    EXPECT_EQ(v.TotalSectors, 2147352578);
    EXPECT_EQ(v.DiskSize, 2147352578LL * 128);
    // The DSM cap of 32767 leaves 32768 blocks of 128 records, each 128 bytes, so far less is
    // usable than the disk holds.
    EXPECT_EQ(v.CapacityUsed, 32768LL * 128 * 128);
}

TEST(DiskParamCalcs, GeometryFitsOnlyWhileRecordCountFits32Bits) {
    DiskParamVars v = Defaults();
    v.TotalTracks = 32767;
    v.ReservedTracks = 0;
    v.PhysSPT = 32767;
    v.SectorSize = 256;
    EXPECT_TRUE(GeometryFits(v));
    v.SectorSize = 512;
    EXPECT_FALSE(GeometryFits(v));
    // The negative side has a limit too: -32766 tracks * 32767 sectors * 4 records is about -4.3
    // billion. With one record per sector it is about -1.07 billion and fits.
    v.TotalTracks = 1;
    v.ReservedTracks = 32767;
    EXPECT_FALSE(GeometryFits(v));
    v.SectorSize = 128;
    EXPECT_TRUE(GeometryFits(v));
}

}  // namespace
}  // namespace tolva
