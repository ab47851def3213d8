#include "devices/ui/devices_menu.h"

#include <QAction>
#include <QFontMetrics>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

#include "devices/ui/cassette_window.h"
#include "core/number_dialogs.h"

namespace navo {

DevicesMenu::DevicesMenu(QMainWindow& window, const DevicesMenuActions& actions, CassetteMapPorts& tape,
                         MainListener& listener, NetPortPorts& ports, std::function<void()> storePort,
                         Platform& host, ConsoleWindowServices& services, DevicePropsDialog* props)
    : window_(window), actions_(actions), ports_(ports), storePort_(std::move(storePort)), host_(host),
      services_(services), props_(props), status_(new QLabel(QStringLiteral("Main Network Server is stopped"))),
      tapePorts_(tape), tape_(tape.Tape()), listener_(listener) {
    listener_.SetStatusSink([this](const std::string& t) { ShowStatus(t); });
    tapePorts_.BeforeUse = [this] { EnsureCassetteWindow(); };
    status_->setObjectName(QStringLiteral("lblWinsockStatus"));
    window_.statusBar()->addWidget(status_, 1);
    connect(&actions_.ReStartTelNetServer, &QAction::triggered, this, [this] {
        listener_.StopMainServer();
        listener_.StartMainServer();
    });
    connect(&actions_.StopTelNetServer, &QAction::triggered, this, [this] { listener_.StopMainServer(); });
    connect(&actions_.MainListenPort, &QAction::triggered, this, &DevicesMenu::AskPort);
    connect(&actions_.Cassette, &QAction::triggered, this, [this](bool checked) { SwitchCassette(checked); });
}

DevicesMenu::~DevicesMenu() {
    listener_.SetStatusSink(nullptr);
    tapePorts_.BeforeUse = nullptr;
    if (cassette_ != nullptr) {
        cassette_->close();
        delete cassette_.data();
    }
}

// The window unloads when it closes and is then gone, so the map finds no window of its
// caption until the menu or a port makes it again.
CassetteWindow& DevicesMenu::EnsureCassetteWindow() {
    if (cassette_ == nullptr) {
        cassette_ = new CassetteWindow(tape_, host_, services_, props_);
        cassette_->setAttribute(Qt::WA_DeleteOnClose);
        cassette_->OnUnload = [this] { actions_.Cassette.setChecked(false); };
        cassette_->LoadWindow();
    }
    return *cassette_;
}

void DevicesMenu::ShowStatus(const std::string& text) {
    const QString t = QString::fromStdString(text);
    status_->setText(t);
    const bool fits = QFontMetrics(status_->font()).horizontalAdvance(t) <= status_->width();
    status_->setToolTip(fits ? QString() : t);
}

void DevicesMenu::AskPort() {
    const std::optional<int32_t> port = AskNumber(host_, kMainListenPortDialog, ports_.MainListenPort);
    if (!port) return;
    ports_.MainListenPort = *port;
    if (storePort_) storePort_();
    listener_.StopMainServer();
    listener_.StartMainServer();
}

void DevicesMenu::SwitchCassette(bool show) {
    if (show) EnsureCassetteWindow().ShowWindow();
    else if (cassette_ != nullptr) cassette_->close();
}

}  // namespace navo
