// The native disk interface's ports, all of them: the register file (a register number
// selects a request, status or geometry field, and two data accesses read or write its low
// and high byte), the native map's disk ports and the D80IDE map's disk ports.

#include <array>

#include "core/interrupts.h"
#include "disks/disk_system.h"
#include "iobus/register_bytes.h"

namespace navo {

namespace {

// Turns port accesses into reads and writes of two shared blocks, the Request for the next disk
// command and the Active geometry. The register file goes through DiskPortOut and DiskPortIn,
// where a switch takes the registers with limits or side effects and a table serves the plain
// geometry fields. The native map reaches that register file through RegisterSelect and also shows
// common fields directly, while the D80IDE map is a smaller view of the same Request. A command
// port starts a command with what the blocks hold at that moment, so its parameters have to be
// written first.
enum class RegKind : uint8_t { Byte, Word, SizeCode };

// One row serves both directions: DiskPortOut stores into Field and DiskPortIn reads it back by
// the same Kind. Two rows may name one field, as 165 and 167 do for LogSecSize, once as a size
// code and once as a plain word.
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

// The first row with the number wins, so a register should stand in the table once. On null,
// DiskPortOut drops the write and DiskPortIn answers 0.
const GeoRegister* FindGeoRegister(uint8_t reg) {
    for (const GeoRegister& g : kGeoRegisters)
        if (g.Reg == reg) return &g;
    return nullptr;
}

// A 16-bit register: byte 0 sets the whole value to the byte, byte 1 puts the byte above
// the current low byte.
int32_t JoinBytes(int64_t current, uint8_t value, int byteIndex) {
    // The low byte has to be written first, because it clears the high one: 34h to byte 0 gives
    // 0034h, then 12h to byte 1 gives 12h * 256 + 34h = 1234h. In the other order the 12h is lost.
    return byteIndex == 0 ? value : value * 256 + static_cast<int32_t>(current & 0xFF);
}

// Reading has no required order: 1234h gives 34h for byte 0 and 12h for the other index. Bits
// above 15 do not show.
uint8_t ByteOfWord(int64_t value, int byteIndex) {
    return static_cast<uint8_t>(byteIndex == 0 ? value & 0xFF : (value >> 8) & 0xFF);
}

}  // namespace

// The byte index matters only to the 16-bit registers; the byte-wide ones take the value from
// either data access. Cases in the switch return at once, so the table lookup below sees only
// registers that the switch does not name.
void DiskSystem::DiskPortOut(uint8_t reg, int byteIndex, uint8_t value) {
    NdiRequest& rq = Request;
    ActiveGeometry& g = Active;
    switch (reg) {
        // Starts the command at once, with the third argument asking for an interrupt; the D80IDE
        // map passes false there.
        case 0: DiskCommand(value, true, true); return;
        case 8: rq.Status0 = value; return;
        case 9: rq.Status1 = value; return;
        case 10: rq.Status2 = value; return;
        case 16: rq.DMAAddress = JoinBytes(rq.DMAAddress, value, byteIndex); return;
        case 17: rq.DMABank = value; return;
        // Programs count drives from 0 and the request from 1. Only the low four bits count, which
        // keeps Drive in 1 to 16: 0 gives 1, 15 gives 16, and 16 gives 1 again.
        case 24: rq.Drive = static_cast<uint8_t>((value & 15) + 1); return;
        case 25: rq.Clock = value; return;
        case 32: rq.Cylinder = JoinBytes(rq.Cylinder, value, byteIndex); return;
        // Replaces the low 8 bits and keeps the ones above; port CCh replaces the whole field
        // instead.
        case 33: rq.Head = (rq.Head & ~0xFF) | value; return;
        case 34: rq.Track = JoinBytes(rq.Track, value, byteIndex); return;
        case 35: rq.Density = value; return;
        case 36: rq.Sector = JoinBytes(rq.Sector, value, byteIndex); return;
        case 128:
            // Values 0 to 2 are an order and leave the format type alone. A 3 stands for a
            // heterogeneous format, stored as order 0 plus that format type, with pre- and
            // postambles off. Larger values change nothing.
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
                // Bit 0 is the format type, and 2 or 3 also turns the ambles on: 3 gives type 1
                // with UsePrePost 1. Values 0 and 1 leave UsePrePost as it was, so they do not
                // turn it off.
                g.Override(GeoField::FormatType, value & 1);
                if (value >= 2) g.Override(GeoField::UsePrePost, 1);
            }
            return;
        case 130:
            if (value <= 1) g.Override(GeoField::UsePrePost, value);
            return;
        case 136: rq.Status3 = value; return;
        case 152:
            // A count above kLastDrive is ignored and the old one stays.
            if (value <= kLastDrive) rq.MaxDrives = value;
            return;
        case 153:
            // One write gives the three zones the same kind. Registers 166, 182 and 198 set them
            // apart, so they have to be written after this one; a read of 153 shows only the data
            // zone's kind.
            g.Override(GeoField::Kind, value);
            g.Override(GeoField::KindT0, value);
            g.Override(GeoField::KindSYS, value);
            return;
        // The mask leaves just the low byte, so byte 1 cannot alter it: with Flag00 at 5, writing
        // 9 to byte 1 makes 9 * 256 + 5 = 2309, and 2309 & FFh is 5 again.
        case 154: g.Override(GeoField::Flag00, JoinBytes(g.Flag00, value, byteIndex) & 0xFF); return;
        // Zero becomes 1, since CheckDiskDefinition rejects a geometry without heads.
        case 161: g.Override(GeoField::Heads, value == 0 ? 1 : value); return;
        default: break;
    }
    const GeoRegister* geo = FindGeoRegister(reg);
    if (geo == nullptr || geo->Reg == 128) return;
    switch (geo->Kind) {
        case RegKind::Byte: g.Override(geo->Field, value); break;
        // The field's current value goes in because a write to byte 1 needs the low byte that is
        // already there.
        case RegKind::Word: g.Override(geo->Field, JoinBytes(g.Field(geo->Field), value, byteIndex)); break;
        case RegKind::SizeCode: g.Override(geo->Field, SectorSizeFromCode(value)); break;
    }
}

// Mirrors DiskPortOut, but not without effect: reading a status register also changes the
// interrupt state.
uint8_t DiskSystem::DiskPortIn(uint8_t reg, int byteIndex) {
    const NdiRequest& rq = Request;
    const ActiveGeometry& g = Active;
    switch (reg) {
        case 0: return rq.Command;
        case 8: case 9: case 10:
            // Reading Status0, Status1 or Status2 withdraws the interface's interrupt request, so
            // an interrupt routine acknowledges the command by fetching its result. Status3 at
            // register 136 leaves the request alone.
            SetInterruptRequest(m_.Ints, NdiStub(), false);
            return reg == 8 ? rq.Status0 : reg == 9 ? rq.Status1 : rq.Status2;
        case 16: return ByteOfWord(rq.DMAAddress, byteIndex);
        case 17: return rq.DMABank;
        // Undoes the +1 of the write, so a program reads back the number from 0 that it wrote.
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
    // Register 128 has no case above and is read through its table row, so it shows the order
    // alone; a heterogeneous format reads as 0 here but as 3 at port DBh.
    if (geo == nullptr) return 0;
    const int32_t v = g.Field(geo->Field);
    switch (geo->Kind) {
        case RegKind::Byte: return static_cast<uint8_t>(v & 0xFF);
        case RegKind::Word: return ByteOfWord(v, byteIndex);
        // The size is stored in bytes and turned back into its code at each read, so a size set
        // through the word register shows up here too.
        case RegKind::SizeCode: return static_cast<uint8_t>(SectorSizeCode(v));
    }
    return 0;
}

// Puts the request back to its starting values and removes the geometry overrides. The four status
// bytes, MaxDrives and RegisterSelect are not touched here, so the last result can still be read
// afterwards.
void DiskSystem::ResetDiskInterface() {
    Active.ClearBiosOverrides();
    NdiRequest& rq = Request;
    rq.Track = 0;
    rq.Drive = 1;
    rq.Cylinder = 0;
    // Clears only the 8 bits that count as the head, like the write of register 33.
    rq.Head &= ~0xFF;
    rq.Sector = 1;
    rq.DMAAddress = 0;
    rq.DMABank = 255;
    rq.Command = 0;
    rq.Clock = 0;
    rq.Density = 0;
    Controllers->ResetFDC16Board();
}

// ---- The native map's disk ports ------------------------------------------------------
// Besides the register file at C8h to CAh, the native map shows the request and the most
// used geometry fields one port per byte.

namespace {

// Word fields at port pairs (low, high).
struct RequestPair {
    uint8_t Low;
    // A pointer to member, so one lookup can serve In and Out on whichever Request is current. Its
    // type admits only int32_t fields; byte fields such as Drive need a case of their own.
    int32_t NdiRequest::*Field;
};
// These pairs, the geometry pairs, the size code ports and the single ports in the switches do not
// overlap. In and Out try them in turn, so a port added to two of them would be answered by the
// first.
constexpr std::array<RequestPair, 4> kRequestPairs = {{
    {0xCD, &NdiRequest::Cylinder},
    {0xD2, &NdiRequest::Track},
    {0xD4, &NdiRequest::Sector},
    {0xD6, &NdiRequest::DMAAddress},
}};
struct GeometryPair {
    uint8_t Low;
    GeoField Field;
};
constexpr std::array<GeometryPair, 8> kGeometryPairs = {{
    {0xD8, GeoField::SectorsPerTrack},
    {0xDC, GeoField::TracksPerDisk},
    {0xDE, GeoField::LogSecSize},
    {0xF0, GeoField::SectorsPerTrack0},
    {0xF2, GeoField::SectorsPerSystemTrack},
    {0xF4, GeoField::NumberOfTrack0},
    {0xF6, GeoField::NumberOfSystemTrack},
    {0xFB, GeoField::Cylinders},  // read only
}};
// Sector size codes at F8h to FAh.
constexpr uint8_t kFirstSizeCodePort = 0xF8;
// The index is the port minus F8h, so the order here is the port order: F8h is track 0, F9h the
// system tracks, FAh the data tracks.
constexpr std::array<GeoField, 3> kSizeCodeFields = {GeoField::LogSecSizeTrack0, GeoField::LogSecSizeSystemTrack,
                                                     GeoField::LogSecSize};

// The pair a port belongs to, or null.
template <typename Pair, std::size_t N>
const Pair* FindPair(const std::array<Pair, N>& pairs, uint8_t port) {
    // Low + 1 is computed as an int, so it cannot wrap to port 0.
    for (const Pair& p : pairs)
        if (port == p.Low || port == p.Low + 1) return &p;
    return nullptr;
}
bool IsSizeCodePort(uint8_t port) { return port >= kFirstSizeCodePort && port < kFirstSizeCodePort + kSizeCodeFields.size(); }

}  // namespace

// The native map's geometry ports describe a disk without pre- and postambles, so each write also
// turns UsePrePost off. A program that wants them has to set register 129 or 130 after its last
// write to these ports. Writes through the register file do not pass here.
void DiskSystem::WriteGeometry(GeoField field, int32_t value) {
    Active.Override(field, value);
    Active.Override(GeoField::UsePrePost, 0);
}

uint8_t DiskSystem::In(uint8_t port) {
    // The comparison is true for the second port of the pair and so picks the high byte.
    if (const GeometryPair* g = FindPair(kGeometryPairs, port)) return ByteOf(Active.Field(g->Field), port != g->Low);
    if (const RequestPair* r = FindPair(kRequestPairs, port)) return ByteOf(Request.*r->Field, port != r->Low);
    if (IsSizeCodePort(port))
        return static_cast<uint8_t>(SectorSizeCode(Active.Field(kSizeCodeFields[port - kFirstSizeCodePort])));
    switch (port) {
        // The register number has to be in port CAh before C8h or C9h is used, and stays selected,
        // so both bytes can follow without selecting again.
        case 0xC8: return DiskPortIn(RegisterSelect, 0);
        case 0xC9: return DiskPortIn(RegisterSelect, 1);
        case 0xCA: return RegisterSelect;
        case 0xCC: return LowByte(Request.Head);
        case 0xCF: return LowByte(Active.Heads);
        case 0xD0:
            // Same acknowledgement as reading register 8: fetching the result drops the interrupt
            // request.
            SetInterruptRequest(m_.Ints, NdiStub(), false);
            return Request.Status0;
        case 0xD1: return LowByte(Request.Drive - 1);
        case 0xDA: return Request.DMABank;
        // Heterogeneous is kept as order 0 plus a format type, and this joins the two into the 3
        // that Out accepts at this port.
        case 0xDB: return Active.Order == 0 && Active.FormatType == FormatHeterogeneous ? 3 : LowByte(Active.Order);
        default: return io_.Router.UnusedPortValue;
    }
}

void DiskSystem::Out(uint8_t port, uint8_t v) {
    if (const GeometryPair* g = FindPair(kGeometryPairs, port)) {
        // The cylinder count can be read but not set; the write ends here without changing the
        // geometry or UsePrePost.
        if (g->Field != GeoField::Cylinders)
            WriteGeometry(g->Field, static_cast<int32_t>(WithByte(Active.Field(g->Field), v, port != g->Low)));
        return;
    }
    if (const RequestPair* r = FindPair(kRequestPairs, port)) {
        Request.*r->Field = static_cast<int32_t>(WithByte(Request.*r->Field, v, port != r->Low));
        return;
    }
    if (IsSizeCodePort(port)) {
        WriteGeometry(kSizeCodeFields[port - kFirstSizeCodePort], SectorSizeFromCode(v));
        return;
    }
    switch (port) {
        case 0xC8: DiskPortOut(RegisterSelect, 0, v); break;
        case 0xC9: DiskPortOut(RegisterSelect, 1, v); break;
        case 0xCA: RegisterSelect = v; break;
        case 0xCC: Request.Head = v; break;
        case 0xCF: WriteGeometry(GeoField::Heads, v == 0 ? 1 : v); break;
        case 0xD0: DiskCommand(v, true, true); break;
        case 0xD1: Request.Drive = static_cast<uint8_t>((v & 0x0F) + 1); break;
        case 0xDA: Request.DMABank = v; break;
        case 0xDB:
            // Both fields are set whatever the value: 2 gives order 2 and type 0, 3 gives order 0
            // and the heterogeneous type, and 4 or more gives 0 and 0. Register 128 differs,
            // ignoring values above 3 and keeping the type for 0 to 2.
            WriteGeometry(GeoField::Order, v <= 2 ? v : 0);
            WriteGeometry(GeoField::FormatType, v == 3 ? FormatHeterogeneous : 0);
            break;
        default: break;
    }
}

// ---- The D80IDE map's disk ports -------------------------------------------------------

namespace {

// The disk status ports' code for each result 0 to 7; 8 and above read 4.
constexpr std::array<uint8_t, 8> kD80IdeStatusCodes = {0, 5, 6, 1, 2, 3, 4, 7};
// The bound is tested first, as a larger result would index past the table. The codes are not
// unique: result 3 reads as 1, but 6 and 8 both read as 4.
constexpr uint8_t D80IdeStatusCode(uint8_t result) {
    return result < kD80IdeStatusCodes.size() ? kD80IdeStatusCodes[result] : 4;
}

// Commands of port 13: read and write one sector by DMA, no interrupt.
constexpr uint8_t kD80IdeRead = 0;
constexpr uint8_t kD80IdeWrite = 1;

}  // namespace

uint8_t DiskSystem::D80IdeDisk::In(uint8_t port) {
    // The same block that the native map uses, so a value set through one map is seen through the
    // other.
    const NdiRequest& rq = disks_.Request;
    switch (port) {
        case 10: return LowByte(rq.Drive - 1);
        case 11: return LowByte(rq.Track);
        case 12: return LowByte(rq.Sector);
        // Both ports give the last result. No interrupt request is withdrawn, as this map's
        // commands do not ask for one.
        case 13: case 14: return D80IdeStatusCode(rq.Status0);
        case 15: return LowByte(rq.DMAAddress);
        case 16: return HighByte(rq.DMAAddress);
        case 17: return HighByte(rq.Sector);
        default: return disks_.io_.Router.UnusedPortValue;
    }
}

// Port 12 has to come before port 17, because it clears the sector's high byte: 2Ch to 12 and then
// 01h to 17 selects sector 012Ch, which is 300.
void DiskSystem::D80IdeDisk::Out(uint8_t port, uint8_t v) {
    NdiRequest& rq = disks_.Request;
    switch (port) {
        case 10: rq.Drive = static_cast<uint8_t>((v & 0x0F) + 1); break;
        case 11: rq.Track = v; break;    // the whole track: the low byte only
        case 12: rq.Sector = v; break;   // the whole sector; port 17 adds the high byte
        case 13:
            // The command runs with the drive, track, sector and DMA address already in the
            // request. Values other than 0 and 1 start nothing.
            if (v == kD80IdeRead) disks_.DiskCommand(kCommandRead, true, false);
            if (v == kD80IdeWrite) disks_.DiskCommand(kCommandWrite, true, false);
            break;
        case 15: rq.DMAAddress = static_cast<int32_t>(WithLowByte(rq.DMAAddress, v)); break;
        case 16: rq.DMAAddress = static_cast<int32_t>(WithHighByte(rq.DMAAddress, v)); break;
        case 17: rq.Sector = static_cast<int32_t>(WithHighByte(rq.Sector, v)); break;
        default: break;
    }
}

}  // namespace navo
