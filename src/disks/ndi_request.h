#pragma once
// The request and status block of the native disk interface (NDI), which every controller
// fills before it runs a disk command, and the disk options the main window sets.

#include <cstdint>

namespace navo {

struct NdiRequest {
    uint8_t Command = 0;
    uint8_t Status0 = 0;  // the result of the last command
    uint8_t Status1 = 0;
    uint8_t Status2 = 0;
    uint8_t Status3 = 0;  // disk definition errors
    uint8_t Drive = 1;    // 1 to 16
    int32_t Track = 0;
    int32_t Cylinder = 0;
    int32_t Head = 0;     // only the low 8 bits count
    int32_t Sector = 1;
    int32_t DMAAddress = 0;
    uint8_t DMABank = 255;  // 255: the bank the processor sees at each address
    uint8_t Density = 0;
    uint8_t Clock = 0;
    uint8_t MaxDrives = 4;
};

// The disk options of the "Disks" menu and their settings.
struct DiskOptions {
    bool DiskDebugMode = false;
    bool DisplayDiskErrMsg = true;
    bool OldLogin = false;
    bool UseRQDiskSecForLogin = false;
    int16_t DiskClockCompare = 1;  // 0 to 4
    bool Disk250eq300 = true;
    bool DiskAllow5inchHDClock = false;
};

}  // namespace navo
