/*
 * Answers a window's own status questions from the device layer's record and stub requests, each
 * ready state passing through the window's hook, and brings the active console's window to the
 * front.
 */
#include "iobus/console_device.h"

#include "iobus/device_layer.h"

namespace navo {

bool DeviceConsole::IsOnLine() { return devices_.DeviceIsOnLine(DeviceNumber); }
void DeviceConsole::SetStatus(int32_t code) { devices_.DeviceSetStatus(DeviceNumber, code); }

bool DeviceConsole::IsInputReady() { return InputReady(devices_.GenericIsInputReady(DeviceNumber)); }
bool DeviceConsole::IsOutputReady() { return OutputReady(devices_.GenericIsOutputReady(DeviceNumber)); }

uint8_t DeviceConsole::StatusByte() {
    if (DeviceNumber < 0 || DeviceNumber >= kDeviceCount) return 0;
    // Must precede the ready checks: the window may raise its transmit request here, which
    // IsOutputReady then sees.
    StatusPolled();
    return ComposeStatusByte(devices_.DeviceTable[DeviceNumber], IsInputReady(), IsOutputReady());
}

void ShowActiveConsole(DeviceLayer& devices) {
    const int device = devices.ActiveConsole;
    if (device < 0 || device >= kDeviceCount) return;
    const int32_t type = devices.ConsoleTypes[device];
    if (type != ConsoleTTY && type != ConsoleCRT) return;
    // A device whose window was never made yields null and nothing is shown.
    if (ConsoleDevice* window = devices.ConsoleWindowOf(device)) window->Show();
}

}  // namespace navo
