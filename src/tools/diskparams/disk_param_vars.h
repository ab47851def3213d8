// The calculator's one record: the disk geometry and CP/M choices the user
// made, and every value derived from them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tolva {

// Display colours as 00BBGGRR, the form the shared text-box helpers use.
inline constexpr uint32_t kDisplayBlack = 0x00000000;
inline constexpr uint32_t kDisplayGreen = 0x00008000;   // RGB(0,128,0)
inline constexpr uint32_t kDisplayRed = 0x000000FF;     // RGB(255,0,0)
inline constexpr uint32_t kDisplayOrange = 0x000080F0;  // RGB(240,128,0)
inline constexpr uint32_t kDisplayMaroon = 0x00000080;  // RGB(128,0,0)

// Colours of the result displays that the calculations decide. A value no disk
// parameter block can hold (SPT above 65535, a negative DSM) shows in red.
struct DisplayColours {
    uint32_t SPT = kDisplayMaroon;
    uint32_t DSM = kDisplayBlack;
    uint32_t CapacityUsed = kDisplayBlack;
    uint32_t TotalRecords = kDisplayBlack;
    uint32_t DiskSize = kDisplayBlack;
    uint32_t TotalSectors = kDisplayBlack;
};

// A record is the CP/M 128-byte logical sector. Record totals and byte sizes
// are 64-bit so that no geometry the window accepts can overflow them.
struct DiskParamVars {
    int32_t TotalTracks = 0;
    int32_t ReservedTracks = 0;
    int32_t DataTracks = 0;
    int32_t PhysSPT = 0;
    int32_t SectorSize = 0;
    int32_t RecordsPerSector = 0;
    int32_t BlockSize = 0;
    std::string DirEntriesText;
    int32_t DirBlocks = 0;
    int16_t Permanent = 0;  // 0 or -1
    int16_t CPMVersion = 0;
    int16_t ALVBits = 0;
    int32_t Skew = 0;
    int32_t FirstSector = 0;

    int32_t SPT = 0;
    uint8_t BSH = 0;
    uint8_t BLM = 0;
    uint8_t EXM = 0;
    int32_t DSM = 0;
    int32_t DRM = 0;
    uint8_t AL0 = 0;
    uint8_t AL1 = 0;
    int32_t CKS = 0;
    int32_t OFF = 0;
    uint8_t PSH = 0;
    uint8_t PHM = 0;
    int32_t CSVSize = 0;
    int32_t ALVSize = 0;
    int64_t TotalSectors = 0;
    int64_t TotalRecords = 0;
    int64_t DiskSize = 0;
    int64_t CapacityUsed = 0;

    std::vector<int32_t> PXLT;
    std::vector<int32_t> LXLT;

    DisplayColours Colours;
};

}  // namespace tolva
