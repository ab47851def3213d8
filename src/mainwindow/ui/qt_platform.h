// The host of the machine under Qt: the settings store of the profile, the yield that
// dispatches pending events, the message and input boxes, the 15 window timers of the
// machine's timers, and the main window's status, caption and lamps.
#pragma once

#include <QTimer>
#include <array>
#include <string>

#include "core/machine.h"
#include "core/platform.h"
#include "mainwindow/box_service.h"
#include "mainwindow/ui/qt_settings_store.h"

namespace navo {

// What the platform asks of the main window.
class PlatformWindow {
public:
    virtual ~PlatformWindow() = default;
    virtual void SetStatusText(std::string_view text) = 0;
    virtual std::string StatusText() const = 0;
    virtual void UpdateCaption(std::string_view word) = 0;
    virtual void StopRefresh(std::string_view runButtonWord) = 0;
    virtual void RefreshFrontPanel() = 0;
    virtual void SetSodLamp(bool on) = 0;
    virtual void SetIOWaitLamps(bool active) = 0;
};

class QtPlatform : public Platform {
public:
    QtPlatform(std::string_view profileName, BoxService& boxes);
    QtPlatform(const QtPlatform&) = delete;
    QtPlatform& operator=(const QtPlatform&) = delete;

    // The machine whose timers the window timers drive, and the window that shows the
    // status; either may be null.
    void AttachMachine(Machine* machine) { machine_ = machine; }
    void AttachWindow(PlatformWindow* window) { window_ = window; }

    QtSettingsStore& Settings() { return settings_; }
    BoxService& Boxes() { return boxes_; }
    const QTimer& WindowTimer(int index) const { return windowTimers_.at(static_cast<std::size_t>(index)); }

    std::string ReadSetting(std::string_view section, std::string_view key,
                            std::string_view defaultValue) override;
    void WriteSetting(std::string_view section, std::string_view key, std::string_view value) override;
    void Yield() override;
    void YieldWaiting() override;
    MsgResult MessageBox(std::string_view text, std::string_view title, MsgButtons buttons,
                         MsgIcon icon) override;
    std::string InputBox(std::string_view prompt, std::string_view title,
                         std::string_view defaultAnswer) override;
    void SetStatusText(std::string_view text) override;
    std::string StatusText() const override;
    void UpdateCaption(std::string_view word) override;
    void StopRefresh(std::string_view runButtonWord) override;
    void RefreshFrontPanel() override;
    bool IsFormOpen(std::string_view caption) const override;
    void SetWindowTimer(int index, int32_t intervalMs, bool running) override;
    void SetSodLamp(bool on) override;
    void SetIOWaitLamps(bool active, bool panelShown) override;

private:
    QtSettingsStore settings_;
    BoxService& boxes_;
    Machine* machine_ = nullptr;
    PlatformWindow* window_ = nullptr;
    std::string status_;  // while no window is attached
    std::array<QTimer, kTsTimerCount> windowTimers_;
};

}  // namespace navo
