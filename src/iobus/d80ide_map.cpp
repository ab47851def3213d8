/*
 * Translates port reads and writes of the D80IDE map into calls on the device layer, banked
 * memory, timer 0, the clock, the router and the disk and transfer ports attached to the native
 * map. Both directions handle the serial and disk port ranges first and send the remaining numbers
 * through a switch. Ports without a case go to the router's Nowhere. Clock reads depend on an
 * earlier write to port 25, which chooses the field and can latch a new time.
 */
#include "iobus/d80ide_map.h"

#include <array>

#include "core/timers.h"
#include "iobus/device_layer.h"
#include "iobus/input_wait.h"
#include "iobus/native_map.h"
#include "iobus/port_router.h"
#include "iobus/register_bytes.h"

namespace navo {

namespace {

// Device numbers of the serial ports at 40-47 (a status port and a data port each).
constexpr std::array<int, 4> kSerialDevices = {1, 2, 3, 4};
constexpr int kSerialDevice6 = 6;  // status at 48-50, data at 51

}  // namespace

D80IdeMap::D80IdeMap(Machine& m, PortRouter& router, DeviceLayer& devices, NativeMap& native, InputWait& wait,
                     ClockRegisters& clock, ClockTimeSource& clockSource)
    : m_(m),
      router_(router),
      devices_(devices),
      native_(native),
      wait_(wait),
      clock_(clock),
      clockSource_(clockSource) {}

uint8_t D80IdeMap::UnusedPortValue() const { return router_.UnusedPortValue; }

uint8_t D80IdeMap::WaitingInput(int device) {
    // The wait must come before the read, because reading the data register drops the receive
    // request and takes whatever byte is there.
    wait_.WaitForInput(device);
    return devices_.DeviceReadRegister(device, DeviceData);
}

uint8_t D80IdeMap::SerialStatus(int device) {
    // Bit 0 is input ready and bit 1 output ready, so 03h means both. These bits are fixed and do
    // not follow the masks in the device's record.
    return static_cast<uint8_t>((devices_.DeviceIsInputReady(device) ? 0x01 : 0) |
                                (devices_.DeviceIsOutputReady(device) ? 0x02 : 0));
}

uint8_t D80IdeMap::ClockField() const {
    // Reads the latched registers, not the running time, so fields fetched one after another
    // belong to the same moment. The day count takes two reads: 1000 (3E8h) gives E8h with select
    // 3 and 03h with select 4.
    switch (D80IdeClockSelect) {
        case 0: return clock_.ClockSeconds;
        case 1: return clock_.ClockMinutes;
        case 2: return clock_.ClockHours;
        case 3: return LowByte(clock_.ClockDays);
        case 4: return HighByte(clock_.ClockDays);
        case 5: return clock_.ClockDay;
        case 6: return clock_.ClockMonth;
        case 7: return clock_.ClockYear;
        default: return 0x00;
    }
}

uint8_t D80IdeMap::DiskIn(uint8_t port) {
    return native_.Ndi != nullptr ? native_.Ndi->D80IdeDiskPorts().In(port) : UnusedPortValue();
}

void D80IdeMap::DiskOut(uint8_t port, uint8_t v) {
    if (native_.Ndi != nullptr) native_.Ndi->D80IdeDiskPorts().Out(port, v);
}

uint8_t D80IdeMap::D80IdeIn(uint8_t port) {
    if (port >= 40 && port <= 47) {
        // Each pair of ports shares a device: 44 and 45 both give index 2, device 3. The even port
        // is status, the odd one data.
        const int device = kSerialDevices[(port - 40) / 2];
        return port % 2 == 0 ? SerialStatus(device) : devices_.DeviceReadRegister(device, DeviceData);
    }
    if (port >= 10 && port <= 17) return DiskIn(port);

    const BankedMemory& mem = m_.Mem;
    TransferFilePorts* transfers = native_.Transfers;
    switch (port) {
        case 0: return devices_.DeviceIsInputReady(0) ? 0xFF : 0x00;
        case 1: return WaitingInput(0);
        case 2: return devices_.DeviceIsOutputReady(8) ? 0xFF : 0x00;
        case 3: return WaitingInput(8);
        case 4: return devices_.DeviceIsInputReady(14) ? 0x00 : 0xFF;  // the opposite sense
        case 5: return WaitingInput(14);
        case 20: return D80IdeMMUValue;
        case 21: return static_cast<uint8_t>(mem.LowerBank());
        // Port 22 works in pages of 256 bytes: a common area starting at C000h reads as C0h.
        case 22: return static_cast<uint8_t>(mem.CommonStartAddress() / 256);
        case 25: return D80IdeClockSelect;
        case 26: return ClockField();
        case 27: {
            const TsTimer& t = m_.Timers.TsTimers[0];
            const bool enabled = IsValidStub(t.InterruptStub) && m_.Ints.InterruptStubs[t.InterruptStub].Enabled();
            // Bit 7 tells that the timer's interrupt is enabled, bit 0 that it has fired; both
            // together read 81h. The byte is composed before the fired flag is cleared, so reading
            // acknowledges the tick and a second read shows bit 0 clear until the next one.
            const uint8_t status = static_cast<uint8_t>((enabled ? 0x80 : 0) | (t.Fired ? 0x01 : 0));
            ClearTsTimerFired(m_, 0);
            return status;
        }
        case 28: case 29: return 0x00;
        case 30: return LowByte(D80IdeSpareWord);
        case 31: return HighByte(D80IdeSpareWord);
        case 48: case 49: case 50: return SerialStatus(kSerialDevice6);
        case 51: return devices_.DeviceReadRegister(kSerialDevice6, DeviceData);
        case 160: return transfers != nullptr ? transfers->ReadDownloadByte() : UnusedPortValue();
        case 161: return transfers != nullptr ? transfers->DownloadNotAtEOF() : UnusedPortValue();
        case 163: return transfers != nullptr ? transfers->UploadNotAtEOF() : UnusedPortValue();
        case 194: return static_cast<uint8_t>(m_.InstructionSet);
        case 195: return router_.SystemIOmap;
        case 196: return native_.VersionMajor;
        case 197: return native_.VersionMinor;
        case 198: return native_.VersionRevision;
        default: return router_.Nowhere(UnusedPortValue());
    }
}

// The byte stays a reference down to the device, so a printer in 7-bit mode can clear bit 7 and
// the caller sees the byte actually taken.
void D80IdeMap::D80IdeOut(uint8_t port, uint8_t& v) {
    if (port >= 40 && port <= 47) {
        // Writes to the even status ports are dropped: this map gives programs no way to reach a
        // serial device's control register.
        if (port % 2 == 1) devices_.DeviceWriteRegister(kSerialDevices[(port - 40) / 2], DeviceData, v);
        return;
    }
    if (port >= 10 && port <= 17) {
        DiskOut(port, v);
        return;
    }

    BankedMemory& mem = m_.Mem;
    TransferFilePorts* transfers = native_.Transfers;
    switch (port) {
        case 1: devices_.DeviceWriteRegister(0, DeviceData, v); break;
        case 3: devices_.DeviceWriteRegister(8, DeviceData, v); break;
        case 5: devices_.DeviceWriteRegister(14, DeviceData, v); break;
        case 20:
            mem.SetBankingMode(0);
            // Kept only to be read back; the write's effect on memory is the switch to banking
            // mode 0, whatever the value.
            D80IdeMMUValue = v;
            break;
        case 21:
            // Only the low four bits count, giving banks 0 to 15: 13h selects bank 3. The lower
            // bank and the bank select are set together so that both name the same bank.
            mem.SetLowerBank(v & 0x0F);
            mem.SetBankSelect(BitMask(v & 0x0F));
            mem.SetBankingMode(0);
            break;
        case 22:
            mem.SetBankingMode(0);
            // Only the start moves; the end is passed back as the page it already has.
            mem.SetCommonAddresses(v, static_cast<uint8_t>(mem.CommonEndAddress() / 256));
            m_.Panel->ShowCommonStart(v);
            break;
        case 25:
            D80IdeClockSelect = v;
            // FFh flips between BCD and binary, but the fields keep their old form until the next
            // latch. It also becomes the selected field, so port 26 then reads 0.
            if (v == 0xFF) clock_.ClockBCD = !clock_.ClockBCD;
            // Selecting the seconds takes a new time, so a program should write 0 first and then
            // step through the other fields.
            if (v == 0x00) LatchClock(clock_, true, clockSource_);
            break;
        case 27: {
            // Bit 0 alone switches the timer on or off; the other bits are ignored.
            const bool on = (v & 0x01) != 0;
            m_.Timers.TsTimers[0].Interval = 10;  // a 10 ms window timer
            SetTsTimer(m_, 0, on, false, on, AckDuringReti);
            break;
        }
        case 28: m_.Host.Yield(); break;
        // Each port replaces its own half: 34h to port 30 and 12h to port 31 leave 1234h.
        case 30: D80IdeSpareWord = WithLowByte(D80IdeSpareWord, v); break;
        case 31: D80IdeSpareWord = WithHighByte(D80IdeSpareWord, v); break;
        case 51: devices_.DeviceWriteRegister(kSerialDevice6, DeviceData, v); break;
        case 161:
            if (transfers != nullptr) transfers->RewindDownloadFile(v);
            break;
        case 162:
            if (transfers != nullptr) transfers->WriteUploadByte(v);
            break;
        case 163:
            if (transfers != nullptr) transfers->RewindUploadFile(v);
            break;
        case 194: router_.SelectCPU(v); break;
        case 195: router_.SelectIOMap(v); break;
        // Also reached by writes to ports that can only be read here, such as 0, 2, 4 and 26.
        default: router_.Nowhere(0); break;
    }
}

}  // namespace navo
