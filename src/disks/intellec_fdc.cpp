/*
 * Runs a guest's floppy operation from a parameter block in memory and turns the outcome into the
 * result type and result byte the guest reads back. SetIOPBhigh is the trigger: it fetches the
 * block, picks the drive and hands the work to CheckRead or Transfer, which issue disk commands
 * through the request shared with the disk system. ResultFromStatus then folds the status bytes of
 * that request into IoResult. Three pending flags hold what ResultType still has to report, and
 * they share one interrupt request. The low address byte must be written before the high one,
 * because the high one starts the operation.
 */
#include "disks/intellec_fdc.h"

#include "core/cpu_access.h"
#include "core/interrupts.h"
#include "disks/disk_system.h"

namespace navo {

namespace {

constexpr uint8_t kCommandReadChs = kCommandChs | kCommandRead;
constexpr uint8_t kCommandWriteChs = kCommandChs | kCommandWrite;
constexpr int kRecordBytes = 128;

// Result-byte bits of an I/O-complete result.
constexpr uint8_t kResultSeekError = 0x04;
constexpr uint8_t kResultAddressError = 0x08;
constexpr uint8_t kResultWriteProtect = 0x20;
constexpr uint8_t kResultWriteError = 0x40;
constexpr uint8_t kResultNotReady = 0x80;

// Ready bits of units 0 to 3 in a ready-change result.
constexpr std::array<uint8_t, 4> kReadyChangeBits = {0x40, 0x80, 0x10, 0x20};
// ... and in the status register.
constexpr std::array<uint8_t, 4> kStatusReadyBits = {0x01, 0x02, 0x20, 0x40};

// The low three bits of IOPB byte 1, so the eight names cover every code the guest can give.
enum Operation : uint8_t { OpNone = 0, OpSeek, OpFormat, OpRecalibrate, OpRead, OpVerify, OpWrite, OpWriteDeleted };

}  // namespace

IntellecFdc::IntellecFdc(Machine& m, DiskSystem& disks) : m_(m), disks_(disks) { Reset(); }

void IntellecFdc::SetDoubleDensity(bool on) {
    doubleDensity_ = on;
    FourDrives = on;
}

void IntellecFdc::SetInterruptStub(int stub) {
    if (stub == -1 || IsValidStub(stub)) interruptStub_ = stub;
}

void IntellecFdc::SetDrive(int unit, int drive) {
    if (drive >= kFirstDrive && drive <= kLastDrive) drives_[static_cast<std::size_t>(unit & 3)] = static_cast<uint8_t>(drive);
}

bool IntellecFdc::UnitReady(int unit) const {
    return !disks_.Drives[drives_[static_cast<std::size_t>(unit)]].ImagePath.empty();
}

uint8_t IntellecFdc::ReadyBits() const {
    uint8_t bits = 0;
    for (int u = 0; u < UnitCount(); ++u)
        if (UnitReady(u)) bits |= kReadyChangeBits[static_cast<std::size_t>(u)];
    return bits;
}

// Gives the lowest unit when two units map the same drive. With FourDrives off, units 2 and 3 are
// not searched, so ready changes of drives mapped only there are ignored.
int IntellecFdc::UnitOfDrive(int drive) const {
    for (int u = 0; u < UnitCount(); ++u)
        if (drives_[static_cast<std::size_t>(u)] == drive) return u;
    return -1;
}

void IntellecFdc::SetInterruptRequest(bool on) {
    LocalInterruptRequest = on;
    // The navo:: prefix is needed: inside the class the bare name finds this member, which hides
    // the free function.
    if (IsValidStub(interruptStub_)) navo::SetInterruptRequest(m_.Ints, interruptStub_, on);
}

void IntellecFdc::SetInterruptEnable(bool on) {
    interruptEnable_ = on;
    if (IsValidStub(interruptStub_)) navo::SetInterruptEnable(m_.Ints, interruptStub_, on && !interruptsMasked_);
}

void IntellecFdc::SetInterruptsMasked(bool masked) {
    interruptsMasked_ = masked;
    if (masked) SetInterruptEnable(interruptEnable_);
}

uint8_t IntellecFdc::Status() {
    uint8_t s = 0x08;
    for (int u = 0; u < UnitCount(); ++u)
        if (UnitReady(u)) s |= kStatusReadyBits[static_cast<std::size_t>(u)];
    const bool pending = IsValidStub(interruptStub_) ? m_.Ints.InterruptStubs[static_cast<std::size_t>(interruptStub_)].Pending()
                                                      : LocalInterruptRequest;
    if (pending) s |= 0x04;
    if (doubleDensity_) s |= 0x10;
    return s;
}

uint8_t IntellecFdc::ResultType() {
    // One cause is reported per call: a not-ready change first, then a ready change, then I/O
    // completion. The interrupt request stays up while another cause is still pending, so the
    // guest knows to read again.
    if (NotReadyChangePending) {
        resultType_ = kIntellecReadyChange;
        ReadyChangeResult = ReadySnapshot;
        NotReadyChangePending = false;
        ReadySnapshot = ReadyBits();
        if (!ReadyChangePending && !IoCompletePending) SetInterruptRequest(false);
    } else if (ReadyChangePending) {
        resultType_ = kIntellecReadyChange;
        ReadyChangeResult = ReadyBits();
        ReadyChangePending = false;
        if (!NotReadyChangePending && !IoCompletePending) SetInterruptRequest(false);
    } else {
        resultType_ = kIntellecIoComplete;
        IoCompletePending = false;
        SetInterruptRequest(false);
    }
    return resultType_;
}

void IntellecFdc::SetRDYtoNRDY(int drive) {
    if (UnitOfDrive(drive) < 0) return;
    // The AND can only drop bits, so a unit that went away is still reported as gone if it becomes
    // ready again before the guest reads the result.
    ReadySnapshot &= ReadyBits();
    NotReadyChangePending = true;
    SetInterruptRequest(true);
}

void IntellecFdc::SetNRDYtoRDY(int drive) {
    if (UnitOfDrive(drive) < 0) return;
    ReadyChangePending = true;
    SetInterruptRequest(true);
}

void IntellecFdc::Reset() {
    NotReadyChangePending = false;
    // With an image mounted, a reset leaves a ready change to be read but lowers the interrupt
    // request below; it shows only when the guest reads the result type.
    ReadyChangePending = ReadyBits() != 0;
    ReadySnapshot = 0;
    resultType_ = ReadyChangePending ? kIntellecReadyChange : kIntellecIoComplete;
    IoCompletePending = false;
    SetInterruptEnable(false);
    SetInterruptRequest(false);
}

void IntellecFdc::PrepareRequest(int drive, int cylinder) {
    NdiRequest& rq = disks_.Request;
    rq.Drive = static_cast<uint8_t>(drive);
    rq.Head = 0;
    rq.Cylinder = cylinder;
    rq.Clock = 0;
    rq.Density = doubleDensity_ ? 2 : 1;
}

void IntellecFdc::ResultFromStatus(bool write) {
    const NdiRequest& rq = disks_.Request;
    if ((rq.Status1 & kStatus1NotReady) != 0) IoResult |= kResultNotReady;
    if ((rq.Status1 & kStatus1RecordNotFound) != 0) IoResult |= kResultSeekError;
    // RunCommand sets the write-protected bit for a read-only drive whatever the operation, so a
    // read or seek has to ignore it.
    if (write && (rq.Status1 & kStatus1WriteProtected) != 0) IoResult |= kResultWriteProtect;
    if (write && (rq.Status1 & kStatus1WriteFault) != 0) IoResult |= kResultWriteError;
    if ((rq.Status2 & (kStatus2SectorNotFound | kStatus2CylinderRange | kStatus2TrackRange)) != 0)
        IoResult |= kResultAddressError;
}

// Seek and recalibrate are tried out by reading sector 1 without DMA: the data stops in the sector
// buffer and guest memory is left alone.
void IntellecFdc::CheckRead(int drive, int cylinder) {
    PrepareRequest(drive, cylinder);
    disks_.Request.Sector = 1;
    disks_.Request.DMAAddress = static_cast<int32_t>(BufferAddress);
    disks_.DiskCommand(kCommandReadChs, false, false);
    ResultFromStatus(false);
}

void IntellecFdc::Transfer(int drive, uint8_t operation, const std::array<uint8_t, 7>& iopb) {
    PrepareRequest(drive, iopb[3]);
    const int first = iopb[4];
    // The whole range is checked before anything moves. In single density, first sector 20 with a
    // count of 8 gives last 27, which is above 26, so the result is an address error.
    const int last = first + iopb[2] - 1;
    if (last < 1 || last > (doubleDensity_ ? 52 : 26)) {
        IoResult |= kResultAddressError;
        return;
    }
    const bool write = operation == OpWrite || operation == OpWriteDeleted;
    // A count of 0 (from sector 2 on) moves nothing; its result byte is built from the NDI
    // status the previous disk command left, as after a transfer.
    if (last < first) {
        ResultFromStatus(write);
        return;
    }
    for (int sector = first; sector <= last; ++sector) {
        disks_.Request.Sector = sector;
        disks_.Request.DMAAddress = static_cast<int32_t>(BufferAddress);
        uint8_t result = 0;
        if (write) {
            result = disks_.DiskCommand(kCommandWriteChs, true, false);
        } else {
            // Verify is a read without DMA: an unreadable sector is reported, but no byte reaches
            // guest memory.
            result = disks_.DiskCommand(kCommandReadChs, operation == OpRead, false);
        }
        if (result != NdiOk) {
            ResultFromStatus(write);
            return;
        }
        // Advances only after a good sector, so after a failure it still points at the failed
        // sector's buffer. It wraps at 64K: 0xFF80 + 128 gives 0.
        BufferAddress = (BufferAddress + kRecordBytes) & 0xFFFF;
    }
}

void IntellecFdc::SetIOPBhigh(uint8_t value) {
    const uint16_t address = static_cast<uint16_t>(value << 8 | iopbLow_);
    std::array<uint8_t, 7> iopb{};
    for (std::size_t i = 0; i < iopb.size(); ++i)
        iopb[i] = ReadMemory(m_, static_cast<uint16_t>(address + i), true);
    if (!doubleDensity_) iopb[4] &= 0x1F;
    BufferAddress = static_cast<uint32_t>(iopb[6] << 8 | iopb[5]);
    const uint8_t operation = iopb[1] & 7;
    // A byte of 0x34 means operation 4 (read) on unit 3 with four drives, but on unit 1 with two,
    // where bit 5 is ignored.
    const int unit = FourDrives ? (iopb[1] >> 4) & 3 : (iopb[1] >> 4) & 1;
    SetInterruptEnable((iopb[0] & 0x30) == 0);
    IoResult = 0;
    const int drive = drives_[static_cast<std::size_t>(unit)];

    switch (operation) {
        // Completes without raising the interrupt request, unlike the other operations.
        case OpNone:
            IoCompletePending = true;
            return;
        case OpSeek: CheckRead(drive, iopb[3]); break;
        case OpFormat: break;  // nothing is written
        case OpRecalibrate: CheckRead(drive, 0); break;
        default: Transfer(drive, operation, iopb); break;
    }
    IoCompletePending = true;
    SetInterruptRequest(true);
}

}  // namespace navo
