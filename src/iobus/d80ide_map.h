#pragma once
// The D80IDE-compatible port map: a console, a printer, an auxiliary device, the disk
// interface, a memory unit, the clock, timer 0 and four serial ports on the port numbers
// programs written for the D80IDE simulator use. The console, printer and auxiliary data
// inputs wait for a byte while the "ioWait Enabled" option is on.

#include <cstdint>

#include "core/machine.h"
#include "iobus/calendar_clock.h"
#include "iobus/d80ide_ports.h"

namespace navo {

class DeviceLayer;
class InputWait;
class NativeMap;
class PortRouter;

class D80IdeMap : public D80IdePorts {
public:
    // The disk interface and the transfer files attached to the native map serve this map
    // too; so do its version numbers.
    D80IdeMap(Machine& m, PortRouter& router, DeviceLayer& devices, NativeMap& native, InputWait& wait,
              ClockRegisters& clock, ClockTimeSource& clockSource);
    D80IdeMap(const D80IdeMap&) = delete;
    D80IdeMap& operator=(const D80IdeMap&) = delete;

    uint8_t D80IdeIn(uint8_t port) override;
    void D80IdeOut(uint8_t port, uint8_t& value) override;

    // Registers only this map has; kept from program start, not reset.
    uint8_t D80IdeMMUValue = 0;      // last byte written to port 20
    uint8_t D80IdeClockSelect = 0;   // the clock field port 26 reads
    uint32_t D80IdeSpareWord = 0;    // ports 30 (low) and 31 (high), 16 bits used

private:
    uint8_t WaitingInput(int device);
    uint8_t SerialStatus(int device);
    uint8_t DiskIn(uint8_t port);
    void DiskOut(uint8_t port, uint8_t value);
    uint8_t ClockField() const;
    uint8_t UnusedPortValue() const;

    Machine& m_;
    PortRouter& router_;
    DeviceLayer& devices_;
    NativeMap& native_;
    InputWait& wait_;
    ClockRegisters& clock_;
    ClockTimeSource& clockSource_;
};

}  // namespace navo
