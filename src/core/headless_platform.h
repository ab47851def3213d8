#pragma once
// A platform without windows: settings kept in memory, yields that do nothing, message
// boxes written to standard error (a line break in their text as a line break) and
// answered with their first button, and a front panel that only keeps its status text
// and lamps (attach it with Machine::AttachPanel).
// Used by the exerciser runner and as the base of the tests' fake.

#include <array>
#include <map>
#include <string>

#include "core/front_panel.h"
#include "core/platform.h"

namespace navo {

class HeadlessPlatform : public Platform, public FrontPanel {
public:
    std::string ReadSetting(std::string_view section, std::string_view key,
                            std::string_view defaultValue) override;
    void WriteSetting(std::string_view section, std::string_view key, std::string_view value) override;
    void Yield() override {}
    MsgResult MessageBox(std::string_view text, std::string_view title, MsgButtons buttons,
                         MsgIcon icon) override;
    std::string InputBox(std::string_view prompt, std::string_view title,
                         std::string_view defaultAnswer) override;
    bool IsFormOpen(std::string_view) const override { return false; }
    void SetWindowTimer(int index, int32_t intervalMs, bool running) override;

    // FrontPanel
    void SetStatusText(std::string_view text) override { status_ = text; }
    void SetSodLamp(bool on) override { sodLamp_ = on; }
    void SetIOWaitLamp(bool on) override { ioWaitLamp_ = on; }
    std::string StatusText() const { return status_; }

    struct WindowTimerState {
        int32_t IntervalMs = 0;
        bool Running = false;
    };
    // What the machine asked of its window timers and lamps (nothing ticks here).
    const WindowTimerState& WindowTimer(int index) const { return windowTimers_.at(index); }
    bool SodLamp() const { return sodLamp_; }
    bool IOWaitLamp() const { return ioWaitLamp_; }

protected:
    std::map<std::string, std::string, std::less<>> settings_;
    std::string status_;
    std::array<WindowTimerState, 15> windowTimers_{};
    bool sodLamp_ = false;
    bool ioWaitLamp_ = false;
};

}  // namespace navo
