#pragma once
// The hand-operated switch-and-lamp panels: up to 255 small panels, each bound to an
// input port, an output port or both, as the device itself or as a monitor of the real
// device, optionally holding the IN or OUT until the user releases it. This is the model
// of the panel window: the panel records, what every frame, lamp, switch and text of the
// window shows (positions in twips), the four operations of the port bus, the I/O wait,
// the user's clicks and drags, the properties procedure, panel files and the settings of
// section "HandIO". The Qt window draws it and forwards the user's input.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/machine.h"
#include "core/settings_table.h"
#include "iobus/hand_panel_ports.h"
#include "iobus/hand_panel_record.h"
#include "iobus/port_router.h"

namespace navo {

struct PanelPropsValues;

// What a frame of the window shows. Frame 0 is the drag copy.
struct PanelFrame {
    std::string Caption;
    float Left = 0;
    float Top = 0;
    float Width = 0;
    bool Visible = false;
    bool ShowsSwitches = false;  // switches shown, lamps hidden
    // The lamp and the switch of each LED, left to right (the leftmost shows bit 7).
    std::array<uint32_t, 8> LampColour{};
    std::array<uint32_t, 8> SwitchColour{};
    std::string HexText;
    std::string DecimalText;
    bool HexShown = false;
    bool DecimalShown = false;
    float HexLeft = 0;
    float DecimalLeft = 0;
};

// One of the two port-address displays.
struct AddressDisplay {
    std::array<uint32_t, 8> LampColour{};
    std::string HexText;
    std::string DecimalText;
    float Width = 0;
    float HexLeft = 0;
    float DecimalLeft = 0;
};

// Where the window stands; a field the settings store does not hold is left to the view.
struct PanelWindowPlacement {
    float Left = 0;
    float Top = 0;
    float Width = 0;
    float Height = 0;
    int State = 0;  // 0 normal, 1 minimised, 2 maximised
    bool HasLeft = false, HasTop = false, HasWidth = false, HasHeight = false, HasState = false;
};

// What the window shows changes; the model calls these after it has changed.
class HandPanelsView {
public:
    virtual ~HandPanelsView() = default;
    virtual void PanelCreated(int panel) = 0;
    virtual void PanelChanged(int panel) = 0;
    virtual void PanelRaised(int panel) = 0;
    // Every panel but panel 0 is gone.
    virtual void PanelsRemoved() = 0;
    virtual void AddressChanged() = 0;
    virtual void IOWaitChanged() = 0;
    // A panel file brought a window size.
    virtual void WindowSizeChanged() = 0;
    // Machine initialisation closes the window; the view closes, which ends in Close().
    virtual void CloseWindow() = 0;
};

// The mouse button of a press on a panel frame.
enum class PanelButton { Left, Right, Other };

class HandPanels : public HandPanelPorts {
public:
    HandPanels(Machine& m, PortRouter& router);
    HandPanels(const HandPanels&) = delete;
    HandPanels& operator=(const HandPanels&) = delete;

    // ---- Window life cycle
    // The window's load: settings read, panels 1 to NumberOfIOPanels made and bound.
    void Open();
    // The window's unload: settings saved, every wait ended, every port unbound.
    void Close();
    bool IsOpen() const { return open_; }
    void AttachView(HandPanelsView* view) { view_ = view; }
    // The view's place and state; the view keeps it current before Close().
    PanelWindowPlacement Placement;
    // The window's size as a panel file holds it, in twips.
    float WindowWidth = kFirstWindowWidth;
    float WindowHeight = kFirstWindowHeight;

    // ---- HandPanelPorts, called by the port router
    uint8_t InputFromPanel(uint8_t panel) override;
    void OutputToPanel(uint8_t panel, uint8_t value) override;
    uint8_t DisplayInputOnPanel(uint8_t panel, uint8_t value) override;
    uint8_t DisplayOutputOnPanel(uint8_t panel, uint8_t value) override;
    void ClosePanelWindow() override;

    // ---- Panels
    std::array<IOPanelRecord, kPanelSlots> IOPanels;
    uint8_t NumberOfIOPanels = 0;
    uint8_t MaxIOPanels = kDefaultMaxIOPanels;
    // Panels that exist, panel 0 included.
    int PanelCount() const { return panelCount_; }
    const PanelFrame& Frame(int panel) const { return frames_[static_cast<std::size_t>(panel)]; }
    const AddressDisplay& InputAddress() const { return inputAddress_; }
    const AddressDisplay& OutputAddress() const { return outputAddress_; }
    uint32_t ReadLampColour() const { return readLamp_; }
    uint32_t WriteLampColour() const { return writeLamp_; }

    void CreateIOPanel(int panel);
    // "Create New Panel": a new panel unless MaxIOPanels exist (then a message). Every new
    // panel opens at the one first place, in front of the panels already there; the user
    // drags it where it belongs.
    void CreateNewPanel();
    void DeleteAllPanels();
    void ResetPanelRecord(int index);
    void ResetAllPanelRecords();
    void ShowPanelValue(int panel, bool inputColours);
    void ShowPanelValue(int panel, bool inputColours, uint8_t value);
    void RefreshPanelLayout(int panel);
    uint8_t ReadSwitchValue(int panel) const;
    bool PanelShowsInputColours(int panel) const;

    // ---- The user
    // A click on switch n (panel n div 8).
    void ClickSwitch(int led);
    // The I/O-wait button: a waiting IN or OUT goes on.
    void CancelIOWait();
    // The wait holds an IN or OUT until the user releases it; false: it ends at once
    // (a run without a user).
    bool WaitsForUser = true;

    bool MovingLocked = true;
    void SetMovingLocked(bool locked) { MovingLocked = locked; }
    int MovingPanel = -1;
    int SelectedPanel = 0;
    // Mouse on frame `panel`, at (x, y) twips from its top-left corner.
    void PressPanel(int panel, PanelButton button, float x, float y);
    void MovePanel(int panel, float x, float y);
    // `innerWidth` and `innerHeight`: the window's inner area in twips.
    void ReleasePanel(int panel, float innerWidth, float innerHeight);

    // The pop-up menu offers "Properties" only while no IN or OUT waits.
    bool PropertiesOffered() const { return !m_.Run.IOWaitActive; }
    // The pop-up's "Allow Modify" choice.
    void SetAllowModify(int panel, bool allow);
    // The properties procedure: the dialog's values for a panel, and a confirmed dialog's
    // values applied to the panel and its port bindings.
    PanelPropsValues PropertiesOf(int panel) const;
    void ApplyProperties(int panel, const PanelPropsValues& values);
    // Port in use by the input (output) role of a panel 1 to NumberOfIOPanels; -1 never.
    bool InPortInUse(int port) const;
    bool OutPortInUse(int port) const;

    // ---- Panel files. The paths come from the file dialog; "" means cancelled.
    // "Load From File ...": the file's panels replace the window's; false when none came.
    bool LoadFromFile(const std::string& path);
    // "Save to File ..."; false when nothing was written.
    bool SaveToFile(const std::string& path);
    bool OpenPanelsFile(const std::string& path);
    bool ReadPanelsFile(const std::string& path);
    bool WritePanelsFile(const std::string& path);

    // The port bindings, as the router holds them.
    std::array<PanelPortEntry, 256>& InPortPanels() { return router_.InPortPanels; }
    std::array<PanelPortEntry, 256>& OutPortPanels() { return router_.OutPortPanels; }

private:
    bool IsUserPanel(int panel) const { return panel >= 1 && panel < panelCount_; }
    void SetLed(int led, bool on, uint32_t onColour, uint32_t offColour);
    void ShowPortAddress(int panel, bool input);
    // Holds the caller until the user ends the wait; false when the panels went away
    // meanwhile (deleted or the window closed).
    bool IOWait();
    void RemovePanels();
    void ResetAddressDisplays();
    // A binding to a panel that does not exist is no binding.
    void DropBindingsToMissingPanels();
    void ReadWindowSettings();
    void ReadPanelSettings(int panel);
    void SavePanelSettings(int panel);
    void SaveWindowSettings();
    // The rows of the window's counts and of one panel's keys in section "HandIO".
    std::array<SettingsField, 3> CountFields();
    std::array<SettingsField, 16> PanelFields(int panel);
    void Changed(int panel) {
        if (view_ != nullptr) view_->PanelChanged(panel);
    }

    Machine& m_;
    PortRouter& router_;
    HandPanelsView* view_ = nullptr;
    bool open_ = false;
    int panelCount_ = 0;
    // Counts deletions of all panels, so a wait can tell its panel went away.
    uint32_t generation_ = 0;
    std::array<PanelFrame, kPanelSlots> frames_{};
    AddressDisplay inputAddress_;
    AddressDisplay outputAddress_;
    uint32_t readLamp_ = kReadLampIdle;
    uint32_t writeLamp_ = kWriteLampIdle;
    float dragOriginX_ = 0, dragOriginY_ = 0;
    float dragTargetLeft_ = 0, dragTargetTop_ = 0;
};

}  // namespace navo
