// The texts of every result display and of the output block that the user
// copies into a BIOS.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/diskparams/disk_param_vars.h"

namespace tolva {

struct ResultTexts {
    std::array<std::string, 2> ALV;  // AL0, AL1 in binary and hexadecimal
    std::string CKS, DRM, SPT, PSH, PHM, BSH, BLM, DSM, EXM;
    std::string DataTracks, OFF, DiskSize, CapacityUsed, TotalSectors, TotalRecords;
    std::string ALVsize, CSVsize;
    std::string Block;  // the output block, lines ended by CR LF
};

// "(242) 0xF2"
std::string FormatHexDec(int32_t n);
// Entries joined by ","; a one-entry table is "+" and the entry.
std::string TableText(const std::vector<int32_t>& table);
std::string OutputBlock(const DiskParamVars& v);
ResultTexts MakeResultTexts(const DiskParamVars& v);

}  // namespace tolva
