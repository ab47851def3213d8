// The board wiring read from the settings store (section "IO", "CTUART",
// "InterruptAssignments", "Interrupts", "FDC16") and the board bindings the configuration
// dialogs may set: whatever the stored texts, machine initialisation takes values within
// their ranges, and every input and output of the D80IDE-compatible and real-hardware maps
// then runs without touching anything outside the machine's tables.
//
// Input: lines "K=VALUE", K a byte that picks one of the wiring's keys; after a line
// "!" the following bytes overwrite the TUART's bindings as 16-bit numbers.

#include <array>
#include <string>
#include <string_view>

#include "core/headless_platform.h"
#include "core/machine.h"
#include "fuzz_support.h"
#include "iobus/io_boards.h"
#include "iobus/io_system.h"
#include "iobus/bus_reset.h"

namespace {

struct Key {
    const char* Section;
    const char* Name;
};

// The keys of the wiring, with a few indexed ones standing for their families.
constexpr std::array<Key, 40> kKeys = {{
    {"IO", "MIOserialDev"}, {"IO", "MIOParONEinDev"}, {"IO", "MIOParONEoutDev"}, {"IO", "MIOParTWOinDev"},
    {"IO", "MIOParTWOoutDev"}, {"IO", "PIO1DevA"}, {"IO", "PIO2DevB"}, {"IO", "PIO4DevA"}, {"IO", "PIO4DevB"},
    {"IO", "UseWDsideSel"}, {"IO", "WDFlip"}, {"IO", "C16FDCSerialDev"}, {"IO", "C16FDCDipSwitch"},
    {"IO", "CPRIdmDev"}, {"IO", "WaitIORead"}, {"IO", "WaitRead"}, {"IO", "CTUARTSerialDevA"},
    {"IO", "CTUARTSerialDevB"}, {"IO", "CTUARTParDevA"}, {"IO", "CTUARTParDevB"}, {"IO", "CTUARTParPortUsesSensA"},
    {"IO", "CTUARTParPortUsesSensB"}, {"CTUART", "CTUARTTimer1A"}, {"CTUART", "CTUARTTimer5A"},
    {"CTUART", "CTUARTTimer3B"}, {"InterruptAssignments", "CTUARTSensAInterrupt0"},
    {"InterruptAssignments", "CTUARTSensBInterrupt0"}, {"InterruptAssignments", "TsTimerInterrupt0"},
    {"InterruptAssignments", "TsTimerInterrupt5"}, {"InterruptAssignments", "TsTimerInterrupt14"},
    {"InterruptAssignments", "ConsoleRxInterrupt1"}, {"InterruptAssignments", "ConsoleTxInterrupt9"},
    {"InterruptAssignments", "ConsoleTxInterrupt8"}, {"InterruptAssignments", "NdiInterrupt"},
    {"Interrupts", "AckTypeResetValue6"}, {"Interrupts", "VectorResetValue6"}, {"Interrupts", "AckTypeResetValue18"},
    {"FDC16", "FDCTimer1"}, {"FDC16", "FDCTimer5"}, {"IO", "SystemIOmap"},
}};

bool IsDevice(int d) { return d >= 0 && d < navo::kDeviceCount; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t bang = input.find("\n!");
    const std::string_view lines = input.substr(0, bang);
    const std::string_view bindings = bang == std::string_view::npos ? std::string_view() : input.substr(bang + 2);

    navo::HeadlessPlatform host;
    for (std::size_t start = 0; start < lines.size();) {
        std::size_t end = lines.find('\n', start);
        if (end == std::string_view::npos) end = lines.size();
        const std::string_view line = lines.substr(start, end - start);
        if (line.size() >= 2 && line[1] == '=') {
            const Key& k = kKeys[static_cast<uint8_t>(line[0]) % kKeys.size()];
            host.WriteSetting(k.Section, k.Name, line.substr(2));
        }
        start = end + 1;
    }

    navo::Machine m(host);
    navo::IoSystem io(m);
    m.AttachPorts(&io.Router);
    navo::IoBoards boards(m, io);
    boards.Attach();
    // The bus's part of machine initialisation, in the order the assembled machine runs
    // it (the disks, controllers and disassembler are not under test here).
    navo::LoadBusSettings(m, io);
    io.Devices.LoadConsoleSettings();
    navo::ResetBus(m, io);
    navo::FinishInit(m);
    io.Wait.D80ideIOWaitEnabled = false;  // nothing would ever end a wait here

    const navo::BoardSettings& b = io.Boards;
    for (int d : {b.MIOserialDev, b.MIOParONEinDev, b.MIOParONEoutDev, b.MIOParTWOinDev, b.MIOParTWOoutDev,
                  b.PIO1DevA, b.PIO2DevB, b.PIO4DevA, b.PIO4DevB, b.C16FDCSerialDev, b.CPRIdmDev})
        NAVO_FUZZ_CHECK(IsDevice(d));
    navo::TUART& tuart = boards.RealHard.TUARTBoard;
    for (const navo::TUARTChannel& c : tuart.Channels) {
        NAVO_FUZZ_CHECK(IsDevice(c.SerialDev) && IsDevice(c.ParDev));
        NAVO_FUZZ_CHECK(c.SensInterrupt >= -1 && c.SensInterrupt < navo::kInterruptStubCount);
        for (int t : c.Timer) NAVO_FUZZ_CHECK(navo::IsValidTsTimer(t));
    }

    // Bindings as a dialog could set them, unchecked.
    for (std::size_t i = 0; i + 1 < bindings.size() && i < 2 * 18; i += 2) {
        const int16_t v = static_cast<int16_t>(static_cast<uint8_t>(bindings[i]) | static_cast<uint8_t>(bindings[i + 1]) << 8);
        navo::TUARTChannel& c = tuart.Channels[(i / 2) / 9];
        switch ((i / 2) % 9) {
            case 0: c.SerialDev = v; break;
            case 1: c.ParDev = v; break;
            case 2: c.SensInterrupt = v; break;
            case 3: c.ParPortUsesSens = (v & 1) != 0; break;
            default: c.Timer[(i / 2) % 9 - 4] = v; break;
        }
    }

    for (const uint8_t value : {uint8_t(0x00), uint8_t(0xFF), uint8_t(0x09)}) {
        for (int p = 0; p < 256; ++p) {
            uint8_t out = value;  // a device may clear bit 7 of the bus's byte
            boards.RealHard.RealHardOut(static_cast<uint8_t>(p), out);
            boards.RealHard.RealHardIn(static_cast<uint8_t>(p));
            if (p == 25 && value == 0xFF) continue;  // keeps the clock's latch cheap
            out = value;
            boards.D80Ide.D80IdeOut(static_cast<uint8_t>(p), out);
            boards.D80Ide.D80IdeIn(static_cast<uint8_t>(p));
        }
    }
    navo::ResetBus(m, io);
    m.AttachPorts(nullptr);
    return 0;
}
