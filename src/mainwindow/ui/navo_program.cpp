#include "mainwindow/ui/navo_program.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <memory>

#include "core/command_line.h"
#include "core/run_loop.h"
#include "core/host/end_signals.h"
#include "devices/ui/device_windows.h"
#include "devices/ui/devices_menu.h"
#include "ioconfig/ui/ioconfig_windows.h"
#include "mainwindow/host_system.h"
#include "mainwindow/main_texts.h"
#include "mainwindow/throttle.h"
#include "core/util/ui/end_without_questions.h"
#include "mainwindow/ui/help_menu.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/qt_box_service.h"
#include "mainwindow/ui/qt_file_dialog.h"
#include "mainwindow/ui/qt_platform.h"
#include "mainwindow/user_system_disk.h"
#include "system/navo_system.h"
#include "terminals/ui/crt_dialogs.h"
#include "terminals/ui/terminal_windows.h"

namespace navo {

namespace {

// Passes per call of the run loop while the machine runs; the passes yield as the
// throttle says, so this only bounds how long the loop stays in one call.
constexpr uint64_t kPassesPerCall = 1u << 20;
// Longest wait for events while the machine is stopped.
constexpr int kStoppedWakeMs = 50;

// What the console windows ask of the main window: its file chooser and its help.
class MainWindowConsoleServices : public ConsoleWindowServices {
public:
    MainWindowConsoleServices(MainWindow& window, Platform& host) : window_(window), host_(host) {}
    std::string GetFileName(std::string_view suggested, std::string_view openSave,
                            std::string_view extension) override {
        return window_.GetFileName(suggested, openSave, extension);
    }
    void ShowHelp(int context) override { ShowHelpContext(host_, context); }

private:
    MainWindow& window_;
    Platform& host_;
};

// The CRT default definition files live in the per-user data folder.
std::string DefaultFilesFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(folder);
    return folder.toStdString();
}

// The user's own copy of the system disk, in the same folder, made when none is there.
void ProvideSystemDiskCopy() {
    const UserSystemDisk disk = ProvideUserSystemDisk(
        ShippedSystemDiskPath(QCoreApplication::applicationDirPath().toStdString()), DefaultFilesFolder());
    if (disk.Result == UserSystemDisk::Outcome::Failed)
        std::fprintf(stderr, "%s%s\n", texts::kUserSystemDiskFailed, disk.Error.c_str());
}

}  // namespace

void RunMainLoop(Machine& m, QtPlatform& host) {
    QTimer wake;
    wake.start(kStoppedWakeMs);
    while (!m.Run.QuitRequested) {
        if (m.Run.Running) {
            RunWhileRunning(m, kPassesPerCall);
        } else {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            host.Settle();
        }
    }
}

int RunNavo(const QStringList& arguments) {
    const std::string profile = ProfileNameFromCommandLine(arguments.join(QLatin1Char(' ')).toStdString());

    // A signal that asks the program to end is noted from here on; the event loop acts on
    // it once the window is there to close. The end outlives every window, so that a box
    // one shows as it closes is dismissed too.
    EndSignals endSignals;
    EndWithoutQuestions end;

    QtBoxService boxes;
    QtPlatform host(profile, boxes);
    NavoSystem sys(host);
    Machine& m = sys.M;
    IoSystem& io = sys.Io;
    m.ProfileName = profile;
    host.AttachMachine(&m);
    // The guest's output reaches the devices' files whenever the machine yields or waits.
    host.OnSettle = [&sys] { sys.FlushOutputs(); };
    m.Run.TraceShowDisassembly = true;

    QtFileDialogRunner fileDialog(host);
    MainWindow window(sys, host, fileDialog);
    MainWindowConsoleServices consoleServices(window, host);
    TerminalWindows terminals(m, io.Devices, consoleServices, DefaultFilesFolder(),
                              StandardCrtDialogs(host, consoleServices));
    NetPortPorts& netPorts = sys.NetPorts;
    DeviceWindows deviceWindows(m, io.Devices, consoleServices, &terminals, netPorts, sys.Printers);
    io.Devices.ConsoleWindows = &deviceWindows;
    IoConfigWindows ioConfig(window, m, io, &sys.Boards.RealHard.TUARTBoard, &sys.Floppies,
                             {[&window](std::string_view openSave, std::string_view kind) {
                                  return window.Files().GetFileName("", openSave, kind, "Default");
                              },
                              [&window] { return window.Files().FileTitle(); },
                              [&window] { return static_cast<int>(window.Settings().MaxCRTs); }});
    io.Devices.PropsDialog = &ioConfig;
    sys.Floppies.DSfdc1.MachineReset = [&window] { window.PanelModel().ResetExe(); };
    // The operating-system check comes first in the window's loading.
    if (!CheckHostSystem(host, ReadHostSystemName())) return 1;
    ProvideSystemDiskCopy();
    window.Load();
    // From here the window's unload saves what it loaded: a signal's end may close it. A box
    // of the start-up is dismissed at once; the window closes once the start-up is done.
    const std::unique_ptr<QSocketNotifier> notice = WatchEndSignals(end, [&window] { window.close(); });
    const MainMenus& menus = window.Menus();
    DevicesMenu devicesMenu(window, {*menus.mnuReStartTelNetServer, *menus.mnuStopTelNetServer,
                                     *menus.mnuMainListenPort, *menus.mnuCassette},
                            sys.TapePorts, sys.Listener, netPorts,
                            [&sys] { sys.WriteMainSetting("Devices", "MainListenPort"); }, host, consoleServices,
                            io.Devices.PropsDialog);
    window.show();

    FrontPanelModel& panel = window.PanelModel();
    panel.SetStatus(texts::kStatusInitializing);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    window.repaint();
    sys.InitMachine();
    panel.UpdateCaption(texts::kCaptionReady);
    QApplication::restoreOverrideCursor();
    window.repaint();
    panel.SetThrottle(kThrottleFastest);
    m.Run.StopRequest = false;
    panel.SetHaltFactor(kHaltFactorStart);

    RunMainLoop(m, host);
    return 0;
}

}  // namespace navo
