#include "mainwindow/boot_command.h"

#include "disks/disk_system.h"
#include "disks/disk_texts.h"
#include "iobus/bus_reset.h"
#include "mainwindow/front_panel_model.h"
#include "core/main_settings.h"
#include "mainwindow/main_texts.h"
#include "system/navo_system.h"

namespace navo {

BootResult BootClick(FrontPanelModel& panel, FrontPanelView& view, NavoSystem& sys, const MainSettings& s) {
    Machine& m = sys.M;
    IoSystem& io = sys.Io;
    panel.SetStatus(texts::kStatusBooting);
    view.RepaintNow();

    const BootOutcome out = sys.BootDriveA(BootValuesOf(s));
    // Once sectors were loaded the display shows them, whether the load ended well or not.
    if (out.Result == BootResult::Loaded || out.Result == BootResult::LoadFailed) view.RefreshDisplay();
    if (out.Result != BootResult::Loaded) {
        m.Host.MessageBox(out.Message, texts::kTitleBootError);
        panel.SetStatus(texts::kStatusStopped);
        if (out.Result == BootResult::ReadFailed) view.FocusDummy();
        return out.Result;
    }

    if (m.Run.SingleStep) {
        panel.StartOrShowPosition();
        return out.Result;
    }
    panel.StartRun();
    DeviceLayer& devices = io.Devices;
    if (devices.ConsoleTypes[0] == ConsoleGeneric) {
        devices.ConsoleTypes[0] = ConsoleTTY;
        InitConsoleTerminal(m, io, 0);
    }
    devices.ActiveConsole = 0;
    panel.ShowSystemConsole();
    return out.Result;
}

}  // namespace navo
