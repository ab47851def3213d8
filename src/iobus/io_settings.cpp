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
    b.MIOserialDev = DeviceSetting(host, "MIOserialDev", db.MIOserialDev);
    b.MIOParONEinDev = DeviceSetting(host, "MIOParONEinDev", db.MIOParONEinDev);
    b.MIOParONEoutDev = DeviceSetting(host, "MIOParONEoutDev", db.MIOParONEoutDev);
    b.MIOParTWOinDev = DeviceSetting(host, "MIOParTWOinDev", db.MIOParTWOinDev);
    b.MIOParTWOoutDev = DeviceSetting(host, "MIOParTWOoutDev", db.MIOParTWOoutDev);
    b.PIO1DevA = DeviceSetting(host, "PIO1DevA", db.PIO1DevA);
    b.PIO1DevB = DeviceSetting(host, "PIO1DevB", db.PIO1DevB);
    b.PIO2DevA = DeviceSetting(host, "PIO2DevA", db.PIO2DevA);
    b.PIO2DevB = DeviceSetting(host, "PIO2DevB", db.PIO2DevB);
    b.PIO3DevA = DeviceSetting(host, "PIO3DevA", db.PIO3DevA);
    b.PIO3DevB = DeviceSetting(host, "PIO3DevB", db.PIO3DevB);
    b.PIO4DevA = DeviceSetting(host, "PIO4DevA", db.PIO4DevA);
    b.PIO4DevB = DeviceSetting(host, "PIO4DevB", db.PIO4DevB);
    b.UseWDsideSel = ReadBoolSetting(host, kIO, "UseWDsideSel", db.UseWDsideSel);
    b.WDFlip = ByteSetting(host, kIO, "WDFlip", db.WDFlip);
    b.C16FDCSerialDev = DeviceSetting(host, "C16FDCSerialDev", db.C16FDCSerialDev);
    b.C16FDCDipSwitch = ByteSetting(host, kIO, "C16FDCDipSwitch", db.C16FDCDipSwitch);
    b.C64FDCDipSwitch = ByteSetting(host, kIO, "C64FDCDipSwitch", db.C64FDCDipSwitch);
    b.CPRIdmDev = DeviceSetting(host, "CPRIdmDev", db.CPRIdmDev);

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

}  // namespace navo
