#pragma once
// A machine whose port router reaches an open set of hand-operated panels, with helpers
// that make and bind panels as the window's menu and properties dialog would.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "io_fixture.h"
#include "iobus/hand_panels.h"
#include "iobus/panel_props.h"

namespace navo::testing {

// Counts what the model tells its window.
class RecordingPanelsView : public HandPanelsView {
public:
    void PanelCreated(int) override { ++Created; }
    void PanelChanged(int) override { ++Changes; }
    void PanelRaised(int panel) override { Raised.push_back(panel); }
    void PanelsRemoved() override { ++Removals; }
    void AddressChanged() override { ++AddressChanges; }
    void IOWaitChanged() override { ++WaitChanges; }
    void WindowSizeChanged() override { ++SizeChanges; }
    void CloseWindow() override { ++CloseRequests; }
    int Created = 0, Changes = 0, Removals = 0, AddressChanges = 0, WaitChanges = 0, SizeChanges = 0,
        CloseRequests = 0;
    std::vector<int> Raised;
};

// Binds panel p to `port` as the properties dialog would on OK.
inline void BindPanel(HandPanels& panels, int p, int port, bool input, bool output, bool monitorOnly = false,
                      bool wait = false) {
    PanelPropsValues v = panels.PropertiesOf(p);
    v.Confirmed = true;
    v.PanelPort = port;
    v.Input = input;
    v.Output = output;
    v.InMonitorOnly = v.OutMonitorOnly = monitorOnly;
    v.InDoIOWait = v.OutDoIOWait = wait;
    panels.ApplyProperties(p, v);
}

class HandPanelsTest : public IoTest {
protected:
    HandPanelsTest() : panels(m, io.Router) {
        io.Router.Panels = &panels;
        m.Run.FastMode = false;
        panels.Open();
    }
    ~HandPanelsTest() override {
        io.Router.Panels = nullptr;
        std::error_code ignored;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
    }

    // A new panel with its roles on `port` as the properties dialog would confirm them.
    int AddPanel(int port, bool input, bool output, bool monitorOnly = false, bool wait = false) {
        panels.CreateNewPanel();
        const int p = panels.PanelCount() - 1;
        Bind(p, port, input, output, monitorOnly, wait);
        return p;
    }
    void Bind(int p, int port, bool input, bool output, bool monitorOnly = false, bool wait = false) {
        BindPanel(panels, p, port, input, output, monitorOnly, wait);
    }

    // A scratch folder of this test, removed with it.
    std::string Path(const std::string& name) {
        if (dir_.empty()) {
            dir_ = std::filesystem::temp_directory_path() /
                   ("navo-panels-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
            std::filesystem::create_directories(dir_);
        }
        return (dir_ / name).string();
    }

    HandPanels panels;

private:
    std::filesystem::path dir_;
};

}  // namespace navo::testing
