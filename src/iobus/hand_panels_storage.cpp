// The panel window's life cycle with its settings (section "HandIO"), and panel files.

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/extension_check.h"
#include "core/file_utils.h"
#include "core/run_loop.h"
#include "core/settings_table.h"
#include "core/host/binary_io.h"
#include "core/util/number_format.h"
#include "iobus/hand_panel_files.h"
#include "iobus/hand_panel_texts.h"
#include "iobus/hand_panels.h"

namespace navo {

namespace {

constexpr const char* kSection = texts::kHandIOSection;
// Passed to ErrorReportText as the source in the messages about panel files.
constexpr const char* kErrorSource = "Navo";
// Reported when a panel file ends before its contents are complete.
constexpr int kErrInputPastEnd = 62;
// Reported both when a panel file cannot be read and when it cannot be written.
constexpr int kErrFileAccess = 75;

// "Panel001" for panel 1.
std::string PanelKey(int panel, const char* field) {
    // The padding to three digits keeps the keys of equal length: panel 12 with "Top" gives
    // "Panel012Top". An empty field gives the bare prefix used for a whole panel.
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "Panel%03d", panel);
    return std::string(prefix) + field;
}

using F = SettingForm;

// A colour of the store: a 32-bit number, signed or not; written signed.
SettingsField Colour(std::string_view key, uint32_t& colour) {
    // The range spans both spellings of a 32-bit number, and a double holds each of them exactly.
    // On writing, 0xFFFFFFFF goes through int32_t and becomes "-1".
    return SettingsField{key, F::Decimal, colour}
        .Range(INT32_MIN, UINT32_MAX)
        .WriteWith([](double v) { return std::to_string(static_cast<int32_t>(static_cast<uint32_t>(v))); });
}

// A port's binding to a panel: keys "Panel001OutPortDoIOWait" and so on; a missing key
// keeps the binding's value.
template <typename Entry>
std::array<SettingsField, 3> BindingFields(Entry& e) {
    // The rows refer to the entry itself, so the same list serves for reading into the router's
    // table and for writing from it.
    return {SettingsField{"DoIOWait", F::Bool, e.DoIOWait}, SettingsField{"MonitorOnly", F::Bool, e.MonitorOnly},
            SettingsField{"Panel", F::Decimal, e.Panel}};
}

// Panel 1 with "Out" gives "Panel001OutPort", to which the names of the binding rows are added.
std::string BindingPrefix(int panel, const char* direction) { return PanelKey(panel, direction) + "Port"; }

// The window's placement as the store holds it: the frame in twips and the state (0
// normal, 1 minimised, 2 maximised); unset when the store holds no readable value. The
// frame is written only with a normal state.
struct StoredPlacement {
    // Optionals tell a missing key from a stored 0, which is a valid position and also the normal
    // state.
    std::optional<float> Top, Left, Width, Height;
    std::optional<int> State;
};
// The groups let SaveWindowSettings write the state without the frame.
enum PlacementGroup : int { kState, kFrame };

std::array<SettingsField, 5> PlacementFields(StoredPlacement& p) {
    return {
        SettingsField{"WindowState", F::Decimal, p.State}.Range(0, 2).Group(kState),
        SettingsField{"Top", F::Float, p.Top}.Group(kFrame),
        SettingsField{"Left", F::Float, p.Left}.Group(kFrame),
        SettingsField{"Width", F::Float, p.Width}.Group(kFrame),
        SettingsField{"Height", F::Float, p.Height}.Group(kFrame),
    };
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
    // CreateIOPanel counts upwards from here, so the count must start at 0 and panel 0 must come
    // first.
    panelCount_ = 0;
    CreateIOPanel(0);
    // The counter is an int because NumberOfIOPanels can be 255, and a uint8_t would wrap to 0
    // without ending the loop.
    for (int i = 1; i <= NumberOfIOPanels; ++i) {
        CreateIOPanel(i);
        // Creation wipes the frame, so the stored caption and position can be read only after it.
        ReadPanelSettings(i);
    }
    // Runs once the count is final: with four panels, a stored binding to panel 9 is removed here.
    DropBindingsToMissingPanels();
    m_.Run.HandIOShown = true;
    open_ = true;
    if (view_ != nullptr) view_->IOWaitChanged();
}

void HandPanels::Close() {
    if (!open_) return;
    // Everything is saved before the tables and records below are cleared; the other way round,
    // the store would receive empty panels and bindings.
    SaveWindowSettings();
    // The count leaves out panel 0, which has no settings of its own.
    NumberOfIOPanels = static_cast<uint8_t>(panelCount_ - 1);
    for (int i = 1; i <= NumberOfIOPanels; ++i) SavePanelSettings(i);
    WriteSection(m_.Host, kSection, CountFields());

    // Any wait ends and no port stays bound to a panel.
    SetIOWaitIndicator(m_, false);
    router_.ClearPanelPortTables();
    ResetAllPanelRecords();
    SetIOWaitIndicator(m_, false);
    m_.Run.HandIOShown = false;
    // An IN or OUT still inside IOWait sees the change and gives up its panel.
    ++generation_;
    RemovePanels();
    // RemovePanels spares frame 0, so it is cleared separately when the window goes away.
    frames_[0] = PanelFrame{};
    panelCount_ = 0;
    MovingPanel = -1;
    open_ = false;
}

// The panel counts and the lock, written when the window closes.
std::array<SettingsField, 3> HandPanels::CountFields() {
    // These rows carry a fallback as their last value, unlike the binding rows, which leave the
    // present value in place.
    return {
        SettingsField{"MaxIOPanels", F::Decimal, MaxIOPanels, kDefaultMaxIOPanels},
        SettingsField{"NumberOfIOPanels", F::Decimal, NumberOfIOPanels, 0},
        SettingsField{"MovingLocked", F::Bool, MovingLocked, true},
    };
}

void HandPanels::ReadWindowSettings() {
    StoredPlacement stored;
    ReadSection(m_.Host, kSection, PlacementFields(stored));
    PanelWindowPlacement& w = Placement;
    // A missing value clears the flag but leaves the old number, so users of Placement must look
    // at the Has flags first.
    const auto take = [](const std::optional<float>& from, float& value, bool& has) {
        has = from.has_value();
        if (from) value = *from;
    };
    take(stored.Top, w.Top, w.HasTop);
    take(stored.Left, w.Left, w.HasLeft);
    take(stored.Width, w.Width, w.HasWidth);
    take(stored.Height, w.Height, w.HasHeight);
    w.HasState = stored.State.has_value();
    if (stored.State) w.State = *stored.State;
    ReadSection(m_.Host, kSection, CountFields());
}

void HandPanels::SaveWindowSettings() {
    const PanelWindowPlacement& w = Placement;
    StoredPlacement stored{w.Top, w.Left, w.Width, w.Height, w.State};
    const std::array<SettingsField, 5> rows = PlacementFields(stored);
    WriteSection(m_.Host, kSection, rows, kState);
    // Minimised and maximised windows save just their state, so the frame stored from the last
    // normal window survives.
    if (w.State != 0) return;
    WriteSection(m_.Host, kSection, rows, kFrame);
}

// One panel's keys ("Panel001Top" and so on).
std::array<SettingsField, 16> HandPanels::PanelFields(int i) {
    // Position, caption and visibility belong to the frame, the rest to the record. Whoever reads
    // through these rows must copy the shared fields into the record, as ReadPanelSettings does.
    PanelFrame& f = frames_[static_cast<std::size_t>(i)];
    IOPanelRecord& r = IOPanels[static_cast<std::size_t>(i)];
    return {
        SettingsField{"Top", F::Float, f.Top},
        SettingsField{"Left", F::Float, f.Left},
        SettingsField{"Caption", F::Text, f.Caption, texts::kDefaultPanelCaption + HexPlain(i)},
        SettingsField{"Visible", F::Bool, f.Visible, true},
        SettingsField{"InPort", F::Decimal, r.InPort, 0},
        SettingsField{"OutPort", F::Decimal, r.OutPort, 0},
        SettingsField{"Value", F::Decimal, r.Value, 0},
        SettingsField{"Input", F::Bool, r.Input, false},
        SettingsField{"Output", F::Bool, r.Output, false},
        SettingsField{"AllowModify", F::Bool, r.AllowModify, false},
        Colour("iLEDoffColor", r.iLEDoffColor),
        Colour("iLEDonColor", r.iLEDonColor),
        Colour("oLEDoffColor", r.oLEDoffColor),
        Colour("oLEDonColor", r.oLEDonColor),
        SettingsField{"HexLabel", F::Bool, r.HexLabel},
        SettingsField{"DecimalLabel", F::Bool, r.DecimalLabel},
    };
}

void HandPanels::ReadPanelSettings(int i) {
    const std::string prefix = PanelKey(i, "");
    // Must precede the binding reads, since the roles and port numbers it brings decide which
    // table entries are filled.
    ReadSection(m_.Host, {kSection, prefix}, PanelFields(i));
    IOPanelRecord& r = IOPanels[static_cast<std::size_t>(i)];
    const PanelFrame& f = frames_[static_cast<std::size_t>(i)];
    // The rows filled the frame; the record gets the same values because panel files are written
    // from it.
    r.Caption = f.Caption;
    r.Top = f.Top;
    r.Left = f.Left;
    if (r.Output) ReadSection(m_.Host, {kSection, BindingPrefix(i, "Out")}, BindingFields(router_.OutPortPanels[r.OutPort]));
    if (r.Input) ReadSection(m_.Host, {kSection, BindingPrefix(i, "In")}, BindingFields(router_.InPortPanels[r.InPort]));
    // A panel with switches starts in input colours, one with lamps in output colours.
    ShowPanelValue(i, r.AllowModify);
    RefreshPanelLayout(i);
}

void HandPanels::SavePanelSettings(int i) {
    const std::string prefix = PanelKey(i, "");
    // Takes position and caption from the live frame, so a panel dragged since opening is stored
    // where it now stands.
    WriteSection(m_.Host, {kSection, prefix}, PanelFields(i));
    const IOPanelRecord& r = IOPanels[static_cast<std::size_t>(i)];
    // Both bindings, whatever the roles.
    WriteSection(m_.Host, {kSection, BindingPrefix(i, "Out")}, BindingFields(router_.OutPortPanels[r.OutPort]));
    WriteSection(m_.Host, {kSection, BindingPrefix(i, "In")}, BindingFields(router_.InPortPanels[r.InPort]));
}

// ---- Panel files ----------------------------------------------------------------------

bool HandPanels::LoadFromFile(const std::string& path) {
    // OpenPanelsFile leaves panelCount_ at 1, so creation can continue from panel 1. For a missing
    // file the count is 0, the loop makes nothing and the result is still true.
    if (!OpenPanelsFile(path)) return false;
    for (int i = 1; i <= NumberOfIOPanels; ++i) {
        CreateIOPanel(i);
        const IOPanelRecord& r = IOPanels[static_cast<std::size_t>(i)];
        ShowPanelValue(i, r.AllowModify);
        RefreshPanelLayout(i);
        PanelFrame& f = frames_[static_cast<std::size_t>(i)];
        // CreateIOPanel put the panel at the place for new ones; the position from the file
        // replaces it here.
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
    // WritePanelsFile uses this number to choose the records. The test for 0 matters when no
    // panels exist, because -1 would turn into 255.
    NumberOfIOPanels = static_cast<uint8_t>(panelCount_ > 0 ? panelCount_ - 1 : 0);
    if (path.empty() || !CheckExtensionOrRefuse(m_.Host, path, kPanelsFileEndings)) return false;
    return WritePanelsFile(path);
}

bool HandPanels::OpenPanelsFile(const std::string& path) {
    if (path.empty() || !CheckExtensionOrRefuse(m_.Host, path, kPanelsFileEndings)) return false;
    // Comes after the path checks, so a cancelled dialog or a refused ending keeps the present
    // panels. From here on they are gone, even if reading fails.
    DeleteAllPanels();
    return ReadPanelsFile(path);
}

bool HandPanels::ReadPanelsFile(const std::string& path) {
    // Shared ending for files that cannot be read or stop too early: it reports the error and
    // leaves no panels.
    const auto failed = [&](int number, const std::string& description) {
        m_.Host.MessageBox(std::string(texts::kFailedToLoadPanels) + "\r" +
                               ErrorReportText(number, kErrorSource, description),
                           texts::kErrorTitle);
        DeleteAllPanels();
        return false;
    };
    std::error_code ec;
    // This form of status reports through `ec` and does not throw, so a bad path does not end in
    // an exception.
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    // Nothing at the path: nothing to read, and that counts as success.
    if (status.type() == std::filesystem::file_type::not_found) return true;

    std::vector<uint8_t> bytes;
    std::string error;
    if (!ReadWholeFile(path, bytes, error)) return failed(kErrFileAccess, error);
    PanelsFile file;
    // The file is parsed into a separate object, and the panels and tables are touched only after
    // a complete read, so a file cut short is not half applied.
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
    // Slots beyond the file's records keep the reset state that DeleteAllPanels gave them.
    for (std::size_t i = 0; i < file.Records.size(); ++i) IOPanels[i] = std::move(file.Records[i]);
    return true;
}

bool HandPanels::WritePanelsFile(const std::string& path) {
    PanelsFile file;
    file.Width = WindowWidth;
    file.Height = WindowHeight;
    file.InPortPanels = router_.InPortPanels;
    file.OutPortPanels = router_.OutPortPanels;
    // Record 0 is written too, so record numbers match panel numbers: three panels give four
    // records.
    file.Records.assign(IOPanels.begin(), IOPanels.begin() + NumberOfIOPanels + 1);
    std::string error;
    if (WriteFileReplacing(path, EncodePanelsFile(file), error)) return true;
    m_.Host.MessageBox(ErrorReportText(kErrFileAccess, kErrorSource, error), texts::kErrorTitle);
    return false;
}

}  // namespace navo
