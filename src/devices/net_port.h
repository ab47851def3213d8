// The network port of one device number whose console type is 6: a TCP endpoint that
// listens on its own port (Standalone), connects to a remote host (Client) or takes a
// connection from the main listener (Child), one connection at a time. Guest output is
// framed into messages by the send type and each message leaves in one send: one the
// connection takes at once is sent at once, and for the rest the guest's output instruction
// waits, yielding, until the send is out. Received bytes queue for the
// guest's reads. A connection the port ends itself ends gracefully (NetCloses), so the
// guest's last bytes still reach the peer. Every event is logged, and the caption ends with
// the latest one.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <array>
#include <cstdint>
#include <deque>
#include <string>

#include "core/settings_table.h"
#include "devices/net_close.h"
#include "iobus/console_device.h"
#include "iobus/console_window_common.h"
#include "iobus/device_record.h"

namespace navo {

struct Machine;
class DeviceLayer;
class Platform;

class NetPortConsole;

// What the network ports share with the main window: the default listening port base, the
// main listener's port, the address the listeners bind, and the network port of each device
// number, where the main listener hands a connection.
struct NetPortPorts {
    int32_t BaseListenPort = 30000;
    int32_t MainListenPort = 23;
    std::string ListenAddress = "127.0.0.1";
    // Each network port enters itself while it exists; null: the device has none.
    std::array<NetPortConsole*, kDeviceCount> Consoles{};
    // The connections the ports have ended while the guest's bytes may still be on their way.
    NetCloses Closes;
};

class NetPortView {
public:
    virtual ~NetPortView() = default;
    virtual void ShowWindow() = 0;
    // The log, the caption or a menu mark changed.
    virtual void ModelChanged() = 0;
};

enum NetServerMode : int32_t { NetStandalone = 0, NetClient = 1, NetChild = 2 };

// Socket states as the port reports them.
enum NetSocketState : int32_t {
    NetClosed = 0, NetListening = 2, NetResolving = 4, NetResolved = 5, NetConnecting = 6, NetConnected = 7,
    NetClosing = 8, NetError = 9,
};

// Send types.
enum NetSendType : int16_t {
    SendOneByte = 0, SendFirstByteLength = 1, SendFirstByteLengthNoTx = 2, SendFirstWordLength = 3,
    SendFirstWordLengthNoTx = 4, SendD80IDE = 5, SendLastByteTerminates = 6, SendLastByteTerminatesNoTx = 7,
};

class NetPortConsole : public DeviceConsole {
public:
    static constexpr int kMaxTerminatedMessage = 1423;
    static constexpr std::size_t kInBufferLimit = 1u << 20;
    // Received data the socket itself holds while InBuffer is full: it keeps reading up to
    // this much, so a peer's close behind a flood the guest has not read is still seen.
    static constexpr qint64 kSocketReadLimit = 16 << 20;
    static constexpr int kLogTrimAt = 16001;
    static constexpr int kLogTrimCount = 1000;

    NetPortConsole(Machine& m, DeviceLayer& devices, int device, NetPortPorts& ports);
    ~NetPortConsole() override;
    NetPortConsole(const NetPortConsole&) = delete;
    NetPortConsole& operator=(const NetPortConsole&) = delete;

    void SetView(NetPortView* view) { view_ = view; }
    Platform& Host();

    // ---- ConsoleDevice ----
    uint8_t InputByte() override;
    void OutPutByte(uint8_t& value) override;
    bool IsOnLine() override { return false; }
    void Show() override;
    bool HostLineOpen() override { return State() == NetConnected; }
    // Bytes handed to the connection that it has not yet sent.
    qint64 Unsent() const;

    // ---- Connections ----
    int32_t ServerMode = NetClient;
    int32_t State() const;
    // Takes over a connection request: the peer's socket, not yet served by anyone.
    void AcceptConnection(QTcpSocket* pending);
    void StartNetServer(int32_t mode);
    void StopNetServer(int32_t mode);
    void ResetSendState();

    // ---- Life cycle ----
    bool Loaded() const { return loaded_; }
    void Load();
    void Unload();
    std::string SettingsSection;
    std::string CaptionPrefix;
    std::string Caption() const { return caption_; }
    const std::string& Log() const { return log_; }
    void LogNetEvent(const std::string& text, const std::string& detail);

    // ---- Settings ----
    ConsoleLineSettings Line;
    bool CRLFeqLF = true;
    bool Issue = true;
    int32_t ListenPort = 0;
    std::string RemoteHost = "127.0.0.1";
    int32_t RemotePort = 23;
    double TimeOut = 10.0 / 86400.0;
    int16_t SendType = SendOneByte;
    uint8_t Terminator = 10;
    void SetSendType(int type);

    // ---- Prompts of the menus ----
    void AskListenPort();
    void AskRemoteHost();
    void AskRemotePort();
    void AskTimeOut();
    void AskTerminator();
    void IOPropertiesCommand();

    // ---- Framing state ----
    std::deque<char> InBuffer;
    std::string OutBuffer;
    int32_t MessageCount = 0;
    int32_t DataCount = 0;
    int32_t MessageLength = 255;
    bool SendDone = true;
    uint8_t LastInByte = 0;
    uint64_t Sends = 0;  // messages sent, for the run's report

private:
    // Every key of the window's section.
    std::array<SettingsField, 8> SettingsFields();
    void ResetConnectionState();
    void ClearSendState();
    void TakeSocket(QTcpSocket* socket);
    // Ends the connection: gracefully (NetCloses) while it stands and `graceful`; at once
    // where it has failed or the port goes without unloading.
    void CloseSocket(bool graceful = true);
    // The bytes a graceful end dropped: logged, and told to the host as a failed output.
    void BytesLost(int64_t bytes);
    void CloseServer();
    // Takes what arrived into InBuffer, up to its limit unless `all`.
    void DataArrival(bool all = false);
    void ProbePeerEnd();
    // Hands a message to the connection (SendData); SendDone once it has all left.
    void Send(const std::string& message);
    void SendComplete();
    void PeerClosed();
    void SocketError(int number, const std::string& description);
    void NewConnection();
    bool WaitForSend();
    void Changed() {
        if (view_ != nullptr) view_->ModelChanged();
    }
    std::string ChildDetail() const;

    Machine& m_;
    NetPortPorts& ports_;
    NetPortView* view_ = nullptr;
    bool loaded_ = false;
    std::string log_;
    std::string caption_;
    QObject context_;
    QPointer<QTcpSocket> socket_;
    QPointer<QTcpServer> server_;
    QTimer peerEndProbe_;  // runs while received data waits for room in InBuffer
};

// "Welcome to Navo Telnet as Console Device n" and CR LF: the line an accepted connection
// receives first when the port's "Issue" is on.
std::string NetBanner(int device);

}  // namespace navo
