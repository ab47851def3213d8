/*
 * Moves the machine's wiring between the settings store and the running objects. Small builder
 * functions return tables of rows, each tying a key to a variable; a reader passes the table to
 * ReadSection and the matching save passes the same table to WriteSection, so both sides agree on
 * key names. Section "IO" is read whole into an IOSettings value, from which each caller takes its
 * share, while the interrupt and timer sections are read straight into the live stubs, assignments
 * and timers. The TUART's sense stubs are left to the real-hardware map, so that map must be
 * attached before the interrupt assignments are loaded or saved.
 */
#include "iobus/io_settings.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/settings_table.h"
#include "iobus/io_system.h"

namespace navo {

namespace {

using F = SettingForm;

constexpr std::string_view kIO = "IO";
constexpr std::string_view kAssignments = "InterruptAssignments";

// Wait states beyond this are not a machine anyone builds; they would overflow the
// instruction's T-state count.
constexpr int32_t kMaxWaitStates = 65535;

// A device number (0 to 15).
template <typename V>
SettingsField Device(std::string_view key, V& device) {
    return SettingsField{key, F::Decimal, device}.Range(0, kDeviceCount - 1);
}

// The board keys of section "IO": the device numbers behind the board ports and the
// board switches. A missing or unreadable key keeps the value.
template <typename Boards>
std::array<SettingsField, 19> BoardFields(Boards& b) {
    // Rows refer to the members of b, so b must outlive the table. The template accepts a mutable
    // BoardSettings for reading and a const one for saving. Only the device numbers get a range
    // here.
    return {
        Device("MIOserialDev", b.MIOserialDev),
        Device("MIOParONEinDev", b.MIOParONEinDev),
        Device("MIOParONEoutDev", b.MIOParONEoutDev),
        Device("MIOParTWOinDev", b.MIOParTWOinDev),
        Device("MIOParTWOoutDev", b.MIOParTWOoutDev),
        Device("PIO1DevA", b.PIO1DevA),
        Device("PIO1DevB", b.PIO1DevB),
        Device("PIO2DevA", b.PIO2DevA),
        Device("PIO2DevB", b.PIO2DevB),
        Device("PIO3DevA", b.PIO3DevA),
        Device("PIO3DevB", b.PIO3DevB),
        Device("PIO4DevA", b.PIO4DevA),
        Device("PIO4DevB", b.PIO4DevB),
        Device("C16FDCSerialDev", b.C16FDCSerialDev),
        Device("CPRIdmDev", b.CPRIdmDev),
        SettingsField{"UseWDsideSel", F::Bool, b.UseWDsideSel},
        SettingsField{"WDFlip", F::Decimal, b.WDFlip},
        SettingsField{"C16FDCDipSwitch", F::Decimal, b.C16FDCDipSwitch},
        SettingsField{"C64FDCDipSwitch", F::Decimal, b.C64FDCDipSwitch},
    };
}

// The TUART's keys of section "IO", channel A then B.
template <typename Tuart>
std::array<SettingsField, 6> TUARTFields(Tuart& t) {
    return {
        Device("CTUARTSerialDevA", t.SerialDev[0]),
        Device("CTUARTParDevA", t.ParDev[0]),
        SettingsField{"CTUARTParPortUsesSensA", F::Bool, t.ParPortUsesSens[0]},
        Device("CTUARTSerialDevB", t.SerialDev[1]),
        Device("CTUARTParDevB", t.ParDev[1]),
        SettingsField{"CTUARTParPortUsesSensB", F::Bool, t.ParPortUsesSens[1]},
    };
}

// The main window's map and unused-port value.
template <typename Map>
std::array<SettingsField, 2> MapFields(Map& m) {
    // Reading binds these rows to an IOSettings, saving to a const PortRouter, so both types must
    // keep members with these two names.
    return {SettingsField{"UnusedPortValue", F::Decimal, m.UnusedPortValue},
            SettingsField{"SystemIOmap", F::Decimal, m.SystemIOmap}};
}

// The wait states: only read (they change only by hand in the store).
std::array<SettingsField, 4> WaitFields(IOSettings& s) {
    return {
        SettingsField{"WaitRead", F::Decimal, s.WaitRead}.Range(0, kMaxWaitStates),
        SettingsField{"WaitWrite", F::Decimal, s.WaitWrite}.Range(0, kMaxWaitStates),
        SettingsField{"WaitIORead", F::Decimal, s.WaitIORead}.Range(0, kMaxWaitStates),
        SettingsField{"WaitIOWrite", F::Decimal, s.WaitIOWrite}.Range(0, kMaxWaitStates),
    };
}

// Section "Interrupts": the reset values of every stub.
template <typename Stubs>
std::vector<SettingsField> ResetValueFields(Stubs& stubs) {
    std::vector<SettingsField> rows;
    for (int s = 0; s < kInterruptStubCount; ++s) {
        const std::string index = std::to_string(s);
        // Stub 0 has its own defaults: acknowledge during the interrupt acknowledge, with vector
        // 66h. Stubs 1 to 63 default to normal acknowledge and FFh. Stub 5, for example, uses the
        // keys "AckTypeResetValue5" and "VectorResetValue5".
        rows.push_back(SettingsField{"AckTypeResetValue" + index, F::Decimal, stubs[s].AckModeResetValue,
                                     s == 0 ? AckDuringIntAck : AckNormal});
        rows.push_back(SettingsField{"VectorResetValue" + index, F::Decimal, stubs[s].VectorResetValue,
                                     s == 0 ? 0x66 : 0xFF});
    }
    return rows;
}

// Section "InterruptAssignments": the stubs of the sources that are not timers or
// devices (written before the TUART's), then those of the timers and the devices.
enum AssignmentGroup : int { kSources, kTimersAndDevices };

template <typename Assignments, typename Timers, typename Devices>
std::vector<SettingsField> AssignmentFields(Assignments& a, Timers& timers, Devices& devices) {
    // A fresh InterruptAssignments supplies the defaults, so they come from the initialisers in
    // the header (17 for NdiInterrupt, for instance) and not from whatever the running machine
    // holds.
    const InterruptAssignments d;
    std::vector<SettingsField> rows = {
        StubField("WDInterrupt", a.WDInterrupt, d.WDInterrupt),
        StubField("NdiInterrupt", a.NdiInterrupt, d.NdiInterrupt),
        StubField("NmiDevInterrupt", a.NmiDevInterrupt, d.NmiDevInterrupt),
        StubField("IntelFDC0Interrupt", a.IntelFDC0Interrupt, d.IntelFDC0Interrupt),
        StubField("IntelFDC1Interrupt", a.IntelFDC1Interrupt, d.IntelFDC1Interrupt),
        StubField("DSfdc1Interrupt", a.DSfdc1Interrupt, d.DSfdc1Interrupt),
    };
    // The group tag lets SaveInterruptAssignments write these rows in a later pass than the
    // untagged ones above; loading ignores the split and reads the whole table at once.
    for (int i = 0; i < kTsTimerCount; ++i) {
        rows.push_back(StubField("TsTimerInterrupt" + std::to_string(i), timers[i].InterruptStub, DefaultTsTimerStub(i))
                           .Group(kTimersAndDevices));
    }
    for (int n = 0; n < kDeviceCount; ++n) {
        const std::string index = std::to_string(n);
        rows.push_back(StubField("ConsoleRxInterrupt" + index, devices[n].RxStub, DefaultRxStub(n)).Group(kTimersAndDevices));
        rows.push_back(StubField("ConsoleTxInterrupt" + index, devices[n].TxStub, DefaultTxStub(n)).Group(kTimersAndDevices));
    }
    return rows;
}

}  // namespace

int32_t ReadNumberSetting(Platform& host, std::string_view section, std::string_view key,
                          int32_t defaultValue, int32_t min, int32_t max) {
    int32_t value = defaultValue;
    // The row is bound to the local variable, which ReadSection fills in; it is passed as a table
    // of one row.
    const SettingsField row = SettingsField{key, F::Decimal, value, defaultValue}.Range(min, max);
    ReadSection(host, section, {&row, 1});
    return value;
}

bool ReadBoolSetting(Platform& host, std::string_view section, std::string_view key, bool defaultValue) {
    bool value = defaultValue;
    const SettingsField row{key, F::Bool, value, defaultValue};
    ReadSection(host, section, {&row, 1});
    return value;
}

IOSettings ReadIOSettings(Platform& host) {
    // The defaults are the values the settings start with.
    IOSettings s;
    ReadSection(host, kIO, WaitFields(s));
    ReadSection(host, kIO, BoardFields(s.Boards));
    ReadSection(host, kIO, TUARTFields(s.TUART));
    ReadSection(host, kIO, MapFields(s));
    // Only 0 and FFh are valid choices, so a stored 0 stays 0 and every other number, such as 12h,
    // becomes FFh. This must follow the MapFields read, which delivers the raw number.
    s.UnusedPortValue = s.UnusedPortValue == 0 ? 0x00 : 0xFF;
    return s;
}

// Applies only the wait states and board settings; the map choice is taken by LoadIOMapSettings,
// and the TUART bindings read along with them are not used here.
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

void SaveIOMapSettings(Platform& host, const PortRouter& router) { WriteSection(host, kIO, MapFields(router)); }

void GetInterruptResetSettings(Machine& m) {
    ReadSection(m.Host, "Interrupts", ResetValueFields(m.Ints.InterruptStubs));
    // Runs after all rows are read, so each stub starts from its new reset values. The mode goes
    // through SetAckMode while the vector is stored directly.
    for (int s = 0; s < kInterruptStubCount; ++s) {
        InterruptStub& stub = m.Ints.InterruptStubs[s];
        m.Ints.SetAckMode(s, stub.AckModeResetValue);
        stub.Vector = stub.VectorResetValue;
    }
}

void GetInterruptAssignments(Machine& m, IoSystem& io) {
    // With no real-hardware map attached the TUART's stubs are skipped and the other sources still
    // load.
    if (io.Router.RealHard != nullptr) io.Router.RealHard->LoadTUARTInterrupts();
    ReadSection(m.Host, kAssignments, AssignmentFields(io.Assignments, m.Timers.TsTimers, io.Devices.DeviceTable));
}

void GetFDC16TimerSettings(Machine& m) {
    std::array<int16_t, 5>& timers = m.Timers.FDC16Timers;
    std::vector<SettingsField> rows;
    for (int i = 0; i < static_cast<int>(timers.size()); ++i) {
        // Keys count from 1 and the array from 0: i = 0 reads "FDCTimer1" into timers[0], and i =
        // 4 reads "FDCTimer5". Each value is an index into the TsTimers, hence the upper limit of
        // kTsTimerCount - 1.
        rows.push_back(SettingsField{"FDCTimer" + std::to_string(i + 1), F::Decimal, timers[i], kDefaultFDC16Timers[i]}
                           .Range(0, kTsTimerCount - 1));
    }
    ReadSection(m.Host, "FDC16", rows);
}

void SaveIOSettings(Machine& m, const IoSystem& io) { WriteSection(m.Host, kIO, BoardFields(io.Boards)); }

void SaveTUARTIOSettings(Platform& host, const TUARTIOSettings& t) { WriteSection(host, kIO, TUARTFields(t)); }

void SaveInterruptAssignments(Machine& m, const IoSystem& io) {
    // One table serves both passes: first the disk, NMI and other sources, then the TUART's own
    // stubs if its map is attached, then timers and devices. Merging the two writes would move the
    // TUART's keys out of the middle.
    const std::vector<SettingsField> rows =
        AssignmentFields(io.Assignments, m.Timers.TsTimers, io.Devices.DeviceTable);
    WriteSection(m.Host, kAssignments, rows, kSources);
    if (io.Router.RealHard != nullptr) io.Router.RealHard->SaveTUARTInterrupts();
    WriteSection(m.Host, kAssignments, rows, kTimersAndDevices);
}

void SaveInterruptResetSettings(Machine& m) {
    // The rows refer to the reset values and not to the live mode and vector, so changes made to a
    // stub's current vector while the machine runs are not saved.
    WriteSection(m.Host, "Interrupts", ResetValueFields(m.Ints.InterruptStubs));
}

}  // namespace navo
