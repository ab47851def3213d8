#include "disks/fif.h"

#include "core/cpu_access.h"
#include "core/interrupts.h"
#include "disks/disk_system.h"

namespace navo {

namespace {

constexpr uint8_t kCommandReadChs = kCommandChs | kCommandRead;
constexpr uint8_t kCommandWriteChs = kCommandChs | kCommandWrite;

// Block commands.
constexpr int kBlockWrite = 1, kBlockRead = 2, kBlockInterrupt = 3;

// The unit a block's select nibble names: one bit per unit, any other value none (-1).
constexpr int UnitOfSelect(uint8_t nibble) {
    switch (nibble) {
        case 1: return 0;
        case 2: return 1;
        case 4: return 2;
        case 8: return 3;
        default: return -1;
    }
}

}  // namespace

FifController::FifController(Machine& m, DiskSystem& disks) : m_(m), disks_(disks) {
    BlockTable[0] = 0x0080;
    for (uint32_t i = 1; i < BlockTable.size(); ++i) BlockTable[i] = 0x1000 * i;
    Reset();
}

void FifController::SetDrive(int unit, int drive) {
    if (drive >= kFirstDrive && drive <= kLastDrive) drives_[static_cast<std::size_t>(unit & 3)] = static_cast<uint8_t>(drive);
}

void FifController::SetInterruptStub(int stub) {
    if (stub == -1 || IsValidStub(stub)) interruptStub_ = stub;
}

void FifController::SetInterruptsMasked(bool masked) {
    interruptsMasked_ = masked;
    if (masked) SetInterruptEnable(m_.Ints, interruptStub_, false);
}

void FifController::SetInterruptRequest(bool on) {
    LocalInterruptRequest = on;
    if (IsValidStub(interruptStub_)) navo::SetInterruptRequest(m_.Ints, interruptStub_, on);
}

void FifController::Reset() {
    portState_ = 0;
    SetInterruptEnable(m_.Ints, interruptStub_, false);
    SetInterruptRequest(false);
}

void FifController::SetPort0(uint8_t v) {
    switch (portState_) {
        case 1:
            BlockTable[tableIndex_] = v;
            portState_ = 2;
            return;
        case 2:
            BlockTable[tableIndex_] = (BlockTable[tableIndex_] + v * 256u) & 0xFFFF;
            portState_ = 0;
            return;
        default: break;
    }
    switch (v >> 4) {
        case 0: Execute(BlockTable[v & 0x0F]); break;
        case 1:
            tableIndex_ = v & 0x0F;
            portState_ = 1;
            break;
        default: break;  // 2 to 4 select a unit without anything the guest can see; 5 to 15 ignored
    }
}

uint8_t FifController::CodeOfStatus(bool write) const {
    const NdiRequest& rq = disks_.Request;
    if (rq.Status0 == NdiIllegalDrive) return FifSelectError;
    if ((rq.Status1 & kStatus1NotReady) != 0) return FifNotReady;
    if ((rq.Status1 & kStatus1RecordNotFound) != 0) return FifRecordNotFound;
    if (write && (rq.Status1 & (kStatus1WriteProtected | kStatus1WriteFault)) != 0) return FifWriteProtected;
    if ((rq.Status2 & (kStatus2HeadRange | kStatus2CylinderRange | kStatus2TrackRange)) != 0) return FifOutOfRange;
    if ((rq.Status2 & kStatus2SectorNotFound) != 0) return FifSectorNotFound;
    if (rq.Status0 != NdiOk) return FifFailed;
    return FifSuccess;
}

void FifController::Execute(uint32_t address) {
    std::array<uint8_t, 7> block{};
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = ReadMemory(m_, static_cast<uint16_t>(address + i), true);
    const uint32_t buffer = static_cast<uint32_t>(block[6] << 8 | block[5]);
    const int command = block[0] >> 4;
    const int unit = UnitOfSelect(block[0] & 0x0F);
    ResultCode = 0;
    if (unit < 0) {
        ResultCode = FifNoUnit;
    } else if (command == kBlockRead || command == kBlockWrite) {
        if (block[4] < 1 || block[4] > 26) {
            ResultCode = FifBadSector;
        } else {
            NdiRequest& rq = disks_.Request;
            rq.Drive = drives_[static_cast<std::size_t>(unit)];
            rq.Head = 0;
            rq.Cylinder = block[3];
            rq.Sector = block[4];
            rq.DMAAddress = static_cast<int32_t>(buffer);
            rq.Density = 1;
            rq.Clock = 0;
            const bool write = command == kBlockWrite;
            disks_.DiskCommand(write ? kCommandWriteChs : kCommandReadChs, true, false);
            ResultCode = CodeOfStatus(write);
        }
        SetInterruptRequest(true);
    } else {
        if (command == kBlockInterrupt) SetInterruptRequest(true);
        ResultCode = FifSuccess;
    }
    WriteMemory(m_, static_cast<uint16_t>(address + 1), ResultCode);
}

}  // namespace navo
