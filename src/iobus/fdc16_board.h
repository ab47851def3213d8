#pragma once
// The 16/64FDC disk controller board at ports 8 to 26 of the real-hardware map: the
// registers of its WD179x, the flag and drive-control registers, a serial port on a device
// number, five interval timers, eight interrupt sources with a mask register, a global
// enable bit and a priority-vector port that answers with an RST instruction, and the
// control register (kept in the timer bank, whose 512 ms tick reads its bit 2).

#include <cstdint>

#include "core/machine.h"
#include "iobus/fdc16_board_ports.h"
#include "iobus/io_settings.h"
#include "iobus/wd179x_bus.h"

namespace navo {

class DeviceLayer;

// FDC16Control bits.
inline constexpr uint8_t kFdc16Stop = 0x01;
inline constexpr uint8_t kFdc16Timer5On512ms = 0x04;
inline constexpr uint8_t kFdc16InterruptsOn = 0x08;
inline constexpr uint8_t kFdc16Unit8us = 0x10;

class Fdc16Board : public Fdc16BoardPorts {
public:
    Fdc16Board(Machine& m, DeviceLayer& devices, const BoardSettings& boards, const InterruptAssignments& stubs,
               Wd179xBus& wd);
    Fdc16Board(const Fdc16Board&) = delete;
    Fdc16Board& operator=(const Fdc16Board&) = delete;

    uint8_t FDC16In(uint8_t port) override;
    void FDC16Out(uint8_t port, uint8_t value) override;

    uint8_t FDC16InterruptMask = 0;  // bit set = source enabled
    uint8_t FDC16SerialStatus = 0;   // composed by the last IN 16
    uint8_t FDC16Control() const;

    // Board reset: the mask and control registers to 0 (the flag bytes are the WD179x's).
    void ResetBoardRegisters();
    bool AnyFDC16InterruptPending() const;
    void StopFDC16Timers();
    void ApplyFDC16InterruptEnable();
    void SetFDC16InterruptMask();
    static uint16_t FDC16TimerUnit(uint8_t control) { return (control & kFdc16Unit8us) != 0 ? 8 : 64; }

private:
    // The stub of interrupt source `bit` (0 to 7), -1 when none; the timer index behind
    // it, -1 for the WD179x and serial sources.
    int SourceStub(int bit) const;
    int SourceTimer(int bit) const;
    bool SourceActive(int bit) const;
    // The stubs (StubBit) of the enabled sources: those the serial status shows once requested.
    uint64_t EnabledSources() const;
    uint8_t InterruptVector();
    uint8_t SerialStatus();
    void ProgramTimer(int timer, uint8_t value);
    void DriveSelectA(uint8_t v);
    void DriveSelectB(uint8_t v);
    void AuxiliaryDriveControl(uint8_t v);
    void AuxiliaryOutput(uint8_t v);
    void DiskControl(uint8_t v);
    int SerialDevice() const;

    Machine& m_;
    DeviceLayer& devices_;
    const BoardSettings& boards_;
    const InterruptAssignments& stubs_;
    Wd179xBus& wd_;
};

}  // namespace navo
