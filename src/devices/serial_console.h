// The serial port of one device number whose console type is 3: the guest's bytes leave
// through a host serial port and the port's bytes become the device's input; the ready
// states follow the port's buffers and events. On Linux a port is a path: port n is
// /dev/ttyS(n-1) unless the setting "PortName" names another path (a pty, a USB adapter).
// The modem lines and the kernel's error counters are polled while the port is open and
// their changes become the port's communications events. The model behind the serial window.
#pragma once

#include <QObject>
#include <QSerialPort>
#include <QTimer>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/settings_table.h"
#include "devices/serial_events.h"
#include "devices/serial_line_source.h"
#include "iobus/console_device.h"

namespace navo {

struct Machine;
class DeviceLayer;
class Platform;

class SerialView {
public:
    virtual ~SerialView() = default;
    virtual void ShowWindow() = 0;
    virtual void ModelChanged() = 0;
    virtual void Beep() = 0;
};

// A settings string "speed,parity,data,stop" taken apart by its commas.
struct SerialLine {
    int32_t Speed = 9600;
    char Parity = 'n';  // e o n m s
    int DataBits = 8;
    std::string StopBits = "1";  // "1", "1.5" or "2"
    std::string Text() const;    // as the port reads it back: lower-case parity
};
// None when a part is missing or not one of the values a host port can take (4 data bits
// and 1.5 stop bits are refused).
std::optional<SerialLine> ParseSerialSettings(const std::string& text);

// The port's keys of the window's section as the store holds them: "Settings" (speed,
// parity, data and stop bits), "CommPort", "PortName" and "Handshaking". The load checks
// them; the properties dialog writes them.
struct SerialPortKeys {
    std::string Settings;
    std::string CommPort;
    std::string PortName;
    std::string Handshaking;
};
// A missing key reads as the default settings, the port numbered after the device, no
// path and no handshaking text.
std::array<SettingsField, 4> SerialPortFields(SerialPortKeys& keys, int device);

class SerialConsole : public DeviceConsole {
public:
    static constexpr int kLinePollMs = 100;
    static constexpr int kCloseDrainMs = 3000;

    SerialConsole(Machine& m, DeviceLayer& devices, int device);
    ~SerialConsole() override;
    SerialConsole(const SerialConsole&) = delete;
    SerialConsole& operator=(const SerialConsole&) = delete;

    void SetView(SerialView* view) { view_ = view; }
    // Where the modem lines and error counters come from: the host's by default.
    void SetLineSource(SerialLineSource& source) { lines_ = &source; }
    Platform& Host();

    // ---- ConsoleDevice ----
    uint8_t InputByte() override;
    void OutPutByte(uint8_t& value) override;
    void StatusPolled() override;
    bool OutputDrains() override;
    bool IsOnLine() override { return false; }
    void Show() override;
    bool HostLineOpen() override { return PortOpen(); }

    // ---- Life cycle ----
    bool Loaded() const { return loaded_; }
    void Load();
    void Unload();
    std::string Caption() const;
    std::string SettingsSection;
    const std::string& Log() const { return log_; }

    // ---- The port ----
    int CommPort = 1;
    std::string PortName;  // a path; empty: /dev/ttyS(CommPort-1)
    SerialLine Settings;
    int Handshaking = 0;   // 0 none, 1 XON/XOFF, 2 RTS/CTS, 3 both
    // Input mode, 0 text or 1 binary. The port works in InputMode, which it takes from
    // InputModeChoice (the Port menu's check mark) each time it opens; a freshly loaded
    // window starts in text mode. Both modes hand the guest the byte that arrived: text
    // mode reads a Windows-1252 character and takes its single-byte code.
    static constexpr int kInputText = 0, kInputBinary = 1;
    int InputMode = kInputText;
    int InputModeChoice = kInputText;
    // The "Text" and "Binary" items are disabled from an open attempt until the next close.
    bool InputModeItemsEnabled = true;
    void SetInputModeMenu(int mode);
    bool ComDebug = false;
    uint8_t LastInByte = 0;
    bool Cts = false, Dsr = false, Cd = false;
    // How long CTS (under RTS/CTS flow control), DSR and CD may stay down while bytes wait
    // to leave before the time-out event; 0: never. Read at load from "CTSTimeout",
    // "DSRTimeout" and "CDTimeout".
    static constexpr int kDefaultCtsTimeoutMs = 5000;
    int CtsTimeoutMs = kDefaultCtsTimeoutMs, DsrTimeoutMs = 0, CdTimeoutMs = 0;
    bool PortOpen() const { return port_.isOpen(); }
    std::string PortPath() const;
    // Follows the port's "COM" number in captions, the status line and port messages: the
    // path when one is set, which is the port really used.
    std::string PathSuffix() const;
    // Opens or closes the host port and nothing else (no ready states); false when the port
    // cannot be opened or refuses the settings or the flow control (it is then left
    // closed). A close first lets the bytes still waiting leave, for at most
    // CloseDrainMs; what is left then is lost, logged and told to the host as a failed
    // output (Platform::DeviceFailed).
    bool SetPortOpen(bool open);
    // How long a closing port waits for the bytes the guest wrote to leave it.
    int CloseDrainMs = kCloseDrainMs;
    // An error box or a port that went away closes the port: the host is told that the
    // device takes no more output (the guest's output goes nowhere until the user opens it
    // again). Names the port in that failure.
    std::string FailureName() const;
    // The stored settings applied to the port; false with the error box when refused.
    bool GetComSettings();
    // Applies a settings string, port number or flow control; false when refused.
    bool SetSettings(const std::string& text);
    bool SetCommPort(int number, const std::string& path);
    bool SetHandshaking(int code);

    // ---- Commands ----
    void OpenClose();
    void Test();
    void IOPropertiesCommand();
    std::string OpenCloseCaption() const;
    std::string StatusLine() const;
    // One look at the modem lines, the error counters and the transmit queue; runs every
    // kLinePollMs while the port is open.
    void PollLines();

private:
    void LogComEvent(const std::string& text, const std::string& detail);
    void CommEvent(int code);
    SerialPollState LineState();
    void DataArrived();
    // The port closed by an event, logged with `why`; the window as after a close from the
    // Port menu.
    void ClosedByEvent(const char* why);
    // The port went away: closed at once, logged, and a box that says it was closed.
    void PortGone();
    void ShowPortGone();
    // Waits until the bytes waiting to leave have left, at most CloseDrainMs; answers the
    // count still waiting.
    qint64 Drain();
    void Changed() {
        if (view_ != nullptr) view_->ModelChanged();
    }

    Machine& m_;
    SerialView* view_ = nullptr;
    bool loaded_ = false;
    QSerialPort port_;
    SerialLineSource* lines_ = &HostSerialLines();
    SerialLineWatch watch_;
    qint64 eofScanned_ = 0;  // bytes at the front of the receive buffer already searched for EOF
    bool closing_ = false;   // the port is draining to close: its errors are no events
    bool boxOpen_ = false;   // an event's box is open: further events only go to the log
    bool goneBoxPending_ = false;  // the port went away while an event's box was open
    QTimer poll_;
    QObject context_;
    std::string log_;
};

}  // namespace navo
