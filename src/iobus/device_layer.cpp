#include "iobus/device_layer.h"

#include <string>

#include "iobus/io_settings.h"
#include "iobus/io_texts.h"

namespace navo {

namespace {

bool IsDevice(int device) { return device >= 0 && device < kDeviceCount; }

// The settings section of a device's record: "Console" and the number.
std::string ConsoleSection(int device) { return "Console" + std::to_string(device); }

// What serves a device number: the generic device, its window, or nothing (an invalid
// console type, which reads 0, is never ready and ignores writes).
enum class Server { Generic, Window, Invalid };

}  // namespace

DeviceLayer::DeviceLayer(Machine& m) : m_(m) {
    for (int d = 0; d < kDeviceCount; ++d) {
        DeviceTable[d].RxStub = DefaultRxStub(d);
        DeviceTable[d].TxStub = DefaultTxStub(d);
    }
}

ConsoleDevice* DeviceLayer::ConsoleWindowOf(int device) const {
    if (!IsDevice(device)) return nullptr;
    const ConsoleSlot& slot = Consoles[device];
    const int32_t type = ConsoleTypes[device];
    if (type <= ConsoleGeneric || type >= kConsoleTypeCount) return nullptr;
    return slot.Type == type ? slot.Window : nullptr;
}

void DeviceLayer::AttachConsole(int device, int32_t type, ConsoleDevice* window) {
    if (!IsDevice(device)) return;
    Consoles[device] = {window, type};
    if (window != nullptr) window->DeviceNumber = device;
}

void DeviceLayer::DetachConsole(ConsoleDevice* window) {
    if (window == nullptr) return;
    for (ConsoleSlot& slot : Consoles)
        if (slot.Window == window) slot = ConsoleSlot{};
}

namespace {
Server ServerOf(const DeviceLayer& io, int device, ConsoleDevice*& window) {
    window = io.ConsoleWindowOf(device);
    if (window != nullptr) return Server::Window;
    const int32_t type = io.ConsoleTypes[device];
    // A console type whose window does not exist behaves as the generic device.
    return type >= ConsoleGeneric && type < kConsoleTypeCount ? Server::Generic : Server::Invalid;
}

// The ready states of a device whose server the caller has found: the request of the
// receive (transmit) stub, with the window's say when a window serves it.
bool InputReadyOf(DeviceLayer& io, int device, Server server, ConsoleDevice* window) {
    if (server == Server::Invalid) return false;
    const bool pending = io.GenericIsInputReady(device);
    return window != nullptr ? window->InputReady(pending) : pending;
}
bool OutputReadyOf(DeviceLayer& io, int device, Server server, ConsoleDevice* window) {
    if (server == Server::Invalid) return false;
    const bool pending = io.GenericIsOutputReady(device);
    return window != nullptr ? window->OutputReady(pending) : pending;
}
uint8_t StatusByteOf(DeviceLayer& io, int device, Server server, ConsoleDevice* window) {
    return ComposeStatusByte(io.DeviceTable[device], InputReadyOf(io, device, server, window),
                             OutputReadyOf(io, device, server, window));
}
// What a look answers: the device's ready state (the window has its say), or the request
// of its receive (transmit) stub alone (after the window had its say, at a look at input).
enum class Answer { Ready, Request };

// The guest's look at a device's output: told to the watch when it finds the output busy
// while the host's side still takes what the guest wrote.
bool LookAtOutput(DeviceLayer& io, int device, Server server, ConsoleDevice* window, Answer answer = Answer::Ready) {
    const bool ready =
        answer == Answer::Ready ? OutputReadyOf(io, device, server, window) : io.GenericIsOutputReady(device);
    if (!ready && io.InputLooks != nullptr && window != nullptr && window->OutputDrains())
        io.InputLooks->OutputDraining(device);
    return ready;
}

// The guest's look at a device's input, told to the watch: the one way a port shows input.
// `shown`: the stubs whose requests the same read shows besides. `output`: where a read that
// shows the device's output too (a status register) takes its look at it, within this one.
bool LookAtInput(DeviceLayer& io, int device, Server server, ConsoleDevice* window, Answer answer = Answer::Ready,
                 uint64_t shown = 0, bool* output = nullptr) {
    if (io.InputLooks != nullptr) io.InputLooks->InputLooking(device, shown);
    if (output != nullptr) *output = LookAtOutput(io, device, server, window);
    // The window has its say first: a console may bring a byte in at the look.
    const bool windowReady = InputReadyOf(io, device, server, window);
    const bool ready = answer == Answer::Ready ? windowReady : io.GenericIsInputReady(device);
    if (io.InputLooks != nullptr) io.InputLooks->InputLooked(device, ready);
    return ready;
}
}  // namespace

uint8_t DeviceLayer::DeviceReadRegister(int device, int reg) {
    if (!IsDevice(device) || reg < DeviceData || reg > DeviceReadsFF) return 0;
    const DeviceRecord& rec = DeviceTable[device];
    if (reg == DeviceData) SetInterruptRequest(m_.Ints, rec.RxStub, false);
    ConsoleDevice* window = nullptr;
    const Server server = ServerOf(*this, device, window);
    if (server == Server::Invalid) return 0;
    switch (reg) {
        case DeviceData: return server == Server::Generic ? static_cast<uint8_t>(rec.InByte) : window->InputByte();
        case DeviceStatusControl: {
            if (window != nullptr) window->StatusPolled();
            bool output = false;
            const bool input = LookAtInput(*this, device, server, window, Answer::Ready, 0, &output);
            return ComposeStatusByte(rec, input, output);
        }
        case DeviceVector: return DeviceReadVector(device);
        default: return 0xFF;
    }
}

void DeviceLayer::DeviceWriteRegister(int device, int reg, uint8_t& value) {
    if (!IsDevice(device)) return;
    if (reg == DeviceData) SetInterruptRequest(m_.Ints, DeviceTable[device].TxStub, false);
    ConsoleDevice* window = nullptr;
    const Server server = ServerOf(*this, device, window);
    if (server == Server::Invalid) return;
    switch (reg) {
        case DeviceData:
            if (window != nullptr) {
                if (!window->OwnsOutputWork) m_.NoteDeviceWork();
                window->OutPutByte(value);
            } else {
                ++m_.AccessesLedNowhere;  // a lamp: nothing takes the byte
            }
            break;
        case DeviceStatusControl: DeviceWriteControl(device, value); break;
        case DeviceVector: DeviceWriteVector(device, value); break;
        default: break;
    }
}

bool DeviceLayer::DeviceIsInputReady(int device) {
    if (!IsDevice(device)) return false;
    ConsoleDevice* window = nullptr;
    const Server server = ServerOf(*this, device, window);
    return LookAtInput(*this, device, server, window);
}

bool DeviceLayer::DeviceInputArrived(int device, uint64_t shown) {
    if (!IsDevice(device)) return false;
    ConsoleDevice* window = nullptr;
    const Server server = ServerOf(*this, device, window);
    return LookAtInput(*this, device, server, window, Answer::Request, shown);
}

bool DeviceLayer::DeviceTransmitterEmpty(int device) {
    if (!IsDevice(device)) return false;
    ConsoleDevice* window = nullptr;
    const Server server = ServerOf(*this, device, window);
    return LookAtOutput(*this, device, server, window, Answer::Request);
}

bool DeviceLayer::DeviceIsOutputReady(int device) {
    if (!IsDevice(device)) return false;
    ConsoleDevice* window = nullptr;
    const Server server = ServerOf(*this, device, window);
    return LookAtOutput(*this, device, server, window);
}

bool DeviceLayer::GenericIsInputReady(int device) {
    if (!IsDevice(device)) return false;
    const int stub = DeviceTable[device].RxStub;
    return IsValidStub(stub) && m_.Ints.InterruptStubs[stub].Pending();
}

bool DeviceLayer::GenericIsOutputReady(int device) {
    if (!IsDevice(device)) return false;
    const int stub = DeviceTable[device].TxStub;
    return IsValidStub(stub) && m_.Ints.InterruptStubs[stub].Pending();
}

uint8_t DeviceLayer::DeviceStatusByte(int device) {
    if (!IsDevice(device)) return 0;
    ConsoleDevice* window = nullptr;
    const Server server = ServerOf(*this, device, window);
    return StatusByteOf(*this, device, server, window);
}

void DeviceLayer::DeviceSetStatus(int device, int32_t code) {
    if (!IsDevice(device)) return;
    DeviceRecord& rec = DeviceTable[device];
    switch (code) {
        case StatusRxFull: SetInterruptRequest(m_.Ints, rec.RxStub, true); break;
        case StatusTxEmpty: SetInterruptRequest(m_.Ints, rec.TxStub, true); break;
        case StatusRxEmpty: SetInterruptRequest(m_.Ints, rec.RxStub, false); break;
        case StatusTxFull: SetInterruptRequest(m_.Ints, rec.TxStub, false); break;
        case StatusOnLine: rec.OnLine = true; break;
        case StatusOffLine: rec.OnLine = false; break;
        default: break;
    }
}

bool DeviceLayer::DeviceIsOnLine(int device) { return IsDevice(device) && DeviceTable[device].OnLine; }

void DeviceLayer::DeviceWriteControl(int device, uint8_t c) {
    if (!IsDevice(device)) return;
    DeviceRecord& rec = DeviceTable[device];
    const bool txByRule = (c & rec.TxEmptyEIMask) == rec.TxEmptyEIValue;
    const bool rxByRule = (c & rec.RxFullEIMask) == rec.RxFullEIValue;
    switch (rec.IOtypeNumber) {
        case IOtype8251:
            switch (rec.ControlState) {
                case 0:  // mode byte: asynchronous, or synchronous with one or two sync characters
                    rec.ControlState = (c & 0x03) != 0 ? 3 : ((c & 0x80) != 0 ? 2 : 1);
                    break;
                case 1: rec.ControlState = 2; break;
                case 2: rec.ControlState = 3; break;
                default:
                    // Command byte. Bit 6 is the internal reset: a mode byte comes next and
                    // both interrupts are off; otherwise the enables follow the masks.
                    if ((c & 0x40) != 0) {
                        rec.ControlState = 0;
                        DeviceEnableTxReadyInt(device, false);
                        DeviceEnableRxFullInt(device, false);
                    } else {
                        rec.ControlState = 3;
                        DeviceEnableTxReadyInt(device, txByRule);
                        DeviceEnableRxFullInt(device, rxByRule);
                    }
                    break;
            }
            break;
        case IOtype6850:
        case IOtype2SIO:
            DeviceEnableTxReadyInt(device, false);
            DeviceEnableRxFullInt(device, rxByRule);
            rec.ControlState = 0;
            break;
        default:
            DeviceEnableTxReadyInt(device, txByRule);
            DeviceEnableRxFullInt(device, rxByRule);
            rec.ControlState = 0;
            break;
    }
}

void DeviceLayer::DeviceWriteVector(int device, uint8_t vector) {
    if (!IsDevice(device)) return;
    for (const int stub : {DeviceTable[device].TxStub, DeviceTable[device].RxStub})
        if (IsValidStub(stub)) m_.Ints.InterruptStubs[stub].Vector = vector;
}

uint8_t DeviceLayer::DeviceReadVector(int device) {
    if (!IsDevice(device)) return 0;
    const int stub = DeviceTable[device].TxStub;
    // A device without a transmit stub reads as an unused port.
    return IsValidStub(stub) ? m_.Ints.InterruptStubs[stub].Vector : m_.Mem.UnusedPortValue();
}

void DeviceLayer::DeviceEnableRxFullInt(int device, bool enable) {
    if (IsDevice(device)) SetInterruptEnable(m_.Ints, DeviceTable[device].RxStub, enable);
}

void DeviceLayer::DeviceEnableTxReadyInt(int device, bool enable) {
    if (IsDevice(device)) SetInterruptEnable(m_.Ints, DeviceTable[device].TxStub, enable);
}

void DeviceLayer::LoadConsoleSettings() {
    Platform& host = m_.Host;
    for (int n = 0; n < kDeviceCount; ++n) {
        DeviceEnableRxFullInt(n, false);
        DeviceEnableTxReadyInt(n, false);
        const std::string section = ConsoleSection(n);
        DeviceRecord& r = DeviceTable[n];
        const DeviceRecord d;  // the defaults
        ReadSection(host, section, DevicePropsFields(r, d));
        // Kept by hand in the store only.
        const SettingsField more[] = {
            {"OnLine", SettingForm::Bool, r.OnLine, d.OnLine},
            {"InByte", SettingForm::Decimal, r.InByte, d.InByte},
        };
        ReadSection(host, section, more);
    }
}

void DeviceLayer::ShowDeviceProps(int device) {
    if (!IsDevice(device) || PropsDialog == nullptr) return;
    DeviceRecord& r = DeviceTable[device];
    DevicePropsValues v;
    v.Caption = texts::kDevicePropsCaption + std::to_string(device);
    v.InputReadyMask = r.InputReadyMask;
    v.InputReadyValue = r.InputReadyValue;
    v.RxFullEIMask = r.RxFullEIMask;
    v.RxFullEIValue = r.RxFullEIValue;
    v.OutputReadyMask = r.OutputReadyMask;
    v.OutputReadyValue = r.OutputReadyValue;
    v.TxEmptyEIMask = r.TxEmptyEIMask;
    v.TxEmptyEIValue = r.TxEmptyEIValue;
    v.StatusValue = r.StatusValue;
    v.IOtypeNumber = r.IOtypeNumber;
    v.IOtypeName = r.IOtypeName;
    v.InInvert = r.InInvert;
    v.OutInvert = r.OutInvert;
    v.SettingsSection = ConsoleSection(device);
    if (!PropsDialog->ShowIOProps(v)) return;
    r.InputReadyMask = v.InputReadyMask;
    r.InputReadyValue = v.InputReadyValue;
    r.RxFullEIMask = v.RxFullEIMask;
    r.RxFullEIValue = v.RxFullEIValue;
    r.OutputReadyMask = v.OutputReadyMask;
    r.OutputReadyValue = v.OutputReadyValue;
    r.TxEmptyEIMask = v.TxEmptyEIMask;
    r.TxEmptyEIValue = v.TxEmptyEIValue;
    r.StatusValue = v.StatusValue;
    r.IOtypeNumber = v.IOtypeNumber;
    r.IOtypeName = v.IOtypeName;
    r.InInvert = v.InInvert;
    r.OutInvert = v.OutInvert;
}

}  // namespace navo
