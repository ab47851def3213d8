// The main window's network listener: one TCP port for all network ports in Child mode.
// Each request goes to the first device number whose network port is a child with a
// closed socket; when none is free the caller gets "No NET devices availible" on a socket
// of its own, which is then closed. It binds 127.0.0.1 unless the setting "ListenAddress"
// of section "Devices" names another address. Its state goes to a status line.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <functional>
#include <string>

#include "devices/net_port.h"

namespace navo {

class DeviceLayer;

class MainListener {
public:
    // `status` receives the label's text: status, " - ", detail (none: not shown).
    MainListener(DeviceLayer& devices, NetPortPorts& ports, std::function<void(const std::string&)> status = {});
    ~MainListener();
    MainListener(const MainListener&) = delete;
    MainListener& operator=(const MainListener&) = delete;

    // The front end in use shows the status (navo's label, navo-cpmrun's standard error).
    void SetStatusSink(std::function<void(const std::string&)> status) { status_ = std::move(status); }
    void StartMainServer();
    void StopMainServer();
    // Closes the server without a status, as the end of the run does.
    void Close();
    bool Listening() const { return server_ != nullptr && server_->isListening(); }
    int Refusals() const { return refusals_; }

private:
    void ConnectionRequest();
    void Refuse(QTcpSocket* socket);
    void ShowStatus(const std::string& status, const std::string& detail);

    DeviceLayer& devices_;
    NetPortPorts& ports_;
    std::function<void(const std::string&)> status_;
    QObject context_;
    QPointer<QTcpServer> server_;
    int lastPort_ = 0;
    int refusals_ = 0;
};

}  // namespace navo
