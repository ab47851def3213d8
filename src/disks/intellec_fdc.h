#pragma once
// The floppy controller of the Intellec MDS as the guest sees it at its ports: the guest
// puts a seven-byte I/O parameter block (IOPB) in memory and writes its address, low byte
// then high byte; the whole operation runs within that write, moving 128-byte sectors by
// DMA through the disk command. The guest then reads a result type and a result byte and
// sees an interrupt request. Ready changes of the drives it maps (mounts and unmounts)
// are reported the same way. Units 0 to 3 map to any of drives 1 to 16.

#include <array>
#include <cstdint>

#include "core/machine.h"
#include "iobus/intellec_fdc_ports.h"

namespace navo {

class DiskSystem;

// ResultType values.
inline constexpr uint8_t kIntellecIoComplete = 0;
inline constexpr uint8_t kIntellecReadyChange = 2;

class IntellecFdc : public IntellecFdcPorts {
public:
    IntellecFdc(Machine& m, DiskSystem& disks);
    IntellecFdc(const IntellecFdc&) = delete;
    IntellecFdc& operator=(const IntellecFdc&) = delete;

    // ---- IntellecFdcPorts
    uint8_t Status() override;
    uint8_t ResultType() override;
    uint8_t ResultByte() override { return resultType_ == kIntellecReadyChange ? ReadyChangeResult : IoResult; }
    void SetIOPBlow(uint8_t value) override { iopbLow_ = value; }
    void SetIOPBhigh(uint8_t value) override;
    void SetStopOperation(uint8_t) override {}  // every operation is over when IOPBhigh returns
    void SetReset(uint8_t) override { Reset(); }
    void SetInterruptsMasked(bool masked) override;

    bool InterruptsMasked() const { return interruptsMasked_; }
    bool FourDrives = false;
    bool DoubleDensity() const { return doubleDensity_; }
    // Also sets FourDrives to the same value.
    void SetDoubleDensity(bool on);
    int InterruptStub() const { return interruptStub_; }
    void SetInterruptStub(int stub);  // 0 to 63 or -1; others are ignored
    uint8_t Drive(int unit) const { return drives_[static_cast<std::size_t>(unit & 3)]; }
    void SetDrive(int unit, int drive);  // 1 to 16; others are ignored

    void SetRDYtoNRDY(int drive);
    void SetNRDYtoRDY(int drive);
    void Reset();

    uint8_t IoResult = 0;
    uint8_t ReadyChangeResult = 0;
    bool IoCompletePending = false;
    bool NotReadyChangePending = false;
    bool ReadyChangePending = false;
    uint8_t ReadySnapshot = 0;
    uint32_t BufferAddress = 0;
    bool LocalInterruptRequest = false;

private:
    uint8_t ReadyBits() const;
    bool UnitReady(int unit) const;
    int UnitCount() const { return FourDrives ? 4 : 2; }
    int UnitOfDrive(int drive) const;
    void SetInterruptRequest(bool on);
    void SetInterruptEnable(bool on);
    void PrepareRequest(int drive, int cylinder);
    void CheckRead(int drive, int cylinder);
    void Transfer(int drive, uint8_t operation, const std::array<uint8_t, 7>& iopb);
    void ResultFromStatus(bool write);

    Machine& m_;
    DiskSystem& disks_;
    std::array<uint8_t, 4> drives_ = {1, 2, 3, 4};
    int interruptStub_ = -1;
    bool interruptsMasked_ = true;
    bool doubleDensity_ = false;
    bool interruptEnable_ = false;
    uint8_t iopbLow_ = 0;
    uint8_t resultType_ = kIntellecIoComplete;
};

}  // namespace navo
