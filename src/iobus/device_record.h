#pragma once
// The I/O properties and state of one of the 16 device numbers: the masks and values that
// make up its status byte and decide its interrupt enables, the data inversion masks of
// the native map, the 8251 control state and its two interrupt stubs.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/settings_table.h"

namespace navo {

inline constexpr int kDeviceCount = 16;

// Console type of a device number: what serves it.
enum ConsoleTypeCode : int32_t {
    ConsoleGeneric = 0,  // no window
    ConsoleTTY = 1,
    ConsoleCRT = 2,
    ConsoleComPort = 3,
    ConsolePrinter = 4,
    ConsoleSpooler = 5,
    ConsoleNetPort = 6,
};
inline constexpr int kConsoleTypeCount = 7;

// The four registers of a device.
enum DeviceRegister : int {
    DeviceData = 0,
    DeviceStatusControl = 1,  // status on input, control on output
    DeviceVector = 2,
    DeviceReadsFF = 3,
};

// Codes of DeviceSetStatus and of each window's SetStatus.
enum DeviceStatusCode : int32_t {
    StatusRxFull = 0,   // raise the receive request
    StatusTxEmpty = 1,  // raise the transmit request
    StatusRxEmpty = 2,  // drop the receive request
    StatusTxFull = 3,   // drop the transmit request
    StatusOnLine = 4,
    StatusOffLine = 5,
};

// Kinds of device chip a device imitates (IOtypeNumber).
enum IOtypeCode : int16_t {
    IOtypeCustom = 0, IOtypeUSART = 1, IOtype8251 = 2, IOtype6850 = 3, IOtypeSIO = 4,
    IOtypeSIOrev0 = 5, IOtype2SIO = 6, IOtype88PIO = 7, IOtypeACR = 8, IOtype16FDC = 9,
    IOtypeTMS5501 = 10,
};
inline constexpr std::array<std::string_view, 11> kIOtypeNames = {
    "Custom", "USART", "8251/9551", "6850", "SIO", "SIO(rev0)", "2SIO", "88PIO", "ACR", "16FDC", "TMS5501"};

struct DeviceRecord {
    int16_t InByte = 26;            // low byte: what a generic device's data register reads
    uint8_t InInvert = 0;           // XOR on bytes read from the data register (native map)
    uint8_t OutInvert = 0;          // XOR on bytes written to the data register (native map)
    int16_t ControlState = 0;       // 8251 programming sequence
    uint8_t InputReadyMask = 0xFD;  // status bits that are not the input-ready indication
    uint8_t InputReadyValue = 2;
    uint8_t RxFullEIMask = 0;       // control bits that decide the receive interrupt enable
    uint8_t RxFullEIValue = 0xFF;
    int16_t RxStub = -1;            // receive (buffer full) interrupt stub; -1 none
    uint8_t OutputReadyMask = 0xFE;
    uint8_t OutputReadyValue = 1;
    uint8_t TxEmptyEIMask = 0;
    uint8_t TxEmptyEIValue = 0xFF;
    int16_t TxStub = -1;            // transmit (buffer empty) interrupt stub; -1 none
    bool OnLine = false;
    uint8_t StatusValue = 0;        // the constant part of the status byte
    int16_t IOtypeNumber = IOtypeUSART;
    std::string IOtypeName;
};

// Default interrupt stubs of device n: receive 32 + 2n, transmit 33 + 2n.
constexpr int16_t DefaultRxStub(int device) { return static_cast<int16_t>(32 + 2 * device); }
constexpr int16_t DefaultTxStub(int device) { return static_cast<int16_t>(33 + 2 * device); }

// The status byte of a device from its masks and ready states: every bit a mask has set
// comes from StatusValue, every bit it has clear shows the ready pattern or its complement
// (the output indication written last).
constexpr uint8_t ComposeStatusByte(const DeviceRecord& d, bool inputReady, bool outputReady) {
    const int im = d.InputReadyMask, iv = d.InputReadyValue;
    const int om = d.OutputReadyMask, ov = d.OutputReadyValue;
    int b = inputReady ? (iv & ~im) : (~iv & ~im);
    b |= im & d.StatusValue;
    int r = outputReady ? (ov & ~om) : (~ov & ~om);
    r |= om & b;
    return static_cast<uint8_t>(r);
}

// The keys of a device's I/O properties in its section ("Console3"), in the order the
// properties dialog saves them. A missing or unreadable key takes the value of
// `defaults`.
template <typename Record>
std::array<SettingsField, 13> DevicePropsFields(Record& r, const DeviceRecord& defaults) {
    using F = SettingForm;
    const DeviceRecord& d = defaults;
    return {
        SettingsField{"InputReadyMask", F::Decimal, r.InputReadyMask, d.InputReadyMask},
        SettingsField{"InputReadyValue", F::Decimal, r.InputReadyValue, d.InputReadyValue},
        SettingsField{"OutputReadyMask", F::Decimal, r.OutputReadyMask, d.OutputReadyMask},
        SettingsField{"OutputReadyValue", F::Decimal, r.OutputReadyValue, d.OutputReadyValue},
        SettingsField{"RxFullEIMask", F::Decimal, r.RxFullEIMask, d.RxFullEIMask},
        SettingsField{"RxFullEIValue", F::Decimal, r.RxFullEIValue, d.RxFullEIValue},
        SettingsField{"TxEmptyEIMask", F::Decimal, r.TxEmptyEIMask, d.TxEmptyEIMask},
        SettingsField{"TxEmptyEIValue", F::Decimal, r.TxEmptyEIValue, d.TxEmptyEIValue},
        SettingsField{"StatusValue", F::Decimal, r.StatusValue, d.StatusValue},
        SettingsField{"IOtypeNumber", F::Decimal, r.IOtypeNumber, d.IOtypeNumber},
        SettingsField{"IOtypeName", F::Text, r.IOtypeName, d.IOtypeName},
        SettingsField{"InInvert", F::Decimal, r.InInvert, d.InInvert},
        SettingsField{"OutInvert", F::Decimal, r.OutInvert, d.OutInvert},
    };
}

}  // namespace navo
