#include "iobus/native_map.h"

#include <array>

#include "core/timers.h"
#include "disks/disk_codes.h"
#include "iobus/device_layer.h"
#include "iobus/port_router.h"
#include "iobus/register_bytes.h"

#ifndef NAVO_VERSION_MAJOR
#define NAVO_VERSION_MAJOR 0
#endif
#ifndef NAVO_VERSION_MINOR
#define NAVO_VERSION_MINOR 0
#endif
#ifndef NAVO_VERSION_REVISION
#define NAVO_VERSION_REVISION 0
#endif

namespace navo {

namespace {

// Device register aliases outside 20h-5Fh.
struct DeviceAlias {
    uint8_t Port;
    int8_t Device;
    int8_t Register;
};
constexpr std::array<DeviceAlias, 10> kDeviceAliases = {{
    {0x70, 14, 0}, {0x71, 14, 1}, {0x72, 15, 0}, {0x73, 15, 1}, {0x7A, 1, 0},
    {0x7B, 1, 1},  {0x7C, 0, 0},  {0x7D, 0, 1},  {0x7E, 8, 0},  {0x7F, 8, 1},
}};

// First port of the four-port group of timers 0 to 4.
constexpr std::array<uint8_t, 5> kTimerPorts = {0xB8, 0xBC, 0x90, 0x94, 0x98};

// Which device register or timer register a port reaches, or none.
struct PortTarget {
    int8_t Device = -1;
    int8_t Timer = -1;
    int8_t Index = 0;  // register of the device, or port offset in the timer group
};
constexpr std::array<PortTarget, 256> BuildPortTargets() {
    std::array<PortTarget, 256> t{};
    for (int p = 0x20; p < 0x60; ++p) t[p] = {static_cast<int8_t>((p - 0x20) / 4), -1, static_cast<int8_t>(p % 4)};
    for (const DeviceAlias& a : kDeviceAliases) t[a.Port] = {a.Device, -1, a.Register};
    for (int k = 0; k < static_cast<int>(kTimerPorts.size()); ++k)
        for (int i = 0; i < 4; ++i) t[kTimerPorts[k] + i] = {-1, static_cast<int8_t>(k), static_cast<int8_t>(i)};
    return t;
}
constexpr std::array<PortTarget, 256> kPortTargets = BuildPortTargets();

// Geometry fields at port pairs (low, high), from D8h.
struct GeometryPair {
    uint8_t Low;
    NdiGeometryField Field;
};
constexpr std::array<GeometryPair, 8> kGeometryPairs = {{
    {0xD8, NdiGeometryField::SectorsPerTrack},
    {0xDC, NdiGeometryField::Tracks},
    {0xDE, NdiGeometryField::LogSecSize},
    {0xF0, NdiGeometryField::SectorsPerTrack0},
    {0xF2, NdiGeometryField::SectorsPerSystemTrack},
    {0xF4, NdiGeometryField::Track0Tracks},
    {0xF6, NdiGeometryField::SystemTracks},
    {0xFB, NdiGeometryField::Cylinders},  // read only
}};
// Request fields at port pairs (low, high).
struct RequestPair {
    uint8_t Low;
    NdiRequestField Field;
};
constexpr std::array<RequestPair, 4> kRequestPairs = {{
    {0xCD, NdiRequestField::Cylinder},
    {0xD2, NdiRequestField::Track},
    {0xD4, NdiRequestField::Sector},
    {0xD6, NdiRequestField::DmaAddress},
}};
// Sector size codes at F8h to FAh.
constexpr std::array<NdiGeometryField, 3> kSizeCodeFields = {
    NdiGeometryField::LogSecSizeT0, NdiGeometryField::LogSecSizeSys, NdiGeometryField::LogSecSize};

}  // namespace

NativeMap::NativeMap(Machine& m, PortRouter& router, DeviceLayer& devices, NativeMapDevices shared)
    : VersionMajor(static_cast<uint8_t>(NAVO_VERSION_MAJOR)),
      VersionMinor(static_cast<uint8_t>(NAVO_VERSION_MINOR)),
      VersionRevision(static_cast<uint8_t>(NAVO_VERSION_REVISION)),
      m_(m),
      router_(router),
      devices_(devices),
      clock_(shared.Clock),
      clockSource_(shared.ClockSource),
      dma_(shared.DMA),
      assignments_(shared.Assignments) {}

uint8_t NativeMap::UnusedPortValue() const { return router_.UnusedPortValue; }

uint8_t NativeMap::NavoDeviceIn(int device, int reg) {
    uint8_t v = devices_.DeviceReadRegister(device, reg);
    if (reg == DeviceData) v ^= devices_.DeviceTable[device].InInvert;
    return v;
}

void NativeMap::NavoDeviceOut(int device, int reg, uint8_t& value) {
    // The device takes the inverted byte; what it leaves goes back to the bus uninverted.
    const uint8_t invert = reg == DeviceData ? devices_.DeviceTable[device].OutInvert : 0;
    value ^= invert;
    devices_.DeviceWriteRegister(device, reg, value);
    value ^= invert;
}

uint8_t NativeMap::NavoTimerIn(int timer, int offset) {
    const TsTimer& t = m_.Timers.TsTimers[timer];
    const bool stub = IsValidStub(t.InterruptStub);
    switch (offset) {
        case 0: {
            const bool pending = stub && m_.Ints.InterruptStubs[t.InterruptStub].Pending;
            const uint8_t status = static_cast<uint8_t>((pending ? 0x80 : 0) | (t.Fired ? 0x01 : 0));
            ClearTsTimerFired(m_, timer);
            return status;
        }
        case 1: return stub ? m_.Ints.InterruptStubs[t.InterruptStub].Vector : UnusedPortValue();
        default: return ByteOf(t.FireCount, offset == 3);
    }
}

void NativeMap::NavoTimerOut(int timer, int offset, uint8_t v) {
    TsTimer& t = m_.Timers.TsTimers[timer];
    switch (offset) {
        case 0: {
            const bool enable = (v & 0x01) != 0;
            const bool stubEnable = (v & 0x80) != 0;
            const int ackMode = (v & 0x60) >> 5;
            if (timer == 0) {
                SetTsTimer(m_, timer, enable, false, stubEnable, ackMode);
            } else {
                SetTsTimer(m_, timer, enable, false, stubEnable, ackMode, (v & 0x04) == 0, (v & 0x02) != 0);
            }
            break;
        }
        case 1:
            if (IsValidStub(t.InterruptStub)) m_.Ints.InterruptStubs[t.InterruptStub].Vector = v;
            break;
        default: t.Interval = static_cast<int32_t>(WithByte(t.Interval, v, offset == 3)); break;
    }
}

uint8_t NativeMap::NavoDiskIn(uint8_t port) {
    DiskInterfacePorts& d = *Ndi;
    for (const GeometryPair& g : kGeometryPairs)
        if (port == g.Low || port == g.Low + 1) return ByteOf(d.Geometry(g.Field), port != g.Low);
    for (const RequestPair& r : kRequestPairs)
        if (port == r.Low || port == r.Low + 1) return ByteOf(d.RequestField(r.Field), port != r.Low);
    if (port >= 0xF8 && port <= 0xFA)
        return static_cast<uint8_t>(SectorSizeCode(d.Geometry(kSizeCodeFields[port - 0xF8])));
    switch (port) {
        case 0xC8: return d.DiskPortIn(d.NdiRegisterSelect(), 0);
        case 0xC9: return d.DiskPortIn(d.NdiRegisterSelect(), 1);
        case 0xCA: return d.NdiRegisterSelect();
        case 0xCC: return LowByte(d.RequestField(NdiRequestField::Head));
        case 0xCF: return LowByte(d.Geometry(NdiGeometryField::Heads));
        case 0xD0:
            SetInterruptRequest(m_.Ints, assignments_.NdiInterrupt, false);
            return d.NdiResult();
        case 0xD1: return LowByte(d.RequestField(NdiRequestField::Drive) - 1);
        case 0xDA: return LowByte(d.RequestField(NdiRequestField::DmaBank));
        case 0xDB: {
            const int32_t order = d.Geometry(NdiGeometryField::Order);
            return order == 0 && d.Geometry(NdiGeometryField::FormatType) == 1 ? 3 : LowByte(order);
        }
        default: return UnusedPortValue();
    }
}

void NativeMap::NavoDiskOut(uint8_t port, uint8_t v) {
    DiskInterfacePorts& d = *Ndi;
    for (const GeometryPair& g : kGeometryPairs) {
        if (port != g.Low && port != g.Low + 1) continue;
        if (g.Field != NdiGeometryField::Cylinders)
            d.WriteGeometry(g.Field, static_cast<int32_t>(WithByte(d.Geometry(g.Field), v, port != g.Low)));
        return;
    }
    for (const RequestPair& r : kRequestPairs) {
        if (port != r.Low && port != r.Low + 1) continue;
        d.SetRequestField(r.Field, static_cast<int32_t>(WithByte(d.RequestField(r.Field), v, port != r.Low)));
        return;
    }
    if (port >= 0xF8 && port <= 0xFA) {
        d.WriteGeometry(kSizeCodeFields[port - 0xF8], SectorSizeFromCode(v));
        return;
    }
    switch (port) {
        case 0xC8: d.DiskPortOut(d.NdiRegisterSelect(), 0, v); break;
        case 0xC9: d.DiskPortOut(d.NdiRegisterSelect(), 1, v); break;
        case 0xCA: d.SetNdiRegisterSelect(v); break;
        case 0xCC: d.SetRequestField(NdiRequestField::Head, v); break;
        case 0xCF: d.WriteGeometry(NdiGeometryField::Heads, v == 0 ? 1 : v); break;
        case 0xD0: d.DiskCommand(v, true, true, 0); break;
        case 0xD1: d.SetRequestField(NdiRequestField::Drive, (v & 0x0F) + 1); break;
        case 0xDA: d.SetRequestField(NdiRequestField::DmaBank, v); break;
        case 0xDB:
            d.WriteGeometry(NdiGeometryField::Order, v <= 2 ? v : 0);
            d.WriteGeometry(NdiGeometryField::FormatType, v == 3 ? 1 : 0);
            break;
        default: break;
    }
}

namespace {
constexpr bool IsDiskPort(uint8_t p) { return (p >= 0xC8 && p <= 0xCA) || (p >= 0xCC && p <= 0xDF) || (p >= 0xF0 && p <= 0xFC); }
}  // namespace

uint8_t NativeMap::NavoIn(uint8_t port) {
    const PortTarget& target = kPortTargets[port];
    if (target.Device >= 0) {
        if (port != 0x7D) return NavoDeviceIn(target.Device, target.Index);
        Port125Toggle ^= 0x80;  // status of device 0 with a bit 7 that flips on every read
        return static_cast<uint8_t>(NavoDeviceIn(0, DeviceStatusControl) | (Port125Toggle & 0x80));
    }
    if (target.Timer >= 0) return NavoTimerIn(target.Timer, target.Index);
    if (IsDiskPort(port)) return Ndi != nullptr ? NavoDiskIn(port) : UnusedPortValue();

    BankedMemory& mem = m_.Mem;
    switch (port) {
        // Drop zone.
        case 0x80: return DropZone != nullptr ? DropZone->DropFileCount() : UnusedPortValue();
        case 0x82: return DropZone != nullptr ? DropZone->NextDropPathChar() : UnusedPortValue();
        case 0x83: return DropZone != nullptr ? DropZone->NextDropNameChar() : UnusedPortValue();
        case 0x84: case 0x85: case 0x86: case 0x87:
            return DropZone != nullptr ? DropZone->DropFileSizeByte(port - 0x84) : UnusedPortValue();
        case 0x88: return DropZone != nullptr ? DropZone->DropFileAtEOF() : UnusedPortValue();
        case 0x89: return DropZone != nullptr ? DropZone->ReadDropFileByte() : UnusedPortValue();
        case 0x81:
        case 0x8A: case 0x8B: case 0x8C: case 0x8D: case 0x8E: case 0x8F: return 0x00;
        // Scratch registers and banks.
        case 0x9C: return HighByte(PageRegister156);
        case 0x9D: return HighByte(PageRegister157);
        case 0x9E: return ByteRegister158;
        case 0x9F: case 0xC0: return static_cast<uint8_t>(mem.LowerBank());
        // Transfer files.
        case 0xA0: return Transfers != nullptr ? Transfers->ReadDownloadByte() : UnusedPortValue();
        case 0xA1: return Transfers != nullptr ? Transfers->DownloadNotAtEOF() : UnusedPortValue();
        case 0xA2: return 0xFF;
        case 0xA3: return Transfers != nullptr ? Transfers->UploadNotAtEOF() : UnusedPortValue();
        // Floating-point unit.
        case 0xA4: return Fpu != nullptr ? Fpu->GetFloatStatus() : UnusedPortValue();
        case 0xA5: return Fpu != nullptr ? Fpu->GetFloatError() : UnusedPortValue();
        case 0xA6: return Fpu != nullptr ? Fpu->FloatRegisterSelect() : UnusedPortValue();
        case 0xA7: return Fpu != nullptr ? Fpu->FloatSpare() : UnusedPortValue();
        case 0xA8: case 0xA9: case 0xAA: case 0xAB: case 0xAC: case 0xAD: case 0xAE: case 0xAF:
            return Fpu != nullptr ? Fpu->FloatBufferByte(port - 0xA8) : UnusedPortValue();
        // Clock.
        case 0xB0:
            LatchClock(true);
            return static_cast<uint8_t>(static_cast<uint32_t>(clock_.ClockDays) >> 24);
        case 0xB1: return static_cast<uint8_t>(static_cast<uint32_t>(clock_.ClockDays) >> 16);
        case 0xB2: return static_cast<uint8_t>(static_cast<uint32_t>(clock_.ClockDays) >> 8);
        case 0xB3: return static_cast<uint8_t>(clock_.ClockDays);
        case 0xB4: return (clock_.ClockMode & 0x80) ? clock_.ClockYear : clock_.ClockHours;
        case 0xB5: return (clock_.ClockMode & 0x80) ? clock_.ClockMonth : clock_.ClockMinutes;
        case 0xB6: return (clock_.ClockMode & 0x80) ? clock_.ClockDay : clock_.ClockSeconds;
        case 0xB7: {
            const uint8_t mode = clock_.ClockMode;
            LatchClock(true);
            return mode;
        }
        // Memory and machine.
        case 0xC1: return static_cast<uint8_t>(mem.CommonStartAddress() / 256);
        case 0xC2: return static_cast<uint8_t>(m_.InstructionSet);
        case 0xC3: return router_.SystemIOmap;
        case 0xC4: return VersionMajor;
        case 0xC5: return VersionMinor;
        case 0xC6: return VersionRevision;
        // Block-move DMA.
        case 0xE0: return dma_.DMADone;
        case 0xE1: return dma_.DMAFill;
        case 0xE2: return dma_.DMASourceBank;
        case 0xE3: return dma_.DMADestinationBank;
        case 0xE4: case 0xE5: return ByteOf(dma_.DMASource, port == 0xE5);
        case 0xE6: case 0xE7: return ByteOf(dma_.DMADestination, port == 0xE7);
        case 0xE8: case 0xE9: return ByteOf(dma_.DMACount, port == 0xE9);
        case 0xEA: case 0xEB: case 0xEC: case 0xED: case 0xEE: return static_cast<uint8_t>(mem.UpperBank());
        case 0xEF: return static_cast<uint8_t>(mem.CommonEndAddress() / 256);
        default: return UnusedPortValue();
    }
}

void NativeMap::NavoOut(uint8_t port, uint8_t& v) {
    const PortTarget& target = kPortTargets[port];
    if (target.Device >= 0) {
        NavoDeviceOut(target.Device, target.Index, v);
        return;
    }
    if (target.Timer >= 0) {
        NavoTimerOut(target.Timer, target.Index, v);
        return;
    }
    if (IsDiskPort(port)) {
        if (Ndi != nullptr) NavoDiskOut(port, v);
        return;
    }

    BankedMemory& mem = m_.Mem;
    switch (port) {
        case 0x80:
            if (DropZone != nullptr) DropZone->SelectDropFile(v);
            break;
        case 0x9C: PageRegister156 = v * 256u; break;
        case 0x9D: PageRegister157 = v * 256u; break;
        case 0x9E: ByteRegister158 = v; break;
        case 0x9F: mem.SetLowerBank(v & 0x0F); break;
        case 0xA1:
            if (Transfers != nullptr) Transfers->RewindDownloadFile(v);
            break;
        case 0xA2:
            if (Transfers != nullptr) Transfers->WriteUploadByte(v);
            break;
        case 0xA3:
            if (Transfers != nullptr) Transfers->RewindUploadFile(v);
            break;
        case 0xA4:
            if (Fpu != nullptr) Fpu->FloatExecute(v);
            break;
        case 0xA5:
            if (Fpu != nullptr) Fpu->FloatConvert(v);
            break;
        case 0xA6:
            if (Fpu != nullptr) Fpu->SetFloatRegisterSelect(v);
            break;
        case 0xA7:
            if (Fpu != nullptr) Fpu->SetFloatSpare(v);
            break;
        case 0xA8: case 0xA9: case 0xAA: case 0xAB: case 0xAC: case 0xAD: case 0xAE: case 0xAF:
            if (Fpu != nullptr) Fpu->SetFloatBufferByte(port - 0xA8, v);
            break;
        case 0xB7:
            clock_.ClockMode = v;
            switch (v) {
                case 0x00: clock_.ClockBCD = true; LatchClock(true); break;
                case 0x80: clock_.ClockBCD = true; LatchClock(false); break;
                case 0x01: clock_.ClockBCD = false; LatchClock(true); break;
                case 0x81: clock_.ClockBCD = false; LatchClock(false); break;
                default: break;
            }
            break;
        case 0xC0:
            mem.SetLowerBank(v & 0x0F);
            mem.SetBankSelect(BitMask(v & 0x0F));
            mem.SetBankingMode(0);
            break;
        case 0xC1:
            mem.SetBankingMode(0);
            mem.SetCommonAddresses(v, static_cast<uint8_t>(mem.CommonEndAddress() / 256));
            m_.Panel->ShowCommonStart(v);
            break;
        case 0xC2: router_.SelectCPU(v); break;
        case 0xC3: router_.SelectIOMap(v); break;
        case 0xE0:
            dma_.DMAMode = v;
            RunBlockMove(dma_, mem);
            break;
        case 0xE1: dma_.DMAFill = v; break;
        case 0xE2: dma_.DMASourceBank = v; break;
        case 0xE3: dma_.DMADestinationBank = v; break;
        case 0xE4: case 0xE5: dma_.DMASource = WithByte(dma_.DMASource, v, port == 0xE5); break;
        case 0xE6: case 0xE7: dma_.DMADestination = WithByte(dma_.DMADestination, v, port == 0xE7); break;
        case 0xE8: case 0xE9: dma_.DMACount = WithByte(dma_.DMACount, v, port == 0xE9); break;
        case 0xEE: mem.SetUpperBank(v & 0x0F); break;
        case 0xEF:
            mem.SetCommonAddresses(static_cast<uint8_t>(mem.CommonStartAddress() / 256), v);
            m_.Panel->ShowCommonEnd(v);
            break;
        default: break;
    }
}

}  // namespace navo
