#pragma once
// The values that memory image loads and saves use, edited by the load/save dialog and
// kept in the main settings.

#include <cstdint>

namespace navo {

struct LoadSaveValues {
    int32_t LoadAddress = 0x100;
    uint8_t LoadBank = 0;
    int32_t SaveAddress = 0;
    int32_t SaveEnd = 0xFFFF;
    int32_t SaveSize = 0;  // not kept in the settings
    uint8_t SaveBank = 0;
    bool SaveMod16 = true;
    bool LoadSymbols = true;
    bool LoadCode = true;
};

}  // namespace navo
