/*
 * Answers a floppy controller board's port reads and writes, with its serial channel, five timers
 * and interrupt logic. FDC16In and FDC16Out pick the action by port: disk registers and drive
 * selection go to the Wd179xBus, serial data to the DeviceLayer, timers and interrupt stubs to the
 * Machine. Eight interrupt sources are resolved to stubs by SourceStub, on which the mask, status,
 * vector and control ports all rely. The control byte is shared through the Machine's timers, and
 * its value when a timer is programmed goes into that timer's interval.
 */
#include "iobus/fdc16_board.h"

#include <array>

#include "core/interrupts.h"
#include "core/timers.h"
#include "iobus/device_layer.h"

namespace navo {

namespace {

constexpr bool Bit(uint8_t v, int n) { return ((v >> n) & 1) != 0; }

// The eight interrupt sources by mask bit, highest priority first.
enum class Source : uint8_t { Timer, Wd, SerialRx, SerialTx };
struct SourceRow {
    Source Kind;
    int Timer;  // board timer 0 to 4 (timers 1 to 5) for timer sources
};
// The row index is both the mask bit and the priority, since InterruptVector scans from bit 0.
// Reordering rows changes the vectors, and kTimerSourceBits must stay the inverse: board timer 2
// sits in row 3, so its entry 2 is 3.
constexpr std::array<SourceRow, 8> kSources = {{
    {Source::Timer, 0}, {Source::Timer, 1}, {Source::Wd, -1}, {Source::Timer, 2},
    {Source::SerialRx, -1}, {Source::SerialTx, -1}, {Source::Timer, 3}, {Source::Timer, 4},
}};
// The source bit of board timers 1 to 5.
constexpr std::array<int, 5> kTimerSourceBits = {0, 1, 3, 6, 7};
// The RST instruction of source `bit`: C7h, CFh ... FFh.
constexpr uint8_t SourceVector(int bit) { return static_cast<uint8_t>(0xC7 | (bit << 3)); }

constexpr uint8_t kPortStatus = 8, kPortTrack = 9, kPortSector = 10, kPortData = 11;
constexpr uint8_t kPortSelectA = 12, kPortSelectB = 13, kPortReset = 14, kPortAuxControl = 15;
constexpr uint8_t kPortSerialStatus = 16, kPortSerialData = 17, kPortControl = 18, kPortVector = 19;
constexpr uint8_t kPortAuxOutput = 20, kPortTimer1 = 21, kPortTimer5 = 25, kPortDiskControl = 26;

}  // namespace

Fdc16Board::Fdc16Board(Machine& m, DeviceLayer& devices, const BoardSettings& boards,
                       const InterruptAssignments& stubs, Wd179xBus& wd)
    : m_(m), devices_(devices), boards_(boards), stubs_(stubs), wd_(wd) {}

uint8_t Fdc16Board::FDC16Control() const { return m_.Timers.FDC16Control; }

// Clears the two stored bytes alone; stub enables, stub masks and timers are not touched here.
void Fdc16Board::ResetBoardRegisters() {
    FDC16InterruptMask = 0;
    m_.Timers.FDC16Control = 0;
}

// Turns an out-of-range setting into -1, so SourceStub does not index DeviceTable with it.
int Fdc16Board::SerialDevice() const {
    const int d = boards_.C16FDCSerialDev;
    return d >= 0 && d < kDeviceCount ? d : -1;
}

// Needs `bit` in 0 to 7. Gives an index into TsTimers, or -1 for a source that is no timer or a
// board timer without a valid one.
int Fdc16Board::SourceTimer(int bit) const {
    const SourceRow& row = kSources[static_cast<std::size_t>(bit)];
    if (row.Kind != Source::Timer) return -1;
    const int index = m_.Timers.FDC16Timers[static_cast<std::size_t>(row.Timer)];
    return IsValidTsTimer(index) ? index : -1;
}

// Looked up afresh on each call, so a changed serial device or stub assignment counts from the
// next access. The result can be no valid stub, hence the IsValidStub checks before indexing.
int Fdc16Board::SourceStub(int bit) const {
    const int device = SerialDevice();
    switch (kSources[static_cast<std::size_t>(bit)].Kind) {
        case Source::Timer: {
            const int timer = SourceTimer(bit);
            return timer >= 0 ? m_.Timers.TsTimers[static_cast<std::size_t>(timer)].InterruptStub : -1;
        }
        case Source::Wd: return stubs_.WDInterrupt;
        case Source::SerialRx: return device >= 0 ? devices_.DeviceTable[static_cast<std::size_t>(device)].RxStub : -1;
        case Source::SerialTx: return device >= 0 ? devices_.DeviceTable[static_cast<std::size_t>(device)].TxStub : -1;
    }
    return -1;
}

// Pending and enabled; the stub's mask is not asked.
bool Fdc16Board::SourceActive(int bit) const {
    const int stub = SourceStub(bit);
    if (!IsValidStub(stub)) return false;
    const InterruptStub& s = m_.Ints.InterruptStubs[static_cast<std::size_t>(stub)];
    // As the mask is left out, a guest that has control bit 3 clear can still poll its sources
    // through status bit 5 and the vector port.
    return s.Pending() && s.Enabled();
}

// The result is indexed by stub number, not source bit: a receive stub of 32 sets bit 32. Pending
// is not asked, because the look wants what could still raise bit 5.
uint64_t Fdc16Board::EnabledSources() const {
    uint64_t stubs = 0;
    for (int bit = 0; bit < 8; ++bit) {
        const int stub = SourceStub(bit);
        if (IsValidStub(stub) && m_.Ints.InterruptStubs[static_cast<std::size_t>(stub)].Enabled()) stubs |= StubBit(stub);
    }
    return stubs;
}

bool Fdc16Board::AnyFDC16InterruptPending() const {
    for (int bit = 0; bit < 8; ++bit)
        if (SourceActive(bit)) return true;
    return false;
}

uint8_t Fdc16Board::InterruptVector() {
    for (int bit = 0; bit < 8; ++bit) {
        if (!SourceActive(bit)) continue;
        const int timer = SourceTimer(bit);
        // Reading the vector acknowledges a timer. A serial or WD source is not acknowledged here,
        // so its request has to be dropped elsewhere.
        if (timer >= 0) ClearTsTimerFired(m_, timer);
        // Serial receive, bit 4, gives C7h | 20h = E7h.
        return SourceVector(bit);
    }
    // FFh is also the vector of bit 7, so the value alone does not tell timer 5 from no interrupt.
    return 0xFF;
}

// Bit 2 is set in every answer. A ready transmitter with no active source reads 84h; an arrived
// byte whose receive source is enabled makes it E4h. Without a valid serial device bits 6 and 7
// stay clear.
uint8_t Fdc16Board::SerialStatus() {
    uint8_t status = 0x04;
    // A byte has arrived: a look at the serial input, first, so the rest shows what it brought.
    // The look names the sources bit 5 shows: a timer or the WD179x can end a wait here too.
    if (devices_.DeviceInputArrived(SerialDevice(), EnabledSources())) status |= 0x40;
    // The transmitter can take a byte: a look at the serial output.
    if (devices_.DeviceTransmitterEmpty(SerialDevice())) status |= 0x80;
    if (AnyFDC16InterruptPending()) status |= 0x20;
    FDC16SerialStatus = status;
    return status;
}

void Fdc16Board::StopFDC16Timers() {
    for (int k = 0; k < 5; ++k) {
        const int index = m_.Timers.FDC16Timers[static_cast<std::size_t>(k)];
        if (IsValidTsTimer(index)) SetTsTimer(m_, index, false, true, false, std::nullopt, true, true);
    }
    // Leaves the serial channel idle: no byte received (source 4), transmitter able to take one
    // (source 5).
    SetInterruptRequest(m_.Ints, SourceStub(4), false);
    SetInterruptRequest(m_.Ints, SourceStub(5), true);
    SetInterruptRequest(m_.Ints, stubs_.WDInterrupt, false);
}

// Control bit 3 gates all eight sources at once through the stub masks, apart from the per-source
// enables that SetFDC16InterruptMask sets.
void Fdc16Board::ApplyFDC16InterruptEnable() {
    const bool masked = !Bit(FDC16Control(), 3);
    for (int bit = 0; bit < 8; ++bit) {
        m_.Ints.SetMasked(SourceStub(bit), masked);  // the requests stay as they are
    }
}

void Fdc16Board::SetFDC16InterruptMask() {
    for (int bit = 0; bit < 8; ++bit) {
        const bool on = Bit(FDC16InterruptMask, bit);
        SetInterruptEnable(m_.Ints, SourceStub(bit), on);
        const int timer = SourceTimer(bit);
        // Disabling a timer source also clears its fired state, so an old expiry does not linger
        // until the source is enabled again. Serial and WD sources get no such clearing here.
        if (!on && timer >= 0) ClearTsTimerFired(m_, timer);
    }
}

void Fdc16Board::ProgramTimer(int k, uint8_t v) {
    const int index = m_.Timers.FDC16Timers[static_cast<std::size_t>(k)];
    if (!IsValidTsTimer(index)) return;
    // The interval must be set before SetTsTimer. It uses the control byte of this moment; a later
    // control write does not recompute it here.
    m_.Timers.TsTimers[static_cast<std::size_t>(index)].Interval = FDC16TimerUnit(FDC16Control()) * v;
    // The mask bit comes from the table because it differs from k: port 23 is k = 2, but its bit
    // is 3.
    SetTsTimer(m_, index, true, true, Bit(FDC16InterruptMask, kTimerSourceBits[static_cast<std::size_t>(k)]),
               std::nullopt, false, true);
}

// For example 58h selects density 2 (bit 3), side 1 (bit 6) and drive 2 (bits 4 and 5 hold 1).
void Fdc16Board::DriveSelectA(uint8_t v) {
    wd_.SelectDensity(Bit(v, 3) ? 2 : 1);
    wd_.SelectSide(Bit(v, 6) ? 1 : 0);
    wd_.SelectDrive(((v >> 4) & 3) + 1);
}

void Fdc16Board::DriveSelectB(uint8_t v) {
    wd_.SelectDensity(1);
    // With bit 1 clear, side and drive stay as they were, though the density has already been set
    // to 1.
    if (!Bit(v, 1)) return;
    wd_.SelectSide(Bit(v, 6) ? 0 : 1);
    // Side and drive bits are inverted compared with DriveSelectA: 22h holds 2 in bits 4 and 5,
    // whose complement is 1, so drive 2, side 1.
    wd_.SelectDrive(((static_cast<uint8_t>(~v) >> 4) & 3) + 1);
}

// Every select bit is active low.
void Fdc16Board::AuxiliaryDriveControl(uint8_t v) {
    // The raw byte is kept because port 15 reads it back.
    wd_.SetFlagByte(3, v);
    wd_.SelectKind(Bit(v, 5) ? 2 : 3);
    wd_.SelectDensity(Bit(v, 6) ? 1 : 2);
    wd_.SelectSide(Bit(v, 4) ? 0 : 1);
    // The lowest clear bit wins, and drive 1 is taken when bits 0 to 3 are all set: FBh selects
    // drive 3.
    int drive = 1;
    for (int k = 0; k < 4; ++k)
        if (!Bit(v, k)) {
            drive = k + 1;
            break;
        }
    wd_.SelectDrive(drive);
}

void Fdc16Board::AuxiliaryOutput(uint8_t v) {
    wd_.SelectSide(Bit(v, 1) ? 0 : 1);
    // Each write with bit 3 clear homes the drive again; no earlier state is compared.
    if (!Bit(v, 3)) wd_.HomeSelectedDrive();
}

// Drive bits are active high here, unlike in AuxiliaryDriveControl, and with none set the selected
// drive stays. 24h selects drive 3 and sets bit 3 of flag byte 4, whose other bits are preserved.
void Fdc16Board::DiskControl(uint8_t v) {
    wd_.SelectKind(Bit(v, 4) ? 2 : 3);
    wd_.SelectDensity(Bit(v, 6) ? 2 : 1);
    const uint8_t flags = wd_.FlagByte(4);
    wd_.SetFlagByte(4, Bit(v, 5) ? static_cast<uint8_t>(flags | 0x08) : static_cast<uint8_t>(flags & ~0x08));
    for (int k = 0; k < 4; ++k)
        if (Bit(v, k)) {
            wd_.SelectDrive(k + 1);
            break;
        }
}

uint8_t Fdc16Board::FDC16In(uint8_t port) {
    // The XOR applies to the four WD registers alone, and equally in FDC16Out.
    const uint8_t flip = boards_.WDFlip;
    switch (port) {
        case kPortStatus: return static_cast<uint8_t>(wd_.ReadStatusRegister() ^ flip);
        case kPortTrack: return static_cast<uint8_t>(wd_.TrackRegister() ^ flip);
        case kPortSector: return static_cast<uint8_t>(wd_.SectorRegister() ^ flip);
        case kPortData: return static_cast<uint8_t>(wd_.ReadDataRegister() ^ flip);
        case kPortSelectA: case kPortSelectB: return wd_.FlagByte(0);
        case kPortReset: return 0x00;
        case kPortAuxControl: return wd_.FlagByte(3);
        case kPortSerialStatus: return SerialStatus();
        case kPortSerialData: return devices_.DeviceReadRegister(boards_.C16FDCSerialDev, DeviceData);
        case kPortControl: return FDC16Control();
        case kPortVector: return InterruptVector();
        case kPortAuxOutput: {
            const uint8_t v = wd_.FlagByte(6);
            // The read clears bit 6 of the stored byte but returns the value from before, so the
            // guest sees that bit once.
            wd_.SetFlagByte(6, static_cast<uint8_t>(v & ~0x40));
            return v;
        }
        case kPortDiskControl: return wd_.ReadFlagsByte4();
        default: return 0xFF;  // the map routes no other port here
    }
}

void Fdc16Board::FDC16Out(uint8_t port, uint8_t v) {
    const uint8_t flip = boards_.WDFlip;
    switch (port) {
        case kPortStatus: wd_.WriteCommandRegister(static_cast<uint8_t>(v ^ flip)); break;
        case kPortTrack: wd_.SetTrackRegister(static_cast<uint8_t>(v ^ flip)); break;
        case kPortSector: wd_.SetSectorRegister(static_cast<uint8_t>(v ^ flip)); break;
        case kPortData: wd_.WriteDataRegister(static_cast<uint8_t>(v ^ flip)); break;
        case kPortSelectA: DriveSelectA(v); break;
        case kPortSelectB: DriveSelectB(v); break;
        case kPortReset:
            wd_.WDReset();
            AuxiliaryDriveControl(v);
            break;
        case kPortAuxControl: AuxiliaryDriveControl(v); break;
        // The window may change the byte it is given; that reaches just this local copy.
        case kPortSerialData: devices_.DeviceWriteRegister(boards_.C16FDCSerialDev, DeviceData, v); break;
        case kPortControl:
            // Stored first, because ApplyFDC16InterruptEnable reads it back. Stopping comes before
            // unmasking, so a write of 09h drops old receive and WD requests before they could get
            // through.
            m_.Timers.FDC16Control = v;
            if (Bit(v, 0)) StopFDC16Timers();
            ApplyFDC16InterruptEnable();
            break;
        case kPortVector:
            FDC16InterruptMask = v;
            SetFDC16InterruptMask();
            break;
        case kPortAuxOutput: AuxiliaryOutput(v); break;
        case kPortDiskControl: DiskControl(v); break;
        default:
            // Ports 21 to 25 become k = 0 to 4; writes to other unlisted ports, such as 16, are
            // ignored.
            if (port >= kPortTimer1 && port <= kPortTimer5) ProgramTimer(port - kPortTimer1, v);
            break;
    }
}

}  // namespace navo
