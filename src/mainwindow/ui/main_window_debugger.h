// The main window's side of the debugger: the machine control the debug console and the
// trace window use (go and reset through the front panel, the file dialog, the display
// refresh, the yield and the captions of the loaded windows), and the four debugger
// windows behind the Tools menu's items.
#pragma once

#include <memory>

#include "debugger/machine_control.h"
#include "debugger/ui/debugger_windows.h"
#include "core/file_name_service.h"
#include "mainwindow/front_panel_model.h"

namespace navo {

class MainWindowDebugger : public MachineControl {
public:
    MainWindowDebugger(Machine& m, Disassembler& dis, FrontPanelModel& panel, FileNameService& files,
                       DebuggerItems items);
    ~MainWindowDebugger() override;

    DebuggerWindows& Windows() { return *windows_; }

    void GoExe(uint32_t address, uint8_t bank) override { panel_.GoExe(address, bank); }
    void ResetExe() override { panel_.ResetExe(); }
    std::string GetFileName(std::string_view suggested, std::string_view openSave, std::string_view extension,
                            std::string_view dialogTitle) override {
        return files_.GetFileName(suggested, openSave, extension, dialogTitle);
    }
    void RefreshDisplay() override { windows_->RefreshMemoryView(); }
    void Yield() override { m_.Host.Yield(); }
    std::vector<std::string> FormCaptions() override;

private:
    Machine& m_;
    FrontPanelModel& panel_;
    FileNameService& files_;
    std::unique_ptr<DebuggerWindows> windows_;
};

}  // namespace navo
