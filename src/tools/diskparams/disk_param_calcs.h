// The calculations of the disk parameter block, each working on the one
// DiskParamVars record. Which of them run after an edit, and in which order,
// is the calculator's business (calculator.h).
#pragma once

#include <cstdint>

#include "tools/diskparams/disk_param_vars.h"

namespace tolva {

// The defaults: an 8-inch single-density disk with the standard CP/M 2.2
// parameters (77 tracks, 2 system tracks, 26 sectors of 128 bytes, 1 KB
// blocks, skew 6), translate table included.
void SetDefaults(DiskParamVars& v);

void CalcDataTracks(DiskParamVars& v);
void CalcSPT(DiskParamVars& v);
void CalcDSM(DiskParamVars& v);
void CalcDiskSize(DiskParamVars& v);
void CalcCKS(DiskParamVars& v);
void CalcEXM(DiskParamVars& v);
void CalcBSH(DiskParamVars& v);
void CalcPSH(DiskParamVars& v);
void CalcAL01(DiskParamVars& v);

// A geometry is usable while its data-track record count fits a signed
// 32-bit value; DSM and the record totals are then in range for every
// CP/M version.
bool GeometryFits(const DiskParamVars& v);

}  // namespace tolva
