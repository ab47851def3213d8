#include "tools/diskparams/disk_param_calcs.h"

#include <array>
#include <charconv>
#include <limits>

#include "tools/diskparams/skew_table.h"

namespace tolva {
namespace {

constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();

// Records per allocation block; block sizes always come from the window's list.
int64_t RecordsPerBlock(const DiskParamVars& v) { return v.BlockSize >= 128 ? v.BlockSize / 128 : 1; }

// Block shift and mask per block size: BLM = 2^BSH - 1, BSH = log2(size / 128).
struct BlockShift {
    int32_t BlockSize;
    uint8_t BSH;
    uint8_t BLM;
};
constexpr std::array<BlockShift, 5> kBlockShifts{{
    {1024, 3, 7}, {2048, 4, 15}, {4096, 5, 31}, {8192, 6, 63}, {16384, 7, 127}}};

// Physical record shift and mask per sector size: PHM = 2^PSH - 1, PSH = log2(size / 128).
struct SectorShift {
    int32_t SectorSize;
    uint8_t PSH;
    uint8_t PHM;
};
constexpr std::array<SectorShift, 6> kSectorShifts{{
    {128, 0, 0}, {256, 1, 1}, {512, 2, 3}, {1024, 3, 7}, {2048, 4, 15}, {4096, 5, 31}}};

// Extent mask: (records per block / 8) - 1, halved once block numbers need
// two bytes (DSM > 255). 1 KB blocks with DSM > 255 are refused before this.
struct ExtentMask {
    int32_t BlockSize;
    uint8_t SmallDisk;  // DSM <= 255
    uint8_t LargeDisk;  // DSM > 255
};
constexpr std::array<ExtentMask, 5> kExtentMasks{{
    {1024, 0, 0}, {2048, 1, 0}, {4096, 3, 1}, {8192, 7, 3}, {16384, 15, 7}}};

// The n highest bits of a byte, for n from 0 to 8.
uint8_t HighBits(int32_t n) { return static_cast<uint8_t>(0xFF00 >> n); }

}  // namespace

void SetDefaults(DiskParamVars& v) {
    v = DiskParamVars{};
    v.TotalTracks = 77;
    v.ReservedTracks = 2;
    v.DataTracks = 75;
    v.PhysSPT = 26;
    v.SectorSize = 128;
    v.RecordsPerSector = 1;
    v.BlockSize = 1024;
    v.DirEntriesText.clear();
    v.DirBlocks = 2;
    v.Permanent = 0;
    v.CPMVersion = 2;
    v.ALVBits = 1;
    v.Skew = 6;
    v.FirstSector = 1;
    v.SPT = 26;
    v.BSH = 3;
    v.BLM = 7;
    v.EXM = 0;
    v.DSM = 242;
    v.DRM = 63;
    v.AL0 = 0xC0;
    v.AL1 = 0x00;
    v.CKS = 16;
    v.OFF = 2;
    v.PSH = 0;
    v.PHM = 0;
    v.CSVSize = 16;
    v.ALVSize = 31;
    v.TotalSectors = 0;
    v.TotalRecords = 1944;
    v.DiskSize = 0;
    v.CapacityUsed = 0;
    v.LXLT.clear();
    MakeSkewTable(v, 26, 6, 1, "phy");
}

void CalcDataTracks(DiskParamVars& v) {
    int32_t result = 0;
    if (__builtin_sub_overflow(v.TotalTracks, v.ReservedTracks, &result)) result = 0;
    v.DataTracks = result;
}

void CalcSPT(DiskParamVars& v) {
    int32_t result = 0;
    if (__builtin_mul_overflow(v.PhysSPT, v.SectorSize / 128, &result)) result = 0;
    v.SPT = result;
    // The parameter block holds SPT in 16 bits.
    v.Colours.SPT = v.SPT > 0xFFFF ? kDisplayRed : kDisplayMaroon;
}

void CalcDSM(DiskParamVars& v) {
    const int64_t recordsPerBlock = RecordsPerBlock(v);
    v.TotalSectors = static_cast<int64_t>(v.DataTracks) * v.SPT;

    int64_t dsm = v.TotalSectors / recordsPerBlock - 1;
    if ((v.CPMVersion == 2 || v.CPMVersion == 3) && dsm > 0x7FFF) dsm = 0x7FFF;
    v.DSM = (dsm < kInt32Min || dsm > kInt32Max) ? 0 : static_cast<int32_t>(dsm);

    v.TotalRecords = (static_cast<int64_t>(v.DSM) + 1) * recordsPerBlock;
    if (v.ALVBits == 1) v.ALVSize = v.DSM / 8 + 1;
    else if (v.ALVBits == 2) v.ALVSize = v.DSM / 4 + 1;

    v.Colours.CapacityUsed = kDisplayBlack;
    v.Colours.TotalRecords = kDisplayBlack;
    // A disk smaller than one block has no block to number.
    v.Colours.DSM = v.DSM < 0 ? kDisplayRed : kDisplayGreen;
    // CP/M 2.2 addresses at most 64K records, CP/M 3 at most 4M; 1.x has no such limit.
    const bool tooManyRecords = (v.CPMVersion == 2 && v.TotalRecords > 0x10000) ||
                                (v.CPMVersion == 3 && v.TotalRecords > 0x400000);
    if (tooManyRecords) {
        v.Colours.TotalRecords = kDisplayRed;
        v.Colours.CapacityUsed = kDisplayRed;
    }
}

void CalcDiskSize(DiskParamVars& v) {
    v.Colours.DiskSize = kDisplayBlack;
    v.Colours.TotalSectors = kDisplayBlack;
    if (__builtin_mul_overflow(v.TotalSectors, int64_t{128}, &v.DiskSize)) v.DiskSize = 0;
    if (__builtin_mul_overflow(v.TotalRecords, int64_t{128}, &v.CapacityUsed)) v.CapacityUsed = 0;
    // Records in the data tracks that no block reaches.
    if (v.DiskSize > v.CapacityUsed) {
        v.Colours.DiskSize = kDisplayOrange;
        v.Colours.TotalSectors = kDisplayOrange;
    }
}

void CalcCKS(DiskParamVars& v) {
    int32_t entries = 0;
    const std::string& text = v.DirEntriesText;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), entries);
    if (error != std::errc{}) entries = 0;

    if (v.Permanent != 0) {
        v.CSVSize = 0;
        v.CKS = v.CPMVersion == 2 ? 0 : 0x8000;
    } else {
        v.CKS = v.CSVSize = entries / 4;  // one check byte per four directory entries
    }
    v.DRM = entries - 1;
}

void CalcEXM(DiskParamVars& v) {
    for (const ExtentMask& row : kExtentMasks) {
        if (row.BlockSize != v.BlockSize) continue;
        if (v.DSM <= 255) v.EXM = row.SmallDisk;
        else if (v.BlockSize != 1024) v.EXM = row.LargeDisk;
        return;
    }
}

void CalcBSH(DiskParamVars& v) {
    for (const BlockShift& row : kBlockShifts) {
        if (row.BlockSize == v.BlockSize) {
            v.BSH = row.BSH;
            v.BLM = row.BLM;
        }
    }
}

void CalcPSH(DiskParamVars& v) {
    for (const SectorShift& row : kSectorShifts) {
        if (row.SectorSize == v.SectorSize) {
            v.PSH = row.PSH;
            v.PHM = row.PHM;
        }
    }
}

void CalcAL01(DiskParamVars& v) {
    v.AL0 = 0;
    v.AL1 = 0;
    if (v.DirBlocks >= 1 && v.DirBlocks <= 8) {
        v.AL0 = HighBits(v.DirBlocks);
    } else if (v.DirBlocks >= 9 && v.DirBlocks <= 16) {
        v.AL0 = 0xFF;
        v.AL1 = HighBits(v.DirBlocks - 8);
    }
}

bool GeometryFits(const DiskParamVars& v) {
    int64_t records = 0;
    if (__builtin_mul_overflow(int64_t{v.TotalTracks} - v.ReservedTracks, int64_t{v.PhysSPT}, &records)) return false;
    if (__builtin_mul_overflow(records, int64_t{v.SectorSize / 128}, &records)) return false;
    return records >= kInt32Min && records <= kInt32Max;
}

}  // namespace tolva
