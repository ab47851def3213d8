// Sector translate tables: which physical sector (or record) holds each
// logical one when sectors are laid out with a skew.
#pragma once

#include <cstdint>
#include <string_view>

#include "tools/diskparams/disk_param_vars.h"

namespace tolva {

// Greatest common divisor by Euclid's remainder steps (at most 65536 of them).
int32_t GCD(int32_t a, int32_t b);

// kind "phy" (any case) replaces PXLT with one entry per physical sector;
// "log" replaces LXLT with one entry per record (RecordsPerSector of them
// per sector). A table that needs no translation, or whose numbers would not
// fit in a byte, collapses to the single entry `base`.
void MakeSkewTable(DiskParamVars& v, int32_t count, int32_t skew, int32_t base, std::string_view kind);

}  // namespace tolva
