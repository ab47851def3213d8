#pragma once
// The boot of drive A:: the boot sector is read and tested, the machine reset (by the
// reset the caller gives, the whole machine's), and the boot sectors loaded by DMA into
// the boot bank; the caller then starts the machine at the execution address (and shows
// the outcome).

#include <cstdint>
#include <functional>
#include <string>

#include "core/machine.h"

namespace navo {

class DiskSystem;

struct BootValues {
    uint32_t BootSector = 6;
    uint32_t BootLength = 1;
    uint32_t BootLoadAddress = 0x100;
    uint32_t BootExecAddress = 0x100;
    uint8_t BootBank = 0;
};

enum class BootResult {
    Loaded,       // PC is at the execution address; the machine is reset, not running
    ReadFailed,   // the boot sector could not be read: nothing changed
    NotBootable,  // the boot sector starts with four E5h bytes, holds one value in every
                  // byte, or is not wholly in a raw image: nothing changed
    LoadFailed,   // a boot sector could not be loaded: the machine is reset
};

struct BootOutcome {
    BootResult Result = BootResult::Loaded;
    std::string Message;  // the "Boot Error" box's text when the boot failed
};

// The logical sector size of drive A:'s track 0.
int32_t BootSectorSize(const DiskSystem& disks);
// The sectors of drive A:'s track 0: the highest boot sector.
int32_t MaxBootSector(const DiskSystem& disks);

BootOutcome BootDriveA(Machine& m, DiskSystem& disks, const BootValues& boot,
                       const std::function<void()>& resetMachine);

}  // namespace navo
