// The main window's part of the devices: the status label and the Devices menu items
// ("Restart/Start", "Stop", "Set Main Server Port ...") of the system's main network
// listener, and the "Cassette Tape" window switch. The system owns the tape and its place
// on the real-hardware map; the menu makes the tape's window on first use, from the item
// or from the map's first touch of the tape.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

#include "devices/cassette_tape.h"
#include "devices/main_listener.h"
#include "devices/net_port.h"

class QAction;
class QLabel;
class QMainWindow;

namespace navo {

class CassetteWindow;
class ConsoleWindowServices;
class DevicePropsDialog;
class Platform;

// The main window's items; they outlive the menu.
struct DevicesMenuActions {
    QAction& ReStartTelNetServer;
    QAction& StopTelNetServer;
    QAction& MainListenPort;
    QAction& Cassette;
};

class DevicesMenu : public QObject {
    Q_OBJECT
public:
    // `tape` and `listener` are the system's; the map's uses of the tape make its window
    // (loaded, not shown) first, and the listener's status goes to the label, while the
    // menu lives. A new port goes to `ports` (MainListenPort), then `storePort` keeps it
    // with the main settings.
    DevicesMenu(QMainWindow& window, const DevicesMenuActions& actions, CassetteMapPorts& tape,
                MainListener& listener, NetPortPorts& ports, std::function<void()> storePort, Platform& host,
                ConsoleWindowServices& services, DevicePropsDialog* props);
    ~DevicesMenu() override;

private:
    void ShowStatus(const std::string& text);
    void AskPort();
    void SwitchCassette(bool show);
    CassetteWindow& EnsureCassetteWindow();

    QMainWindow& window_;
    DevicesMenuActions actions_;
    NetPortPorts& ports_;
    std::function<void()> storePort_;
    Platform& host_;
    ConsoleWindowServices& services_;
    DevicePropsDialog* props_;
    QLabel* status_;
    CassetteMapPorts& tapePorts_;
    CassetteTape& tape_;
    MainListener& listener_;
    QPointer<CassetteWindow> cassette_;
};

}  // namespace navo
