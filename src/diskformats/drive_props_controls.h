#pragma once
// The controls of the drive properties dialog as its model holds them: each one's name
// (the window's object name), its kind, and the state the window mirrors (text, list
// selection, box value, colours, visibility).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/util/text_box_check.h"

namespace navo {

// The background of a field in use: the system's window colour (not a fixed colour).
inline constexpr uint32_t kColourWindowBackground = 0x80000005;
// The background of a field that the zone model or "Use Pre/Post" leaves unused.
inline constexpr uint32_t kColourUnusedField = 0x00FFFFC0;

enum class ControlKind : uint8_t { TextBox, SizeBox, List, CheckBox, Label, Other };

#define NAVO_DRIVE_PROPS_CONTROLS(X)                                                        \
    X(txtSectorsPerTrack, TextBox) X(txtSectorsPerTrack0, TextBox)                          \
    X(txtSectorsPerSystemTrack, TextBox) X(txtNumberOfTrack0, TextBox)                      \
    X(txtNumberOfSystemTrack, TextBox) X(txtCylinders, TextBox) X(txtHeads, TextBox)        \
    X(txtDiskPreAmble, TextBox) X(txtDiskPostAmble, TextBox) X(txtTrackPreAmble, TextBox)   \
    X(txtTrackPostAmble, TextBox) X(txtTrackPreAmbleT0, TextBox)                            \
    X(txtTrackPostAmbleT0, TextBox) X(txtTrackPreAmbleSYS, TextBox)                         \
    X(txtTrackPostAmbleSYS, TextBox) X(txtSectorPreAmble, TextBox)                          \
    X(txtSectorPostAmble, TextBox) X(txtSectorPreAmbleT0, TextBox)                          \
    X(txtSectorPostAmbleT0, TextBox) X(txtSectorPreAmbleSYS, TextBox)                       \
    X(txtSectorPostAmbleSYS, TextBox) X(txtBootSector, TextBox) X(txtBootLength, TextBox)   \
    X(txtBootLoadAddress, TextBox) X(txtBootExecAddress, TextBox) X(txtBootBank, TextBox)   \
    X(txtBootTrack, TextBox) X(txtBootDisk, TextBox)                                        \
    X(lstLogSecSize, SizeBox) X(lstLogSecSizeT0, SizeBox) X(lstLogSecSizeSYS, SizeBox)      \
    X(comboPhySecSize, SizeBox) X(comboPhySecSizeT0, SizeBox)                               \
    X(comboPhySecSizeSYS, SizeBox)                                                          \
    X(comboDiskFormat, List) X(comboDiskKind, List) X(comboDiskKindT0, List)                \
    X(comboDiskKindSYS, List) X(comboDData, List) X(comboDT0, List) X(comboDSYS, List)      \
    X(comboOrder, List) X(comboHomoHetero, List)                                            \
    X(chkUsePrePost, CheckBox) X(chkOverRideBios, CheckBox) X(chkDSIDMflag, CheckBox)       \
    X(chk16bit, CheckBox) X(ChkIMDuseHeadMap, CheckBox) X(chkIMDuseCylinderMap, CheckBox)   \
    X(chkIMDuseSectorMap, CheckBox) X(chkIMDZeroBaseAdjust, CheckBox)                       \
    X(chkIMDErrorOnMissingData, CheckBox)                                                   \
    X(lblFormatName, Label) X(lblTracks, Label) X(lblDiskSize, Label)                       \
    X(lblDataTracks, Label) X(lblNewImage, Label) X(lblBootSector, Label)                   \
    X(lblBootLength, Label)                                                                 \
    X(frameIMD, Other) X(cmdIMD, Other) X(cmdSaveDefault, Other) X(mnuSave, Other)          \
    X(frmBoot, Other)

enum class Ctl : uint8_t {
#define NAVO_CTL_ENUM(name, kind) name,
    NAVO_DRIVE_PROPS_CONTROLS(NAVO_CTL_ENUM)
#undef NAVO_CTL_ENUM
};

struct ControlInfo {
    std::string_view Name;
    ControlKind Kind;
};

inline constexpr std::array kDrivePropsControls = {
#define NAVO_CTL_INFO(name, kind) ControlInfo{#name, ControlKind::kind},
    NAVO_DRIVE_PROPS_CONTROLS(NAVO_CTL_INFO)
#undef NAVO_CTL_INFO
};
inline constexpr std::size_t kDrivePropsControlCount = kDrivePropsControls.size();

constexpr const ControlInfo& Info(Ctl c) { return kDrivePropsControls[static_cast<std::size_t>(c)]; }
constexpr std::size_t Index(Ctl c) { return static_cast<std::size_t>(c); }

// What a window shows of one control.
struct ControlState {
    std::string Text;       // text and size boxes: the text; labels: the caption
    int ListIndex = -1;     // lists and size boxes: the selected entry, -1 none
    int Value = 0;          // check boxes: 0 clear, 1 checked, 2 greyed
    uint32_t ForeColour = kColourBlack;
    uint32_t BackColour = kColourWindowBackground;
    bool Visible = true;
};

}  // namespace navo
