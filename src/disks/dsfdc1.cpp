#include "disks/dsfdc1.h"

#include "core/cpu_access.h"
#include "core/interrupts.h"
#include "disks/disk_system.h"

namespace navo {

namespace {

constexpr uint8_t kCommandReadChs = kCommandChs | kCommandRead;
constexpr uint8_t kCommandWriteChs = kCommandChs | kCommandWrite;
constexpr int kLastTrack = 76;

// Status bits.
constexpr int kWriteError = 0, kCommandSeen = 1, kTrack0 = 2, kFinished = 3, kRefused = 4, kError = 7;

}  // namespace

DSfdc1Controller::DSfdc1Controller(Machine& m, DiskSystem& disks) : m_(m), disks_(disks) { ControllerReset(); }

void DSfdc1Controller::SetBit(int bit, bool on) {
    status_ = on ? static_cast<uint8_t>(status_ | (1 << bit)) : static_cast<uint8_t>(status_ & ~(1 << bit));
}

void DSfdc1Controller::SetDrive(int unit, int drive) {
    if (drive >= kFirstDrive && drive <= kLastDrive) drives_[static_cast<std::size_t>(unit & 3)] = static_cast<uint8_t>(drive);
}

void DSfdc1Controller::SetInterruptStub(int stub) {
    if (stub == -1 || IsValidStub(stub)) interruptStub_ = stub;
}

void DSfdc1Controller::SetInterruptsMasked(bool masked) {
    interruptsMasked_ = masked;
    if (masked) SetInterruptEnable(m_.Ints, interruptStub_, false);
}

bool DSfdc1Controller::UnitHasImage(int unit) const {
    return !disks_.Drives[drives_[static_cast<std::size_t>(unit)]].ImagePath.empty();
}

void DSfdc1Controller::SelectUnit(int unit) {
    unit_ = unit & 3;
    SetBit(kTrack0, tracks_[static_cast<std::size_t>(unit_)] == 0);
}

void DSfdc1Controller::Home(int unit) {
    tracks_[static_cast<std::size_t>(unit)] = 0;
    if (unit == unit_) SetBit(kTrack0, true);
}

void DSfdc1Controller::SetHomeDrive(uint8_t value) {
    for (int unit = 0; unit < 4; ++unit)
        if (((value >> (4 + unit)) & 1) != 0) Home(unit);
}

void DSfdc1Controller::SetIreset(bool value) {
    if (value) ControllerReset();
}

void DSfdc1Controller::SetBootstrap(bool value) {
    if (value) Bootstrap();
}

void DSfdc1Controller::ControllerReset() {
    SelectUnit(0);
    status_ = static_cast<uint8_t>((status_ & (1 << kTrack0)) | (1 << kCommandSeen) | (1 << kFinished) | (1 << kError));
    if ((FDCOptions & kDsfdc1BootOnReset) != 0) Bootstrap();
}

void DSfdc1Controller::Bootstrap() {
    SelectUnit(0);
    Home(0);
    if (!UnitHasImage(0)) {
        SetBit(kError, false);
        SetBit(kRefused, true);
        SetBit(kFinished, true);
        return;
    }
    NdiRequest& rq = disks_.Request;
    rq.Clock = 0;
    rq.Density = 1;
    rq.Drive = drives_[0];
    rq.Head = 0;
    rq.Cylinder = 0;
    rq.Sector = 1;
    rq.DMAAddress = 0;
    const bool ok = disks_.DiskCommand(kCommandReadChs, true, false) == NdiOk;
    SetBit(kFinished, ok);
    SetBit(kError, !ok);
}

uint8_t DSfdc1Controller::DMAlow() {
    if ((FDCOptions & kDsfdc1ResetOnDMAlow) != 0 && MachineReset) MachineReset();
    return 0;
}

uint8_t DSfdc1Controller::DMAhigh() {
    if ((FDCOptions & kDsfdc1ResetOnDMAhigh) != 0 && MachineReset) MachineReset();
    return 0;
}

void DSfdc1Controller::SetCommand(uint8_t c) {
    status_ = static_cast<uint8_t>((status_ & (1 << kTrack0)) | (1 << kCommandSeen) | (1 << kFinished));
    if ((c & 0x01) != 0) ControllerReset();
    if ((c & 0x08) != 0) SelectUnit((c >> 4) & 3);
    if ((c & 0x02) != 0) {
        int& track = tracks_[static_cast<std::size_t>(unit_)];
        if ((c & 0x04) != 0) {
            if (track < kLastTrack) ++track;
        } else if (track > 0) {
            --track;
        }
        SetBit(kTrack0, track == 0);
    }
    switch (c & 0xCB) {
        case 0x40: Transfer(false); break;
        case 0x80: Transfer(true); break;
        default: break;
    }
}

void DSfdc1Controller::Transfer(bool write) {
    if (write && (FDCOptions & kDsfdc1MicrocodeOn) != 0) {
        SetBit(kFinished, true);
        return;
    }
    std::array<uint8_t, 3> header{};
    for (std::size_t i = 0; i < header.size(); ++i)
        header[i] = ReadMemory(m_, static_cast<uint16_t>(dmaAddress_ + i), true);
    dmaAddress_ = (dmaAddress_ + 3) & 0xFFFF;
    if (header[0] != tracks_[static_cast<std::size_t>(unit_)] || !UnitHasImage(unit_)) {
        SetBit(kError, false);
        SetBit(kRefused, true);
        SetBit(kFinished, true);
        return;
    }
    NdiRequest& rq = disks_.Request;
    rq.Clock = 0;
    rq.Density = 1;
    rq.Drive = drives_[static_cast<std::size_t>(unit_)];
    rq.Head = 0;
    rq.Cylinder = header[0];
    rq.Sector = header[1];
    rq.DMAAddress = static_cast<int32_t>(dmaAddress_);
    if (disks_.DiskCommand(write ? kCommandWriteChs : kCommandReadChs, true, false) == NdiOk) {
        dmaAddress_ = (dmaAddress_ + 128) & 0xFFFF;
        SetBit(kFinished, true);
        SetBit(kError, false);
    } else {
        SetBit(kFinished, false);
        SetBit(kError, true);
        if (write) SetBit(kWriteError, true);
    }
}

}  // namespace navo
