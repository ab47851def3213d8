#pragma once
// The native port map: the system's own devices, one port per register. It decodes a
// target port (handed over by the port router) to the registers of the 16 device numbers,
// the five programmable timers, the clock, the floating-point unit, the bank registers,
// the processor and map selectors, the register-level disk interface, the drop zone, the
// download and upload files and the block-move DMA, and keeps the few registers only this
// map has.

#include <cstdint>

#include "core/machine.h"
#include "iobus/disk_interface_ports.h"
#include "iobus/drop_zone_ports.h"
#include "iobus/transfer_file_ports.h"
#include "iobus/block_move_dma.h"
#include "iobus/calendar_clock.h"
#include "iobus/floating_point_ports.h"
#include "iobus/io_settings.h"

namespace navo {

class DeviceLayer;
class PortRouter;

// The devices the native map shows besides the device numbers: owned by the I/O system,
// shared with the other maps.
struct NativeMapDevices {
    ClockRegisters& Clock;
    ClockTimeSource& ClockSource;
    BlockMoveDMA& DMA;
    const InterruptAssignments& Assignments;  // the disk interface's stub
};

class NativeMap {
public:
    NativeMap(Machine& m, PortRouter& router, DeviceLayer& devices, NativeMapDevices shared);
    NativeMap(const NativeMap&) = delete;
    NativeMap& operator=(const NativeMap&) = delete;

    // Called by the router with the remapped port.
    uint8_t NavoIn(uint8_t port);
    // The byte is the router's own: a device's data register may change it (OutPutByte).
    void NavoOut(uint8_t port, uint8_t& value);
    void NavoOut(uint8_t port, uint8_t&& value) { NavoOut(port, value); }

    // Registers only this map has.
    uint8_t Port125Toggle = 0;      // bit 7 flips on every read of port 7Dh
    uint32_t PageRegister156 = 0;   // written as value x 256; cleared by machine reset
    uint32_t PageRegister157 = 0;
    uint8_t ByteRegister158 = 0;
    // The program's version, read by the guest at ports C4h to C6h.
    uint8_t VersionMajor;
    uint8_t VersionMinor;
    uint8_t VersionRevision;

    // Services of other parts; null = absent.
    DiskInterfacePorts* Ndi = nullptr;
    DropZonePorts* DropZone = nullptr;
    TransferFilePorts* Transfers = nullptr;
    FloatingPointPorts* Fpu = nullptr;

private:
    uint8_t NavoDeviceIn(int device, int reg);
    void NavoDeviceOut(int device, int reg, uint8_t& value);
    uint8_t NavoTimerIn(int timer, int offset);
    void NavoTimerOut(int timer, int offset, uint8_t value);
    uint8_t NavoDiskIn(uint8_t port);
    void NavoDiskOut(uint8_t port, uint8_t value);
    void LatchClock(bool refresh) { navo::LatchClock(clock_, refresh, clockSource_); }
    uint8_t UnusedPortValue() const;

    Machine& m_;
    PortRouter& router_;
    DeviceLayer& devices_;
    ClockRegisters& clock_;
    ClockTimeSource& clockSource_;
    BlockMoveDMA& dma_;
    const InterruptAssignments& assignments_;
};

}  // namespace navo
