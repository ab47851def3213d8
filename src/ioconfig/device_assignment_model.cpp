/*
 * Holds a pending console kind per device and carries it to the device layer on request. ClickKind
 * edits only Rows; Apply and Ok first check the CRT limit, then write each row's kind, release
 * what the device used before and initialise the new console. ShowConsoleTypes goes the other way
 * and refills Rows from the device layer, dropping edits not yet applied.
 */
#include "ioconfig/device_assignment_model.h"

#include "iobus/bus_reset.h"
#include "ioconfig/ioconfig_texts.h"

namespace navo {

// Each known kind lists the other five and pads the sixth place with 0, which ApplyConsoleTypes
// skips. The default case, for a device with no console, lists all six.
std::array<int32_t, 6> ConsoleKindsClosedFor(int32_t kind) {
    switch (kind) {
        case ConsoleCRT: return {ConsoleTTY, ConsolePrinter, ConsoleSpooler, ConsoleComPort, ConsoleNetPort, 0};
        case ConsoleNetPort: return {ConsoleCRT, ConsolePrinter, ConsoleSpooler, ConsoleComPort, ConsoleTTY, 0};
        case ConsoleTTY: return {ConsoleCRT, ConsolePrinter, ConsoleSpooler, ConsoleComPort, ConsoleNetPort, 0};
        case ConsoleComPort: return {ConsoleCRT, ConsolePrinter, ConsoleSpooler, ConsoleTTY, ConsoleNetPort, 0};
        case ConsolePrinter: return {ConsoleCRT, ConsoleComPort, ConsoleSpooler, ConsoleTTY, ConsoleNetPort, 0};
        case ConsoleSpooler: return {ConsoleCRT, ConsoleComPort, ConsolePrinter, ConsoleTTY, ConsoleNetPort, 0};
        default: return {ConsoleCRT, ConsoleComPort, ConsolePrinter, ConsoleTTY, ConsoleSpooler, ConsoleNetPort};
    }
}

DeviceAssignmentModel::DeviceAssignmentModel(Machine& m, IoSystem& io, int maxCrts)
    : MaxCRTs(maxCrts), m_(m), io_(io) {
    ShowConsoleTypes();
}

void DeviceAssignmentModel::ShowConsoleTypes() {
    for (int n = 0; n < kDeviceCount; ++n) {
        const int32_t t = io_.Devices.ConsoleTypes[n];
        // A stored type outside the known kinds is shown as no kind, so Rows holds only values
        // that ApplyConsoleTypes can handle.
        Rows[n] = t > ConsoleGeneric && t < kConsoleTypeCount ? t : ConsoleGeneric;
    }
}

void DeviceAssignmentModel::ClickKind(int device, int32_t kind, bool checked) {
    if (device < 0 || device >= kDeviceCount || kind <= ConsoleGeneric || kind >= kConsoleTypeCount) return;
    // Unchecking counts only for the kind the row shows, so a late uncheck of another box cannot
    // clear a newer choice.
    if (checked) Rows[device] = kind;
    else if (Rows[device] == kind) Rows[device] = ConsoleGeneric;
}

bool DeviceAssignmentModel::CheckCRTCount(Platform& host) const {
    int count = 0;
    for (int32_t kind : Rows) count += kind == ConsoleCRT ? 1 : 0;
    // Reaching the limit is allowed: with MaxCRTs at 2, two CRT rows pass and a third brings the
    // warning.
    if (count <= MaxCRTs) return true;
    host.MessageBox(iotexts::kTooManyCrts + std::to_string(MaxCRTs), iotexts::kTooManyCrtsTitle, MsgButtons::Ok);
    return false;
}

bool DeviceAssignmentModel::Apply(Platform& host) {
    if (!CheckCRTCount(host)) return false;
    ApplyConsoleTypes();
    // Reads the types back after the set-up calls, so the rows show what the device layer now
    // holds.
    ShowConsoleTypes();
    return true;
}

// Runs for every device, also those whose kind did not change, so their consoles are initialised
// again.
void DeviceAssignmentModel::ApplyConsoleTypes() {
    DeviceLayer& d = io_.Devices;
    for (int n = 0; n < kDeviceCount; ++n) {
        const int32_t kind = Rows[n];
        // The new kind first: a window that closes while its kind is still set would reset it.
        d.ConsoleTypes[n] = kind;
        for (int32_t other : ConsoleKindsClosedFor(kind)) {
            if (other == ConsoleGeneric) continue;
            // The slot is cleared only if it still belongs to a kind being closed; one that
            // already has the chosen kind is kept for the set-up below.
            if (d.Consoles[n].Type == other) d.Consoles[n] = ConsoleSlot{};
            if (d.ConsoleWindows != nullptr) d.ConsoleWindows->ReleaseConsoleWindow(other, n);
        }
        switch (kind) {
            case ConsoleCRT: InitConsoleCRT(m_, io_, n); break;
            case ConsoleNetPort: InitConsoleNetPort(m_, io_, n); break;
            case ConsoleTTY: InitConsoleTerminal(m_, io_, n); break;
            case ConsoleComPort: InitConsoleComPort(m_, io_, n); break;
            case ConsolePrinter: InitConsolePrinter(m_, io_, n); break;
            case ConsoleSpooler: InitConsoleSpooler(m_, io_, n); break;
            default:
                // With no console the device has no set-up call, so its state is set here: nothing
                // to read, offline and not ready for output.
                d.DeviceTable[n].InByte = 0x1A;
                d.DeviceSetStatus(n, StatusRxEmpty);
                d.DeviceSetStatus(n, StatusOffLine);
                d.DeviceSetStatus(n, StatusTxFull);
                break;
        }
    }
}

void DeviceAssignmentModel::Properties(int device) {
    DeviceLayer& d = io_.Devices;
    // Both states are sampled before the dialog opens, because it may change them, and written
    // back as full or empty once it returns.
    const bool input = d.GenericIsInputReady(device);
    const bool output = d.GenericIsOutputReady(device);
    d.ShowDeviceProps(device);
    d.DeviceSetStatus(device, input ? StatusRxFull : StatusRxEmpty);
    d.DeviceSetStatus(device, output ? StatusTxEmpty : StatusTxFull);
}

}  // namespace navo
