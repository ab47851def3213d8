// The cassette tape window ("Cassette Tape"): the tape's buttons and label and its
// Settings menu; one window for the whole machine, shown and closed from the Devices menu.
#pragma once

#include <functional>

#include "devices/cassette_tape.h"
#include "iobus/ui/console_window.h"

class QLabel;
class QPushButton;

namespace navo {

class DevicePropsDialog;

class CassetteWindow : public ConsoleWindow, public CassetteView {
    Q_OBJECT
public:
    CassetteWindow(CassetteTape& tape, Platform& host, ConsoleWindowServices& services, DevicePropsDialog* props,
                   QWidget* parent = nullptr);
    ~CassetteWindow() override;

    // Loaded (the tape's settings read) without being shown, as a first use by the ports does.
    void LoadWindow();
    void ShowWindow();
    void ModelChanged() override;
    // Called when the window unloads (the Devices menu clears its check mark).
    std::function<void()> OnUnload;

protected:
    void UnloadWindow() override;

private:
    CassetteTape& tape_;
    ConsoleWindowServices& services_;
    DevicePropsDialog* props_;
    QLabel* label_;
    QPushButton* record_;
    LineMenus line_;
    bool loaded_ = false;
};

}  // namespace navo
