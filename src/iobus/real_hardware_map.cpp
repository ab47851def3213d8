/*
 * Decodes a target port into an action on one of the emulated boards. RealHardIn and RealHardOut
 * first test the port blocks (TUART, 4PIO, disk controllers), then switch on the single ports that
 * are left, and count a port that no case takes through the router's Nowhere. The byte last
 * written to port 3, MIOControl, steers later accesses to ports 0, 1 and 3. Serial, parallel and
 * printer ports reach a device by its number in boards_, while disk and tape ports go through
 * pointers that are tested for null first.
 */
#include "iobus/real_hardware_map.h"

#include <array>
#include <utility>

#include "iobus/device_layer.h"
#include "iobus/port_router.h"

namespace navo {

namespace {

constexpr bool Bit(uint8_t v, int n) { return ((v >> n) & 1) != 0; }

// The 4PIO board: pair k (0 to 3) at ports 60h + 4k (input status), +1 (input data),
// +2 (output status) and +3 (output data).
constexpr uint8_t kFirstPIOPort = 0x60;
constexpr uint8_t kLastPIOPort = 0x6F;
// The index is not checked, so pair must be 0 to 3. PIOIn and RealHardOut keep to this by working
// only on ports 60h to 6Fh: 6Dh gives (6Dh - 60h) / 4 = 3.
int PIOInDevice(const BoardSettings& b, int pair) {
    const std::array<int16_t, 4> devices = {b.PIO1DevA, b.PIO2DevA, b.PIO3DevA, b.PIO4DevA};
    return devices[static_cast<std::size_t>(pair)];
}
int PIOOutDevice(const BoardSettings& b, int pair) {
    const std::array<int16_t, 4> devices = {b.PIO1DevB, b.PIO2DevB, b.PIO3DevB, b.PIO4DevB};
    return devices[static_cast<std::size_t>(pair)];
}

// The TUART's channel A at 20h-29h and channel B at 80h-89h: the port's offset, or -1.
constexpr int TUARTOffset(uint8_t port, uint8_t base) { return port >= base && port <= base + 9 ? port - base : -1; }
constexpr uint8_t kTUARTPortsA = 0x20;
constexpr uint8_t kTUARTPortsB = 0x80;

// Intellec controller 0 at 30h-37h, controller 1 at 38h-3Fh.
constexpr uint8_t kIntellecPorts = 0x30;

}  // namespace

// TUARTBoard is declared ahead of the private references and so is built first. It must be given
// the parameters, since m_ and devices_ are not bound yet at that point.
RealHardwareMap::RealHardwareMap(Machine& m, PortRouter& router, DeviceLayer& devices, const BoardSettings& boards,
                                 InputWait& wait)
    : TUARTBoard(m, devices, wait), m_(m), router_(router), devices_(devices), boards_(boards) {}

// Asked of the router at each access, so a new choice of unused-port value shows at the next read.
uint8_t RealHardwareMap::UnusedPortValue() const { return router_.UnusedPortValue; }

void RealHardwareMap::ResetPIOBoards() {
    PIOInReadyValue = 0x80;
    PIOOutReadyValue = 0x80;
}

// True only with a tape attached and its window open, so callers may use Cassette after it without
// a null test. The status bits and ports 28 and 30 depend on it; the tape's data ports need only
// the pointer.
bool RealHardwareMap::CassetteShown() const {
    return Cassette != nullptr && m_.Host.IsFormOpen(kCassetteTapeCaption);
}

// Bits 7 and 6 of MIOControl choose whose readiness goes into bit 4: 00h the first parallel
// output, 40h the first input, 80h the second output, C0h the second input. With C0h, that input
// ready, the serial device ready for output only and no tape window open, the result is 10h | 01h
// = 11h.
uint8_t RealHardwareMap::ComposeMIOStatus() {
    const BoardSettings& b = boards_;
    bool ready = false;
    switch (MIOControl >> 6) {
        case 0: ready = devices_.DeviceIsOutputReady(b.MIOParONEoutDev); break;
        case 1: ready = devices_.DeviceIsInputReady(b.MIOParONEinDev); break;
        case 2: ready = devices_.DeviceIsOutputReady(b.MIOParTWOoutDev); break;
        default: ready = devices_.DeviceIsInputReady(b.MIOParTWOinDev); break;
    }
    uint8_t status = ready ? 0x10 : 0x00;
    // While MIOControl is 0 the tape is left out of the status, even with its window open.
    if (MIOControl != 0 && CassetteShown() && (Cassette->IsOutputReady() || Cassette->IsInputReady())) status |= 0x04;
    if (devices_.DeviceIsInputReady(b.MIOserialDev)) status |= 0x02;
    if (devices_.DeviceIsOutputReady(b.MIOserialDev)) status |= 0x01;
    MIOStatus = status;
    return status;
}

uint8_t RealHardwareMap::PIOIn(uint8_t port) {
    const int pair = (port - kFirstPIOPort) / 4;
    // The port's low two bits are the register, because 60h is a multiple of 4. Port 66h gives
    // pair 1 and register 2, the output status of PIO2DevB. Register 3 is written only, so a read
    // gets the unused-port value.
    switch (port % 4) {
        case 0: return devices_.DeviceIsInputReady(PIOInDevice(boards_, pair)) ? PIOInReadyValue : 0x00;
        case 1: return devices_.DeviceReadRegister(PIOInDevice(boards_, pair), DeviceData);
        case 2: return devices_.DeviceIsOutputReady(PIOOutDevice(boards_, pair)) ? PIOOutReadyValue : 0x00;
        default: return UnusedPortValue();
    }
}

uint8_t RealHardwareMap::RealHardIn(uint8_t port) {
    const BoardSettings& b = boards_;
    const uint8_t upv = UnusedPortValue();

    // Offsets 2 and 5 to 9 have no input register. Their break leaves only the inner switch, and
    // since no later test takes those ports they end at Nowhere.
    for (const auto& [base, ch] : {std::pair{kTUARTPortsA, TUARTChannelA}, std::pair{kTUARTPortsB, TUARTChannelB}}) {
        switch (TUARTOffset(port, base)) {
            case 0: return TUARTBoard.ChannelStatus(ch);
            case 1: return TUARTBoard.RxData(ch);
            case 3: return TUARTBoard.ChannelInterruptVector(ch);
            case 4: return TUARTBoard.ParallelInData(ch);
            default: break;
        }
    }
    if (port >= kFirstPIOPort && port <= kLastPIOPort) return PIOIn(port);
    // Inputs and outputs of this board cover different ports: 16 can only be read, 21 to 25 only
    // written.
    if ((port >= 8 && port <= 20) || port == 26) return FDC16 != nullptr ? FDC16->FDC16In(port) : upv;
    if (port >= kIntellecPorts && port <= kIntellecPorts + 15) {
        IntellecFdcPorts* fdc = port < kIntellecPorts + 8 ? IntelFDC0 : IntelFDC1;
        // Port 3Bh is 38h or above, so it belongs to IntelFDC1, and 3Bh % 8 = 3 reads its result
        // byte. Offsets 2 and 4 to 7 read 00h even when the controller is absent.
        switch (port % 8) {
            case 0: return fdc != nullptr ? fdc->Status() : upv;
            case 1: return fdc != nullptr ? fdc->ResultType() : upv;
            case 3: return fdc != nullptr ? fdc->ResultByte() : upv;
            default: return 0x00;
        }
    }

    // The case numbers are decimal: 84 is port 54h, not the TUART's 84h, which has already
    // returned above.
    switch (port) {
        case 0: return Bit(MIOControl, 5) && Cassette != nullptr ? CassetteIn() : upv;
        // Bit 7 is also the upper bit of the choice in ComposeMIOStatus, so data and status refer
        // to the same parallel port.
        case 1: return devices_.DeviceReadRegister(Bit(MIOControl, 7) ? b.MIOParTWOinDev : b.MIOParONEinDev, DeviceData);
        case 2: return devices_.DeviceReadRegister(b.MIOserialDev, DeviceData);
        case 3: return ComposeMIOStatus();
        case 6: return Cassette != nullptr ? Cassette->StatusByte() : upv;
        // These two ports reach the tape whatever MIOControl holds; port 0 needs bit 5 set for
        // input and bit 4 for output.
        case 7: case 29: return Cassette != nullptr ? CassetteIn() : upv;
        case 27: return m_.Mem.BankSelect();
        case 28: return CassetteShown() && Cassette->IsInputReady() ? 0x40 : 0x00;
        case 30: return CassetteShown() && Cassette->IsOutputReady() ? 0x40 : 0x00;
        case 42: return FIF0 != nullptr ? FIF0->Port0() : upv;
        case 43: case 44: case 45: case 46: case 47: return 0x00;
        case 84: return devices_.DeviceIsOutputReady(b.CPRIdmDev) ? 0x00 : 0x20;  // 20h: busy
        case 125: return DSfdc1 != nullptr ? DSfdc1->DMAlow() : upv;
        case 126: return DSfdc1 != nullptr ? DSfdc1->DMAhigh() : upv;
        case 127: return DSfdc1 != nullptr ? DSfdc1->Status() : upv;
        default: return router_.Nowhere(upv);
    }
}

// v is a reference that MapOut passes on from OutPort, so a change made to it here is what the
// output watch points test.
void RealHardwareMap::RealHardOut(uint8_t port, uint8_t& v) {
    const BoardSettings& b = boards_;

    for (const auto& [base, ch] : {std::pair{kTUARTPortsA, TUARTChannelA}, std::pair{kTUARTPortsB, TUARTChannelB}}) {
        const int offset = TUARTOffset(port, base);
        switch (offset) {
            case 0: return;  // the baud rate: the emulated link has none
            case 1: TUARTBoard.TxData(ch, v); return;
            case 2: TUARTBoard.WriteCommand(ch, v); return;
            case 3: TUARTBoard.WriteInterruptMask(ch, v); return;
            case 4: TUARTBoard.ParallelOutData(ch, v); return;
            // Offsets 5 to 9 are timers 1 to 5: port 25h sets timer 1, port 89h timer 5 of channel
            // B.
            case 5: case 6: case 7: case 8: case 9: TUARTBoard.WriteTimerInterval(ch, offset - 4, v); return;
            default: break;
        }
    }
    if (port >= kFirstPIOPort && port <= kLastPIOPort) {
        // Bytes for the other three registers of a pair are dropped without being counted by
        // Nowhere.
        if (port % 4 == 3) devices_.DeviceWriteRegister(PIOOutDevice(b, (port - kFirstPIOPort) / 4), DeviceData, v);
        return;
    }
    if ((port >= 8 && port <= 15) || (port >= 17 && port <= 26)) {
        if (FDC16 != nullptr) FDC16->FDC16Out(port, v);
        return;
    }
    // Ports 30h and 38h are left out and end at Nowhere. Within the block, offsets 4 to 7 all
    // reset the controller.
    if (port >= kIntellecPorts + 1 && port <= kIntellecPorts + 15 && port != kIntellecPorts + 8) {
        IntellecFdcPorts* fdc = port < kIntellecPorts + 8 ? IntelFDC0 : IntelFDC1;
        if (fdc == nullptr) return;
        switch (port % 8) {
            case 1: fdc->SetIOPBlow(v); break;
            case 2: fdc->SetIOPBhigh(v); break;
            case 3: fdc->SetStopOperation(v); break;
            default: fdc->SetReset(v); break;
        }
        return;
    }

    switch (port) {
        case 0:
            if (Bit(MIOControl, 4) && Cassette != nullptr) CassetteOut(v);
            break;
        case 1: devices_.DeviceWriteRegister(Bit(MIOControl, 7) ? b.MIOParTWOoutDev : b.MIOParONEoutDev, DeviceData, v); break;
        case 2: devices_.DeviceWriteRegister(b.MIOserialDev, DeviceData, v); break;
        case 3: MIOControl = v; break;
        case 6:
            if (Cassette != nullptr) Cassette->ControlACR(v);
            break;
        case 7: case 31:
            if (Cassette != nullptr) CassetteOut(v);
            break;
        case 27: {
            BankedMemory& mem = m_.Mem;
            // One byte drives three settings: the select value as written, the lower bank taken
            // from it by FirstSetBit, and banking mode 1, set again at each write.
            mem.SetBankSelect(v);
            mem.SetLowerBank(FirstSetBit(v));
            mem.SetBankingMode(1);
            break;
        }
        case 42:
            if (FIF0 != nullptr) FIF0->SetPort0(v);
            break;
        case 83:
            // The device number indexes DeviceTable directly here, so it must be checked first; a
            // number outside the table leaves the interrupt enables alone.
            if (b.CPRIdmDev >= 0 && b.CPRIdmDev < kDeviceCount)
                SetInterruptEnable(m_.Ints, devices_.DeviceTable[b.CPRIdmDev].TxStub, Bit(v, 2));
            break;
        case 84:
            // A byte with bit 7 set is not sent: 0Dh reaches the printer device, 8Dh does not.
            if (!Bit(v, 7)) devices_.DeviceWriteRegister(b.CPRIdmDev, DeviceData, v);
            break;
        case 94:
            if (IntelFDC0 != nullptr) IntelFDC0->SetInterruptsMasked(Bit(v, 2));
            if (IntelFDC1 != nullptr) IntelFDC1->SetInterruptsMasked(Bit(v, 2));
            break;
        case 124:
            if (DSfdc1 != nullptr) {
                // Bits 0, 1 and 3 each set one line of the controller, while SetHomeDrive gets the
                // whole byte.
                DSfdc1->SetIreset(Bit(v, 0));
                DSfdc1->SetHomeDrive(v);
                DSfdc1->SetBootstrap(Bit(v, 1));
                DSfdc1->SetDZprot(Bit(v, 3));
            }
            break;
        case 125:
            if (DSfdc1 != nullptr) DSfdc1->SetDMAlow(v);
            break;
        case 126:
            if (DSfdc1 != nullptr) DSfdc1->SetDMAhigh(v);
            break;
        case 127:
            if (DSfdc1 != nullptr) DSfdc1->SetCommand(v);
            break;
        default: router_.Nowhere(0); break;
    }
}

}  // namespace navo
