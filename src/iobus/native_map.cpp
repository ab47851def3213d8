/*
 * Decodes a port access to one register of the emulated machine through a table of 256 slots
 * worked out at compile time. NavoIn and NavoOut look up the slot, which holds a handler pair, a
 * unit number and an offset, and call the handler for that direction. The handlers keep little
 * state of their own: they read and write the machine, the router, the device layer and the shared
 * clock and DMA registers. Several accesses have side effects or depend on order, such as a status
 * read that clears a flag, or a mode write that starts a block move.
 */
#include "iobus/native_map.h"

#include <array>
#include <string_view>

#include "core/timers.h"
#include "iobus/device_layer.h"
#include "iobus/port_router.h"
#include "iobus/register_bytes.h"

#ifndef NAVO_VERSION_MAJOR
// Used when the build passes no version number; the guest then reads 0 at port C4h.
#define NAVO_VERSION_MAJOR 0
#endif
#ifndef NAVO_VERSION_MINOR
#define NAVO_VERSION_MINOR 0
#endif
#ifndef NAVO_VERSION_REVISION
#define NAVO_VERSION_REVISION 0
#endif

namespace navo {

// The native map's ports: each row a port or port range, what it is, and the handlers of
// its input and output. Ports no row names read UnusedPortValue and ignore writes.
struct NativeMap::PortRow {
    // Both ends are inclusive; a single port such as 9Fh has First equal to Last.
    uint8_t First, Last;
    std::string_view Name;
    InHandler In;
    OutHandler Out;
    // Rows that leave this out get -1, so their handlers must not index anything with it.
    int8_t Unit = -1;  // device or timer number
};
// Nested in NativeMap so that the table may take the addresses of its private handlers.
struct NativeMap::PortTable {
    using N = NativeMap;
    // Rows may share a unit: device 0 answers at 20h to 23h and again at 7Ch to 7Dh. A two-port
    // row reaches just the first two offsets of its device. The order of rows is free, but their
    // ranges must not overlap.
    static constexpr PortRow kRows[] = {
        {0x20, 0x23, "device 0", &N::DeviceIn, &N::DeviceOut, 0},
        {0x24, 0x27, "device 1", &N::DeviceIn, &N::DeviceOut, 1},
        {0x28, 0x2B, "device 2", &N::DeviceIn, &N::DeviceOut, 2},
        {0x2C, 0x2F, "device 3", &N::DeviceIn, &N::DeviceOut, 3},
        {0x30, 0x33, "device 4", &N::DeviceIn, &N::DeviceOut, 4},
        {0x34, 0x37, "device 5", &N::DeviceIn, &N::DeviceOut, 5},
        {0x38, 0x3B, "device 6", &N::DeviceIn, &N::DeviceOut, 6},
        {0x3C, 0x3F, "device 7", &N::DeviceIn, &N::DeviceOut, 7},
        {0x40, 0x43, "device 8", &N::DeviceIn, &N::DeviceOut, 8},
        {0x44, 0x47, "device 9", &N::DeviceIn, &N::DeviceOut, 9},
        {0x48, 0x4B, "device 10", &N::DeviceIn, &N::DeviceOut, 10},
        {0x4C, 0x4F, "device 11", &N::DeviceIn, &N::DeviceOut, 11},
        {0x50, 0x53, "device 12", &N::DeviceIn, &N::DeviceOut, 12},
        {0x54, 0x57, "device 13", &N::DeviceIn, &N::DeviceOut, 13},
        {0x58, 0x5B, "device 14", &N::DeviceIn, &N::DeviceOut, 14},
        {0x5C, 0x5F, "device 15", &N::DeviceIn, &N::DeviceOut, 15},
        {0x70, 0x71, "device 14 data and status", &N::DeviceIn, &N::DeviceOut, 14},
        {0x72, 0x73, "device 15 data and status", &N::DeviceIn, &N::DeviceOut, 15},
        {0x7A, 0x7B, "device 1 data and status", &N::DeviceIn, &N::DeviceOut, 1},
        {0x7C, 0x7D, "device 0 data and status, bit 7 of 7Dh flipping", &N::DeviceIn, &N::DeviceOut, 0},
        {0x7E, 0x7F, "device 8 data and status", &N::DeviceIn, &N::DeviceOut, 8},
        {0x80, 0x8F, "drop zone", &N::DropZoneIn, &N::DropZoneOut},
        {0x90, 0x93, "timer 2", &N::TimerIn, &N::TimerOut, 2},
        {0x94, 0x97, "timer 3", &N::TimerIn, &N::TimerOut, 3},
        {0x98, 0x9B, "timer 4", &N::TimerIn, &N::TimerOut, 4},
        {0x9C, 0x9E, "page registers and byte register", &N::PageRegisterIn, &N::PageRegisterOut},
        {0x9F, 0x9F, "lower bank", &N::BankIn, &N::BankOut},
        {0xA0, 0xA3, "download and upload files", &N::TransferIn, &N::TransferOut},
        {0xA4, 0xAF, "floating-point unit", &N::FpuIn, &N::FpuOut},
        {0xB0, 0xB7, "clock", &N::ClockIn, &N::ClockOut},
        {0xB8, 0xBB, "timer 0", &N::TimerIn, &N::TimerOut, 0},
        {0xBC, 0xBF, "timer 1", &N::TimerIn, &N::TimerOut, 1},
        {0xC0, 0xC1, "bank select, common start", &N::BankIn, &N::BankOut},
        {0xC2, 0xC3, "processor and port map selectors", &N::SelectorIn, &N::SelectorOut},
        {0xC4, 0xC6, "program version", &N::VersionIn, &N::IgnoredOut},
        {0xC8, 0xCA, "disk interface register file", &N::DiskIn, &N::DiskOut},
        {0xCC, 0xDF, "disk interface request and geometry", &N::DiskIn, &N::DiskOut},
        {0xE0, 0xE9, "block-move DMA", &N::DmaIn, &N::DmaOut},
        {0xEA, 0xEF, "upper bank, common end", &N::BankIn, &N::BankOut},
        {0xF0, 0xFC, "disk interface geometry", &N::DiskIn, &N::DiskOut},
    };

    // The rows spread over the 256 ports, for the accesses.
    struct Slot {
        InHandler In;
        OutHandler Out;
        int8_t Unit;
        // Distance from the row's first port: 96h lies in the row 94h to 97h, so it gets unit 3
        // and offset 2.
        uint8_t Offset;
    };
    static constexpr std::array<Slot, 256> BuildSlots() {
        std::array<Slot, 256> slots{};
        // Filling every slot first means a gap between rows, such as C7h or CBh, still has
        // handlers to call and the lookups need no null check.
        slots.fill({&N::UnusedIn, &N::IgnoredOut, -1, 0});
        std::array<bool, 256> named{};
        for (const PortRow& r : kRows) {
            // The counter is an int because a uint8_t would wrap from FFh to 0 and never end the
            // loop for a row whose Last is FFh.
            for (int p = r.First; p <= r.Last; ++p) {
                // Reached during constant evaluation, a throw is a compile error, so an
                // overlapping row stops the build instead of silently replacing the earlier one.
                if (named[p]) throw "a port is named by two rows";
                named[p] = true;
                slots[p] = {r.In, r.Out, r.Unit, static_cast<uint8_t>(p - r.First)};
            }
        }
        return slots;
    }
    // Only declared here: BuildSlots cannot be used in a constant expression until the class is
    // complete.
    static const std::array<Slot, 256> kSlots;
};
// The constexpr here is what forces BuildSlots to run in the compiler, and with it the overlap
// check.
constexpr std::array<NativeMap::PortTable::Slot, 256> NativeMap::PortTable::kSlots = BuildSlots();

// Just stores references. IoSystem constructs this map before its router, so nothing in this
// constructor may call router_.
NativeMap::NativeMap(Machine& m, PortRouter& router, DeviceLayer& devices, NativeMapDevices shared)
    : VersionMajor(static_cast<uint8_t>(NAVO_VERSION_MAJOR)),
      VersionMinor(static_cast<uint8_t>(NAVO_VERSION_MINOR)),
      VersionRevision(static_cast<uint8_t>(NAVO_VERSION_REVISION)),
      m_(m),
      router_(router),
      devices_(devices),
      clock_(shared.Clock),
      clockSource_(shared.ClockSource),
      dma_(shared.DMA) {}

// An 8-bit port cannot index outside the 256 slots, so no range check is needed.
uint8_t NativeMap::NavoIn(uint8_t port) {
    const PortTable::Slot& s = PortTable::kSlots[port];
    return (this->*s.In)({port, s.Unit, s.Offset});
}

// The handler gets the caller's byte itself, not a copy, so a change made by a device travels back
// to the router.
void NativeMap::NavoOut(uint8_t port, uint8_t& value) {
    const PortTable::Slot& s = PortTable::kSlots[port];
    (this->*s.Out)({port, s.Unit, s.Offset}, value);
}

// Fetched from the router on each use, so a changed setting applies to the next read.
uint8_t NativeMap::UnusedPortValue() const { return router_.UnusedPortValue; }
uint8_t NativeMap::UnusedIn(PortAt) { return router_.Nowhere(UnusedPortValue()); }
// Accesses to unnamed ports go through the router's Nowhere, as do writes to the version ports.
// Ports of an absent device differ: their handlers return UnusedPortValue or do nothing, without
// that call.
void NativeMap::IgnoredOut(PortAt, uint8_t&) { router_.Nowhere(0); }

// ---- Devices: data, status or control, vector, and a register that reads FFh -----------

uint8_t NativeMap::DeviceIn(PortAt p) {
    // This port needs its own case although its row already leads to device 0; the same status at
    // 21h comes back without the toggle.
    if (p.Port == 0x7D) {
        Port125Toggle ^= 0x80;  // status of device 0 with a bit 7 that flips on every read
        // The toggle is ORed in, so the flip shows only while the device's own bit 7 is 0.
        // Starting from 0, the first read returns bit 7 set, the second returns the device's bit.
        return static_cast<uint8_t>(devices_.DeviceReadRegister(0, DeviceStatusControl) | (Port125Toggle & 0x80));
    }
    uint8_t v = devices_.DeviceReadRegister(p.Unit, p.Offset);
    // Only data is inverted, not status or vector. With InInvert FFh, a device byte of 41h reads
    // as BEh.
    if (p.Offset == DeviceData) v ^= devices_.DeviceTable[p.Unit].InInvert;
    return v;
}

void NativeMap::DeviceOut(PortAt p, uint8_t& value) {
    // The device takes the inverted byte; what it leaves goes back to the bus uninverted.
    const uint8_t invert = p.Offset == DeviceData ? devices_.DeviceTable[p.Unit].OutInvert : 0;
    value ^= invert;
    devices_.DeviceWriteRegister(p.Unit, p.Offset, value);
    // Uses the mask saved before the write, so both XORs cancel even if the write changes
    // OutInvert. With mask FFh, 41h reaches the device as BEh; left alone it returns as 41h, but
    // cut to 3Eh by the device it returns as C1h.
    value ^= invert;
}

// ---- Timers: status or control, vector, interval low and high --------------------------

uint8_t NativeMap::TimerIn(PortAt p) {
    const TsTimer& t = m_.Timers.TsTimers[p.Unit];
    // A timer may have no interrupt stub; this check must come before any indexing of
    // InterruptStubs.
    const bool stub = IsValidStub(t.InterruptStub);
    switch (p.Offset) {
        case 0: {
            const bool pending = stub && m_.Ints.InterruptStubs[t.InterruptStub].Pending();
            // Bit 7 is the pending interrupt and bit 0 the fired flag, so a timer with both reads
            // 81h.
            const uint8_t status = static_cast<uint8_t>((pending ? 0x80 : 0) | (t.Fired ? 0x01 : 0));
            // Reading the status acknowledges the fired flag. The status byte has to be built
            // first, or the guest would never see bit 0 set.
            ClearTsTimerFired(m_, p.Unit);
            return status;
        }
        case 1: return stub ? m_.Ints.InterruptStubs[t.InterruptStub].Vector : UnusedPortValue();
        // Offsets 2 and 3 read FireCount, whereas writes to the same offsets set Interval, so a
        // guest does not read back the interval it wrote.
        default: return ByteOf(t.FireCount, p.Offset == 3);
    }
}

void NativeMap::TimerOut(PortAt p, uint8_t& v) {
    TsTimer& t = m_.Timers.TsTimers[p.Unit];
    switch (p.Offset) {
        case 0: {
            // Example: A5h enables the timer (bit 0) and its stub (bit 7) and gives acknowledge
            // mode 1 (bits 5 and 6); bits 1 and 2 count only for timers 1 to 4.
            const bool enable = (v & 0x01) != 0;
            const bool stubEnable = (v & 0x80) != 0;
            const int ackMode = (v & 0x60) >> 5;
            if (p.Unit == 0) {
                SetTsTimer(m_, p.Unit, enable, false, stubEnable, ackMode);
            } else {
                // Bit 2 is passed inverted, so a control byte that leaves it 0 passes true.
                SetTsTimer(m_, p.Unit, enable, false, stubEnable, ackMode, (v & 0x04) == 0, (v & 0x02) != 0);
            }
            break;
        }
        case 1:
            // Without a stub there is nowhere to keep the vector, so the byte is dropped.
            if (IsValidStub(t.InterruptStub)) m_.Ints.InterruptStubs[t.InterruptStub].Vector = v;
            break;
        // One byte is replaced at a time. Between the two writes the timer holds a mix of old and
        // new interval.
        default: t.Interval = static_cast<int32_t>(WithByte(t.Interval, v, p.Offset == 3)); break;
    }
}

// ---- Drop zone ------------------------------------------------------------------------

uint8_t NativeMap::DropZoneIn(PortAt p) {
    // Tested before the null check, so these ports read 0 whether or not a drop zone is attached.
    if (p.Port == 0x81 || p.Port >= 0x8A) return 0x00;
    if (DropZone == nullptr) return UnusedPortValue();
    switch (p.Port) {
        case 0x80: return DropZone->DropFileCount();
        case 0x82: return DropZone->NextDropPathChar();
        case 0x83: return DropZone->NextDropNameChar();
        case 0x88: return DropZone->DropFileAtEOF();
        case 0x89: return DropZone->ReadDropFileByte();
        default: return DropZone->DropFileSizeByte(p.Port - 0x84);  // 84h to 87h
    }
}

void NativeMap::DropZoneOut(PortAt p, uint8_t& v) {
    // Port 80h has two meanings: a read gives the number of files, a write selects one of them.
    // The other ports of the row ignore writes.
    if (p.Port == 0x80 && DropZone != nullptr) DropZone->SelectDropFile(v);
}

// ---- Page and byte registers ----------------------------------------------------------

uint8_t NativeMap::PageRegisterIn(PortAt p) {
    switch (p.Port) {
        // Undoes the x 256 of the write: 12h is held as 1200h and reads back as 12h.
        case 0x9C: return HighByte(PageRegister156);
        case 0x9D: return HighByte(PageRegister157);
        default: return ByteRegister158;
    }
}

void NativeMap::PageRegisterOut(PortAt p, uint8_t& v) {
    switch (p.Port) {
        case 0x9C: PageRegister156 = v * 256u; break;
        case 0x9D: PageRegister157 = v * 256u; break;
        default: ByteRegister158 = v; break;
    }
}

// ---- Banks and common area ------------------------------------------------------------

uint8_t NativeMap::BankIn(PortAt p) {
    const BankedMemory& mem = m_.Mem;
    // Three rows lead here, so the port is decoded and not the offset, which would be 0 for 9Fh,
    // C0h and EAh alike.
    switch (p.Port) {
        case 0x9F: case 0xC0: return static_cast<uint8_t>(mem.LowerBank());
        case 0xC1: return static_cast<uint8_t>(mem.CommonStartAddress() / 256);
        case 0xEF: return static_cast<uint8_t>(mem.CommonEndAddress() / 256);
        default: return static_cast<uint8_t>(mem.UpperBank());  // EAh to EEh
    }
}

void NativeMap::BankOut(PortAt p, uint8_t& v) {
    BankedMemory& mem = m_.Mem;
    switch (p.Port) {
        case 0x9F: mem.SetLowerBank(v & 0x0F); break;
        case 0xC0:
            // Unlike 9Fh, which changes the lower bank alone, C0h also sets the bank select mask
            // to that one bank and puts banking mode back to 0. Bits 4 to 7 are ignored: 13h
            // selects bank 3.
            mem.SetLowerBank(v & 0x0F);
            mem.SetBankSelect(BitMask(v & 0x0F));
            mem.SetBankingMode(0);
            break;
        case 0xC1:
            mem.SetBankingMode(0);
            // The value is a page number, so C0h means a start of C000h. Both ends are set by one
            // call, so the current end is read back as a page and passed along unchanged.
            mem.SetCommonAddresses(v, static_cast<uint8_t>(mem.CommonEndAddress() / 256));
            m_.Panel->ShowCommonStart(v);
            break;
        case 0xEE: mem.SetUpperBank(v & 0x0F); break;
        case 0xEF:
            // Mirror of C1h with the start kept, except that the banking mode is left as it is.
            mem.SetCommonAddresses(static_cast<uint8_t>(mem.CommonStartAddress() / 256), v);
            m_.Panel->ShowCommonEnd(v);
            break;
        default: break;  // EAh to EDh read the upper bank only
    }
}

// ---- Download and upload files --------------------------------------------------------

uint8_t NativeMap::TransferIn(PortAt p) {
    // The upload byte can only be written; it reads FFh even when no transfer files are attached.
    if (p.Port == 0xA2) return 0xFF;
    if (Transfers == nullptr) return UnusedPortValue();
    switch (p.Port) {
        case 0xA0: return Transfers->ReadDownloadByte();
        case 0xA1: return Transfers->DownloadNotAtEOF();
        default: return Transfers->UploadNotAtEOF();  // A3h
    }
}

void NativeMap::TransferOut(PortAt p, uint8_t& v) {
    if (Transfers == nullptr) return;
    switch (p.Port) {
        case 0xA1: Transfers->RewindDownloadFile(v); break;
        case 0xA2: Transfers->WriteUploadByte(v); break;
        case 0xA3: Transfers->RewindUploadFile(v); break;
        // A0h, the download byte, is read-only, so a write to it lands here.
        default: break;
    }
}

// ---- Floating-point unit: status, error, register select, spare, buffer of 8 ----------

uint8_t NativeMap::FpuIn(PortAt p) {
    if (Fpu == nullptr) return UnusedPortValue();
    switch (p.Port) {
        case 0xA4: return Fpu->GetFloatStatus();
        case 0xA5: return Fpu->GetFloatError();
        case 0xA6: return Fpu->FloatRegisterSelect();
        case 0xA7: return Fpu->FloatSpare();
        // A8h to AFh become buffer indexes 0 to 7.
        default: return Fpu->FloatBufferByte(p.Port - 0xA8);
    }
}

void NativeMap::FpuOut(PortAt p, uint8_t& v) {
    if (Fpu == nullptr) return;
    switch (p.Port) {
        // Writes to A4h and A5h are commands, while reads of the same ports give status and error.
        // Operands and register select therefore have to be in place before the command.
        case 0xA4: Fpu->FloatExecute(v); break;
        case 0xA5: Fpu->FloatConvert(v); break;
        case 0xA6: Fpu->SetFloatRegisterSelect(v); break;
        case 0xA7: Fpu->SetFloatSpare(v); break;
        default: Fpu->SetFloatBufferByte(p.Port - 0xA8, v); break;
    }
}

// ---- Clock: days (high byte first), time or date as the mode selects, mode -------------

uint8_t NativeMap::ClockIn(PortAt p) {
    const bool date = (clock_.ClockMode & 0x80) != 0;
    switch (p.Port) {
        case 0xB0:
            // Only the high byte latches; B1h to B3h return what is already held. Reading B0h
            // first thus gives four bytes of one day count, and 00012345h arrives as 00h, 01h,
            // 23h, 45h.
            LatchClock(true);
            return static_cast<uint8_t>(static_cast<uint32_t>(clock_.ClockDays) >> 24);
        case 0xB1: return static_cast<uint8_t>(static_cast<uint32_t>(clock_.ClockDays) >> 16);
        case 0xB2: return static_cast<uint8_t>(static_cast<uint32_t>(clock_.ClockDays) >> 8);
        case 0xB3: return static_cast<uint8_t>(clock_.ClockDays);
        // B4h to B6h do not latch, so the three fields belong together. Bit 7 of the mode chooses
        // the set: with 80h this port gives the year, with 00h the hours.
        case 0xB4: return date ? clock_.ClockYear : clock_.ClockHours;
        case 0xB5: return date ? clock_.ClockMonth : clock_.ClockMinutes;
        case 0xB6: return date ? clock_.ClockDay : clock_.ClockSeconds;
        default: {
            // The mode is saved before the latch, which is handed the same register block, so the
            // guest gets the mode as it stood. Reading B7h is also a way to latch anew without
            // changing the mode.
            const uint8_t mode = clock_.ClockMode;
            LatchClock(true);
            return mode;
        }
    }
}

void NativeMap::ClockOut(PortAt p, uint8_t& v) {
    if (p.Port != 0xB7) return;
    clock_.ClockMode = v;
    // Bit 0 chooses binary over BCD and bit 7 date over time. The format is set before the latch
    // so that the latch sees the new one.
    switch (v) {
        case 0x00: clock_.ClockBCD = true; LatchClock(true); break;
        case 0x80: clock_.ClockBCD = true; LatchClock(false); break;
        case 0x01: clock_.ClockBCD = false; LatchClock(true); break;
        case 0x81: clock_.ClockBCD = false; LatchClock(false); break;
        // Other values are still stored but neither latch nor change the format. After 82h, bit 7
        // makes ClockIn return date fields in the previous format.
        default: break;
    }
}

// ---- Processor and port map selectors, version ----------------------------------------

uint8_t NativeMap::SelectorIn(PortAt p) {
    return p.Port == 0xC2 ? static_cast<uint8_t>(m_.InstructionSet) : router_.SystemIOmap;
}

void NativeMap::SelectorOut(PortAt p, uint8_t& v) {
    if (p.Port == 0xC2) {
        // SelectorIn reads the machine's InstructionSet directly, but a change goes through the
        // router and is not stored into that field here.
        router_.SelectCPU(v);
    } else {
        router_.SelectIOMap(v);
    }
}

uint8_t NativeMap::VersionIn(PortAt p) {
    switch (p.Port) {
        case 0xC4: return VersionMajor;
        case 0xC5: return VersionMinor;
        default: return VersionRevision;
    }
}

// ---- Disk interface: the disks decode its ports ---------------------------------------

uint8_t NativeMap::DiskIn(PortAt p) { return Ndi != nullptr ? Ndi->In(p.Port) : UnusedPortValue(); }

void NativeMap::DiskOut(PortAt p, uint8_t& v) {
    // The full port number is passed because three rows share this handler: offset 2 could mean
    // CAh, CEh or F2h.
    if (Ndi != nullptr) Ndi->Out(p.Port, v);
}

// ---- Block-move DMA: mode or done, fill byte, banks, source, destination, count -------

uint8_t NativeMap::DmaIn(PortAt p) {
    switch (p.Port) {
        // E0h reads the done flag, not the mode last written to it.
        case 0xE0: return dma_.DMADone;
        case 0xE1: return dma_.DMAFill;
        case 0xE2: return dma_.DMASourceBank;
        case 0xE3: return dma_.DMADestinationBank;
        case 0xE4: case 0xE5: return ByteOf(dma_.DMASource, p.Port == 0xE5);
        case 0xE6: case 0xE7: return ByteOf(dma_.DMADestination, p.Port == 0xE7);
        default: return ByteOf(dma_.DMACount, p.Port == 0xE9);
    }
}

void NativeMap::DmaOut(PortAt p, uint8_t& v) {
    switch (p.Port) {
        case 0xE0:
            dma_.DMAMode = v;
            // Writing the mode starts the move with whatever the other registers hold, so the
            // guest must load fill byte, banks, addresses and count first.
            RunBlockMove(dma_, m_.Mem);
            break;
        case 0xE1: dma_.DMAFill = v; break;
        case 0xE2: dma_.DMASourceBank = v; break;
        case 0xE3: dma_.DMADestinationBank = v; break;
        // Address and count are set one byte at a time, low byte at the even port: 34h to E4h and
        // 12h to E5h make source 1234h.
        case 0xE4: case 0xE5: dma_.DMASource = WithByte(dma_.DMASource, v, p.Port == 0xE5); break;
        case 0xE6: case 0xE7: dma_.DMADestination = WithByte(dma_.DMADestination, v, p.Port == 0xE7); break;
        default: dma_.DMACount = WithByte(dma_.DMACount, v, p.Port == 0xE9); break;
    }
}

}  // namespace navo
