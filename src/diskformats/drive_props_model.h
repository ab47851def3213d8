#pragma once
// The drive properties dialog without its window: the format of one drive record (the
// new-image template, or drives A: to P:) in the dialog's controls, and every handler
// that runs when a control changes: the live checks, the computed disk size, the zone
// colours, the presets with their return to "Custom", the disk format files and the
// import of a format from an IMD image. The window mirrors the controls' state and
// hands every user action to the model; tests and the headless tools drive it alike.
//
// A write into a control runs that control's handling at once, as a user's edit would:
// a text or box only when its value changes, a list on every selection (a re-selection
// too), the disk size label on every caption. FillingFields, set while code fills many
// controls, keeps those writes from turning the preset list back to "Custom".
//
//   DrivePropsModel props(drives, mainSettings, host, &files);
//   props.DriveIndex = 1;  props.Load();          // window opens
//   props.UserText(Ctl::txtCylinders, "40");      // the user types
//   props.ClickOK();                               // stored, DriveDialogResult 1, Hidden()
//   props.Unload();                                // window closes

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/platform.h"
#include "core/settings_table.h"
#include "disks/drive_record.h"
#include "diskformats/disk_format_file.h"
#include "diskformats/drive_props_controls.h"
#include "core/file_name_service.h"
#include "core/main_settings.h"

namespace navo {

// The window's place as the settings store keeps it (twips; 0 normal window).
struct DialogPlacement {
    std::optional<double> Top, Left;
    std::optional<int> WindowState;
};

// The placement's keys in the dialog's section: whole decimal numbers (the position
// rounded); a missing or unreadable key leaves the value unset, an unset one is not
// written.
enum DialogPlacementGroup : int { kDialogState, kDialogPosition };
template <typename Placement>
std::array<SettingsField, 3> DialogPlacementFields(Placement& p) {
    using F = SettingForm;
    return {SettingsField{"WindowState", F::Decimal, p.WindowState}.Group(kDialogState),
            SettingsField{"Top", F::Decimal, p.Top}.Group(kDialogPosition),
            SettingsField{"Left", F::Decimal, p.Left}.Group(kDialogPosition)};
}

class DrivePropsModel {
public:
    // files may be null: the format file operations then see a cancelled file dialog.
    DrivePropsModel(DriveTable& drives, MainSettings& boot, Platform& host, FileNameService* files);

    // ---- Public members ----------------------------------------------------------------
    int16_t DriveIndex = 0;          // 0 the template, 1 to 16 drives A: to P:
    int16_t DriveDialogResult = 0;   // DriveIndex after OK or Save, -1 after Cancel
    int32_t NewDiskSize = 0;         // last computed image size, -1 when none
    std::string MemoryFileName;      // path chosen in the last format file dialog
    // The preset's name; "Error" for a number that names no preset.
    std::string DiskFormatName(int preset) const;
    // Fills the format fields from the IMD image of the drive's record (it must hold one).
    void ProcessIMDfile(int index);

    // ---- Window life --------------------------------------------------------------------
    // A new window: design state, lists, the record in the controls, caption and
    // visibility by DriveIndex. Gives the stored window place.
    DialogPlacement Load();
    // The window closes; its place is stored.
    void Unload(const DialogPlacement& placement);
    bool Loaded() const { return loaded_; }
    // True once OK, Save or Cancel has ended the modal show.
    bool Hidden() const { return hidden_; }
    const std::string& Caption() const { return caption_; }
    bool BootFrameShown() const { return bootFrameShown_; }

    // ---- Controls -------------------------------------------------------------------------
    const ControlState& operator[](Ctl c) const { return controls_[Index(c)]; }
    int32_t GeometryLimit() const { return geometryLimit_; }
    int32_t EditFlag00() const { return editFlag00_; }
    bool FillingFields() const { return fillingFields_; }
    // Entries of a list or size box.
    static std::span<const std::string_view> ListEntries(Ctl c);

    // ---- User actions ---------------------------------------------------------------------
    void UserText(Ctl c, std::string_view text);    // typing into a text or size box
    void UserSelect(Ctl c, int index);              // picking a list or size box entry
    void UserCheck(Ctl c, int value);               // clicking a check box (0 or 1)
    void ClickOK();
    void ClickSave();
    void ClickCancel();
    void CloseBox() { ClickCancel(); }
    void ClickLoadDefault();
    void ClickSaveToFile() { SaveFormatFile(); }
    void ClickLoadFromFile() { LoadFormatFile(); }
    void ClickIMD() { ProcessIMDfile(DriveIndex); }

    // ---- Operations the checks and tools use -----------------------------------------------
    bool CollectInputErrors(std::string& message) const;
    bool CheckDriveFields();
    int32_t ComputeDiskSize();
    // The dialog's format fields as a disk format file holds them.
    DiskFormatFile FormatFileFromFields() const;
    bool ReadFormatFile(const std::string& path);
    bool WriteFormatFile(const std::string& path);

private:
    ControlState& At(Ctl c) { return controls_[Index(c)]; }
    // Code writes; each runs the control's handling like a user's edit.
    void SetText(Ctl c, std::string_view text);
    void SetListIndex(Ctl c, int index);
    void SetCheck(Ctl c, int value);
    void SetCaption(Ctl c, std::string_view caption);
    void SetFore(Ctl c, uint32_t colour) { At(c).ForeColour = colour; }

    // Handlers.
    void TextChanged(Ctl c);
    void ListClicked(Ctl c);
    void CheckClicked(Ctl c);
    void DiskSizeCaptionChanged();
    void BackToCustomUnlessFilling();

    // The spine.
    void ResetControls();
    void SetGeometryLimit();
    void FillDriveControls();
    void StoreDriveControls();
    void ShowIDMFlag();
    bool AcceptFields();
    // Checks and size.
    void ResetFieldColors();
    void RecalcDriveFields();
    void BootValueChanged(Ctl box, Ctl label);
    int64_t Dec(Ctl c) const;
    // Zones and presets.
    void SetZoneFieldColors();
    void ComboDiskFormatClick();
    void ApplyPreset(int entry);
    void ApplyPresetCommon();
    void SetCustomFormat();
    // Format files.
    void SaveFormatFile();
    void LoadFormatFile();
    bool RefuseExtension(const std::string& path);
    // IMD import.
    void FillZoneFromImd(int zone, class ImdFile& img);

    DriveTable& drives_;
    MainSettings& boot_;
    Platform& host_;
    FileNameService* files_;

    std::array<ControlState, kDrivePropsControlCount> controls_{};
    int32_t geometryLimit_ = 256;
    int32_t editFlag00_ = 0;
    bool fillingFields_ = false;
    bool loaded_ = false;
    bool hidden_ = false;
    bool bootFrameShown_ = false;
    std::string caption_;
};

}  // namespace navo
