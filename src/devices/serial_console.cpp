#include "devices/serial_console.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QLocale>
#include <QScopedValueRollback>
#include <algorithm>
#include <array>
#include <sstream>
#include <utility>
#include <vector>

#include "core/host/end_signals.h"
#include "core/machine.h"
#include "core/settings_values.h"
#include "core/util/windows1252.h"
#include "devices/device_texts.h"
#include "devices/write_now.h"
#include "iobus/console_window_common.h"
#include "iobus/device_layer.h"

namespace navo {

namespace {

std::vector<std::string> SplitCommas(const std::string& text) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, ',')) {
        const auto b = part.find_first_not_of(' ');
        const auto e = part.find_last_not_of(' ');
        parts.push_back(b == std::string::npos ? std::string() : part.substr(b, e - b + 1));
    }
    return parts;
}

// A failure Qt reports: not a code of the event table.
constexpr int kQtPortError = 0;

std::string NowText() {
    return QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat).toStdString();
}

}  // namespace

std::string SerialLine::Text() const {
    return std::to_string(Speed) + "," + Parity + "," + std::to_string(DataBits) + "," + StopBits;
}

std::optional<SerialLine> ParseSerialSettings(const std::string& text) {
    const std::vector<std::string> parts = SplitCommas(text);
    if (parts.size() != 4) return std::nullopt;
    SerialLine line;
    const std::optional<int64_t> speed = ParseDecimalSetting(parts[0]);
    if (!speed || *speed < 1 || *speed > 4000000) return std::nullopt;
    line.Speed = static_cast<int32_t>(*speed);
    if (parts[1].size() != 1) return std::nullopt;
    line.Parity = static_cast<char>(std::tolower(static_cast<unsigned char>(parts[1][0])));
    if (std::string("eonms").find(line.Parity) == std::string::npos) return std::nullopt;
    const std::optional<int64_t> data = ParseDecimalSetting(parts[2]);
    if (!data || *data < 5 || *data > 8) return std::nullopt;
    line.DataBits = static_cast<int>(*data);
    if (parts[3] != "1" && parts[3] != "2") return std::nullopt;
    line.StopBits = parts[3];
    return line;
}

SerialConsole::SerialConsole(Machine& m, DeviceLayer& devices, int device) : DeviceConsole(devices), m_(m) {
    DeviceNumber = device & 15;
    SettingsSection = ConsoleSettingsSection(texts::kSerialSectionWord, DeviceNumber);
    CommPort = DeviceNumber + 1;
    poll_.setInterval(kLinePollMs);
    QObject::connect(&poll_, &QTimer::timeout, &context_, [this] { PollLines(); });
    QObject::connect(&port_, &QSerialPort::readyRead, &context_, [this] { DataArrived(); });
    QObject::connect(&port_, &QSerialPort::bytesWritten, &context_, [this] { CommEvent(serial_event::kSend); });
    QObject::connect(&port_, &QSerialPort::errorOccurred, &context_, [this](QSerialPort::SerialPortError e) {
        if (e == QSerialPort::NoError || e == QSerialPort::UnsupportedOperationError || !port_.isOpen() || closing_)
            return;
        port_.clearError();
        // A port that went away (its peer closed, the device was removed) cannot be
        // ignored: it closes at once, and the box says so. Qt's other read and write
        // errors are none of the port's own events.
        if (e == QSerialPort::ResourceError) PortGone();
        else CommEvent(kQtPortError);
    });
}

SerialConsole::~SerialConsole() {
    poll_.stop();
    QObject::disconnect(&port_, nullptr, &context_, nullptr);
    if (port_.isOpen()) {
        Drain();
        port_.close();
    }
}

Platform& SerialConsole::Host() { return m_.Host; }

std::string SerialConsole::Caption() const {
    return m_.ProfileName + " DEV" + std::to_string(DeviceNumber) + " - Serial" + std::to_string(DeviceNumber) +
           " - COM" + std::to_string(CommPort) + PathSuffix();
}

std::string SerialConsole::PortPath() const {
    return PortName.empty() ? "/dev/ttyS" + std::to_string(CommPort - 1) : PortName;
}

std::string SerialConsole::PathSuffix() const { return PortName.empty() ? std::string() : " - " + PortName; }

std::string SerialConsole::OpenCloseCaption() const {
    return std::string(PortOpen() ? "Close Serial " : "Open Serial ") + std::to_string(DeviceNumber) + " - COM" +
           std::to_string(CommPort) + PathSuffix();
}

std::string SerialConsole::StatusLine() const {
    return "COM " + std::to_string(CommPort) + " - " + Settings.Text() + PathSuffix();
}

// ---- Port settings -----------------------------------------------------------------------------

bool SerialConsole::SetSettings(const std::string& text) {
    const std::optional<SerialLine> line = ParseSerialSettings(text);
    if (!line) return false;
    static constexpr std::array<QSerialPort::Parity, 5> parities = {QSerialPort::EvenParity, QSerialPort::OddParity,
                                                                   QSerialPort::NoParity, QSerialPort::MarkParity,
                                                                   QSerialPort::SpaceParity};
    const QSerialPort::Parity parity = parities[std::string("eonms").find(line->Parity)];
    const auto data = static_cast<QSerialPort::DataBits>(line->DataBits);
    const QSerialPort::StopBits stop = line->StopBits == "2" ? QSerialPort::TwoStop : QSerialPort::OneStop;
    if (port_.isOpen() && !(port_.setBaudRate(line->Speed) && port_.setParity(parity) && port_.setDataBits(data) &&
                            port_.setStopBits(stop)))
        return false;
    if (!port_.isOpen()) {
        port_.setBaudRate(line->Speed);
        port_.setParity(parity);
        port_.setDataBits(data);
        port_.setStopBits(stop);
    }
    Settings = *line;
    return true;
}

bool SerialConsole::SetCommPort(int number, const std::string& path) {
    if (port_.isOpen()) return false;
    if (path.empty() && (number < 1 || number > 16)) return false;
    CommPort = number;
    PortName = path;
    return true;
}

bool SerialConsole::SetHandshaking(int code) {
    if (code < 0 || code > 3) return false;
    const QSerialPort::FlowControl flow =
        code == 0 ? QSerialPort::NoFlowControl : code == 1 ? QSerialPort::SoftwareControl : QSerialPort::HardwareControl;
    if (!port_.setFlowControl(flow) && port_.isOpen()) return false;
    Handshaking = code;
    return true;
}

std::array<SettingsField, 4> SerialPortFields(SerialPortKeys& keys, int device) {
    using F = SettingForm;
    return {SettingsField{"Settings", F::Text, keys.Settings, texts::kDefaultSerialSettings},
            SettingsField{"CommPort", F::Text, keys.CommPort, std::to_string(device + 1)},
            SettingsField{"PortName", F::Text, keys.PortName, ""},
            SettingsField{"Handshaking", F::Text, keys.Handshaking, ""}};
}

bool SerialConsole::GetComSettings() {
    SerialPortKeys keys;
    ReadSection(m_.Host, SettingsSection, SerialPortFields(keys, DeviceNumber));
    const std::string& settings = keys.Settings;
    std::string error;
    if (!settings.empty() && !SetSettings(settings)) error = "Invalid property value: Settings " + settings;
    if (error.empty()) {
        const std::string& port = keys.CommPort;
        const std::string& path = keys.PortName;
        const std::optional<int64_t> n = ParseDecimalSetting(port);
        if (!port.empty() && (!n || !SetCommPort(static_cast<int>(*n), path))) error = "Invalid Port Number " + port;
        else if (port.empty()) PortName = path;
        const std::string& hs = keys.Handshaking;
        const std::optional<int64_t> h = ParseDecimalSetting(hs);
        if (error.empty() && !hs.empty() && (!h || !SetHandshaking(static_cast<int>(*h))))
            error = "Invalid property value: Handshaking " + hs;
    }
    if (!error.empty()) m_.Host.MessageBox(error, texts::kProgramName, MsgButtons::Ok, MsgIcon::Warning);
    Changed();
    return error.empty();
}

// ---- Open and close ---------------------------------------------------------------------------------

bool SerialConsole::SetPortOpen(bool open) {
    if (open == port_.isOpen()) return true;
    if (!open) {
        poll_.stop();
        const qint64 lost = Drain();
        port_.close();
        Cts = Dsr = Cd = false;
        if (lost > 0) {
            LogComEvent("ERROR", std::to_string(lost) + " bytes lost: not sent before the port closed");
            m_.Host.DeviceFailed({FailedWay::Output, FailureName(), false});
        }
        Changed();
        return true;
    }
    port_.setPortName(QString::fromStdString(PortPath()));
    if (!port_.open(QIODevice::ReadWrite)) return false;
    // Qt opens the port on its own defaults: a port that refuses ours is no open port.
    if (!SetSettings(Settings.Text()) || !SetHandshaking(Handshaking)) {
        port_.close();
        return false;
    }
    eofScanned_ = 0;
    const SerialPollState state = LineState();
    watch_.Start(state);
    const ModemLines lines = state.Lines.value_or(ModemLines{});
    Cts = lines.Cts;
    Dsr = lines.Dsr;
    Cd = lines.Cd;
    poll_.start();
    Changed();
    return true;
}

qint64 SerialConsole::Drain() {
    closing_ = true;
    QDeadlineTimer deadline(CloseDrainMs);
    // A port that fails (gone, say) answers at once: its bytes are lost. After an end signal
    // they leave only while the peer takes them.
    while (port_.bytesToWrite() > 0 && !deadline.hasExpired()) {
        const int left = static_cast<int>(deadline.remainingTime());
        if (!port_.waitForBytesWritten(EndAsked() ? std::min(left, kEndStallMs) : left)) break;
    }
    closing_ = false;
    port_.clearError();
    return port_.bytesToWrite();
}

void SerialConsole::SetInputModeMenu(int mode) {
    InputModeChoice = mode == kInputBinary ? kInputBinary : kInputText;
    Changed();
}

void SerialConsole::OpenClose() {
    SetStatus(StatusRxEmpty);
    bool failed = false;
    if (!port_.isOpen()) {
        LogComEvent("Openning Port", "");
        InputMode = InputModeChoice;
        failed = !SetPortOpen(true);
        InputModeItemsEnabled = false;
    } else {
        LogComEvent("Closing Port", "");
        SetPortOpen(false);
        InputModeItemsEnabled = true;
    }
    if (failed)
        m_.Host.MessageBox(texts::kInvalidPort + std::to_string(CommPort) + PathSuffix(), texts::kPortErrorTitle);
    if (port_.isOpen()) {
        LogComEvent("Port is Open", "");
        SetStatus(StatusTxEmpty);
    } else {
        LogComEvent("Port is Closed", "");
        SetStatus(StatusTxFull);
    }
    Changed();
}

void SerialConsole::IOPropertiesCommand() { devices_.ShowDeviceProps(DeviceNumber); }

void SerialConsole::Test() {
    if (port_.isOpen()) port_.write("\r", 1);
}

// ---- Data -----------------------------------------------------------------------------------------

uint8_t SerialConsole::InputByte() {
    if (!port_.isOpen() || port_.bytesAvailable() == 0) return LastInByte;
    char c = 0;
    if (port_.read(&c, 1) == 1) {
        const auto byte = static_cast<uint8_t>(c);
        LastInByte = InputMode == kInputBinary ? byte
                                               : static_cast<uint8_t>(Windows1252OfChar(CharOfWindows1252(byte)) & 0xFF);
        if (eofScanned_ > 0) --eofScanned_;
    }
    SetStatus(port_.bytesAvailable() > 0 ? StatusRxFull : StatusRxEmpty);
    return LastInByte;
}

void SerialConsole::OutPutByte(uint8_t& value) {
    SetStatus(StatusTxFull);
    if (!port_.isOpen()) return;
    const char c = static_cast<char>(value);
    // A byte the host port takes at once leaves the transmit side empty at once: the output is
    // ready for the next byte without a round of the host's events, so a guest that polls the
    // transmitter sends at the host's pace. One the host cannot take now (a reader that does
    // not read, the line's speed, CTS held) waits in the port's buffer, behind any before it,
    // and leaves from the port's events, whose transmit event makes the output ready again.
    if (port_.bytesToWrite() == 0 && WriteNow(port_.handle(), &c, 1) == 1) {
        SetStatus(StatusTxEmpty);
        return;
    }
    port_.write(&c, 1);
}

bool SerialConsole::OutputDrains() { return port_.isOpen() && port_.bytesToWrite() > 0; }

void SerialConsole::StatusPolled() {
    if (port_.isOpen() && port_.bytesToWrite() == 0) SetStatus(StatusTxEmpty);
}

// ---- Events ----------------------------------------------------------------------------------------

SerialPollState SerialConsole::LineState() {
    const int handle = port_.handle();
    SerialPollState state;
    state.Counters = lines_->Counters(handle);
    state.Lines = lines_->Lines(handle);
    state.SettingsReadable = lines_->SettingsReadable(handle);
    state.TxQueued = static_cast<std::size_t>(port_.bytesToWrite());
    return state;
}

void SerialConsole::PollLines() {
    if (!port_.isOpen()) return;
    const SerialPollState state = LineState();
    // CTS holds output back only under RTS/CTS flow control.
    watch_.CtsTimeoutMs = (Handshaking & 2) != 0 ? CtsTimeoutMs : 0;
    watch_.DsrTimeoutMs = DsrTimeoutMs;
    watch_.CdTimeoutMs = CdTimeoutMs;
    const std::vector<int> events = watch_.Poll(state, kLinePollMs);
    // A port without modem lines (a pty) keeps its lamps off.
    const ModemLines lines = state.Lines.value_or(ModemLines{});
    Cts = lines.Cts;
    Dsr = lines.Dsr;
    Cd = lines.Cd;
    for (const int code : events) {
        if (!port_.isOpen()) break;  // closed from an earlier event's box
        CommEvent(code);
    }
}

// Received data, then the end-of-file event when the new bytes hold the EOF character.
void SerialConsole::DataArrived() {
    CommEvent(serial_event::kReceive);
    const qint64 available = port_.bytesAvailable();
    if (!port_.isOpen() || available <= eofScanned_) return;
    const QByteArray bytes = port_.peek(available);
    const bool eof = bytes.indexOf(static_cast<char>(kSerialEofChar), eofScanned_) >= 0;
    eofScanned_ = available;
    if (eof) CommEvent(serial_event::kEof);
}

void SerialConsole::CommEvent(int code) {
    if (port_.isOpen() && port_.bytesToWrite() == 0) SetStatus(StatusTxEmpty);
    std::string eventText, errorText;
    if (code == serial_event::kSend) {
        SetStatus(StatusTxEmpty);
    } else if (code == serial_event::kReceive) {
        SetStatus(StatusRxFull);
    } else if (const SerialEventText* known = FindSerialEvent(code); known == nullptr) {
        errorText = kUnknownSerialEvent;
    } else if (known->IsError) {
        errorText = known->Text;
    } else if (ComDebug) {
        eventText = known->Text;
    }
    // A line change refreshes the lamps whether or not it is logged.
    if (code == serial_event::kCts || code == serial_event::kDsr || code == serial_event::kCd) Changed();
    if (!eventText.empty()) {
        LogComEvent("EVENT", eventText);
    } else if (!errorText.empty()) {
        LogComEvent("ERROR", errorText);
        // The errors of a port that went away (a write into it, its settings unreadable)
        // stay in the log: it closes, and its one box says so.
        if (port_.isOpen() && lines_->HungUp(port_.handle())) return PortGone();
        // One box at a time: the events a failure brings while it is open are in the log.
        if (boxOpen_) return;
        if (view_ != nullptr) view_->Beep();
        MsgResult r = MsgResult::Ok;
        {
            const QScopedValueRollback<bool> open(boxOpen_, true);
            r = m_.Host.MessageBox(errorText, texts::kComEventBoxTitle, MsgButtons::OkCancel);
        }
        // The choice is logged once it is made, and only when it closed the port: one that
        // went away meanwhile is closed already and has its own box now.
        if (r == MsgResult::Cancel && port_.isOpen()) {
            ClosedByEvent(texts::kClosedByUser);
            m_.Host.DeviceFailed({FailedWay::Output, FailureName(), true});
        }
        if (std::exchange(goneBoxPending_, false)) ShowPortGone();
    }
}

// The port closed by an event: the window as a close from the Port menu leaves it.
void SerialConsole::ClosedByEvent(const char* why) {
    SetPortOpen(false);
    LogComEvent("Closed Port", why);
    SetStatus(StatusRxEmpty);
    SetStatus(StatusTxFull);
    InputModeItemsEnabled = true;
    Changed();
}

void SerialConsole::PortGone() {
    if (!port_.isOpen()) return;
    ClosedByEvent(texts::kClosedPortGone);
    // An event's box that is open now asks about a port that is closed: this box follows
    // it once it is answered.
    if (boxOpen_) goneBoxPending_ = true;
    else ShowPortGone();
}

void SerialConsole::ShowPortGone() {
    if (view_ != nullptr) view_->Beep();
    {
        const QScopedValueRollback<bool> open(boxOpen_, true);
        m_.Host.MessageBox(texts::kPortGone + std::to_string(CommPort) + PathSuffix(), texts::kPortErrorTitle);
    }
    m_.Host.DeviceFailed({FailedWay::Output, FailureName(), true});
}

std::string SerialConsole::FailureName() const { return texts::kSerialPortOfDevice + std::to_string(DeviceNumber); }

void SerialConsole::LogComEvent(const std::string& text, const std::string& detail) {
    if (log_.size() >= 16001) log_.erase(1, 1000);
    log_ += "\r\n- " + NowText() + " - " + text;
    if (!detail.empty()) log_ += "\r\n+ " + detail;
    Changed();
}

// ---- Life cycle ---------------------------------------------------------------------------------------

void SerialConsole::Show() {
    if (!loaded_) Load();
    if (view_ != nullptr) view_->ShowWindow();
}

void SerialConsole::Load() {
    GetComSettings();
    // Only read: up to an hour, in milliseconds.
    const SettingsField timeouts[] = {
        SettingsField{"CTSTimeout", SettingForm::Decimal, CtsTimeoutMs, kDefaultCtsTimeoutMs}.Range(0, 3600000),
        SettingsField{"DSRTimeout", SettingForm::Decimal, DsrTimeoutMs, 0}.Range(0, 3600000),
        SettingsField{"CDTimeout", SettingForm::Decimal, CdTimeoutMs, 0}.Range(0, 3600000),
    };
    ReadSection(m_.Host, SettingsSection, timeouts);
    // A loaded window starts with a fresh port: text mode, the mode items usable.
    InputMode = kInputText;
    InputModeItemsEnabled = true;
    SetInputModeMenu(InputMode);
    devices_.DeviceLoadHook(DeviceNumber);
    SetStatus(StatusRxEmpty);
    SetStatus(StatusTxFull);
    ComDebug = false;
    loaded_ = true;
    Changed();
}

void SerialConsole::Unload() {
    if (!loaded_) return;
    SetPortOpen(false);
    ReleaseConsoleDevice(devices_, DeviceNumber, ConsoleComPort);
    loaded_ = false;
}

}  // namespace navo
