#pragma once
// The native port map: the system's own devices, one port per register. It decodes a
// target port (handed over by the port router) to the registers of the 16 device numbers,
// the five programmable timers, the clock, the floating-point unit, the bank registers,
// the processor and map selectors, the drop zone, the download and upload files and the
// block-move DMA, hands the disk interface's ports to the disks whole, and keeps the few
// registers only this map has. The port table at the top of native_map.cpp lists them all.

#include <cstdint>

#include "core/machine.h"
#include "iobus/disk_interface_ports.h"
#include "iobus/drop_zone_ports.h"
#include "iobus/transfer_file_ports.h"
#include "iobus/block_move_dma.h"
#include "iobus/calendar_clock.h"
#include "iobus/floating_point_ports.h"

namespace navo {

class DeviceLayer;
class PortRouter;

// The devices the native map shows besides the device numbers: owned by the I/O system,
// shared with the other maps.
struct NativeMapDevices {
    ClockRegisters& Clock;
    ClockTimeSource& ClockSource;
    BlockMoveDMA& DMA;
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

    // The devices of other parts, attached by the assembled machine; null = an absent
    // device (its ports answer UnusedPortValue, its outputs are discarded).
    DiskInterfacePorts* Ndi = nullptr;
    DropZonePorts* DropZone = nullptr;
    TransferFilePorts* Transfers = nullptr;
    FloatingPointPorts* Fpu = nullptr;

private:
    // A port as its handler sees it: the unit its row of the port table names (a device or
    // timer number, else -1) and the port's offset within the row.
    struct PortAt {
        uint8_t Port;
        int8_t Unit;
        uint8_t Offset;
    };
    using InHandler = uint8_t (NativeMap::*)(PortAt);
    using OutHandler = void (NativeMap::*)(PortAt, uint8_t&);
    struct PortRow;    // native_map.cpp
    struct PortTable;

    // The handlers of the port table's rows, one per register group.
    uint8_t DeviceIn(PortAt p);
    void DeviceOut(PortAt p, uint8_t& v);
    uint8_t TimerIn(PortAt p);
    void TimerOut(PortAt p, uint8_t& v);
    uint8_t DropZoneIn(PortAt p);
    void DropZoneOut(PortAt p, uint8_t& v);
    uint8_t PageRegisterIn(PortAt p);
    void PageRegisterOut(PortAt p, uint8_t& v);
    uint8_t BankIn(PortAt p);
    void BankOut(PortAt p, uint8_t& v);
    uint8_t TransferIn(PortAt p);
    void TransferOut(PortAt p, uint8_t& v);
    uint8_t FpuIn(PortAt p);
    void FpuOut(PortAt p, uint8_t& v);
    uint8_t ClockIn(PortAt p);
    void ClockOut(PortAt p, uint8_t& v);
    uint8_t SelectorIn(PortAt p);
    void SelectorOut(PortAt p, uint8_t& v);
    uint8_t VersionIn(PortAt p);
    uint8_t DiskIn(PortAt p);
    void DiskOut(PortAt p, uint8_t& v);
    uint8_t DmaIn(PortAt p);
    void DmaOut(PortAt p, uint8_t& v);
    uint8_t UnusedIn(PortAt p);
    void IgnoredOut(PortAt p, uint8_t& v);

    void LatchClock(bool refresh) { navo::LatchClock(clock_, refresh, clockSource_); }
    uint8_t UnusedPortValue() const;

    Machine& m_;
    PortRouter& router_;
    DeviceLayer& devices_;
    ClockRegisters& clock_;
    ClockTimeSource& clockSource_;
    BlockMoveDMA& dma_;
};

}  // namespace navo
