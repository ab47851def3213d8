#pragma once
// A scriptable host for machine tests: records message boxes, status texts, stop
// refreshes and yields, answers input boxes from a queue, and can run a callback inside
// each yield to play the part of a window event. It is the machine's front panel too
// once attached (MachineTest does so).

#include <deque>
#include <ostream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/headless_platform.h"

namespace navo {

// The run button's state by name in test messages.
inline void PrintTo(RunButton button, std::ostream* os) {
    constexpr const char* kNames[] = {"Run", "Step", "Cont", "Stop", "Wait"};
    *os << kNames[static_cast<int>(button)];
}

}  // namespace navo

namespace navo::testing {

class FakePlatform : public HeadlessPlatform {
public:
    struct Box {
        std::string Text;
        std::string Title;
        std::string Proposed;  // an input box's proposed answer
    };

    void Yield() override {
        ++Yields;
        if (OnYield) OnYield();
    }
    MsgResult MessageBox(std::string_view text, std::string_view title, MsgButtons,
                         MsgIcon) override {
        Boxes.push_back({std::string(text), std::string(title), {}});
        return NextMessageAnswer;
    }
    std::string InputBox(std::string_view prompt, std::string_view title,
                         std::string_view proposed) override {
        Prompts.push_back({std::string(prompt), std::string(title), std::string(proposed)});
        if (InputAnswers.empty()) return "";
        std::string answer = InputAnswers.front();
        InputAnswers.pop_front();
        return answer;
    }
    void SetStatusText(std::string_view text) override {
        HeadlessPlatform::SetStatusText(text);
        StatusHistory.emplace_back(text);
    }
    void StopRefresh(RunButton button) override { StopRefreshes.push_back(button); }
    void RefreshFrontPanel() override { ++Refreshes; }
    bool IsFormOpen(std::string_view caption) const override { return OpenWindows.count(std::string(caption)) != 0; }
    void DeviceFailed(const DeviceFailure& failure) override { Failures.push_back(failure); }

    // The stored settings, for checks.
    const auto& Settings() const { return settings_; }

    int Yields = 0;
    std::function<void()> OnYield;
    std::vector<Box> Boxes;
    std::vector<Box> Prompts;
    std::deque<std::string> InputAnswers;
    MsgResult NextMessageAnswer = MsgResult::Ok;
    std::vector<std::string> StatusHistory;
    std::vector<RunButton> StopRefreshes;
    int Refreshes = 0;
    std::set<std::string> OpenWindows;  // captions of the windows that count as open
    std::vector<DeviceFailure> Failures;  // what the devices told, in order
};

}  // namespace navo::testing
