// The host of the machine under Qt: the settings store of the profile, the yield that
// dispatches pending events, the message and input boxes and the 15 window timers of the
// machine's timers. The front panel is the main window's own (FrontPanelWidget). Every
// yield and wait first settles the devices' output (OnSettle), as navo-cpmrun's host does.
#pragma once

#include <QTimer>
#include <array>
#include <functional>
#include <string>

#include "core/machine.h"
#include "core/platform.h"
#include "core/yield_gate.h"
#include "mainwindow/box_service.h"
#include "mainwindow/ui/qt_settings_store.h"

namespace navo {

class QtPlatform : public Platform {
public:
    QtPlatform(std::string_view profileName, BoxService& boxes);
    QtPlatform(const QtPlatform&) = delete;
    QtPlatform& operator=(const QtPlatform&) = delete;

    // The machine whose timers the window timers drive; may be null.
    void AttachMachine(Machine* machine) { machine_ = machine; }

    QtSettingsStore& Settings() { return settings_; }
    BoxService& Boxes() { return boxes_; }
    const QTimer& WindowTimer(int index) const { return windowTimers_.at(static_cast<std::size_t>(index)); }

    std::string ReadSetting(std::string_view section, std::string_view key,
                            std::string_view defaultValue) override;
    void WriteSetting(std::string_view section, std::string_view key, std::string_view value) override;
    void Yield() override;
    void YieldWaiting() override;
    void YieldInPortAccess() override {
        if (portYields_.Open()) Yield();
    }
    MsgResult MessageBox(std::string_view text, std::string_view title, MsgButtons buttons,
                         MsgIcon icon) override;
    std::string InputBox(std::string_view prompt, std::string_view title,
                         std::string_view defaultAnswer) override;
    bool IsFormOpen(std::string_view caption) const override;
    void SetWindowTimer(int index, int32_t intervalMs, bool running) override;

    // Runs first in every yield and wait, and in Settle: the program hands the output the
    // devices still hold in buffers to their files here (NavoSystem::FlushOutputs), so that
    // the guest's bytes are in them while it waits and a failing file shows its box then.
    std::function<void()> OnSettle;
    void Settle() {
        if (OnSettle) OnSettle();
    }

private:
    QtSettingsStore settings_;
    BoxService& boxes_;
    Machine* machine_ = nullptr;
    std::array<QTimer, kTsTimerCount> windowTimers_;
    YieldGate portYields_{kPortYieldInterval};
};

}  // namespace navo
