#pragma once
// The wiring of the machine kept in the settings store: wait states, the device numbers
// behind the board ports, board switches, the timers of the 16/64FDC board, the interrupt
// stub of every source and the reset values of the 64 stubs, and the map and unused-port
// value the main window chooses. One reader per section. Every number read is
// range-checked; text that is not a number of the key's range gives the key's default.

#include <array>
#include <cstdint>
#include <string_view>

#include "core/machine.h"
#include "core/settings_table.h"

namespace navo {

class IoSystem;
class PortRouter;

// The device numbers (0 to 15) behind the board ports and the board options.
struct BoardSettings {
    int16_t MIOserialDev = 0;
    int16_t MIOParONEinDev = 8;
    int16_t MIOParONEoutDev = 8;
    int16_t MIOParTWOinDev = 9;
    int16_t MIOParTWOoutDev = 9;
    int16_t PIO1DevA = 10, PIO1DevB = 10;
    int16_t PIO2DevA = 11, PIO2DevB = 11;
    int16_t PIO3DevA = 12, PIO3DevB = 12;
    int16_t PIO4DevA = 13, PIO4DevB = 13;
    bool UseWDsideSel = false;
    uint8_t WDFlip = 0;
    int16_t C16FDCSerialDev = 0;
    uint8_t C16FDCDipSwitch = 0xED;
    uint8_t C64FDCDipSwitch = 1;
    int16_t CPRIdmDev = 8;
};

// Interrupt stubs (0 to 63, -1 none) of the sources that are not timers or devices.
struct InterruptAssignments {
    int16_t NmiDevInterrupt = 0;
    int16_t NdiInterrupt = 17;
    int16_t WDInterrupt = 16;
    int16_t IntelFDC0Interrupt = -1;
    int16_t IntelFDC1Interrupt = -1;
    int16_t DSfdc1Interrupt = -1;
};

// A row of a table that reads or writes the interrupt stub of a source (-1 none, 0 to 63).
template <typename V, typename D>
SettingsField StubField(std::string_view key, V& stub, D defaultStub) {
    return SettingsField{key, SettingForm::Decimal, stub, defaultStub}.Range(-1, kInterruptStubCount - 1);
}

// A decimal number setting within [min, max]; the default when the key is missing, the
// text is not a whole decimal number, or the number lies outside the range.
int32_t ReadNumberSetting(Platform& host, std::string_view section, std::string_view key,
                          int32_t defaultValue, int32_t min, int32_t max);
// A Boolean setting: "True"/"False" (any case) or a number (non-zero true); otherwise the default.
bool ReadBoolSetting(Platform& host, std::string_view section, std::string_view key, bool defaultValue);

// The TUART's bindings of section "IO", channels A and B (its timers are in "CTUART").
struct TUARTIOSettings {
    std::array<int16_t, 2> SerialDev = {1, 2};
    std::array<int16_t, 2> ParDev = {9, 10};
    std::array<bool, 2> ParPortUsesSens = {true, true};
};

// Every key of section "IO" the emulator reads.
struct IOSettings {
    int32_t WaitRead = 0;     // memory wait states
    int32_t WaitWrite = 0;
    int32_t WaitIORead = 0;   // port wait states
    int32_t WaitIOWrite = 0;
    BoardSettings Boards;
    TUARTIOSettings TUART;
    uint8_t SystemIOmap = 2;         // the main window's map choice
    uint8_t UnusedPortValue = 0xFF;  // the main window's unused-port choice: 0 or FFh
};
// The one reader of section "IO".
IOSettings ReadIOSettings(Platform& host);

// Machine initialisation: the wait states (into the memory and the bus), the board device
// numbers and switches of section "IO".
void GetIOSettings(Machine& m, IoSystem& io);
// The main window: while it loads, selects the stored map and unused-port value; when it
// unloads, writes them.
void LoadIOMapSettings(Platform& host, PortRouter& router);
void SaveIOMapSettings(Platform& host, const PortRouter& router);
// Section "Interrupts": the reset values of the 64 stubs, copied at once into each stub.
void GetInterruptResetSettings(Machine& m);
// Section "InterruptAssignments": the stub of every source (devices, timers, disks, NMI).
void GetInterruptAssignments(Machine& m, IoSystem& io);
// Section "FDC16": the timers (0 to 14) behind the 16/64FDC board's timers 1 to 5.
void GetFDC16TimerSettings(Machine& m);

// The saves of the configuration dialogs. Section "IO": the board device numbers and
// switches; the wait states are only read (they change only by hand in the store).
void SaveIOSettings(Machine& m, const IoSystem& io);
// Section "InterruptAssignments", with the TUART's sense stubs when the board is attached.
void SaveInterruptAssignments(Machine& m, const IoSystem& io);
// Section "Interrupts": the reset values of the 64 stubs.
void SaveInterruptResetSettings(Machine& m);
// The TUART's keys of section "IO".
void SaveTUARTIOSettings(Platform& host, const TUARTIOSettings& t);

}  // namespace navo
