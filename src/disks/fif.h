#pragma once
// The FIF floppy interface: one port through which the guest sets the addresses of up to
// sixteen seven-byte command blocks in memory and then has one executed. The interface
// reads the block, moves one 128-byte sector by DMA through the disk command and writes a
// status code back into the block's byte 1.

#include <array>
#include <cstdint>

#include "core/machine.h"
#include "iobus/fif_ports.h"

namespace navo {

class DiskSystem;

// Status codes written to byte 1 of a block.
enum FifCode : uint8_t {
    FifSuccess = 0x01,
    FifNoUnit = 0x02,
    FifBadSector = 0x08,
    FifFailed = 0x91,
    FifRecordNotFound = 0x92,
    FifNotReady = 0xA1,
    FifWriteProtected = 0xA2,
    FifSelectError = 0xC2,
    FifOutOfRange = 0xC5,
    FifSectorNotFound = 0xC6,
};

class FifController : public FifPorts {
public:
    FifController(Machine& m, DiskSystem& disks);
    FifController(const FifController&) = delete;
    FifController& operator=(const FifController&) = delete;

    // ---- FifPorts
    uint8_t Port0() override { return 0; }
    void SetPort0(uint8_t value) override;

    void Reset();
    void SetDrive(int unit, int drive);     // 1 to 16; others are ignored
    void SetInterruptStub(int stub);        // 0 to 63 or -1; others are ignored
    void SetInterruptsMasked(bool masked);  // true disables the stub at once
    bool FourDrives = false;                // stored, no effect

    std::array<uint32_t, 16> BlockTable{};
    uint8_t ResultCode = 0;
    bool LocalInterruptRequest = false;

private:
    void Execute(uint32_t address);
    uint8_t CodeOfStatus(bool write) const;
    void SetInterruptRequest(bool on);

    Machine& m_;
    DiskSystem& disks_;
    std::array<uint8_t, 4> drives_ = {1, 2, 3, 4};
    int interruptStub_ = -1;
    bool interruptsMasked_ = true;
    uint8_t tableIndex_ = 0;
    int portState_ = 0;  // 0 a command, 1 an address's low byte, 2 its high byte
};

}  // namespace navo
