#include "devices/main_listener.h"

#include <QHostAddress>
#include <QTcpSocket>

#include "devices/device_texts.h"
#include "iobus/device_layer.h"

namespace navo {

MainListener::MainListener(DeviceLayer& devices, NetPortPorts& ports, std::function<void(const std::string&)> status)
    : devices_(devices), ports_(ports), status_(std::move(status)) {}

MainListener::~MainListener() { Close(); }

void MainListener::Close() {
    if (server_ != nullptr) {
        server_->disconnect(&context_);
        delete server_.data();
    }
}

void MainListener::ShowStatus(const std::string& status, const std::string& detail) {
    if (status_) status_(status + " - " + detail);
}

void MainListener::StopMainServer() {
    int port = lastPort_;
    if (server_ != nullptr) {
        if (server_->isListening()) port = server_->serverPort();
        server_->disconnect(&context_);
        server_->close();
        server_->deleteLater();
        server_ = nullptr;
    }
    ShowStatus("Stopped Main Server ", "Port =" + std::to_string(port));
}

void MainListener::StartMainServer() {
    const int port = ports_.MainListenPort;
    auto* server = new QTcpServer();
    QHostAddress address;
    const bool addressOk = address.setAddress(QString::fromStdString(ports_.ListenAddress));
    if (!addressOk || port < 1 || port > 65535 || !server->listen(address, static_cast<quint16>(port))) {
        const std::string description =
            addressOk ? server->errorString().toStdString() : "Bad listen address " + ports_.ListenAddress;
        ShowStatus("Port=" + std::to_string(port),
                   "Error # = " + std::to_string(static_cast<int>(server->serverError())) + " - " + description);
        delete server;
        return;
    }
    lastPort_ = port;
    server_ = server;
    QObject::connect(server, &QTcpServer::newConnection, &context_, [this] { ConnectionRequest(); });
    QObject::connect(server, &QTcpServer::acceptError, &context_, [this](QAbstractSocket::SocketError e) {
        ShowStatus("Error - " + std::to_string(static_cast<int>(e)),
                   server_ != nullptr ? server_->errorString().toStdString() : std::string());
        if (server_ != nullptr) {
            server_->close();
            server_->deleteLater();
            server_ = nullptr;
        }
    });
    ShowStatus("Main Started Server", "Port =" + std::to_string(port));
}

void MainListener::ConnectionRequest() {
    while (server_ != nullptr && server_->hasPendingConnections()) {
        QTcpSocket* request = server_->nextPendingConnection();
        if (request == nullptr) return;
        bool served = false;
        for (int d = 0; d < kDeviceCount && !served; ++d) {
            if (devices_.ConsoleTypes[d] != ConsoleNetPort) continue;
            NetPortConsole* port = ports_.Consoles[static_cast<std::size_t>(d)];
            if (port == nullptr || devices_.ConsoleWindowOf(d) != port || port->ServerMode != NetChild || port->State() != NetClosed) continue;
            port->AcceptConnection(request);
            served = true;
        }
        if (!served) Refuse(request);
    }
}

// The refusal: the text on the caller's own socket, closed once sent or when the caller
// closes first.
void MainListener::Refuse(QTcpSocket* socket) {
    ++refusals_;
    socket->setParent(nullptr);
    const std::string_view text = texts::kNoNetDevices;
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [socket] {
        if (socket->bytesToWrite() == 0) socket->disconnectFromHost();
    });
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QTcpSocket::errorOccurred, socket, [socket](QAbstractSocket::SocketError) {
        socket->abort();
        socket->deleteLater();
    });
    socket->write(text.data(), static_cast<qint64>(text.size()));
}

}  // namespace navo
