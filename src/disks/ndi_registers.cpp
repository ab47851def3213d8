// The register file of the native disk interface: a register number selects a request,
// status or geometry field, and two data accesses read or write its low and high byte.

#include <array>

#include "core/interrupts.h"
#include "disks/disk_system.h"

namespace navo {

namespace {

enum class RegKind : uint8_t { Byte, Word, SizeCode };

struct GeoRegister {
    uint8_t Reg;
    RegKind Kind;
    GeoField Field;
};

// The geometry registers that store one field as it is.
constexpr std::array<GeoRegister, 40> kGeoRegisters = {{
    {160, RegKind::Word, GeoField::Cylinders},
    {162, RegKind::Word, GeoField::TracksPerDisk},
    {163, RegKind::Byte, GeoField::Density},
    {164, RegKind::Word, GeoField::SectorsPerTrack},
    {165, RegKind::SizeCode, GeoField::LogSecSize},
    {166, RegKind::Byte, GeoField::Kind},
    {167, RegKind::Word, GeoField::LogSecSize},
    {168, RegKind::SizeCode, GeoField::PhySecSize},
    {169, RegKind::Word, GeoField::PhySecSize},
    {178, RegKind::Word, GeoField::NumberOfTrack0},
    {179, RegKind::Byte, GeoField::DensityT0},
    {180, RegKind::Word, GeoField::SectorsPerTrack0},
    {181, RegKind::SizeCode, GeoField::LogSecSizeTrack0},
    {182, RegKind::Byte, GeoField::KindT0},
    {183, RegKind::Word, GeoField::LogSecSizeTrack0},
    {184, RegKind::SizeCode, GeoField::PhySecSizeT0},
    {185, RegKind::Word, GeoField::PhySecSizeT0},
    {194, RegKind::Word, GeoField::NumberOfSystemTrack},
    {195, RegKind::Byte, GeoField::DensitySys},
    {196, RegKind::Word, GeoField::SectorsPerSystemTrack},
    {197, RegKind::SizeCode, GeoField::LogSecSizeSystemTrack},
    {198, RegKind::Byte, GeoField::KindSYS},
    {199, RegKind::Word, GeoField::LogSecSizeSystemTrack},
    {200, RegKind::SizeCode, GeoField::PhySecSizeSYS},
    {201, RegKind::Word, GeoField::PhySecSizeSYS},
    {208, RegKind::Word, GeoField::DiskPreAmble},
    {209, RegKind::Word, GeoField::DiskPostAmble},
    {210, RegKind::Word, GeoField::TrackPreAmble},
    {211, RegKind::Word, GeoField::TrackPostAmble},
    {212, RegKind::Word, GeoField::TrackPreAmbleT0},
    {213, RegKind::Word, GeoField::TrackPostAmbleT0},
    {214, RegKind::Word, GeoField::TrackPreAmbleSYS},
    {215, RegKind::Word, GeoField::TrackPostAmbleSYS},
    {216, RegKind::Word, GeoField::DiskSectorPreamble},
    {217, RegKind::Word, GeoField::DiskSectorPostamble},
    {218, RegKind::Word, GeoField::DiskSectorPreambleT0},
    {219, RegKind::Word, GeoField::DiskSectorPostambleT0},
    {220, RegKind::Word, GeoField::DiskSectorPreambleSys},
    {221, RegKind::Word, GeoField::DiskSectorPostambleSys},
    {128, RegKind::Byte, GeoField::Order},  // read only here; its write has rules of its own
}};

const GeoRegister* FindGeoRegister(uint8_t reg) {
    for (const GeoRegister& g : kGeoRegisters)
        if (g.Reg == reg) return &g;
    return nullptr;
}

// A 16-bit register: byte 0 sets the whole value to the byte, byte 1 puts the byte above
// the current low byte.
int32_t JoinBytes(int64_t current, uint8_t value, int byteIndex) {
    return byteIndex == 0 ? value : value * 256 + static_cast<int32_t>(current & 0xFF);
}

uint8_t ByteOfWord(int64_t value, int byteIndex) {
    return static_cast<uint8_t>(byteIndex == 0 ? value & 0xFF : (value >> 8) & 0xFF);
}

}  // namespace

void DiskSystem::DiskPortOut(uint8_t reg, int byteIndex, uint8_t value) {
    NdiRequest& rq = Request;
    ActiveGeometry& g = Active;
    switch (reg) {
        case 0: DiskCommand(value, true, true); return;
        case 8: rq.Status0 = value; return;
        case 9: rq.Status1 = value; return;
        case 10: rq.Status2 = value; return;
        case 16: rq.DMAAddress = JoinBytes(rq.DMAAddress, value, byteIndex); return;
        case 17: rq.DMABank = value; return;
        case 24: rq.Drive = static_cast<uint8_t>((value & 15) + 1); return;
        case 25: rq.Clock = value; return;
        case 32: rq.Cylinder = JoinBytes(rq.Cylinder, value, byteIndex); return;
        case 33: rq.Head = (rq.Head & ~0xFF) | value; return;
        case 34: rq.Track = JoinBytes(rq.Track, value, byteIndex); return;
        case 35: rq.Density = value; return;
        case 36: rq.Sector = JoinBytes(rq.Sector, value, byteIndex); return;
        case 128:
            if (value <= 2) {
                g.Override(GeoField::Order, value);
            } else if (value == 3) {
                g.Override(GeoField::Order, 0);
                g.Override(GeoField::FormatType, FormatHeterogeneous);
                g.Override(GeoField::UsePrePost, 0);
            }
            return;
        case 129:
            if (value <= 3) {
                g.Override(GeoField::FormatType, value & 1);
                if (value >= 2) g.Override(GeoField::UsePrePost, 1);
            }
            return;
        case 130:
            if (value <= 1) g.Override(GeoField::UsePrePost, value);
            return;
        case 136: rq.Status3 = value; return;
        case 152:
            if (value <= kLastDrive) rq.MaxDrives = value;
            return;
        case 153:
            g.Override(GeoField::Kind, value);
            g.Override(GeoField::KindT0, value);
            g.Override(GeoField::KindSYS, value);
            return;
        case 154: g.Override(GeoField::Flag00, JoinBytes(g.Flag00, value, byteIndex) & 0xFF); return;
        case 161: g.Override(GeoField::Heads, value == 0 ? 1 : value); return;
        default: break;
    }
    const GeoRegister* geo = FindGeoRegister(reg);
    if (geo == nullptr || geo->Reg == 128) return;
    switch (geo->Kind) {
        case RegKind::Byte: g.Override(geo->Field, value); break;
        case RegKind::Word: g.Override(geo->Field, JoinBytes(g.Field(geo->Field), value, byteIndex)); break;
        case RegKind::SizeCode: g.Override(geo->Field, SectorSizeFromCode(value)); break;
    }
}

uint8_t DiskSystem::DiskPortIn(uint8_t reg, int byteIndex) {
    const NdiRequest& rq = Request;
    const ActiveGeometry& g = Active;
    switch (reg) {
        case 0: return rq.Command;
        case 8: case 9: case 10:
            SetInterruptRequest(m_.Ints, NdiStub(), false);
            return reg == 8 ? rq.Status0 : reg == 9 ? rq.Status1 : rq.Status2;
        case 16: return ByteOfWord(rq.DMAAddress, byteIndex);
        case 17: return rq.DMABank;
        case 24: return static_cast<uint8_t>(rq.Drive - 1);
        case 25: return rq.Clock;
        case 32: return ByteOfWord(rq.Cylinder, byteIndex);
        case 33: return static_cast<uint8_t>(rq.Head & 0xFF);
        case 34: return ByteOfWord(rq.Track, byteIndex);
        case 35: return rq.Density;
        case 36: return ByteOfWord(rq.Sector, byteIndex);
        case 129: return static_cast<uint8_t>(g.FormatType);
        case 130: return g.UsePrePost != 0 ? 1 : 0;
        case 136: return rq.Status3;
        case 152: return rq.MaxDrives;
        case 153: return static_cast<uint8_t>(g.Kind);
        case 154: return ByteOfWord(g.Flag00, byteIndex);
        case 161: return static_cast<uint8_t>(g.Heads & 0xFF);
        default: break;
    }
    const GeoRegister* geo = FindGeoRegister(reg);
    if (geo == nullptr) return 0;
    const int32_t v = g.Field(geo->Field);
    switch (geo->Kind) {
        case RegKind::Byte: return static_cast<uint8_t>(v & 0xFF);
        case RegKind::Word: return ByteOfWord(v, byteIndex);
        case RegKind::SizeCode: return static_cast<uint8_t>(SectorSizeCode(v));
    }
    return 0;
}

void DiskSystem::ResetDiskInterface() {
    Active.ClearBiosOverrides();
    NdiRequest& rq = Request;
    rq.Track = 0;
    rq.Drive = 1;
    rq.Cylinder = 0;
    rq.Head &= ~0xFF;
    rq.Sector = 1;
    rq.DMAAddress = 0;
    rq.DMABank = 255;
    rq.Command = 0;
    rq.Clock = 0;
    rq.Density = 0;
    Controllers->ResetFDC16Board();
}

// ---- The native map's direct access to the request and the active geometry ------------

int32_t DiskSystem::RequestField(NdiRequestField field) {
    switch (field) {
        case NdiRequestField::Drive: return Request.Drive;
        case NdiRequestField::Track: return Request.Track;
        case NdiRequestField::Cylinder: return Request.Cylinder;
        case NdiRequestField::Head: return Request.Head;
        case NdiRequestField::Sector: return Request.Sector;
        case NdiRequestField::DmaAddress: return Request.DMAAddress;
        case NdiRequestField::DmaBank: return Request.DMABank;
    }
    return 0;
}

void DiskSystem::SetRequestField(NdiRequestField field, int32_t value) {
    switch (field) {
        // Every writer keeps the drive within 1 to 16.
        case NdiRequestField::Drive: Request.Drive = static_cast<uint8_t>(((value - 1) & 15) + 1); break;
        case NdiRequestField::Track: Request.Track = value; break;
        case NdiRequestField::Cylinder: Request.Cylinder = value; break;
        case NdiRequestField::Head: Request.Head = value; break;
        case NdiRequestField::Sector: Request.Sector = value; break;
        case NdiRequestField::DmaAddress: Request.DMAAddress = value; break;
        case NdiRequestField::DmaBank: Request.DMABank = static_cast<uint8_t>(value); break;
    }
}

namespace {

GeoField GeoOfPortField(NdiGeometryField field) {
    switch (field) {
        case NdiGeometryField::Heads: return GeoField::Heads;
        case NdiGeometryField::SectorsPerTrack: return GeoField::SectorsPerTrack;
        case NdiGeometryField::SectorsPerTrack0: return GeoField::SectorsPerTrack0;
        case NdiGeometryField::SectorsPerSystemTrack: return GeoField::SectorsPerSystemTrack;
        case NdiGeometryField::Track0Tracks: return GeoField::NumberOfTrack0;
        case NdiGeometryField::SystemTracks: return GeoField::NumberOfSystemTrack;
        case NdiGeometryField::Tracks: return GeoField::TracksPerDisk;
        case NdiGeometryField::Cylinders: return GeoField::Cylinders;
        case NdiGeometryField::LogSecSize: return GeoField::LogSecSize;
        case NdiGeometryField::LogSecSizeT0: return GeoField::LogSecSizeTrack0;
        case NdiGeometryField::LogSecSizeSys: return GeoField::LogSecSizeSystemTrack;
        case NdiGeometryField::Order: return GeoField::Order;
        case NdiGeometryField::FormatType: return GeoField::FormatType;
    }
    return GeoField::Heads;
}

}  // namespace

int32_t DiskSystem::Geometry(NdiGeometryField field) { return Active.Field(GeoOfPortField(field)); }

void DiskSystem::WriteGeometry(NdiGeometryField field, int32_t value) {
    Active.Override(GeoOfPortField(field), value);
    Active.Override(GeoField::UsePrePost, 0);
}

}  // namespace navo
