// The I/O configuration items of the main window's menus and the dialogs behind them:
// File "Load Interrupt Assignments ..." and "Load Interrupt Reset Values ..." (straight
// into the machine), Devices > Configure "Interrupt Assignments and Reset Values ..." and
// "Remap IO Ports ...", "I/O Devices Assignments...", Devices "Generic Devices ...", and the
// I/O properties dialog that
// the device layer opens.
#pragma once

#include <QMainWindow>
#include <functional>
#include <string>
#include <string_view>

#include "core/machine.h"
#include "disks/floppy_config.h"
#include "iobus/io_system.h"
#include "iobus/device_props_dialog.h"

namespace navo {

class TUART;

class IoConfigWindows : public DevicePropsDialog {
public:
    struct Hooks {
        // The main window's file dialog for a kind ("PIO", "IDA", "IRS"); "" when cancelled.
        std::function<std::string(std::string_view openSave, std::string_view kind)> GetFileName;
        // The title (name without folder) of the file chosen last.
        std::function<std::string()> FileTitle;
        std::function<int()> MaxCRTs;
    };
    // Adds the items to the window's menus, found by their object names.
    // `tuart` and `floppies` are the machine's boards; null where a board is absent (the
    // dialogs then leave its fields out, the Intel and DSFDCone tabs disabled).
    IoConfigWindows(QMainWindow& window, Machine& m, IoSystem& io, TUART* tuart, FloppyConfig* floppies,
                    Hooks hooks);

    bool ShowIOProps(DevicePropsValues& values) override;

    void ShowDevices();
    // The board configuration dialog; afterwards the switch bytes go to the 16/64FDC board.
    void ShowIOConfig();
    void ShowInterrupts();
    void ShowRemap();
    void LoadAssignmentsDirect();
    void LoadResetSettingsDirect();

private:
    QMainWindow& window_;
    Machine& m_;
    IoSystem& io_;
    TUART* tuart_;
    FloppyConfig* floppies_;
    Hooks hooks_;
};

}  // namespace navo
