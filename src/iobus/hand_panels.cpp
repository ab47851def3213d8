#include "iobus/hand_panels.h"

#include <string>

#include "core/run_loop.h"
#include "core/util/number_format.h"
#include "core/wait_turn.h"
#include "iobus/hand_panel_texts.h"
#include "iobus/panel_props.h"

namespace navo {

namespace pl = panel_layout;

// Frames stay empty and panelCount_ stays 0 here; CreateIOPanel fills them later, so until then
// IsUserPanel rejects every index.
HandPanels::HandPanels(Machine& m, PortRouter& router) : m_(m), router_(router) {
    ResetAllPanelRecords();
    ResetAddressDisplays();
}

// ---- Panels ---------------------------------------------------------------------------

void HandPanels::ResetPanelRecord(int index) {
    // The position outlives the reset, while value, ports, roles and colours return to their
    // defaults. Slot 7 ends up with the caption "UnUsed Panel7".
    IOPanelRecord& r = IOPanels[static_cast<std::size_t>(index)];
    const float top = r.Top;
    const float left = r.Left;
    r = IOPanelRecord{};
    r.Caption = texts::kUnUsedPanel + std::to_string(index);
    r.Top = top;
    r.Left = left;
}

void HandPanels::ResetAllPanelRecords() {
    for (int i = 0; i < kPanelSlots; ++i) ResetPanelRecord(i);
}

void HandPanels::ResetAddressDisplays() {
    // Each display made whole: assigning its texts draws a false -Wrestrict from GCC 12 at -O3.
    const auto cleared = [](uint32_t off) {
        // The width leaves room for both texts: hexadecimal starts at the panel's edge and decimal
        // one label shift further right.
        AddressDisplay d{.HexText = "00",
                         .DecimalText = "0",
                         .Width = pl::kPanelWidth + 2 * pl::kLabelShift,
                         .HexLeft = pl::kPanelWidth,
                         .DecimalLeft = pl::kPanelWidth + pl::kLabelShift};
        d.LampColour.fill(off);
        return d;
    };
    inputAddress_ = cleared(kInputOffColour);
    outputAddress_ = cleared(kOutputOffColour);
    readLamp_ = kReadLampIdle;
    writeLamp_ = kWriteLampIdle;
}

// Every call adds one to panelCount_, even for an index that already exists. Callers therefore
// create each index once, in ascending order, after setting the count back; otherwise the count no
// longer matches the highest index.
void HandPanels::CreateIOPanel(int panel) {
    if (panel < 0 || panel >= kPanelSlots) return;
    PanelFrame& f = frames_[static_cast<std::size_t>(panel)];
    const IOPanelRecord& r = IOPanels[static_cast<std::size_t>(panel)];
    // Wiping the frame first leaves panel 0 invisible, as its branch sets a position but not
    // Visible.
    f = PanelFrame{};
    if (panel == 0) {
        f.Left = pl::kDragFrameLeft;
        f.Top = pl::kDragFrameTop;
    } else {
        // New panels appear beside the status lamps, over the output-address display.
        f.Left = pl::kOutputAddressLeft;
        f.Top = pl::kStatusFrameTop;
        f.Visible = true;
    }
    f.Caption = r.Caption;
    f.LampColour.fill(r.oLEDoffColor);
    f.SwitchColour.fill(r.iLEDoffColor);
    ++panelCount_;
    // The view hears of the new panel before RefreshPanelLayout, which already sends PanelChanged
    // for it.
    if (view_ != nullptr) view_->PanelCreated(panel);
    RefreshPanelLayout(panel);
    if (panel != 0 && view_ != nullptr) view_->PanelRaised(panel);
}

void HandPanels::CreateNewPanel() {
    // The count includes panel 0. With MaxIOPanels at 10, a count of 10 means nine user panels, so
    // a tenth is made; at 11 the request is refused.
    if (panelCount_ > MaxIOPanels) {
        m_.Host.MessageBox(std::string(texts::kTooManyPanels) + "\r\n" + texts::kCanNotCreateMore +
                               std::to_string(MaxIOPanels),
                           texts::kTooManyPanelsTitle);
        return;
    }
    // Indexes have no gaps, so the count is also the next free index.
    CreateIOPanel(panelCount_);
    NumberOfIOPanels = static_cast<uint8_t>(panelCount_ - 1);
}

void HandPanels::RemovePanels() {
    // Frame 0 and panelCount_ are left alone; the callers set the count after this returns.
    for (int p = 1; p < kPanelSlots; ++p) frames_[static_cast<std::size_t>(p)] = PanelFrame{};
    if (view_ != nullptr) view_->PanelsRemoved();
}

// Unbinds the ports, resets the records and drops the frames, leaving panel 0 as the sole panel.
// It may run while IOWait is on the stack, so the wait is ended here as well.
void HandPanels::DeleteAllPanels() {
    SetIOWaitIndicator(m_, false);
    router_.ClearPanelPortTables();
    ResetAllPanelRecords();
    SetIOWaitIndicator(m_, false);
    // A waiting IOWait compares this number with the one it started with and then returns false,
    // so its caller does not use a record that has been reset.
    ++generation_;
    RemovePanels();
    panelCount_ = 1;
    // Nothing is left to count; a later "Load From File ..." of a missing file must not
    // bring back panels of the old count.
    NumberOfIOPanels = 0;
    if (view_ != nullptr) view_->IOWaitChanged();
}

// `led` counts across panels, eight to a panel. Lamp and switch take the same colour, so changing
// between the two views with AllowModify keeps the displayed value.
void HandPanels::SetLed(int led, bool on, uint32_t onColour, uint32_t offColour) {
    PanelFrame& f = frames_[static_cast<std::size_t>(led / 8)];
    const uint32_t colour = on ? onColour : offColour;
    f.LampColour[static_cast<std::size_t>(led % 8)] = colour;
    f.SwitchColour[static_cast<std::size_t>(led % 8)] = colour;
}

void HandPanels::ShowPanelValue(int panel, bool inputColours) {
    ShowPanelValue(panel, inputColours, IOPanels[static_cast<std::size_t>(panel)].Value);
}

// Paints `value` without storing it in the record, which lets frame 0 show the value of the panel
// being dragged.
void HandPanels::ShowPanelValue(int panel, bool inputColours, uint8_t value) {
    const IOPanelRecord& r = IOPanels[static_cast<std::size_t>(panel)];
    const uint32_t on = inputColours ? r.iLEDonColor : r.oLEDonColor;
    const uint32_t off = inputColours ? r.iLEDoffColor : r.oLEDoffColor;
    // Bit 7 goes to the leftmost LED. For panel 2 and value 0x81, bit 7 lights LED 16 and bit 0
    // lights LED 23.
    for (int bit = 0; bit < 8; ++bit) SetLed(8 * panel + 7 - bit, (value >> bit & 1) != 0, on, off);
    PanelFrame& f = frames_[static_cast<std::size_t>(panel)];
    f.DecimalText = std::to_string(value);
    f.HexText = HexByte(value);
    Changed(panel);
}

// Updates the display of one direction and leaves the other with its previous port. The lamp of
// the current direction turns bright and the opposite one dim.
void HandPanels::ShowPortAddress(int panel, bool input) {
    const IOPanelRecord& r = IOPanels[static_cast<std::size_t>(panel)];
    const uint8_t port = input ? r.InPort : r.OutPort;
    AddressDisplay& d = input ? inputAddress_ : outputAddress_;
    d.DecimalText = std::to_string(port);
    d.HexText = HexByte(port);
    readLamp_ = input ? Rgb(0, 255, 0) : Rgb(0, 120, 0);
    writeLamp_ = input ? Rgb(120, 0, 0) : Rgb(255, 0, 0);
    const uint32_t on = input ? r.iLEDonColor : r.oLEDonColor;
    const uint32_t off = input ? r.iLEDoffColor : r.oLEDoffColor;
    // Port 0x10 has just bit 4 set, so the fourth lamp from the left, index 3, gets the on colour.
    for (int bit = 0; bit < 8; ++bit) d.LampColour[static_cast<std::size_t>(7 - bit)] = (port >> bit & 1) ? on : off;
    if (view_ != nullptr) view_->AddressChanged();
}

// The switch colours are the source of the value: they are read left to right and shifted in, so
// the leftmost becomes bit 7. With the first and last switch on, the result is 0x81. A colour
// matching none of the record's four counts as on.
uint8_t HandPanels::ReadSwitchValue(int panel) const {
    const IOPanelRecord& r = IOPanels[static_cast<std::size_t>(panel)];
    const PanelFrame& f = frames_[static_cast<std::size_t>(panel)];
    unsigned value = 0;
    for (uint32_t c : f.SwitchColour) {
        // Output colours first: when colours are equal, the earlier test decides.
        const bool one = c == r.oLEDoffColor ? false : c == r.oLEDonColor ? true : c != r.iLEDoffColor;
        value = value << 1 | (one ? 1u : 0u);
    }
    return static_cast<uint8_t>(value);
}

bool HandPanels::PanelShowsInputColours(int panel) const {
    const IOPanelRecord& r = IOPanels[static_cast<std::size_t>(panel)];
    const PanelFrame& f = frames_[static_cast<std::size_t>(panel)];
    // One LED is enough, because ShowPanelValue paints all eight from the same colour pair. The
    // switch or the lamp is asked, whichever the panel shows. If both pairs share the colour, the
    // answer is input.
    const uint32_t c = r.AllowModify ? f.SwitchColour[0] : f.LampColour[0];
    return c == r.iLEDonColor || c == r.iLEDoffColor;
}

void HandPanels::RefreshPanelLayout(int panel) {
    const IOPanelRecord& r = IOPanels[static_cast<std::size_t>(panel)];
    PanelFrame& f = frames_[static_cast<std::size_t>(panel)];
    f.ShowsSwitches = r.AllowModify;
    f.Width = pl::kPanelWidth;
    // One label adds one shift to the width and sits at the panel's edge. With both, the second
    // block adds another shift and moves the decimal text to the right.
    if (r.HexLabel || r.DecimalLabel) {
        f.HexLeft = f.DecimalLeft = pl::kPanelWidth;
        f.Width += pl::kLabelShift;
    }
    if (r.HexLabel && r.DecimalLabel) {
        // The hexadecimal text is always the left one.
        f.DecimalLeft = pl::kPanelWidth + pl::kLabelShift;
        f.Width += pl::kLabelShift;
    }
    f.DecimalShown = r.DecimalLabel;
    f.HexShown = r.HexLabel;
    Changed(panel);
}

// ---- The port bus ---------------------------------------------------------------------

bool HandPanels::IOWait() {
    // Taken before the wait, because WaitTurn can let the user delete the panels or close the
    // window before this returns.
    const uint32_t generation = generation_;
    // Without a user nothing could end the wait, so the transfer goes on at once and counts as
    // completed.
    if (!WaitsForUser) return true;
    SetIOWaitIndicator(m_, true);
    if (view_ != nullptr) view_->IOWaitChanged();
    while (m_.Run.IOWaitActive && WaitTurn(m_)) {}  // the user's cancel clears IOWaitActive
    if (m_.Run.IOWaitActive) SetIOWaitIndicator(m_, false);  // the program is ending
    if (view_ != nullptr) view_->IOWaitChanged();
    // Cancelling the wait leaves the generation unchanged and gives true; deletion or closing
    // gives false.
    return generation == generation_;
}

void HandPanels::OutputToPanel(uint8_t panel, uint8_t value) {
    if (!IsUserPanel(panel)) return;
    IOPanelRecord& r = IOPanels[panel];
    r.Value = value;
    ShowPortAddress(panel, false);
    ShowPanelValue(panel, false);
    // The result of the wait is ignored, since there is no byte to hand back and the panel is not
    // touched afterwards.
    if (OutPortPanels()[r.OutPort].DoIOWait) IOWait();
}

// Unlike OutputToPanel, this hands a byte back to the caller. An index without a panel passes the
// value through unchanged.
uint8_t HandPanels::DisplayOutputOnPanel(uint8_t panel, uint8_t value) {
    if (!IsUserPanel(panel)) return value;
    IOPanelRecord& r = IOPanels[panel];
    r.Value = value;
    ShowPortAddress(panel, false);
    ShowPanelValue(panel, false);
    if (OutPortPanels()[r.OutPort].DoIOWait && !IOWait()) return 0;  // the panel went away
    // The record is read again after the wait, since ClickSwitch may have changed it. If 0x0F was
    // shown and the user switched on bit 7 meanwhile, 0x8F is returned.
    return r.Value;
}

// The address is shown before the wait, so the user sees which port is asking, and the value is
// fetched after it, so switches set during the wait count. An index without a panel yields the
// router's UnusedPortValue.
uint8_t HandPanels::InputFromPanel(uint8_t panel) {
    if (!IsUserPanel(panel)) return router_.UnusedPortValue;
    ShowPortAddress(panel, true);
    if (InPortPanels()[IOPanels[panel].InPort].DoIOWait && !IOWait()) return 0;
    const uint8_t value = IOPanels[panel].Value;
    ShowPanelValue(panel, true, value);
    return value;
}

// The incoming byte is stored and shown before the wait, and the record's byte is returned after
// it, including any clicks made in between.
uint8_t HandPanels::DisplayInputOnPanel(uint8_t panel, uint8_t value) {
    if (!IsUserPanel(panel)) return value;
    IOPanelRecord& r = IOPanels[panel];
    r.Value = value;
    ShowPortAddress(panel, true);
    ShowPanelValue(panel, true);
    if (InPortPanels()[r.InPort].DoIOWait && !IOWait()) return 0;
    return r.Value;
}

void HandPanels::ClosePanelWindow() {
    if (view_ != nullptr) view_->CloseWindow();
    // Closing the view may already have run Close(), so open_ is tested afterwards; this call
    // covers the case where it has not, such as when no view is attached.
    if (open_) Close();
}

void HandPanels::DropBindingsToMissingPanels() {
    // An entry naming a missing panel is reset whole, flags included. The test uses panelCount_,
    // so this must run after the panels have been created.
    for (auto* table : {&router_.InPortPanels, &router_.OutPortPanels})
        for (PanelPortEntry& e : *table)
            if (e.Panel != kNoPanel && !IsUserPanel(e.Panel)) e = PanelPortEntry{};
}

// ---- The user -------------------------------------------------------------------------

void HandPanels::ClickSwitch(int led) {
    // LED 19 belongs to panel 2 and is its switch 3, which stands for bit 4.
    const int panel = led / 8;
    if (led < 0 || !IsUserPanel(panel) || !frames_[static_cast<std::size_t>(panel)].ShowsSwitches) return;
    IOPanelRecord& r = IOPanels[static_cast<std::size_t>(panel)];
    PanelFrame& f = frames_[static_cast<std::size_t>(panel)];
    const std::size_t k = static_cast<std::size_t>(led % 8);
    const uint32_t c = f.SwitchColour[k];
    // The click flips within the colour pair the switch already has, so a panel in input colours
    // stays in them. A colour outside the four becomes oLEDoffColor.
    const uint32_t next = c == r.iLEDoffColor  ? r.iLEDonColor
                          : c == r.iLEDonColor ? r.iLEDoffColor
                          : c == r.oLEDoffColor ? r.oLEDonColor
                                                : r.oLEDoffColor;
    f.SwitchColour[k] = f.LampColour[k] = next;
    // The whole byte is rebuilt from the eight switches, so record, texts and colours agree, and a
    // waiting transfer picks up the new value when it ends.
    r.Value = ReadSwitchValue(panel);
    f.DecimalText = std::to_string(r.Value);
    f.HexText = HexByte(r.Value);
    Changed(panel);
}

void HandPanels::CancelIOWait() {
    // This only clears the flag; the loop in IOWait sees it on its next test and returns.
    SetIOWaitIndicator(m_, false);
    if (view_ != nullptr) view_->IOWaitChanged();
}

void HandPanels::PressPanel(int panel, PanelButton button, float x, float y) {
    if (!IsUserPanel(panel)) return;
    // Any button selects the panel, even while moving is locked; only the left button goes on to
    // start a drag.
    SelectedPanel = panel;
    if (button != PanelButton::Left || MovingLocked) return;
    MovingPanel = panel;
    // Frame 0 stands in for the panel while it moves.
    const IOPanelRecord& r = IOPanels[static_cast<std::size_t>(panel)];
    IOPanelRecord& copy = IOPanels[0];
    copy.Caption = r.Caption;
    copy.AllowModify = r.AllowModify;
    copy.DecimalLabel = r.DecimalLabel;
    copy.HexLabel = r.HexLabel;
    PanelFrame& drag = frames_[0];
    PanelFrame& f = frames_[static_cast<std::size_t>(panel)];
    drag.Caption = copy.Caption;
    ShowPanelValue(0, PanelShowsInputColours(panel), r.Value);
    RefreshPanelLayout(0);
    drag.Left = f.Left;
    drag.Top = f.Top;
    drag.Visible = true;
    f.Visible = false;
    dragOriginX_ = x;
    dragOriginY_ = y;
    // The targets start at the present position, so a release without a move puts the panel back
    // where it was.
    dragTargetLeft_ = f.Left;
    dragTargetTop_ = f.Top;
    Changed(0);
    Changed(panel);
    if (view_ != nullptr) view_->PanelRaised(0);
}

void HandPanels::MovePanel(int panel, float x, float y) {
    if (MovingLocked || MovingPanel != panel || !IsUserPanel(panel)) return;
    // The mouse is reported relative to the hidden frame, which stays put, so the
    // differences add up to the mouse's path.
    PanelFrame& drag = frames_[0];
    // Only the step since the last report is added. With an origin of 100, reports of 130 and 150
    // move the copy by 30 and then 20, 50 in total.
    dragTargetLeft_ = drag.Left + (x - dragOriginX_);
    dragTargetTop_ = drag.Top + (y - dragOriginY_);
    dragOriginX_ = x;
    dragOriginY_ = y;
    drag.Left = dragTargetLeft_;
    drag.Top = dragTargetTop_;
    Changed(0);
}

void HandPanels::ReleasePanel(int panel, float innerWidth, float innerHeight) {
    if (MovingLocked || MovingPanel != panel || !IsUserPanel(panel)) return;
    PanelFrame& f = frames_[static_cast<std::size_t>(panel)];
    // With an inner width of 5000 and a frame width of 2000, a target of 3500 ends at 3000 and a
    // target of -50 at 0.
    float left = dragTargetLeft_ < 0 ? 0 : dragTargetLeft_;
    float top = dragTargetTop_ < 0 ? 0 : dragTargetTop_;
    // The lower limit first: a window narrower than the panel puts it at a negative place.
    if (innerWidth - f.Width < left) left = innerWidth - f.Width;
    if (innerHeight - pl::kFrameHeight < top) top = innerHeight - pl::kFrameHeight;
    f.Left = left;
    f.Top = top;
    IOPanelRecord& r = IOPanels[static_cast<std::size_t>(panel)];
    // The record needs the position too, because panel files are written from the records and not
    // from the frames.
    r.Left = left;
    r.Top = top;
    f.Visible = true;
    frames_[0].Visible = false;
    MovingPanel = -1;
    Changed(0);
    Changed(panel);
    if (view_ != nullptr) view_->PanelRaised(panel);
}

void HandPanels::SetAllowModify(int panel, bool allow) {
    if (!IsUserPanel(panel)) return;
    IOPanels[static_cast<std::size_t>(panel)].AllowModify = allow;
    // Lamps and switches hold the same colours, so a new layout is enough and no repainting of the
    // value is needed.
    RefreshPanelLayout(panel);
}

// ---- The properties procedure ---------------------------------------------------------

PanelPropsValues HandPanels::PropertiesOf(int panel) const {
    const IOPanelRecord& r = IOPanels[static_cast<std::size_t>(panel)];
    PanelPropsValues v;
    v.AllowModify = r.AllowModify;
    v.Caption = r.Caption;
    v.Input = r.Input;
    v.Output = r.Output;
    v.DecimalLabel = r.DecimalLabel;
    v.HexLabel = r.HexLabel;
    // The port is filled in only for a role the panel has; with neither role, PanelPort keeps the
    // default of PanelPropsValues.
    if (r.Input) {
        v.PanelPort = r.InPort;
        v.InDoIOWait = router_.InPortPanels[r.InPort].DoIOWait;
        v.InMonitorOnly = router_.InPortPanels[r.InPort].MonitorOnly;
    }
    // A panel with both roles shows its output port.
    if (r.Output) {
        v.PanelPort = r.OutPort;
        v.OutDoIOWait = router_.OutPortPanels[r.OutPort].DoIOWait;
        v.OutMonitorOnly = router_.OutPortPanels[r.OutPort].MonitorOnly;
    }
    return v;
}

// Unconfirmed values change nothing. The one port in the dialog serves both roles, so a panel that
// is both input and output gets the same number in each table.
void HandPanels::ApplyProperties(int panel, const PanelPropsValues& v) {
    if (!IsUserPanel(panel) || !v.Confirmed) return;
    IOPanelRecord& r = IOPanels[static_cast<std::size_t>(panel)];
    r.AllowModify = v.AllowModify;
    r.Caption = v.Caption;
    r.Input = v.Input;
    r.Output = v.Output;
    r.DecimalLabel = v.DecimalLabel;
    r.HexLabel = v.HexLabel;
    // The dialog accepts only one or two hex digits, so the port is a byte.
    if (v.PanelPort >= 0 && v.PanelPort <= 0xFF) {
        const auto port = static_cast<uint8_t>(v.PanelPort);
        const auto self = static_cast<uint16_t>(panel);
        PanelPortEntry& in = router_.InPortPanels[port];
        // Taking the role replaces whatever binding the port had. Giving it up clears the entry
        // only if it names this panel: when panel 2 drops the input role on port 0x10 and the
        // entry names panel 3, panel 3 stays bound.
        if (v.Input) {
            r.InPort = port;
            in = {self, v.InMonitorOnly, v.InDoIOWait};
        } else if (in.Panel == self) {
            in.Panel = kNoPanel;
        }
        PanelPortEntry& out = router_.OutPortPanels[port];
        if (v.Output) {
            r.OutPort = port;
            out = {self, v.OutMonitorOnly, v.OutDoIOWait};
        } else if (out.Panel == self) {
            out.Panel = kNoPanel;
        }
    }
    frames_[static_cast<std::size_t>(panel)].Caption = r.Caption;
    RefreshPanelLayout(panel);
    ShowPanelValue(panel, true);
}

// Searches the records and not the port tables. The Input flag must be tested as well, because
// InPort keeps its old number when the role is dropped.
bool HandPanels::InPortInUse(int port) const {
    if (port == -1) return false;
    for (int i = 1; i <= NumberOfIOPanels; ++i)
        if (IOPanels[static_cast<std::size_t>(i)].Input && IOPanels[static_cast<std::size_t>(i)].InPort == port)
            return true;
    return false;
}

// The same search for the output role; an input panel on the same port number does not count.
bool HandPanels::OutPortInUse(int port) const {
    if (port == -1) return false;
    for (int i = 1; i <= NumberOfIOPanels; ++i)
        if (IOPanels[static_cast<std::size_t>(i)].Output && IOPanels[static_cast<std::size_t>(i)].OutPort == port)
            return true;
    return false;
}

}  // namespace navo
