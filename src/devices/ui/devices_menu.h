// The main window's part of the devices: the main network listener with its status label
// and its Devices menu items ("Restart/Start", "Stop", "Set Main Server Port ..."), and the
// "Cassette Tape" window switch. The tape itself exists for the whole run, so the
// real-hardware map always has it; its window is made on first use.
#pragma once

#include <QObject>
#include <QPointer>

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
class DeviceLayer;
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
    // `mainListenPort` is the main settings' value; a new port is stored there and under
    // "Devices"/"MainListenPort".
    DevicesMenu(QMainWindow& window, const DevicesMenuActions& actions, DeviceLayer& devices, NetPortPorts& ports,
                int32_t& mainListenPort, Platform& host, ConsoleWindowServices& services, DevicePropsDialog* props);
    ~DevicesMenu() override;

    CassetteTape& Tape() { return tape_; }
    // What the real-hardware map reaches: the tape, its window made (loaded, not shown) on
    // first use.
    CassettePorts& CassettePortsOfMap() { return ports_for_map_; }
    MainListener& Listener() { return listener_; }

private:
    void ShowStatus(const std::string& text);
    void AskPort();
    void SwitchCassette(bool show);
    CassetteWindow& EnsureCassetteWindow();

    class MapPorts : public CassettePorts {
    public:
        explicit MapPorts(DevicesMenu& menu) : menu_(menu) {}
        bool IsInputReady() override { return Tape().IsInputReady(); }
        bool IsOutputReady() override { return Tape().IsOutputReady(); }
        uint8_t StatusByte() override { return Tape().StatusByte(); }
        uint8_t InputByte() override { return Tape().InputByte(); }
        void OutPutByte(uint8_t& value) override { Tape().OutPutByte(value); }
        void ControlACR(uint8_t value) override { Tape().ControlACR(value); }

    private:
        CassetteTape& Tape();
        DevicesMenu& menu_;
    };

    QMainWindow& window_;
    DevicesMenuActions actions_;
    NetPortPorts& ports_;
    int32_t& mainListenPort_;
    Platform& host_;
    ConsoleWindowServices& services_;
    DevicePropsDialog* props_;
    QLabel* status_;
    MainListener listener_;
    CassetteTape tape_;
    QPointer<CassetteWindow> cassette_;
    MapPorts ports_for_map_{*this};
};

}  // namespace navo
