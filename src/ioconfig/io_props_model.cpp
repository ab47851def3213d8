/*
 * Keeps the dialog's controls, the masks and values derived from them, and the device type in
 * step. A change to a bit, a level or the status text goes through an internal setter, which also
 * turns the type to Custom unless loading_ is set. Presets, Fill and file loads set loading_ so
 * that their own changes do not do that. Masks and values in V follow at once, while an edited
 * status text and the invert boxes reach V only through ApplyControls.
 */
#include "ioconfig/io_props_model.h"

#include "core/file_utils.h"
#include "core/host/binary_io.h"
#include "core/util/number_format.h"
#include "core/util/number_parse.h"
#include "iobus/device_record.h"
#include "ioconfig/extension_check.h"
#include "ioconfig/ioconfig_texts.h"

namespace navo {

namespace t = iotexts;

namespace {

struct GroupFields {
    uint8_t DevicePropsValues::*Mask;
    uint8_t DevicePropsValues::*Value;
};
// Indexed by group number, so the order of the entries has to match the group constants.
constexpr std::array<GroupFields, kPropsGroupCount> kGroupFields = {{
    {&DevicePropsValues::InputReadyMask, &DevicePropsValues::InputReadyValue},
    {&DevicePropsValues::OutputReadyMask, &DevicePropsValues::OutputReadyValue},
    {&DevicePropsValues::RxFullEIMask, &DevicePropsValues::RxFullEIValue},
    {&DevicePropsValues::TxEmptyEIMask, &DevicePropsValues::TxEmptyEIValue},
}};

// The bit option a stored mask selects: a ready mask its lowest clear bit (0 for FFh), an
// enable mask N/A for 00h, else its lowest set bit.
int BitOfMask(int group, uint8_t mask) {
    // A ready mask FBh and an enable mask 04h both give bit 2. If several bits qualify the lowest
    // wins: enable mask 06h gives 1.
    for (int b = 0; b < 8; ++b) {
        const bool set = (mask >> b) & 1;
        if (IsEnableGroup(group) ? set : !set) return b;
    }
    return IsEnableGroup(group) ? kBitNA : 0;
}

std::string ReadError(int number, const char* description) {
    return std::string(t::kPropsCorrupt) + "\r" + ErrorReportText(number, t::kSource, description);
}

}  // namespace

// Tests only the start of the section name, so any name that begins with "Cassette" hides the
// groups.
bool IOPropsModel::EnableGroupsShown() const { return V.SettingsSection.rfind("Cassette", 0) != 0; }

uint8_t IOPropsModel::Mask(int group) const { return V.*kGroupFields[group].Mask; }
uint8_t IOPropsModel::Value(int group) const { return V.*kGroupFields[group].Value; }

// Derives both bytes from the stored option and level, so it has to run after either of them
// changes.
void IOPropsModel::Recompute(int group) {
    V.*kGroupFields[group].Mask = GroupMask(group, Bit[group]);
    V.*kGroupFields[group].Value = GroupValue(group, Bit[group], State[group]);
}

void IOPropsModel::SelectBit(int group, int bit) {
    Bit[group] = bit;
    Recompute(group);
    // Without the loading_ test, the first option set by a preset would send the list back to
    // entry 0.
    if (!loading_) SetIOtype(-1);
}

void IOPropsModel::SelectState(int group, int state) {
    State[group] = state;
    Recompute(group);
    if (!loading_) SetIOtype(-1);
}

void IOPropsModel::ChooseBit(int group, int bit) {
    // Option 8 (N/A) exists only for the enable groups; a ready group stops at 7. Anything out of
    // range is ignored without a message.
    if (group < 0 || group >= kPropsGroupCount || bit < 0 || bit > (IsEnableGroup(group) ? kBitNA : 7)) return;
    SelectBit(group, bit);
}

void IOPropsModel::ChooseState(int group, int state) {
    if (group < 0 || group >= kPropsGroupCount || state < 0 || state > 1) return;
    SelectState(group, state);
}

void IOPropsModel::SetStatusText(const std::string& text) {
    StatusText = text;
    if (!loading_) SetIOtype(-1);
}

void IOPropsModel::EditStatusText(const std::string& text) { SetStatusText(text); }

FieldState IOPropsModel::StatusState() const {
    if (StatusText.empty()) return FieldState::Empty;
    return IsHexText(StatusText, 2) ? FieldState::Valid : FieldState::Invalid;
}

// The list's selection event: the entry's preset, then SetIOtype with the entry.
void IOPropsModel::SelectList(int entry) {
    // Ends the mutual calls with SetIOtype. Choosing entry 3 stores it, applies the preset and
    // calls SetIOtype(3), which calls back here and returns at once. ListEntry therefore has to be
    // stored before those calls. Choosing the current entry again does not reapply its preset.
    if (entry == ListEntry) return;
    ListEntry = entry;
    ApplyPreset(entry);
    SetIOtype(entry);
}

void IOPropsModel::ChooseListEntry(int entry) {
    if (entry < 0 || entry >= kIOtypeCount) return;
    SelectList(entry);
}

// Entry 0 has no preset: the controls stay as they are and only the type number changes.
void IOPropsModel::ApplyPreset(int entry) {
    loading_ = true;
    if (entry >= 1 && entry < kIOtypeCount) {
        for (int g = 0; g < kPropsGroupCount; ++g) {
            SelectState(g, kIOtypePresets[entry][g].State);
            SelectBit(g, kIOtypePresets[entry][g].Bit);
        }
        SetStatusText("00");
        V.StatusValue = 0;
        InInvertChecked = false;
        OutInvertChecked = false;
    }
    // Cleared even if the caller had set it, which is why Fill sets it again before restoring
    // stored options.
    loading_ = false;
    V.IOtypeNumber = static_cast<int16_t>(entry);
}

// A valid entry from 1 up takes its own name and -1 takes the name of entry 0. With 0 or -2
// neither assignment runs, so the entry becomes 0 and the name already in V stays.
void IOPropsModel::SetIOtype(int n) {
    const int entry = n >= 1 && n < kIOtypeCount ? n : 0;
    V.IOtypeNumber = static_cast<int16_t>(entry);
    if (n == -1) V.IOtypeName = std::string(kIOtypeNames[0]);
    if (entry != 0) V.IOtypeName = std::string(kIOtypeNames[entry]);
    SelectList(entry);
}

void IOPropsModel::Fill(const DevicePropsValues& values) {
    V = values;
    ListEntry = -1;  // every opening starts with nothing selected in the list
    // A type number no writer stores shows as Custom and keeps its name.
    const int type = V.IOtypeNumber >= 0 && V.IOtypeNumber < kIOtypeCount ? V.IOtypeNumber : 0;
    loading_ = true;
    // As ListEntry is -1, this always gets past the guard in SelectList and applies the preset,
    // even for the type shown last time.
    SetIOtype(type);
    loading_ = false;
    // Read after the preset, which clears both boxes but leaves the stored flags in V alone.
    InInvertChecked = V.InInvert != 0;
    OutInvertChecked = V.OutInvert != 0;
    // For a preset type the options, masks and status now come from the preset, not from the
    // values handed over.
    if (type != 0) return;
    // The copy is needed because each Select call recomputes the mask and value in V. SelectState
    // would overwrite the stored mask before BitOfMask reads it.
    const DevicePropsValues stored = V;
    loading_ = true;
    SetStatusText(HexByte(stored.StatusValue));
    for (int g : {GroupRxEnable, GroupTxEnable, GroupInputReady, GroupOutputReady}) {
        SelectState(g, stored.*kGroupFields[g].Value != 0 ? 1 : 0);
        SelectBit(g, BitOfMask(g, stored.*kGroupFields[g].Mask));
    }
    loading_ = false;
}

std::string IOPropsModel::ValidateInput(bool& ok) const {
    ok = StatusState() == FieldState::Valid;
    return ok ? std::string() : std::string(t::kStatusRangeLine) + "\r\n";
}

// Expects a status text that has passed CheckBeforeSave. Masks and values need no step here, as
// Recompute has already put them into V.
void IOPropsModel::ApplyControls() {
    V.StatusValue = static_cast<uint8_t>(HexTextToValue(StatusText, 2));
    V.InInvert = InInvertChecked ? 0xFF : 0x00;
    V.OutInvert = OutInvertChecked ? 0xFF : 0x00;
}

bool IOPropsModel::CheckBeforeSave(Platform& host) const {
    bool ok = false;
    const std::string message = ValidateInput(ok);
    if (!ok) host.MessageBox(message, t::kErrorInInput, MsgButtons::Ok);
    return ok;
}

bool IOPropsModel::Ok(Platform& host) {
    // A refused status text leaves V and ReturnValue unchanged, so the dialog can stay open for a
    // correction.
    if (!CheckBeforeSave(host)) return false;
    ApplyControls();
    ReturnValue = 1;
    return true;
}

bool IOPropsModel::SaveSettings(Platform& host) {
    if (!CheckBeforeSave(host)) return false;
    ApplyControls();
    // V now holds the applied controls, but ReturnValue is not set: saving does not count as OK.
    WriteSection(host, V.SettingsSection, DevicePropsFields(V, DeviceRecord{}));
    return true;
}

// Stores option numbers and levels, not the derived masks. The status text is converted without a
// check, so CheckBeforeSave belongs before this. The field order has to match ReadFile, with the
// enable groups after the status and the invert flags last, because the older layouts simply end
// earlier.
std::vector<uint8_t> IOPropsModel::EncodeFile() const {
    ByteWriter w;
    w.U32(kIOPropsMagic);
    w.I16(0);
    w.I16(0);
    w.I16(static_cast<int16_t>(Bit[GroupInputReady]));
    w.I16(static_cast<int16_t>(State[GroupInputReady] == 0 ? 0 : 1));
    w.I16(static_cast<int16_t>(Bit[GroupOutputReady]));
    w.I16(static_cast<int16_t>(State[GroupOutputReady] == 0 ? 0 : 1));
    w.I32(static_cast<int32_t>(HexTextToValue(StatusText, 2)));
    w.I16(static_cast<int16_t>(Bit[GroupRxEnable]));
    w.I16(static_cast<int16_t>(State[GroupRxEnable] == 0 ? 0 : 1));
    w.I16(static_cast<int16_t>(Bit[GroupTxEnable]));
    w.I16(static_cast<int16_t>(State[GroupTxEnable] == 0 ? 0 : 1));
    w.I16(InInvertChecked ? 255 : 0);
    w.I16(OutInvertChecked ? 255 : 0);
    return w.Data();
}

bool IOPropsModel::SaveToFile(Platform& host, const std::string& path) {
    if (!CheckExtensionOrRefuse(host, path, kPioFileEndings)) return false;
    std::string error;
    if (!WriteFileReplacing(path, EncodeFile(), error)) {
        host.MessageBox(ErrorReportText(t::kErrFile, t::kSource, error), t::kErrorSavingProps, MsgButtons::Ok);
        return false;
    }
    return true;
}

bool IOPropsModel::ReadFile(Platform& host, std::span<const uint8_t> bytes) {
    ByteReader r(bytes);
    const uint32_t magic = r.U32();
    if (!r.Ok() || (magic != kIOPropsMagic && magic != kIOPropsMagicNoInvert && magic != kIOPropsMagicReadyOnly)) {
        host.MessageBox(t::kNotPropsFile, t::kErrorReadingFile, MsgButtons::Ok);
        return false;
    }
    // A file shorter than its layout is a read error before any option changes.
    const std::size_t size = magic == kIOPropsMagic ? 32 : magic == kIOPropsMagicNoInvert ? 28 : 20;
    if (bytes.size() < size) {
        host.MessageBox(ReadError(t::kErrPastEnd, t::kPastEnd), t::kErrorReadingProps, MsgButtons::Ok);
        return false;
    }
    // Skips the two 16-bit fields that EncodeFile writes as zero.
    r.I16();
    r.I16();
    // Each field selects its option as it is read; a number with no option stops there.
    auto bit = [&](int group) {
        const int v = r.I16();
        if (v < 0 || v > (IsEnableGroup(group) ? kBitNA : 7)) return false;
        SelectBit(group, v);
        return true;
    };
    auto state = [&](int group) {
        const int v = r.I16();
        if (v < 0 || v > 1) return false;
        SelectState(group, v);
        return true;
    };
    // The && chain keeps the reads in file order and stops at the first refused number. Options
    // selected before it stay selected.
    bool ok = bit(GroupInputReady) && state(GroupInputReady) && bit(GroupOutputReady) && state(GroupOutputReady);
    if (ok) {
        SetStatusText(HexByte(r.I32()));
        // This layout has no enable groups, so they are set to N/A and Zero and keep nothing from
        // the previous settings.
        if (magic == kIOPropsMagicReadyOnly) {
            SelectBit(GroupRxEnable, kBitNA);
            SelectState(GroupRxEnable, 0);
            SelectBit(GroupTxEnable, kBitNA);
            SelectState(GroupTxEnable, 0);
        } else {
            ok = bit(GroupRxEnable) && state(GroupRxEnable) && bit(GroupTxEnable) && state(GroupTxEnable);
        }
    }
    if (!ok) {
        host.MessageBox(ReadError(t::kErrNoElement, t::kNoElement), t::kErrorReadingProps, MsgButtons::Ok);
        return false;
    }
    if (magic == kIOPropsMagic) {
        InInvertChecked = r.I16() != 0;
        OutInvertChecked = r.I16() != 0;
    } else {
        // Older layouts carry no invert flags; clearing the boxes keeps earlier settings from
        // mixing with the loaded ones.
        InInvertChecked = false;
        OutInvertChecked = false;
    }
    return true;
}

bool IOPropsModel::LoadFromFile(Platform& host, const std::string& path, const std::string& fileTitle) {
    if (!CheckExtensionOrRefuse(host, path, kPioFileEndings)) return false;
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ReadWholeFile(path, bytes, error)) {
        host.MessageBox(ReadError(t::kErrFile, error.c_str()), t::kErrorReadingProps, MsgButtons::Ok);
        return false;
    }
    return LoadFromBytes(host, bytes, fileTitle);
}

bool IOPropsModel::LoadFromBytes(Platform& host, std::span<const uint8_t> bytes, const std::string& fileTitle) {
    // Keeps the type and its name unchanged while options are read, so a failed load does not turn
    // the type to Custom.
    loading_ = true;
    const bool read = ReadFile(host, bytes);
    if (read) {
        V.IOtypeName = fileTitle;
        // -2 selects entry 0 without touching the name, so the file title just stored stays; -1
        // would replace it.
        SetIOtype(-2);
    }
    loading_ = false;
    return read;
}

}  // namespace navo
