#include "devices/net_port.h"

#include <QDateTime>
#include <QHostAddress>
#include <QHostInfo>
#include <chrono>
#include <cmath>
#include <cstring>

#include "core/host/end_signals.h"
#include "core/machine.h"
#include "core/settings_table.h"
#include "core/wait_turn.h"
#include "devices/device_texts.h"
#include "devices/peer_end_probe.h"
#include "devices/write_now.h"
#include "iobus/device_layer.h"
#include "core/number_dialogs.h"

namespace navo {

namespace {

constexpr const char* kCrLf = "\r\n";
// How often a port whose socket stopped reading looks whether the peer has ended.
constexpr int kPeerEndProbeMs = 100;

int32_t MapState(QAbstractSocket::SocketState s) {
    switch (s) {
        case QAbstractSocket::UnconnectedState: return NetClosed;
        case QAbstractSocket::HostLookupState: return NetResolving;
        case QAbstractSocket::ConnectingState: return NetConnecting;
        case QAbstractSocket::ConnectedState: return NetConnected;
        case QAbstractSocket::BoundState: return 1;
        case QAbstractSocket::ListeningState: return NetListening;
        case QAbstractSocket::ClosingState: return NetClosing;
    }
    return NetError;
}

std::string NowText() {
    return QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat).toStdString();
}

std::string SecondsText(double seconds) {
    if (seconds == std::floor(seconds)) return std::to_string(static_cast<long long>(seconds));
    return QString::number(seconds).toStdString();
}

// Why a wait ended before its time: the end signal that came, else the program's close.
std::string EndReason() {
    const int signal = EndSignalFlag()->load(std::memory_order_relaxed);
    if (signal == 0) return "Program Closing";
    const char* name = sigabbrev_np(signal);
    return "Signal " + std::to_string(signal) + (name != nullptr ? std::string(" (SIG") + name + ")" : "");
}

}  // namespace

std::string NetBanner(int device) {
    return std::string(texts::kBannerStart) + texts::kProgramName + texts::kBannerMiddle + std::to_string(device) +
           kCrLf;
}

NetPortConsole::NetPortConsole(Machine& m, DeviceLayer& devices, int device, NetPortPorts& ports)
    : DeviceConsole(devices), m_(m), ports_(ports) {
    DeviceNumber = device & 15;
    SettingsSection = ConsoleSettingsSection(texts::kNetSectionWord, DeviceNumber);
    CaptionPrefix = m_.ProfileName + " DEV" + std::to_string(DeviceNumber) + " - NET ";
    caption_ = CaptionPrefix;
    ListenPort = ports_.BaseListenPort + DeviceNumber;
    ports_.Consoles[static_cast<std::size_t>(DeviceNumber)] = this;
    peerEndProbe_.setInterval(kPeerEndProbeMs);
    QObject::connect(&peerEndProbe_, &QTimer::timeout, &context_, [this] { ProbePeerEnd(); });
}

NetPortConsole::~NetPortConsole() {
    CloseSocket(false);
    CloseServer();
    NetPortConsole*& entry = ports_.Consoles[static_cast<std::size_t>(DeviceNumber)];
    if (entry == this) entry = nullptr;
}

Platform& NetPortConsole::Host() { return m_.Host; }

// ---- Log --------------------------------------------------------------------------------------

void NetPortConsole::LogNetEvent(const std::string& text, const std::string& detail) {
    caption_ = CaptionPrefix + text;
    if (static_cast<int>(log_.size()) >= kLogTrimAt) log_.erase(1, kLogTrimCount);
    log_ += "- " + NowText() + " - " + text + kCrLf;
    if (!detail.empty()) log_ += "+ " + detail + kCrLf;
    Changed();
}

std::string NetPortConsole::ChildDetail() const {
    return "Waiting for Main at " + std::to_string(ports_.MainListenPort) + kCrLf + "+ Child";
}

// ---- Socket plumbing -------------------------------------------------------------------------------

int32_t NetPortConsole::State() const {
    if (socket_ != nullptr) {
        const int32_t s = MapState(socket_->state());
        if (s != NetClosed) return s;
    }
    if (server_ != nullptr && server_->isListening()) return NetListening;
    return NetClosed;
}

void NetPortConsole::TakeSocket(QTcpSocket* socket) {
    CloseSocket();
    socket_ = socket;
    socket->setParent(nullptr);
    // Received data waits in the socket while the guest's queue is full.
    socket->setReadBufferSize(kSocketReadLimit);
    QObject::connect(socket, &QTcpSocket::readyRead, &context_, [this] { DataArrival(); });
    // Only a send still out completes: the bytes of one the socket took at once are no event.
    QObject::connect(socket, &QTcpSocket::bytesWritten, &context_, [this] {
        if (socket_ != nullptr && !SendDone && socket_->bytesToWrite() == 0) SendComplete();
    });
    QObject::connect(socket, &QTcpSocket::disconnected, &context_, [this] { PeerClosed(); });
    QObject::connect(socket, &QTcpSocket::errorOccurred, &context_, [this](QAbstractSocket::SocketError e) {
        if (e == QAbstractSocket::RemoteHostClosedError) return;  // the close itself reports it
        SocketError(static_cast<int>(e), socket_ != nullptr ? socket_->errorString().toStdString() : "");
    });
    QObject::connect(socket, &QTcpSocket::connected, &context_, [this] {
        ResetConnectionState();
        ClearSendState();
        LogNetEvent("Connected", "To - " + RemoteHost + ":" + std::to_string(RemotePort) + kCrLf + "+ Client");
        SetStatus(StatusTxEmpty);
    });
}

qint64 NetPortConsole::Unsent() const { return socket_ != nullptr ? socket_->bytesToWrite() : 0; }

void NetPortConsole::CloseSocket(bool graceful) {
    if (socket_ == nullptr) return;
    QTcpSocket* s = socket_;
    socket_ = nullptr;
    peerEndProbe_.stop();
    s->disconnect(&context_);
    if (graceful && s->state() == QAbstractSocket::ConnectedState) {
        // The guest takes nothing more from it; its bytes still on their way go on. A report
        // that comes after the port has gone goes nowhere.
        ports_.Closes.Close(s, [this, port = QPointer<QObject>(&context_)](int64_t bytes) {
            if (port != nullptr) BytesLost(bytes);
        });
        return;
    }
    s->abort();
    s->deleteLater();
}

void NetPortConsole::BytesLost(int64_t bytes) {
    LogNetEvent("ERROR", std::to_string(bytes) + " bytes lost: not sent before the connection closed");
    m_.Host.DeviceFailed({FailedWay::Output, texts::kNetPortOfDevice + std::to_string(DeviceNumber), false});
}

void NetPortConsole::CloseServer() {
    if (server_ == nullptr) return;
    QTcpServer* s = server_;
    server_ = nullptr;
    s->disconnect(&context_);
    s->close();
    s->deleteLater();
}

// ---- Connections ------------------------------------------------------------------------------------

void NetPortConsole::ResetConnectionState() {
    LastInByte = 0;
    InBuffer.clear();
    SendDone = true;
    SetStatus(StatusRxEmpty);
    SetStatus(StatusTxEmpty);
}

void NetPortConsole::ClearSendState() {
    OutBuffer.clear();
    MessageCount = 0;
    DataCount = 0;
    MessageLength = 255;
}

void NetPortConsole::ResetSendState() {
    ClearSendState();
    SendDone = true;
    SetStatus(StatusTxEmpty);
}

void NetPortConsole::StartNetServer(int32_t mode) {
    ServerMode = mode;
    ResetConnectionState();
    const std::string portText = "Port =" + std::to_string(ListenPort);
    if (mode == NetStandalone) {
        CloseServer();
        auto* server = new QTcpServer();
        server_ = server;
        QObject::connect(server, &QTcpServer::newConnection, &context_, [this] { NewConnection(); });
        // A failed accept (no descriptor left, say): logged as the accept's failure, and the
        // listener closes as after any served request.
        QObject::connect(server, &QTcpServer::acceptError, &context_, [this](QAbstractSocket::SocketError e) {
            const std::string why = server_ != nullptr ? server_->errorString().toStdString() : std::string();
            CloseServer();
            LogNetEvent("Error Connecting ", "Error # = " + std::to_string(static_cast<int>(e)) + " - " + why);
        });
        QHostAddress address;
        if (!address.setAddress(QString::fromStdString(ports_.ListenAddress)) ||
            ListenPort < 1 || ListenPort > 65535 ||
            !server->listen(address, static_cast<quint16>(ListenPort))) {
            const std::string number = std::to_string(static_cast<int>(server->serverError()));
            const std::string description = address.isNull() ? "Bad listen address " + ports_.ListenAddress
                                                             : server->errorString().toStdString();
            CloseServer();
            LogNetEvent("Error Starting Server", portText + kCrLf + "+ Error # = " + number + " - " + description);
            return;
        }
        LogNetEvent("Started Server", portText + kCrLf + "+ Standalone");
    } else if (mode == NetClient) {
        auto* socket = new QTcpSocket();
        TakeSocket(socket);
        const auto start = std::chrono::steady_clock::now();
        // The states the attempt passes while the start waits are logged as they come:
        // the host lookup, its end ("Resolved"), and connecting.
        int32_t previous = State();
        const std::string client = kCrLf + std::string("+ Client");
        // Made once for the attempt (made in the handler it draws a false -Wrestrict from GCC 12
        // at -O3).
        const std::string port = ":" + std::to_string(RemotePort);
        const QMetaObject::Connection watch = QObject::connect(
            socket, &QTcpSocket::stateChanged, &context_, [&, socket](QAbstractSocket::SocketState state) {
                const int32_t s = MapState(state);
                if (s == previous) return;
                const std::string peer = socket->peerName().toStdString();
                if (previous == NetResolving && (s == NetConnecting || s == NetConnected))
                    LogNetEvent("Resolved", RemoteHost + "=" + peer + port + client);
                if (s == NetResolving) LogNetEvent("Resolving Host", RemoteHost + port + client);
                if (s == NetConnecting) LogNetEvent("Connecting", peer + port + client);
                previous = s;
            });
        socket->connectToHost(QString::fromStdString(RemoteHost), static_cast<quint16>(RemotePort));
        const double limit = TimeOut * 86400.0;
        bool timedOut = false;
        for (;;) {
            const int32_t s = socket_ == socket ? State() : NetError;
            if (s == NetConnected || s == NetError || s == NetClosed) break;  // a failure was logged
            const double elapsed =
                std::floor(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            timedOut = elapsed >= limit;
            if (timedOut || !WaitTurn(m_)) break;
        }
        QObject::disconnect(watch);
        const int32_t s = socket_ == socket ? State() : NetError;
        if (s != NetConnected && s != NetError && s != NetClosed) {
            if (timedOut)
                LogNetEvent("Connect Timeout", "Local Timeout=" + SecondsText(limit) + " seconds");
            else  // the wait ended before its time: an end signal, or the program closing
                LogNetEvent("Connect Interrupted", EndReason());
        }
    } else if (mode == NetChild) {
        LogNetEvent("Server is stopped", ChildDetail());
    }
}

void NetPortConsole::StopNetServer(int32_t mode) {
    if (mode == NetStandalone) {
        if (State() != NetClosed) {
            const int port = server_ != nullptr ? server_->serverPort() : (socket_ != nullptr ? socket_->localPort() : 0);
            CloseSocket();
            CloseServer();
            LogNetEvent("Stopped Server ", "Port =" + std::to_string(port) + kCrLf + "+ Standalone");
        }
        LogNetEvent("Server is stopped", "Client");
    } else if (mode == NetClient) {
        if (State() != NetClosed) {
            CloseSocket();
            LogNetEvent("Server is stopped", "Client");
        }
    } else if (mode == NetChild) {
        if (State() != NetClosed) {
            CloseSocket();
            LogNetEvent("Closed Server", ChildDetail());
        }
    }
    CloseSocket();
    CloseServer();
    ClearSendState();
    SendDone = true;
    SetStatus(StatusTxFull);
    SetStatus(StatusRxEmpty);
}

void NetPortConsole::NewConnection() {
    QTcpServer* server = server_;
    if (server == nullptr) return;
    QTcpSocket* pending = server->nextPendingConnection();
    // One connection at a time: the listener closes while it is served.
    CloseServer();
    if (pending != nullptr) AcceptConnection(pending);
}

void NetPortConsole::AcceptConnection(QTcpSocket* pending) {
    if (pending == nullptr || pending->state() != QAbstractSocket::ConnectedState) {
        const std::string why = pending != nullptr ? pending->errorString().toStdString() : "no request";
        if (pending != nullptr) pending->deleteLater();
        LogNetEvent("Error Connecting ", "Error # = " + std::to_string(static_cast<int>(QAbstractSocket::UnknownSocketError)) +
                                             " - " + why);
        return;
    }
    TakeSocket(pending);
    // An accepted peer has no name of its own: its address stands for it.
    const QString peerName = pending->peerName().isEmpty() ? pending->peerAddress().toString() : pending->peerName();
    const std::string details = "From= " + pending->peerAddress().toString().toStdString() + " (" +
                                peerName.toStdString() + ")" + kCrLf + "+ To= " +
                                pending->localAddress().toString().toStdString() + " (" +
                                QHostInfo::localHostName().toStdString() + ")" + kCrLf + "+ Port= " +
                                std::to_string(pending->localPort());
    if (State() != NetConnected) {
        LogNetEvent("Connection Error", details);
        return;
    }
    ResetConnectionState();
    ClearSendState();
    if (Issue) {
        const std::string banner = NetBanner(DeviceNumber);
        Send(banner);
        WaitForSend();
    }
    LogNetEvent("Connected ", details);
    if (socket_ != nullptr && socket_->bytesAvailable() > 0) DataArrival();
}

void NetPortConsole::PeerClosed() {
    // The peer sends nothing more: what it sent before the close all goes into InBuffer.
    if (socket_ != nullptr && socket_->bytesAvailable() > 0) DataArrival(true);
    CloseSocket();
    ClearSendState();
    SendDone = true;
    switch (ServerMode) {
        case NetStandalone:
            LogNetEvent("Connection Closed", "Standalone");
            StartNetServer(NetStandalone);
            break;
        case NetClient:
            ServerMode = NetClient;
            LogNetEvent("Connection Closed", "Client");
            break;
        case NetChild: LogNetEvent("Connection Closed", ChildDetail()); break;
        default: break;
    }
}

void NetPortConsole::SocketError(int number, const std::string& description) {
    char code[16];
    std::snprintf(code, sizeof code, "%X", static_cast<unsigned>(number));
    LogNetEvent("Error - " + std::to_string(number), description + kCrLf + "+ 0x" + code);
    CloseSocket(false);
    CloseServer();
    SendDone = true;
    SetStatus(StatusRxEmpty);
    SetStatus(StatusTxFull);
}

// ---- Data path -------------------------------------------------------------------------------------

void NetPortConsole::DataArrival(bool all) {
    if (socket_ == nullptr) return;
    const std::size_t room = kInBufferLimit > InBuffer.size() ? kInBufferLimit - InBuffer.size() : 0;
    if (!all && room < static_cast<std::size_t>(socket_->bytesAvailable()) && !peerEndProbe_.isActive())
        peerEndProbe_.start();  // the socket may soon stop reading
    if (!all && room == 0) return;
    const QByteArray data = all ? socket_->readAll() : socket_->read(static_cast<qint64>(room));
    if (data.isEmpty()) return;
    std::string s(data.constData(), static_cast<std::size_t>(data.size()));
    if (s.size() >= 2 && CRLFeqLF && s[s.size() - 2] == '\r' && s.back() == '\n') s.pop_back();
    InBuffer.insert(InBuffer.end(), s.begin(), s.end());
    SetStatus(StatusRxFull);
}

// Once the socket holds its limit as well it stops reading, and a close behind the unread
// data would never show: when the peer has ended, the socket may read the rest (no more
// can come), and it reports the close as usual.
void NetPortConsole::ProbePeerEnd() {
    if (socket_ == nullptr || socket_->bytesAvailable() == 0) {
        peerEndProbe_.stop();
        return;
    }
    if (!PeerHasEnded(socket_->socketDescriptor())) return;
    peerEndProbe_.stop();
    socket_->setReadBufferSize(0);
}

uint8_t NetPortConsole::InputByte() {
    if (InBuffer.empty()) {
        SetStatus(StatusRxEmpty);
    } else {
        LastInByte = static_cast<uint8_t>(InBuffer.front());
        InBuffer.pop_front();
        SetStatus(InBuffer.empty() ? StatusRxEmpty : StatusRxFull);
        // Room again: take what waited in the host's buffers.
        if (InBuffer.empty() && socket_ != nullptr && socket_->bytesAvailable() > 0) DataArrival();
    }
    return Line.Apply(LastInByte);
}

void NetPortConsole::Send(const std::string& message) {
    SendDone = false;
    // What the connection takes at once is sent, with no round of the host's events: the send
    // is complete at once, so a guest sends at the host's pace. Bytes behind something still
    // in the socket's buffer, and what the host does not take now, wait there and leave from
    // the socket's events, whose last write completes the send.
    const std::size_t taken =
        socket_->bytesToWrite() == 0 ? SendNow(socket_->socketDescriptor(), message.data(), message.size()) : 0;
    if (taken == message.size()) {
        SendComplete();
        return;
    }
    socket_->write(message.data() + taken, static_cast<qint64>(message.size() - taken));
}

void NetPortConsole::SendComplete() {
    ++Sends;
    ResetSendState();
}

// Waits, running the window events, while the connection stands and the send is out, and
// the program goes on: a peer that never reads holds the send, not the program's end. A turn
// runs the host's events, in which the socket hands on what the peer's side takes and the
// send may complete; a turn never blocks on the socket itself, so that it costs what any
// other wait's turn costs. The watch of held output, where there is one, takes the turns.
bool NetPortConsole::WaitForSend() {
    HeldOutputWatch* watch = devices_.HeldOutputs;
    for (bool first = true; State() == NetConnected && !SendDone; first = false) {
        QPointer<QTcpSocket> s = socket_;
        const bool goesOn = watch != nullptr ? watch->HeldTurn(DeviceNumber, first) : WaitTurn(m_);
        if (!goesOn || SendDone || s == nullptr || s != socket_) break;
    }
    return SendDone;
}

void NetPortConsole::OutPutByte(uint8_t& value) {
    SetStatus(StatusTxFull);
    if (State() != NetConnected) return;
    uint8_t b = Line.Ascii ? static_cast<uint8_t>(value & 0x7F) : value;
    WaitForSend();
    if (State() != NetConnected) return;
    const char c = static_cast<char>(b);
    bool complete = false;
    switch (SendType) {
        case SendOneByte:
            MessageLength = 1;
            OutBuffer.assign(1, c);
            MessageCount = 1;
            DataCount = 1;
            complete = true;
            break;
        case SendFirstByteLength:
        case SendFirstByteLengthNoTx:
            if (MessageCount == 0) {
                MessageLength = b;
                if (SendType == SendFirstByteLength) OutBuffer.assign(1, c);
                MessageCount = 1;
            } else {
                OutBuffer.push_back(c);
                ++MessageCount;
                ++DataCount;
            }
            complete = DataCount >= MessageLength;
            break;
        case SendFirstWordLength:
        case SendFirstWordLengthNoTx:
        case SendD80IDE:
            if (MessageCount == 0) {
                if (SendType != SendD80IDE) MessageLength = b;
                if (SendType != SendFirstWordLengthNoTx) OutBuffer.assign(1, c);
                MessageCount = 1;
            } else if (MessageCount == 1) {
                MessageLength = SendType == SendD80IDE ? b : ((MessageLength << 8) | b) & 0xFFFF;
                if (SendType != SendFirstWordLengthNoTx) OutBuffer.push_back(c);
                MessageCount = 2;
            } else {
                OutBuffer.push_back(c);
                ++MessageCount;
                ++DataCount;
            }
            complete = DataCount >= MessageLength && MessageCount >= 2;
            break;
        case SendLastByteTerminates:
            OutBuffer.push_back(c);
            ++MessageCount;
            complete = b == Terminator || MessageCount >= kMaxTerminatedMessage;
            break;
        case SendLastByteTerminatesNoTx:
            if (b != Terminator) {
                OutBuffer.push_back(c);
                ++MessageCount;
            }
            complete = b == Terminator || MessageCount >= kMaxTerminatedMessage;
            break;
        default: SetStatus(StatusTxEmpty); return;
    }
    if (!complete) {
        SetStatus(StatusTxEmpty);
        return;
    }
    if (OutBuffer.empty()) {  // an announced length of 0 without its length bytes: nothing to send
        ++Sends;
        ResetSendState();
        return;
    }
    Send(OutBuffer);
    WaitForSend();
}

void NetPortConsole::SetSendType(int type) {
    if (type >= 0 && type <= 7) SendType = static_cast<int16_t>(type);
    Changed();
}

// ---- Life cycle --------------------------------------------------------------------------------------

void NetPortConsole::Show() {
    if (!loaded_) Load();
    if (view_ != nullptr) view_->ShowWindow();
}

namespace {

// The keys written when the window unloads, and those written by their prompts.
enum NetGroup : int { kUnload, kPrompt };

}  // namespace

std::array<SettingsField, 8> NetPortConsole::SettingsFields() {
    using F = SettingForm;
    return {
        SettingsField{"CRLFeqLF", F::Bool, CRLFeqLF, true}.Group(kUnload),
        SettingsField{"Issue", F::Bool, Issue, true}.Group(kUnload),
        // A stored type outside 0 to 7 stays in force: every byte is then dropped.
        SettingsField{"SendType", F::Decimal, SendType, 0}.Group(kUnload),
        SettingsField{"Terminator", F::Decimal, Terminator, 10}.Group(kUnload),
        SettingsField{"ListenPort", F::Decimal, ListenPort, ports_.BaseListenPort + DeviceNumber}.Group(kPrompt),
        SettingsField{"RemoteHost", F::Text, RemoteHost, "127.0.0.1"}.Group(kPrompt),
        SettingsField{"RemotePort", F::Decimal, RemotePort, 23}.Group(kPrompt),
        // In days; a missing or unreadable time keeps the one in force.
        SettingsField{"TimeOut", F::Double, TimeOut}.Group(kPrompt),
    };
}

void NetPortConsole::Load() {
    const std::string& sec = SettingsSection;
    CaptionPrefix = m_.ProfileName + " DEV" + std::to_string(DeviceNumber) + " - NET ";
    caption_ = CaptionPrefix;
    devices_.DeviceLoadHook(DeviceNumber);
    Line.Load(m_.Host, sec);
    ReadSection(m_.Host, sec, SettingsFields());
    SetStatus(StatusTxFull);
    SetStatus(StatusRxEmpty);
    ServerMode = NetClient;
    LogNetEvent("Server is stopped", "Client");
    ResetSendState();
    loaded_ = true;
}

void NetPortConsole::Unload() {
    if (!loaded_) return;
    ReleaseConsoleDevice(devices_, DeviceNumber, ConsoleNetPort);
    CloseSocket();
    CloseServer();
    SendDone = true;
    Line.Save(m_.Host, SettingsSection);
    WriteSection(m_.Host, SettingsSection, SettingsFields(), kUnload);
    loaded_ = false;
}

// ---- Prompts ------------------------------------------------------------------------------------------

void NetPortConsole::IOPropertiesCommand() { devices_.ShowDeviceProps(DeviceNumber); }

void NetPortConsole::AskListenPort() {
    const NumberDialog d = {"Input Standalone listening Port (1-65535)\r\n\r\n"
                            "Server must be restarted as Standalone to take affect",
                            "Standalone Listening Port", 1, 65535};
    if (auto v = AskNumber(m_.Host, d, ListenPort)) {
        ListenPort = *v;
        WriteSectionKey(m_.Host, SettingsSection, SettingsFields(), "ListenPort");
    }
}

void NetPortConsole::AskRemoteHost() {
    const std::string answer = m_.Host.InputBox("Input Remote Host Name or IP Address\r\n\r\nww.xx.yy.zz or DomainName",
                                                "Remote Host Name or IP Address", RemoteHost);
    if (answer.empty()) return;
    RemoteHost = answer;
    WriteSectionKey(m_.Host, SettingsSection, SettingsFields(), "RemoteHost");
}

void NetPortConsole::AskRemotePort() {
    const NumberDialog d = {"Input Remote Port (1-65535)", "Remote Port", 1, 65535};
    if (auto v = AskNumber(m_.Host, d, RemotePort)) {
        RemotePort = *v;
        WriteSectionKey(m_.Host, SettingsSection, SettingsFields(), "RemotePort");
    }
}

void NetPortConsole::AskTimeOut() {
    const NumberDialog d = {"Input Remote Connect Timeout (1-60)\r\n\r\n"
                            "This is the number of seconds to timeout a connection request\r\n\r\n"
                            "It is used to shorten the normal Timeout(approx 40 sec)",
                            "Timeout", 1, 60};
    if (auto v = AskNumber(m_.Host, d, static_cast<int32_t>(std::lround(TimeOut * 86400.0)))) {
        TimeOut = *v / 86400.0;
        WriteSectionKey(m_.Host, SettingsSection, SettingsFields(), "TimeOut");
    }
}

void NetPortConsole::AskTerminator() {
    const NumberDialog d = {texts::kSetTerminatorPrompt, texts::kSetTerminatorTitle, 0, 255};
    if (auto v = AskNumber(m_.Host, d, Terminator)) {
        Terminator = static_cast<uint8_t>(*v);
        WriteSectionKey(m_.Host, SettingsSection, SettingsFields(), "Terminator");
    }
}

}  // namespace navo
