// The spine of the drive properties dialog: controls and their handling, opening and
// closing, the record in the controls and back, and the OK, Save, Cancel and Load
// Default buttons.

#include "diskformats/drive_props_model.h"

#include <algorithm>

#include "core/util/number_format.h"

#include "core/util/number_parse.h"
#include "disks/disk_format_names.h"
#include "disks/imd_file.h"
#include "diskformats/disk_format_texts.h"
#include "diskformats/drive_record_fields.h"
#include "diskformats/drive_zones.h"

namespace navo {
namespace {

namespace t = format_texts;

constexpr std::string_view kSection = "DriveProps";

std::string Decimal(int64_t value) { return std::to_string(value); }

// Tells TextChanged which boxes feed the recalculation. Any size box counts through its kind, so
// only the geometry boxes are named here, and the pre/post boxes come from their shared table.
bool IsZoneGeometryOrSize(Ctl c) {
    switch (c) {
        case Ctl::txtCylinders: case Ctl::txtHeads: case Ctl::txtSectorsPerTrack: case Ctl::txtSectorsPerTrack0:
        case Ctl::txtSectorsPerSystemTrack: case Ctl::txtNumberOfTrack0: case Ctl::txtNumberOfSystemTrack:
            return true;
        default:
            return Info(c).Kind == ControlKind::SizeBox ||
                   std::find(kPrePostBoxes.begin(), kPrePostBoxes.end(), c) != kPrePostBoxes.end();
    }
}

}  // namespace

DrivePropsModel::DrivePropsModel(DriveTable& drives, MainSettings& boot, Platform& host, FileNameService* files)
    : drives_(drives), boot_(boot), host_(host), files_(files) {}

std::string DrivePropsModel::DiskFormatName(int preset) const {
    return preset >= 0 && preset < static_cast<int>(kDiskFormatNames.size()) ? std::string(kDiskFormatNames[preset])
                                                                              : std::string(t::kFormatNameError);
}

// The position in a returned span is also the code kept in the record, so reordering a table would
// change the meaning of stored records. A control without entries gives an empty span.
std::span<const std::string_view> DrivePropsModel::ListEntries(Ctl c) {
    switch (c) {
        case Ctl::comboDiskFormat: return kDiskFormatNames;
        case Ctl::comboDiskKind: case Ctl::comboDiskKindT0: case Ctl::comboDiskKindSYS: return t::kDiskKinds;
        case Ctl::comboDData: case Ctl::comboDT0: case Ctl::comboDSYS: return t::kDensities;
        case Ctl::comboOrder: return t::kTrackOrders;
        case Ctl::comboHomoHetero: return t::kZoneModels;
        default: return Info(c).Kind == ControlKind::SizeBox ? std::span<const std::string_view>(t::kSectorSizes)
                                                             : std::span<const std::string_view>();
    }
}

// ---- Writes and their handling ------------------------------------------------------------

void DrivePropsModel::SetText(Ctl c, std::string_view text) {
    ControlState& s = At(c);
    // Equal text ends here, so no handler runs. A caller that needs the handling for unchanged
    // text has to call TextChanged itself, as the chk16bit case does.
    if (s.Text == text) return;
    s.Text = std::string(text);
    if (Info(c).Kind == ControlKind::SizeBox) {
        // The selection follows the text: a size found in the list selects its entry, and any
        // other text stays in the box with the selection at -1.
        const auto entries = ListEntries(c);
        const auto it = std::find(entries.begin(), entries.end(), text);
        s.ListIndex = it == entries.end() ? -1 : static_cast<int>(it - entries.begin());
    }
    TextChanged(c);
}

void DrivePropsModel::SetListIndex(Ctl c, int index) {
    const auto entries = ListEntries(c);
    // -1 is let through as "no selection"; anything below it or past the last entry leaves the
    // control untouched and runs no handler.
    if (index < -1 || index >= static_cast<int>(entries.size())) return;
    ControlState& s = At(c);
    s.ListIndex = index;
    // The text is written directly instead of through SetText, so the handling runs once, from
    // ListClicked. Clearing the selection with -1 keeps the old text.
    if (Info(c).Kind == ControlKind::SizeBox && index >= 0) s.Text = std::string(entries[index]);
    ListClicked(c);
}

void DrivePropsModel::SetCheck(Ctl c, int value) {
    ControlState& s = At(c);
    if (s.Value == value) return;
    s.Value = value;
    CheckClicked(c);
}

void DrivePropsModel::SetCaption(Ctl c, std::string_view caption) {
    At(c).Text = std::string(caption);
    // The disk size label is the one caption with a handler, which is why code should set it
    // through here and not through At.
    if (c == Ctl::lblDiskSize) DiskSizeCaptionChanged();
}

void DrivePropsModel::TextChanged(Ctl c) {
    switch (c) {
        case Ctl::txtBootSector: BootValueChanged(Ctl::txtBootSector, Ctl::lblBootSector); return;
        case Ctl::txtBootLength: BootValueChanged(Ctl::txtBootLength, Ctl::lblBootLength); return;
        case Ctl::txtBootBank:
            // An invalid entry only turns red; the text stays as typed, and AcceptFields is what
            // holds back OK and Save.
            SetFore(c, IsHexText(At(c).Text, 1) ? kColourBlack : kColourRed);
            return;
        case Ctl::txtBootLoadAddress: case Ctl::txtBootExecAddress:
            SetFore(c, IsHexText(At(c).Text, 4) ? kColourBlack : kColourRed);
            return;
        default:
            if (IsZoneGeometryOrSize(c)) RecalcDriveFields();
            return;
    }
}

// Runs on every accepted selection. Lists that do not enter into the size only drop the preset,
// while the zone model also recolours the fields and computes the size again.
void DrivePropsModel::ListClicked(Ctl c) {
    switch (c) {
        case Ctl::comboDiskFormat: ComboDiskFormatClick(); return;
        case Ctl::comboHomoHetero:
            SetZoneFieldColors();
            BackToCustomUnlessFilling();
            SetCaption(Ctl::lblDiskSize, Decimal(ComputeDiskSize()));
            return;
        case Ctl::comboDiskKind: case Ctl::comboDiskKindT0: case Ctl::comboDiskKindSYS: case Ctl::comboDData:
        case Ctl::comboDT0: case Ctl::comboDSYS: case Ctl::comboOrder:
            BackToCustomUnlessFilling();
            return;
        default:
            if (Info(c).Kind == ControlKind::SizeBox) RecalcDriveFields();
            return;
    }
}

void DrivePropsModel::CheckClicked(Ctl c) {
    switch (c) {
        case Ctl::chkDSIDMflag:
            // Only bit 0 follows the box, and the other bits survive: flag 6 becomes 7 when
            // checked, and 7 becomes 6 when cleared. The record itself gets the value in
            // StoreDriveControls.
            editFlag00_ = At(c).Value == 1 ? (editFlag00_ | 1) : (editFlag00_ & ~1);
            BackToCustomUnlessFilling();
            return;
        case Ctl::chkOverRideBios: BackToCustomUnlessFilling(); return;
        case Ctl::chkUsePrePost:
            RecalcDriveFields();
            SetZoneFieldColors();
            return;
        case Ctl::chk16bit:
            // The limit has to change before the boxes are handled again. Their texts are
            // unchanged, so SetText would return early; calling TextChanged directly makes them
            // react to the new limit.
            SetGeometryLimit();
            for (Ctl box : {Ctl::txtCylinders, Ctl::txtHeads, Ctl::txtSectorsPerTrack, Ctl::txtSectorsPerTrack0,
                            Ctl::txtSectorsPerSystemTrack})
                TextChanged(box);
            return;
        default: return;  // the IMD option boxes are only read when the record is stored
    }
}

// Handlers cannot tell a user's edit from a write by code, so the flag decides. Without it,
// filling the controls from a record would replace its preset with the custom format.
void DrivePropsModel::BackToCustomUnlessFilling() {
    if (!fillingFields_) SetCustomFormat();
}

// The three User functions drop an action that does not fit the control's kind, so a stray call
// cannot put text into a list or a check value into a label.
void DrivePropsModel::UserText(Ctl c, std::string_view text) {
    const ControlKind kind = Info(c).Kind;
    if (kind == ControlKind::TextBox || kind == ControlKind::SizeBox) SetText(c, text);
}

void DrivePropsModel::UserSelect(Ctl c, int index) {
    const ControlKind kind = Info(c).Kind;
    if (kind == ControlKind::List || kind == ControlKind::SizeBox) SetListIndex(c, index);
}

void DrivePropsModel::UserCheck(Ctl c, int value) {
    if (Info(c).Kind == ControlKind::CheckBox && value >= 0 && value <= 2) SetCheck(c, value);
}

// ---- Opening and closing ------------------------------------------------------------------

void DrivePropsModel::SetGeometryLimit() { geometryLimit_ = At(Ctl::chk16bit).Value == 1 ? 65536 : 256; }

// Assigns the state directly, so no handler runs while the controls are only partly set up.
// Everything not named here falls back to the defaults of ControlState.
void DrivePropsModel::ResetControls() {
    controls_.fill(ControlState{});
    // Made whole: assigning the texts draws a false -Wrestrict from GCC 12 at -O3.
    At(Ctl::txtBootTrack) = ControlState{.Text = "0"};
    At(Ctl::txtBootDisk) = ControlState{.Text = "1"};
    At(Ctl::lstLogSecSize).Text = std::string(t::kLogSecSizeDesignText);
    At(Ctl::lblNewImage).Text = std::string(t::kNewImageNote);
}

// The steps depend on their order: the index is clamped before it picks a record, the controls are
// reset before they are filled, and visibility is set last from the index and the record.
DialogPlacement DrivePropsModel::Load() {
    // The clamped value is written back to the public member, so later steps and the dialog result
    // use the valid index.
    DriveIndex = std::clamp<int16_t>(DriveIndex, kTemplateDrive, kLastDrive);
    DialogPlacement placement;
    ReadSection(host_, kSection, DialogPlacementFields(placement));

    ResetControls();
    bootFrameShown_ = DriveIndex == 1;
    fillingFields_ = true;
    // The reset has just cleared chk16bit, so this brings the limit back to 256 even if an earlier
    // showing had left it at 65536.
    SetGeometryLimit();
    FillDriveControls();
    fillingFields_ = false;

    const bool templ = DriveIndex == kTemplateDrive;
    caption_ = std::string(t::kDrivePropsCaption);
    // Drive 1 gives character 65, so the suffix reads " - A:"; the template has no letter and gets
    // its own suffix.
    caption_ += templ ? std::string(t::kNewImageCaptionSuffix)
                      : " - " + std::string(1, static_cast<char>(64 + DriveIndex)) + ":";
    At(Ctl::comboOrder).Visible = !templ;
    At(Ctl::chkOverRideBios).Visible = !templ;
    At(Ctl::lblNewImage).Visible = templ;
    At(Ctl::cmdSaveDefault).Visible = !templ;
    At(Ctl::mnuSave).Visible = DriveIndex == 1;
    At(Ctl::chkDSIDMflag).Visible = !templ;
    // The template is ruled out first, so the IMD controls depend on the record only for a real
    // drive letter.
    At(Ctl::frameIMD).Visible = !templ && drives_[DriveIndex].IsIMD;
    At(Ctl::cmdIMD).Visible = At(Ctl::frameIMD).Visible;
    At(Ctl::frmBoot).Visible = bootFrameShown_;
    loaded_ = true;
    hidden_ = false;
    return placement;
}

void DrivePropsModel::Unload(const DialogPlacement& placement) {
    DialogPlacement saved = placement;
    // A placement without a state counts as a normal window, so a state is always handed on for
    // writing.
    saved.WindowState = placement.WindowState.value_or(0);
    const std::array<SettingsField, 3> rows = DialogPlacementFields(saved);
    WriteSection(host_, kSection, rows, kDialogState);
    // The position is written only for a normal window. Closing it maximised or minimised
    // therefore leaves the last normal position in the store for the next Load.
    if (saved.WindowState == 0) WriteSection(host_, kSection, rows, kDialogPosition);
    loaded_ = false;
}

// If the box has to change, CheckClicked runs and writes the same bit back into editFlag00_, so
// the value does not change.
void DrivePropsModel::ShowIDMFlag() { SetCheck(Ctl::chkDSIDMflag, (editFlag00_ & 1) != 0 ? 1 : 0); }

// Puts the record into the controls through the normal setters, so the checks and computed fields
// follow along. Load and ClickLoadDefault both use it, so it sets and clears fillingFields_
// itself.
void DrivePropsModel::FillDriveControls() {
    const DriveRecord& r = drives_[DriveIndex];
    fillingFields_ = true;
    SetGeometryLimit();
    SetText(Ctl::txtBootSector, HexPlain(static_cast<int32_t>(boot_.BootSector)));
    SetText(Ctl::txtBootLength, HexPlain(static_cast<int32_t>(boot_.BootLength)));
    SetText(Ctl::txtBootBank, HexPlain(static_cast<int32_t>(boot_.BootBank)));
    SetText(Ctl::txtBootLoadAddress, HexPlain(static_cast<int32_t>(boot_.BootLoadAddress)));
    SetText(Ctl::txtBootExecAddress, HexPlain(static_cast<int32_t>(boot_.BootExecAddress)));
    if (r.IsIMD && r.IMDFile) {
        const ImdFile& img = *r.IMDFile;
        const std::pair<Ctl, bool> boxes[] = {{Ctl::ChkIMDuseHeadMap, img.UseHeadMap},
                                              {Ctl::chkIMDuseCylinderMap, img.UseCylinderMap},
                                              {Ctl::chkIMDuseSectorMap, img.UseSectorMap},
                                              {Ctl::chkIMDZeroBaseAdjust, img.ZeroBaseAdjust},
                                              {Ctl::chkIMDErrorOnMissingData, img.ErrorOnMissingData}};
        for (const auto& [box, on] : boxes)
            if (on) SetCheck(box, 1);
    }
    // A preset applies its values first; the record's own values then replace them.
    const int preset = r.DiskFormat >= 0 && r.DiskFormat < static_cast<int>(kDiskFormatNames.size()) ? r.DiskFormat : 0;
    // A format number outside the name table selects entry 0. This runs the preset's handler even
    // if the entry was already selected.
    SetListIndex(Ctl::comboDiskFormat, preset);
    // Set again because the preset handler has just run; the writes below need the flag on,
    // whatever that handler left in it.
    fillingFields_ = true;
    SetCaption(Ctl::lblFormatName, r.DiskFormatName);
    // A code outside the list is skipped, so the list keeps the selection it had, which may come
    // from the preset.
    auto select = [this](Ctl list, int code) {
        if (code >= 0 && code < static_cast<int>(ListEntries(list).size())) SetListIndex(list, code);
    };
    select(Ctl::comboDiskKind, r.Kind);
    select(Ctl::comboDiskKindT0, r.KindT0);
    select(Ctl::comboDiskKindSYS, r.KindSYS);
    SetText(Ctl::lstLogSecSize, Decimal(r.LogSecSize));
    SetText(Ctl::lstLogSecSizeT0, Decimal(r.LogSecSizeTrack0));
    SetText(Ctl::lstLogSecSizeSYS, Decimal(r.LogSecSizeSystemTrack));
    SetText(Ctl::comboPhySecSize, Decimal(r.PhySecSize));
    SetText(Ctl::comboPhySecSizeT0, Decimal(r.PhySecSizeT0));
    SetText(Ctl::comboPhySecSizeSYS, Decimal(r.PhySecSizeSYS));
    SetText(Ctl::txtSectorsPerTrack, Decimal(r.SectorsPerTrack));
    SetText(Ctl::txtNumberOfTrack0, Decimal(r.NumberOfTrack0));
    SetText(Ctl::txtNumberOfSystemTrack, Decimal(r.NumberOfSystemTrack));
    SetText(Ctl::txtSectorsPerTrack0, Decimal(r.SectorsPerTrack0));
    SetText(Ctl::txtSectorsPerSystemTrack, Decimal(r.SectorsPerSystemTrack));
    SetText(Ctl::txtCylinders, Decimal(r.Cylinders));
    SetText(Ctl::txtHeads, Decimal(r.Heads));
    // One factor is widened first so that the product is formed in 64 bits; 2 heads and 80
    // cylinders show 160.
    SetCaption(Ctl::lblTracks, Decimal(int64_t{r.Heads} * r.Cylinders));
    select(Ctl::comboDData, r.Density);
    select(Ctl::comboDT0, r.DensityT0);
    select(Ctl::comboDSYS, r.DensitySys);
    // Must come before ShowIDMFlag, which reads the box's state from this copy.
    editFlag00_ = r.Flag00;
    ShowIDMFlag();
    select(Ctl::comboOrder, r.Order);
    select(Ctl::comboHomoHetero, r.FormatType);
    SetZoneFieldColors();
    for (Ctl box : kPrePostBoxes) {
        // The result is used without a test for the end, so each box in kPrePostBoxes needs a row
        // in kRecordFields with its I32 member set.
        const RecordFieldBinding* b =
            std::find_if(kRecordFields.begin(), kRecordFields.end(), [box](const auto& f) { return f.Control == box; });
        SetText(box, Decimal(r.*(b->I32)));
    }
    SetCheck(Ctl::chkOverRideBios, r.OverRideBios ? 1 : 0);
    SetCheck(Ctl::chkUsePrePost, r.UsePrePost ? 1 : 0);
    // From here on, a change to a format field counts as the user's and drops the preset.
    fillingFields_ = false;
}

// Copies the controls into the record without checking them, so the buttons call AcceptFields
// first. The binding table drives the loop; values without a row in it follow by hand.
void DrivePropsModel::StoreDriveControls() {
    DriveRecord& r = drives_[DriveIndex];
    for (const RecordFieldBinding& b : kRecordFields) {
        const ControlState& s = (*this)[b.Control];
        switch (Info(b.Control).Kind) {
            case ControlKind::List: r.*(b.I16) = static_cast<int16_t>(s.ListIndex); break;
            // Any state but clear counts as set here, so a greyed box (2) stores true. The IMD
            // options below ask for exactly 1.
            case ControlKind::CheckBox: r.*(b.Flag) = s.Value != 0; break;
            default:
                // The member pointer that is set tells the field's width; the value is cut to 16
                // or 32 bits by the cast.
                if (b.I16 != nullptr) r.*(b.I16) = static_cast<int16_t>(Dec(b.Control));
                else r.*(b.I32) = static_cast<int32_t>(Dec(b.Control));
                break;
        }
    }
    r.DiskFormatName = At(Ctl::lblFormatName).Text;
    r.Flag00 = editFlag00_;
    r.RealDrive = false;
    if (r.IsIMD && r.IMDFile) {
        ImdFile& img = *r.IMDFile;
        // Read-only is only ever added: a read-only image sets it, and a writable one leaves a
        // flag that was already set.
        r.DriveReadOnly = r.DriveReadOnly || img.RO();
        img.UseCylinderMap = At(Ctl::chkIMDuseCylinderMap).Value == 1;
        img.ZeroBaseAdjust = At(Ctl::chkIMDZeroBaseAdjust).Value == 1;
        img.UseSectorMap = At(Ctl::chkIMDuseSectorMap).Value == 1;
        img.UseHeadMap = At(Ctl::ChkIMDuseHeadMap).Value == 1;
        img.ErrorOnMissingData = At(Ctl::chkIMDErrorOnMissingData).Value == 1;
    }
    // The boot values belong to the shared main settings, not to a drive's record, so only drive
    // A: stores them. For other drives the boot texts are filled in but not copied back.
    if (DriveIndex == 1) {
        auto hex = [this](Ctl c) { return static_cast<uint32_t>(HexTextToValue(At(c).Text, 4)); };
        boot_.BootSector = hex(Ctl::txtBootSector);
        boot_.BootLength = hex(Ctl::txtBootLength);
        boot_.BootBank = static_cast<uint8_t>(hex(Ctl::txtBootBank));
        boot_.BootLoadAddress = hex(Ctl::txtBootLoadAddress);
        boot_.BootExecAddress = hex(Ctl::txtBootExecAddress);
    }
}

// ---- Buttons --------------------------------------------------------------------------------

bool DrivePropsModel::AcceptFields() {
    std::string message;
    // True means that no field was refused; otherwise the message lists what the user has to
    // correct.
    if (CollectInputErrors(message)) return true;
    host_.MessageBox(message, t::kErrorInInput, MsgButtons::Ok);
    return false;
}

void DrivePropsModel::ClickOK() {
    // After a refusal nothing is stored and the dialog stays open for correction.
    if (!AcceptFields()) return;
    StoreDriveControls();
    // The template's result is 0, so a caller has to test for -1 to recognise Cancel, not for
    // zero.
    DriveDialogResult = DriveIndex;
    hidden_ = true;
}

void DrivePropsModel::ClickSave() {
    if (!AcceptFields()) return;
    StoreDriveControls();
    // Unlike OK, which changes only the values in memory, this also writes the record to the
    // settings store. StoreDriveControls must run first, because the record is what gets saved.
    SaveDriveSettings(host_, DriveIndex, drives_[DriveIndex]);
    if (DriveIndex == 1) SaveBootSettings(host_, boot_);
    DriveDialogResult = DriveIndex;
    hidden_ = true;
}

void DrivePropsModel::ClickCancel() {
    // Typed edits live in the controls until StoreDriveControls runs, so leaving them there is
    // enough to discard them.
    DriveDialogResult = -1;
    hidden_ = true;
}

void DrivePropsModel::ClickLoadDefault() {
    // The record is read again first, because FillDriveControls takes its values from the record
    // and not from the store.
    GetDriveSettings(host_, DriveIndex, drives_[DriveIndex]);
    FillDriveControls();
}

}  // namespace navo
