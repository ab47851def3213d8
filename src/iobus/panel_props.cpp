/*
 * Holds the state of the panel properties dialog and moves it between the stored values and the
 * controls. LoadFields fills the controls from Values, the setters check each edit and adjust
 * dependent controls, and Ok copies the controls back once the port and caption pass. Values keeps
 * the roles the panel had on opening until then, and the port checks rely on that.
 */
#include "iobus/panel_props.h"

#include "core/util/number_format.h"
#include "core/util/number_parse.h"
#include "core/util/windows1252.h"
#include "iobus/hand_panel_texts.h"
#include "iobus/hand_panels.h"

namespace navo {

// The values are copied, so edits do not touch the caller's; the panels are held by reference and
// must outlive the form.
PanelPropsForm::PanelPropsForm(const HandPanels& panels, const PanelPropsValues& values)
    : Values(values), panels_(panels) {}

void PanelPropsForm::LoadFields() {
    // The port as a 16-bit number, so "no role" (-1) shows FFFF, which the check rejects.
    SetPortText(HexPlain(Values.PanelPort & 0xFFFF));
    // A role holds its port; the user removes the roles first to change it.
    PortEnabled = !Values.Input && !Values.Output;
    InDoIOWait.Checked = Values.InDoIOWait;
    OutDoIOWait.Checked = Values.OutDoIOWait;
    InMonitorOnly.Checked = Values.InMonitorOnly;
    OutMonitorOnly.Checked = Values.OutMonitorOnly;
    // Needed for a panel without a role: its text FFFF fails the check, so SetPortText has skipped
    // this refresh.
    RefreshPortChecks(Values.PanelPort);
    AllowModify.Checked = Values.AllowModify;
    SetCaptionText(Values.Caption);
    HexLabel.Checked = Values.HexLabel;
    DecimalLabel.Checked = Values.DecimalLabel;
}

void PanelPropsForm::RefreshPortChecks(int port) {
    // Tests the stored role, not the box. A role the panel already holds stays checked, since the
    // port is in use by the panel itself; otherwise a new port clears the tick and the box is
    // enabled only if that direction is free.
    if (Values.Input) {
        SetInputChecked(true);
    } else {
        SetInputChecked(false);
        Input.Enabled = !panels_.InPortInUse(port);
    }
    if (Values.Output) {
        SetOutputChecked(true);
    } else {
        SetOutputChecked(false);
        Output.Enabled = !panels_.OutPortInUse(port);
    }
}

void PanelPropsForm::SetPortText(std::string_view text) {
    PortText = text;
    const bool valid = IsHexText(text, 2);
    PortCheck = MarkTextBoxError(text, valid);
    // While the text is invalid, the direction boxes keep the state of the last valid port.
    if (valid) RefreshPortChecks(static_cast<int>(HexTextToValue(text, 4)));
}

void PanelPropsForm::SetCaptionText(std::string_view text) {
    CaptionText = text;
    // Counts characters, not bytes: 15 accented letters pass, a 16th is flagged. The text is kept
    // either way.
    CaptionTooLong = Utf8Length(text) > kMaxPanelCaption;
}

// Like a check box's click event, this runs only when the state changes.
void PanelPropsForm::SetInputChecked(bool checked) {
    if (Input.Checked == checked) return;
    Input.Checked = checked;
    // The options are only disabled, not cleared, so CollectFields still copies their ticks.
    InFrameEnabled = InDoIOWait.Enabled = InMonitorOnly.Enabled = checked;
}

void PanelPropsForm::SetOutputChecked(bool checked) {
    if (Output.Checked == checked) return;
    Output.Checked = checked;
    OutFrameEnabled = OutDoIOWait.Enabled = OutMonitorOnly.Enabled = checked;
}

std::string PanelPropsForm::ValidateFields() const {
    std::string message;
    // Relies on flags left by SetPortText and SetCaptionText; assigning the text fields directly
    // would bypass the checks.
    if (PortCheck.IsError) message += std::string(texts::kPortRangeError) + "\r\n";
    if (CaptionTooLong) message += std::string(texts::kCaptionLengthError) + "\r\n";
    return message;
}

bool PanelPropsForm::Ok(Platform& host) {
    const std::string message = ValidateFields();
    if (!message.empty()) {
        host.MessageBox(message, texts::kErrorInInput);
        // Values is still untouched here, so the user can correct the input and try again.
        return false;
    }
    CollectFields();
    Values.Confirmed = true;
    return true;
}

void PanelPropsForm::CollectFields() {
    // The narrowing to 16 bits reverses the mask in LoadFields: FFFF becomes -1 again, while 7D
    // becomes 125.
    Values.PanelPort = static_cast<int16_t>(static_cast<int32_t>(HexTextToValue(PortText, 4)));
    Values.Input = Input.Checked;
    Values.Output = Output.Checked;
    Values.OutDoIOWait = OutDoIOWait.Checked;
    Values.OutMonitorOnly = OutMonitorOnly.Checked;
    Values.InDoIOWait = InDoIOWait.Checked;
    Values.InMonitorOnly = InMonitorOnly.Checked;
    Values.AllowModify = AllowModify.Checked;
    Values.Caption = CaptionText;
    Values.HexLabel = HexLabel.Checked;
    Values.DecimalLabel = DecimalLabel.Checked;
}

}  // namespace navo
