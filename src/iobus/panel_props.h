#pragma once
// The panel properties dialog as a model: the values it exchanges with the panel window
// and the state of each of its controls, with the checks it makes while the user types
// and when the user confirms. The Qt dialog shows this state and forwards its edits.

#include <string>
#include <string_view>

#include "core/platform.h"
#include "core/util/text_box_check.h"

namespace navo {

class HandPanels;

inline constexpr std::size_t kMaxPanelCaption = 15;  // characters

struct PanelPropsValues {
    bool Confirmed = false;
    int PanelPort = -1;  // -1: the panel has no role
    bool Input = false;
    bool Output = false;
    bool InDoIOWait = false;
    bool OutDoIOWait = false;
    bool InMonitorOnly = false;
    bool OutMonitorOnly = false;
    bool AllowModify = false;
    std::string Caption;  // UTF-8
    bool HexLabel = false;
    bool DecimalLabel = false;
};

struct CheckBoxState {
    bool Checked = false;
    bool Enabled = true;
};

class PanelPropsForm {
public:
    // `panels` answers whether a port is in use by another panel's role.
    PanelPropsForm(const HandPanels& panels, const PanelPropsValues& values);

    PanelPropsValues Values;

    // The controls.
    std::string PortText;
    bool PortEnabled = true;
    TextBoxCheck PortCheck{};
    std::string CaptionText;
    bool CaptionTooLong = false;  // shown red
    CheckBoxState Input, Output;
    CheckBoxState InDoIOWait{false, false}, InMonitorOnly{false, false};
    CheckBoxState OutDoIOWait{false, false}, OutMonitorOnly{false, false};
    bool InFrameEnabled = true;
    bool OutFrameEnabled = true;
    CheckBoxState HexLabel, DecimalLabel, AllowModify;

    // The controls filled from Values; runs once when the dialog opens.
    void LoadFields();
    // The user's edits; each runs the checks of its control.
    void SetPortText(std::string_view text);
    void SetCaptionText(std::string_view text);
    // A direction box checked or unchecked: its frame and options follow it.
    void SetInputChecked(bool checked);
    void SetOutputChecked(bool checked);

    // The error lines OK would report; empty when the fields are valid.
    std::string ValidateFields() const;
    // OK: when valid, the fields are collected, Confirmed set and true returned (the
    // dialog hides); otherwise the errors are shown in a message box and false returned.
    bool Ok(Platform& host);
    void Cancel() { Values.Confirmed = false; }
    void CollectFields();

private:
    void RefreshPortChecks(int port);

    const HandPanels& panels_;
};

}  // namespace navo
