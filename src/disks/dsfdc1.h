#pragma once
// The DSfdc1 DMA floppy controller: the guest sets a DMA address and writes a command
// byte; within that write the controller reads a three-byte header (track, sector, one
// byte ignored) at the address and moves the 128-byte record that follows it through the
// disk command. It keeps its own head position per unit, can load a boot sector at 0000h,
// and can reset the whole machine when the guest reads certain registers, as its options
// select. It never raises an interrupt; the guest polls the status.

#include <array>
#include <cstdint>
#include <functional>

#include "core/machine.h"
#include "iobus/dsfdc1_ports.h"

namespace navo {

class DiskSystem;

// FDCOptions bits.
inline constexpr uint8_t kDsfdc1BootOnReset = 0x01;
inline constexpr uint8_t kDsfdc1ResetOnDMAhigh = 0x02;  // "Read 0x7E (126)"
inline constexpr uint8_t kDsfdc1ResetOnDMAlow = 0x04;   // "Read 0x7D (125)"
inline constexpr uint8_t kDsfdc1MicrocodeOn = 0x80;     // "uCode enabled": writes move nothing

class DSfdc1Controller : public DSfdc1Ports {
public:
    DSfdc1Controller(Machine& m, DiskSystem& disks);
    DSfdc1Controller(const DSfdc1Controller&) = delete;
    DSfdc1Controller& operator=(const DSfdc1Controller&) = delete;

    // ---- DSfdc1Ports
    uint8_t Status() override { return status_; }
    uint8_t DMAlow() override;   // 0; a machine reset with kDsfdc1ResetOnDMAlow
    uint8_t DMAhigh() override;  // 0; a machine reset with kDsfdc1ResetOnDMAhigh
    void SetCommand(uint8_t value) override;
    void SetDMAlow(uint8_t value) override { dmaAddress_ = (dmaAddress_ & 0xFF00) | value; }
    void SetDMAhigh(uint8_t value) override { dmaAddress_ = (dmaAddress_ & 0x00FF) | (uint32_t{value} << 8); }
    void SetHomeDrive(uint8_t value) override;
    void SetIreset(bool value) override;
    void SetBootstrap(bool value) override;
    void SetDZprot(bool) override {}

    uint8_t FDCOptions = 0;  // never stored in the settings
    uint32_t DMAAddress() const { return dmaAddress_; }
    int UnitTrack(int unit) const { return tracks_[static_cast<std::size_t>(unit & 3)]; }
    int CurrentUnit() const { return unit_; }
    void SetDrive(int unit, int drive);        // 1 to 16; others are ignored
    void SetInterruptStub(int stub);           // 0 to 63 or -1; others are ignored
    void SetInterruptsMasked(bool masked);     // true disables the stub at once

    // What a register read that resets the machine calls; nothing when empty.
    std::function<void()> MachineReset;

    void ControllerReset();

private:
    void SelectUnit(int unit);
    void SetBit(int bit, bool on);
    void Home(int unit);
    void Bootstrap();
    void Transfer(bool write);
    bool UnitHasImage(int unit) const;

    Machine& m_;
    DiskSystem& disks_;
    std::array<uint8_t, 4> drives_ = {1, 2, 3, 4};
    std::array<int, 4> tracks_{};
    int unit_ = 0;
    uint8_t status_ = 0;
    uint32_t dmaAddress_ = 0;
    int interruptStub_ = -1;
    bool interruptsMasked_ = true;
};

}  // namespace navo
