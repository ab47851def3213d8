#include "iobus/io_settings.h"

#include <array>
#include <optional>
#include <string>

#include "core/settings_values.h"
#include "iobus/io_system.h"

namespace navo {

namespace {

constexpr std::string_view kIO = "IO";

int16_t DeviceSetting(Platform& host, std::string_view key, int16_t def) {
    return static_cast<int16_t>(ReadNumberSetting(host, kIO, key, def, 0, kDeviceCount - 1));
}

uint8_t ByteSetting(Platform& host, std::string_view section, std::string_view key, uint8_t def) {
    return static_cast<uint8_t>(ReadNumberSetting(host, section, key, def, 0, 255));
}

// Wait states beyond this are not a machine anyone builds; they would overflow the
// instruction's T-state count.
constexpr int32_t kMaxWaitStates = 65535;

// The device numbers of the board ports.
struct BoardDeviceKey {
    std::string_view Key;
    int16_t BoardSettings::*Field;
};
constexpr std::array<BoardDeviceKey, 15> kBoardDeviceKeys = {{
    {"MIOserialDev", &BoardSettings::MIOserialDev},
    {"MIOParONEinDev", &BoardSettings::MIOParONEinDev},
    {"MIOParONEoutDev", &BoardSettings::MIOParONEoutDev},
    {"MIOParTWOinDev", &BoardSettings::MIOParTWOinDev},
    {"MIOParTWOoutDev", &BoardSettings::MIOParTWOoutDev},
    {"PIO1DevA", &BoardSettings::PIO1DevA},
    {"PIO1DevB", &BoardSettings::PIO1DevB},
    {"PIO2DevA", &BoardSettings::PIO2DevA},
    {"PIO2DevB", &BoardSettings::PIO2DevB},
    {"PIO3DevA", &BoardSettings::PIO3DevA},
    {"PIO3DevB", &BoardSettings::PIO3DevB},
    {"PIO4DevA", &BoardSettings::PIO4DevA},
    {"PIO4DevB", &BoardSettings::PIO4DevB},
    {"C16FDCSerialDev", &BoardSettings::C16FDCSerialDev},
    {"CPRIdmDev", &BoardSettings::CPRIdmDev},
}};

// The TUART's keys of channel A and B.
constexpr std::array<std::string_view, 2> kTUARTSerialDevKeys = {"CTUARTSerialDevA", "CTUARTSerialDevB"};
constexpr std::array<std::string_view, 2> kTUARTParDevKeys = {"CTUARTParDevA", "CTUARTParDevB"};
constexpr std::array<std::string_view, 2> kTUARTParPortUsesSensKeys = {"CTUARTParPortUsesSensA",
                                                                        "CTUARTParPortUsesSensB"};

void WriteNumber(Platform& host, std::string_view section, std::string_view key, int64_t value) {
    host.WriteSetting(section, key, std::to_string(value));
}

}  // namespace

int32_t ReadNumberSetting(Platform& host, std::string_view section, std::string_view key,
                          int32_t defaultValue, int32_t min, int32_t max) {
    const std::optional<int64_t> value =
        ParseDecimalSetting(host.ReadSetting(section, key, std::to_string(defaultValue)));
    if (!value || *value < min || *value > max) return defaultValue;
    return static_cast<int32_t>(*value);
}

bool ReadBoolSetting(Platform& host, std::string_view section, std::string_view key, bool defaultValue) {
    return ParseBoolSetting(host.ReadSetting(section, key, BoolSettingText(defaultValue))).value_or(defaultValue);
}

int16_t ReadStubSetting(Platform& host, std::string_view section, std::string_view key, int16_t defaultValue) {
    return static_cast<int16_t>(ReadNumberSetting(host, section, key, defaultValue, -1, kInterruptStubCount - 1));
}

IOSettings ReadIOSettings(Platform& host) {
    IOSettings s;
    const IOSettings d;
    s.WaitRead = ReadNumberSetting(host, kIO, "WaitRead", d.WaitRead, 0, kMaxWaitStates);
    s.WaitWrite = ReadNumberSetting(host, kIO, "WaitWrite", d.WaitWrite, 0, kMaxWaitStates);
    s.WaitIORead = ReadNumberSetting(host, kIO, "WaitIORead", d.WaitIORead, 0, kMaxWaitStates);
    s.WaitIOWrite = ReadNumberSetting(host, kIO, "WaitIOWrite", d.WaitIOWrite, 0, kMaxWaitStates);

    BoardSettings& b = s.Boards;
    const BoardSettings& db = d.Boards;
    for (const BoardDeviceKey& k : kBoardDeviceKeys) b.*k.Field = DeviceSetting(host, k.Key, db.*k.Field);
    b.UseWDsideSel = ReadBoolSetting(host, kIO, "UseWDsideSel", db.UseWDsideSel);
    b.WDFlip = ByteSetting(host, kIO, "WDFlip", db.WDFlip);
    b.C16FDCDipSwitch = ByteSetting(host, kIO, "C16FDCDipSwitch", db.C16FDCDipSwitch);
    b.C64FDCDipSwitch = ByteSetting(host, kIO, "C64FDCDipSwitch", db.C64FDCDipSwitch);

    for (int ch = 0; ch < 2; ++ch) {
        s.TUART.SerialDev[ch] = DeviceSetting(host, kTUARTSerialDevKeys[ch], d.TUART.SerialDev[ch]);
        s.TUART.ParDev[ch] = DeviceSetting(host, kTUARTParDevKeys[ch], d.TUART.ParDev[ch]);
        s.TUART.ParPortUsesSens[ch] = ReadBoolSetting(host, kIO, kTUARTParPortUsesSensKeys[ch], d.TUART.ParPortUsesSens[ch]);
    }

    s.SystemIOmap = ByteSetting(host, kIO, "SystemIOmap", d.SystemIOmap);
    s.UnusedPortValue = ReadNumberSetting(host, kIO, "UnusedPortValue", d.UnusedPortValue, 0, 255) == 0 ? 0x00 : 0xFF;
    return s;
}

void GetIOSettings(Machine& m, IoSystem& io) {
    const IOSettings s = ReadIOSettings(m.Host);
    m.Mem.WaitRead = s.WaitRead;
    m.Mem.WaitWrite = s.WaitWrite;
    io.Router.WaitIORead = s.WaitIORead;
    io.Router.WaitIOWrite = s.WaitIOWrite;
    io.Boards = s.Boards;
}

void LoadIOMapSettings(Platform& host, PortRouter& router) {
    const IOSettings s = ReadIOSettings(host);
    router.SelectIOMap(s.SystemIOmap);
    router.SelectPortValue(s.UnusedPortValue);
}

void SaveIOMapSettings(Platform& host, const PortRouter& router) {
    host.WriteSetting(kIO, "UnusedPortValue", std::to_string(router.UnusedPortValue));
    host.WriteSetting(kIO, "SystemIOmap", std::to_string(router.SystemIOmap));
}

void GetInterruptResetSettings(Machine& m) {
    for (int s = 0; s < kInterruptStubCount; ++s) {
        InterruptStub& stub = m.Ints.InterruptStubs[s];
        const std::string index = std::to_string(s);
        stub.AckModeResetValue = static_cast<int16_t>(
            ReadNumberSetting(m.Host, "Interrupts", "AckTypeResetValue" + index, s == 0 ? AckDuringIntAck : AckNormal,
                              -32768, 32767));
        stub.VectorResetValue = ByteSetting(m.Host, "Interrupts", "VectorResetValue" + index, s == 0 ? 0x66 : 0xFF);
        stub.AckMode = stub.AckModeResetValue;
        stub.Vector = stub.VectorResetValue;
    }
}

void GetInterruptAssignments(Machine& m, IoSystem& io) {
    Platform& host = m.Host;
    constexpr std::string_view section = "InterruptAssignments";
    InterruptAssignments& a = io.Assignments;
    const InterruptAssignments d;
    a.NmiDevInterrupt = ReadStubSetting(host, section, "NmiDevInterrupt", d.NmiDevInterrupt);
    if (io.Router.RealHard != nullptr) io.Router.RealHard->LoadTUARTInterrupts();
    a.NdiInterrupt = ReadStubSetting(host, section, "NdiInterrupt", d.NdiInterrupt);
    a.WDInterrupt = ReadStubSetting(host, section, "WDInterrupt", d.WDInterrupt);
    a.IntelFDC0Interrupt = ReadStubSetting(host, section, "IntelFDC0Interrupt", d.IntelFDC0Interrupt);
    a.IntelFDC1Interrupt = ReadStubSetting(host, section, "IntelFDC1Interrupt", d.IntelFDC1Interrupt);
    a.DSfdc1Interrupt = ReadStubSetting(host, section, "DSfdc1Interrupt", d.DSfdc1Interrupt);
    for (int i = 0; i < kTsTimerCount; ++i) {
        m.Timers.TsTimers[i].InterruptStub = ReadStubSetting(host, section, "TsTimerInterrupt" + std::to_string(i),
                                                             DefaultTsTimerStub(i));
    }
    for (int n = 0; n < kDeviceCount; ++n) {
        const std::string index = std::to_string(n);
        io.Devices.DeviceTable[n].RxStub = ReadStubSetting(host, section, "ConsoleRxInterrupt" + index, DefaultRxStub(n));
        io.Devices.DeviceTable[n].TxStub = ReadStubSetting(host, section, "ConsoleTxInterrupt" + index, DefaultTxStub(n));
    }
}

void GetFDC16TimerSettings(Machine& m) {
    std::array<int16_t, 5>& timers = m.Timers.FDC16Timers;
    for (int i = 0; i < static_cast<int>(timers.size()); ++i) {
        timers[i] = static_cast<int16_t>(ReadNumberSetting(m.Host, "FDC16", "FDCTimer" + std::to_string(i + 1),
                                                           kDefaultFDC16Timers[i], 0, kTsTimerCount - 1));
    }
}

void SaveIOSettings(Machine& m, const IoSystem& io) {
    Platform& host = m.Host;
    const BoardSettings& b = io.Boards;
    for (const BoardDeviceKey& k : kBoardDeviceKeys) WriteNumber(host, kIO, k.Key, b.*k.Field);
    host.WriteSetting(kIO, "UseWDsideSel", BoolSettingText(b.UseWDsideSel));
    WriteNumber(host, kIO, "WDFlip", b.WDFlip);
    WriteNumber(host, kIO, "C16FDCDipSwitch", b.C16FDCDipSwitch);
    WriteNumber(host, kIO, "C64FDCDipSwitch", b.C64FDCDipSwitch);
}

void SaveTUARTIOSettings(Platform& host, const TUARTIOSettings& t) {
    for (int ch = 0; ch < 2; ++ch) {
        WriteNumber(host, kIO, kTUARTSerialDevKeys[ch], t.SerialDev[ch]);
        WriteNumber(host, kIO, kTUARTParDevKeys[ch], t.ParDev[ch]);
        host.WriteSetting(kIO, kTUARTParPortUsesSensKeys[ch], BoolSettingText(t.ParPortUsesSens[ch]));
    }
}

void SaveInterruptAssignments(Machine& m, const IoSystem& io) {
    Platform& host = m.Host;
    constexpr std::string_view section = "InterruptAssignments";
    const InterruptAssignments& a = io.Assignments;
    WriteNumber(host, section, "WDInterrupt", a.WDInterrupt);
    WriteNumber(host, section, "NdiInterrupt", a.NdiInterrupt);
    WriteNumber(host, section, "NmiDevInterrupt", a.NmiDevInterrupt);
    WriteNumber(host, section, "IntelFDC0Interrupt", a.IntelFDC0Interrupt);
    WriteNumber(host, section, "IntelFDC1Interrupt", a.IntelFDC1Interrupt);
    WriteNumber(host, section, "DSfdc1Interrupt", a.DSfdc1Interrupt);
    if (io.Router.RealHard != nullptr) io.Router.RealHard->SaveTUARTInterrupts();
    for (int i = 0; i < kTsTimerCount; ++i)
        WriteNumber(host, section, "TsTimerInterrupt" + std::to_string(i), m.Timers.TsTimers[i].InterruptStub);
    for (int n = 0; n < kDeviceCount; ++n) {
        const std::string index = std::to_string(n);
        WriteNumber(host, section, "ConsoleRxInterrupt" + index, io.Devices.DeviceTable[n].RxStub);
        WriteNumber(host, section, "ConsoleTxInterrupt" + index, io.Devices.DeviceTable[n].TxStub);
    }
}

void SaveInterruptResetSettings(Machine& m) {
    for (int s = 0; s < kInterruptStubCount; ++s) {
        const InterruptStub& stub = m.Ints.InterruptStubs[s];
        const std::string index = std::to_string(s);
        WriteNumber(m.Host, "Interrupts", "AckTypeResetValue" + index, stub.AckModeResetValue);
        WriteNumber(m.Host, "Interrupts", "VectorResetValue" + index, stub.VectorResetValue);
    }
}

}  // namespace navo
