#pragma once
// The device assignment window without its window: per device number the console kind
// its row shows (one kind box at most), the CRT limit, and Apply, which writes
// ConsoleTypes, closes the windows of the other kinds and sets up the chosen kind.

#include <array>
#include <cstdint>

#include "core/machine.h"
#include "iobus/io_system.h"

namespace navo {

// The kind columns left to right: CRT, TTY, COM, NET, Printer, Spooler.
inline constexpr std::array<int32_t, 6> kConsoleKindColumns = {ConsoleCRT,    ConsoleTTY,     ConsoleComPort,
                                                                ConsoleNetPort, ConsolePrinter, ConsoleSpooler};
// The windows closed for a device number when it gets a kind, in order.
std::array<int32_t, 6> ConsoleKindsClosedFor(int32_t kind);

class DeviceAssignmentModel {
public:
    DeviceAssignmentModel(Machine& m, IoSystem& io, int maxCrts);

    std::array<int32_t, kDeviceCount> Rows{};  // the kind each row shows; 0 none
    int MaxCRTs;

    // Sets every row from ConsoleTypes.
    void ShowConsoleTypes();
    // A kind box clicked into `checked`: checking clears the row's other boxes.
    void ClickKind(int device, int32_t kind, bool checked);
    // False (after the warning) when more rows than MaxCRTs show CRT.
    bool CheckCRTCount(Platform& host) const;
    // Apply and OK: the CRT check, then every row applied; Apply shows the result again.
    bool Apply(Platform& host);
    bool Ok(Platform& host) { return CheckCRTCount(host) && (ApplyConsoleTypes(), true); }
    // The row's properties button: the I/O properties dialog, with the ready states
    // found before it restored after it.
    void Properties(int device);

private:
    void ApplyConsoleTypes();

    Machine& m_;
    IoSystem& io_;
};

}  // namespace navo
