// The panel window's life cycle with its settings (section "HandIO"), and panel files.

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/file_utils.h"
#include "core/run_loop.h"
#include "core/settings_values.h"
#include "core/util/binary_io.h"
#include "core/util/number_format.h"
#include "iobus/hand_panel_files.h"
#include "iobus/hand_panel_texts.h"
#include "iobus/hand_panels.h"

namespace navo {

namespace {

constexpr const char* kSection = texts::kHandIOSection;
constexpr const char* kErrorSource = "Navo";
constexpr int kErrInputPastEnd = 62;
constexpr int kErrFileAccess = 75;

// "Panel001" for panel 1.
std::string PanelKey(int panel, const char* field) {
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "Panel%03d", panel);
    return std::string(prefix) + field;
}

// A colour of the store: a 32-bit number, signed or not.
uint32_t ReadColour(SettingsAccess& s, const std::string& key, uint32_t current) {
    const std::optional<int64_t> v = s.OptionalDecimal<int64_t>(kSection, key);
    if (!v || *v < INT32_MIN || *v > UINT32_MAX) return current;
    return static_cast<uint32_t>(*v);
}

void ReadBinding(SettingsAccess& s, int panel, const char* direction, PanelPortEntry& e) {
    const std::string stem = std::string(direction) + "Port";
    e.DoIOWait = s.Bool(kSection, PanelKey(panel, (stem + "DoIOWait").c_str()), e.DoIOWait);
    e.MonitorOnly = s.Bool(kSection, PanelKey(panel, (stem + "MonitorOnly").c_str()), e.MonitorOnly);
    e.Panel = s.Decimal<uint16_t>(kSection, PanelKey(panel, (stem + "Panel").c_str()), e.Panel);
}

void SaveBinding(SettingsAccess& s, int panel, const char* direction, const PanelPortEntry& e) {
    const std::string stem = std::string(direction) + "Port";
    s.WriteBool(kSection, PanelKey(panel, (stem + "DoIOWait").c_str()), e.DoIOWait);
    s.WriteBool(kSection, PanelKey(panel, (stem + "MonitorOnly").c_str()), e.MonitorOnly);
    s.WriteDecimal(kSection, PanelKey(panel, (stem + "Panel").c_str()), e.Panel);
}

}  // namespace

// ---- Window life cycle ----------------------------------------------------------------

void HandPanels::Open() {
    if (open_) return;
    MovingPanel = -1;
    ResetAllPanelRecords();
    ReadWindowSettings();
    ResetAddressDisplays();
    if (view_ != nullptr) view_->AddressChanged();
    panelCount_ = 0;
    CreateIOPanel(0);
    for (int i = 1; i <= NumberOfIOPanels; ++i) {
        CreateIOPanel(i);
        ReadPanelSettings(i);
    }
    DropBindingsToMissingPanels();
    m_.Run.HandIOShown = true;
    open_ = true;
    if (view_ != nullptr) view_->IOWaitChanged();
}

void HandPanels::Close() {
    if (!open_) return;
    SaveWindowSettings();
    NumberOfIOPanels = static_cast<uint8_t>(panelCount_ - 1);
    for (int i = 1; i <= NumberOfIOPanels; ++i) SavePanelSettings(i);
    SettingsAccess s(m_.Host);
    s.WriteDecimal(kSection, "MaxIOPanels", MaxIOPanels);
    s.WriteDecimal(kSection, "NumberOfIOPanels", NumberOfIOPanels);
    s.WriteBool(kSection, "MovingLocked", MovingLocked);

    // Any wait ends and no port stays bound to a panel.
    SetIOWaitIndicator(m_, false);
    router_.ClearPanelPortTables();
    ResetAllPanelRecords();
    SetIOWaitIndicator(m_, false);
    m_.Run.HandIOShown = false;
    ++generation_;
    RemovePanels();
    frames_[0] = PanelFrame{};
    panelCount_ = 0;
    MovingPanel = -1;
    open_ = false;
}

void HandPanels::ReadWindowSettings() {
    SettingsAccess s(m_.Host);
    const auto read = [&](const char* key, float& value, bool& has) {
        const std::optional<float> v = s.Float(kSection, key);
        has = v.has_value();
        if (v) value = *v;
    };
    PanelWindowPlacement& w = Placement;
    read("Top", w.Top, w.HasTop);
    read("Left", w.Left, w.HasLeft);
    read("Width", w.Width, w.HasWidth);
    read("Height", w.Height, w.HasHeight);
    const std::optional<int> state = s.OptionalDecimal<int>(kSection, "WindowState");
    w.HasState = state && *state >= 0 && *state <= 2;
    if (w.HasState) w.State = *state;
    MaxIOPanels = s.Decimal<uint8_t>(kSection, "MaxIOPanels", kDefaultMaxIOPanels);
    NumberOfIOPanels = s.Decimal<uint8_t>(kSection, "NumberOfIOPanels", 0);
    MovingLocked = s.Bool(kSection, "MovingLocked", true);
}

void HandPanels::SaveWindowSettings() {
    SettingsAccess s(m_.Host);
    const PanelWindowPlacement& w = Placement;
    s.WriteDecimal(kSection, "WindowState", w.State);
    if (w.State != 0) return;
    s.WriteFloat(kSection, "Top", w.Top);
    s.WriteFloat(kSection, "Left", w.Left);
    s.WriteFloat(kSection, "Width", w.Width);
    s.WriteFloat(kSection, "Height", w.Height);
}

void HandPanels::ReadPanelSettings(int i) {
    SettingsAccess s(m_.Host);
    PanelFrame& f = frames_[static_cast<std::size_t>(i)];
    IOPanelRecord& r = IOPanels[static_cast<std::size_t>(i)];
    const auto key = [i](const char* field) { return PanelKey(i, field); };

    f.Top = s.Float(kSection, key("Top")).value_or(f.Top);
    f.Left = s.Float(kSection, key("Left")).value_or(f.Left);
    f.Caption = s.Text(kSection, key("Caption"), texts::kDefaultPanelCaption + HexPlain(i));
    f.Visible = s.Bool(kSection, key("Visible"), true);

    r.Caption = f.Caption;
    r.Top = f.Top;
    r.Left = f.Left;
    r.InPort = s.Decimal<uint8_t>(kSection, key("InPort"), 0);
    r.OutPort = s.Decimal<uint8_t>(kSection, key("OutPort"), 0);
    r.Value = s.Decimal<uint8_t>(kSection, key("Value"), 0);
    r.Input = s.Bool(kSection, key("Input"), false);
    r.Output = s.Bool(kSection, key("Output"), false);
    r.AllowModify = s.Bool(kSection, key("AllowModify"), false);
    r.iLEDoffColor = ReadColour(s, key("iLEDoffColor"), r.iLEDoffColor);
    r.iLEDonColor = ReadColour(s, key("iLEDonColor"), r.iLEDonColor);
    r.oLEDoffColor = ReadColour(s, key("oLEDoffColor"), r.oLEDoffColor);
    r.oLEDonColor = ReadColour(s, key("oLEDonColor"), r.oLEDonColor);
    r.HexLabel = s.Bool(kSection, key("HexLabel"), r.HexLabel);
    r.DecimalLabel = s.Bool(kSection, key("DecimalLabel"), r.DecimalLabel);

    if (r.Output) ReadBinding(s, i, "Out", router_.OutPortPanels[r.OutPort]);
    if (r.Input) ReadBinding(s, i, "In", router_.InPortPanels[r.InPort]);
    ShowPanelValue(i, r.AllowModify);
    RefreshPanelLayout(i);
}

void HandPanels::SavePanelSettings(int i) {
    SettingsAccess s(m_.Host);
    const PanelFrame& f = frames_[static_cast<std::size_t>(i)];
    const IOPanelRecord& r = IOPanels[static_cast<std::size_t>(i)];
    const auto key = [i](const char* field) { return PanelKey(i, field); };

    s.WriteFloat(kSection, key("Top"), f.Top);
    s.WriteFloat(kSection, key("Left"), f.Left);
    s.WriteText(kSection, key("Caption"), f.Caption);
    s.WriteBool(kSection, key("Visible"), f.Visible);
    s.WriteDecimal(kSection, key("InPort"), r.InPort);
    s.WriteDecimal(kSection, key("OutPort"), r.OutPort);
    s.WriteDecimal(kSection, key("Value"), r.Value);
    s.WriteBool(kSection, key("Input"), r.Input);
    s.WriteBool(kSection, key("Output"), r.Output);
    s.WriteBool(kSection, key("AllowModify"), r.AllowModify);
    s.WriteDecimal(kSection, key("iLEDoffColor"), static_cast<int32_t>(r.iLEDoffColor));
    s.WriteDecimal(kSection, key("iLEDonColor"), static_cast<int32_t>(r.iLEDonColor));
    s.WriteDecimal(kSection, key("oLEDoffColor"), static_cast<int32_t>(r.oLEDoffColor));
    s.WriteDecimal(kSection, key("oLEDonColor"), static_cast<int32_t>(r.oLEDonColor));
    s.WriteBool(kSection, key("HexLabel"), r.HexLabel);
    s.WriteBool(kSection, key("DecimalLabel"), r.DecimalLabel);
    // Both bindings, whatever the roles.
    SaveBinding(s, i, "Out", router_.OutPortPanels[r.OutPort]);
    SaveBinding(s, i, "In", router_.InPortPanels[r.InPort]);
}

// ---- Panel files ----------------------------------------------------------------------

bool HandPanels::ExtensionAccepted(const std::string& path) {
    if (IsPanelsFileName(path)) return true;
    m_.Host.MessageBox(std::string(texts::kNotProperExtension) + "\r\n" + path + "\r\n" + texts::kMustBeIop,
                       texts::kRefuseTitle, MsgButtons::OkCancel, MsgIcon::Warning);
    return false;
}

bool HandPanels::LoadFromFile(const std::string& path) {
    if (!OpenPanelsFile(path)) return false;
    for (int i = 1; i <= NumberOfIOPanels; ++i) {
        CreateIOPanel(i);
        const IOPanelRecord& r = IOPanels[static_cast<std::size_t>(i)];
        ShowPanelValue(i, r.AllowModify);
        RefreshPanelLayout(i);
        PanelFrame& f = frames_[static_cast<std::size_t>(i)];
        f.Caption = r.Caption;
        f.Left = r.Left;
        f.Top = r.Top;
        f.Visible = true;
        Changed(i);
    }
    DropBindingsToMissingPanels();
    if (view_ != nullptr) view_->WindowSizeChanged();
    return true;
}

bool HandPanels::SaveToFile(const std::string& path) {
    NumberOfIOPanels = static_cast<uint8_t>(panelCount_ > 0 ? panelCount_ - 1 : 0);
    if (path.empty() || !ExtensionAccepted(path)) return false;
    return WritePanelsFile(path);
}

bool HandPanels::OpenPanelsFile(const std::string& path) {
    if (path.empty() || !ExtensionAccepted(path)) return false;
    DeleteAllPanels();
    return ReadPanelsFile(path);
}

bool HandPanels::ReadPanelsFile(const std::string& path) {
    const auto failed = [&](int number, const std::string& description) {
        m_.Host.MessageBox(std::string(texts::kFailedToLoadPanels) + "\r" +
                               ErrorReportText(number, kErrorSource, description),
                           texts::kErrorTitle);
        DeleteAllPanels();
        return false;
    };
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    // Nothing at the path: nothing to read, and that counts as success.
    if (status.type() == std::filesystem::file_type::not_found) return true;

    std::vector<uint8_t> bytes;
    std::string error;
    if (!ReadWholeFile(path, bytes, error)) return failed(kErrFileAccess, error);
    PanelsFile file;
    switch (ParsePanelsFile(bytes, file)) {
        case PanelsFileResult::WrongMagic:
            m_.Host.MessageBox(texts::kNotPanelFile, texts::kErrorReadingFile);
            return false;
        case PanelsFileResult::CutShort: return failed(kErrInputPastEnd, "Input past end of file");
        case PanelsFileResult::Read: break;
    }
    NumberOfIOPanels = file.Count;
    WindowWidth = file.Width;
    WindowHeight = file.Height;
    router_.InPortPanels = file.InPortPanels;
    router_.OutPortPanels = file.OutPortPanels;
    for (std::size_t i = 0; i < file.Records.size(); ++i) IOPanels[i] = std::move(file.Records[i]);
    return true;
}

bool HandPanels::WritePanelsFile(const std::string& path) {
    PanelsFile file;
    file.Width = WindowWidth;
    file.Height = WindowHeight;
    file.InPortPanels = router_.InPortPanels;
    file.OutPortPanels = router_.OutPortPanels;
    file.Records.assign(IOPanels.begin(), IOPanels.begin() + NumberOfIOPanels + 1);
    std::string error;
    if (WriteFileReplacing(path, EncodePanelsFile(file), error)) return true;
    m_.Host.MessageBox(ErrorReportText(kErrFileAccess, kErrorSource, error), texts::kErrorTitle);
    return false;
}

}  // namespace navo
