#include "iobus/console_device.h"

#include "iobus/io_system.h"

namespace navo {

bool DeviceConsole::IsInputReady() { return io_.GenericIsInputReady(DeviceNumber); }
bool DeviceConsole::IsOutputReady() { return io_.GenericIsOutputReady(DeviceNumber); }
uint8_t DeviceConsole::StatusByte() { return io_.DeviceStatusByte(DeviceNumber); }
void DeviceConsole::WriteControl(uint8_t control) { io_.DeviceWriteControl(DeviceNumber, control); }
void DeviceConsole::WriteVector(uint8_t vector) { io_.DeviceWriteVector(DeviceNumber, vector); }
uint8_t DeviceConsole::ReadVector() { return io_.DeviceReadVector(DeviceNumber); }
bool DeviceConsole::IsOnLine() { return io_.DeviceIsOnLine(DeviceNumber); }
void DeviceConsole::SetStatus(int32_t code) { io_.DeviceSetStatus(DeviceNumber, code); }
void DeviceConsole::EnableRxFullInt(bool enable) { io_.DeviceEnableRxFullInt(DeviceNumber, enable); }
void DeviceConsole::EnableTxReadyInt(bool enable) { io_.DeviceEnableTxReadyInt(DeviceNumber, enable); }

}  // namespace navo
