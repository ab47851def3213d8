#include "iobus/console_device.h"

#include "iobus/device_layer.h"

namespace navo {

bool DeviceConsole::IsInputReady() { return devices_.GenericIsInputReady(DeviceNumber); }
bool DeviceConsole::IsOutputReady() { return devices_.GenericIsOutputReady(DeviceNumber); }
uint8_t DeviceConsole::StatusByte() { return devices_.DeviceStatusByte(DeviceNumber); }
void DeviceConsole::WriteControl(uint8_t control) { devices_.DeviceWriteControl(DeviceNumber, control); }
void DeviceConsole::WriteVector(uint8_t vector) { devices_.DeviceWriteVector(DeviceNumber, vector); }
uint8_t DeviceConsole::ReadVector() { return devices_.DeviceReadVector(DeviceNumber); }
bool DeviceConsole::IsOnLine() { return devices_.DeviceIsOnLine(DeviceNumber); }
void DeviceConsole::SetStatus(int32_t code) { devices_.DeviceSetStatus(DeviceNumber, code); }
void DeviceConsole::EnableRxFullInt(bool enable) { devices_.DeviceEnableRxFullInt(DeviceNumber, enable); }
void DeviceConsole::EnableTxReadyInt(bool enable) { devices_.DeviceEnableTxReadyInt(DeviceNumber, enable); }

void ShowActiveConsole(DeviceLayer& devices) {
    const int device = devices.ActiveConsole;
    if (device < 0 || device >= kDeviceCount) return;
    const int32_t type = devices.ConsoleTypes[device];
    if (type != ConsoleTTY && type != ConsoleCRT) return;
    if (ConsoleDevice* window = devices.ConsoleWindowOf(device)) window->Show();
}

}  // namespace navo
