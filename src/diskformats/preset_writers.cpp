// The preset list: choosing an entry writes a whole format into the controls, and any
// later edit turns the list back to "Custom".

#include "disks/disk_format_names.h"
#include "diskformats/disk_presets.h"
#include "diskformats/drive_props_model.h"
#include "diskformats/drive_record_fields.h"

namespace navo {

// fillingFields_ stays up around all the control writes of ApplyPreset and the caption, and must
// come down again on the way out. The list index is read a second time for the caption, which
// therefore names the entry the list holds after the fill.
void DrivePropsModel::ComboDiskFormatClick() {
    fillingFields_ = true;
    ApplyPreset(At(Ctl::comboDiskFormat).ListIndex);
    SetCaption(Ctl::lblFormatName, DiskFormatName(At(Ctl::comboDiskFormat).ListIndex));
    fillingFields_ = false;
}

void DrivePropsModel::ApplyPreset(int entry) {
    const DiskPreset* p = PresetOfEntry(entry);
    // An entry without a preset changes no control here; the caller still updates the caption.
    if (p == nullptr) return;
    SetListIndex(Ctl::comboDiskKind, p->Kind);
    SetListIndex(Ctl::comboDiskKindT0, p->KindT0);
    SetListIndex(Ctl::comboDiskKindSYS, p->KindSYS);
    SetCheck(Ctl::chkOverRideBios, p->OverRideBios ? 1 : 0);
    SetCheck(Ctl::chk16bit, p->Params16bit ? 1 : 0);
    SetListIndex(Ctl::lstLogSecSize, p->LogSize);
    SetListIndex(Ctl::lstLogSecSizeT0, p->LogSizeT0);
    SetListIndex(Ctl::lstLogSecSizeSYS, p->LogSizeSYS);
    SetText(Ctl::txtSectorsPerTrack, p->Spt);
    SetText(Ctl::txtSectorsPerTrack0, p->Spt0);
    SetText(Ctl::txtSectorsPerSystemTrack, p->SptSys);
    SetListIndex(Ctl::comboDData, p->Density);
    SetListIndex(Ctl::comboDT0, p->DensityT0);
    SetListIndex(Ctl::comboDSYS, p->DensitySys);
    SetText(Ctl::txtNumberOfTrack0, p->Track0Count);
    SetText(Ctl::txtNumberOfSystemTrack, p->SystemCount);
    SetText(Ctl::txtCylinders, p->Cylinders);
    SetText(Ctl::txtHeads, p->Heads);
    SetListIndex(Ctl::comboHomoHetero, p->ZoneModel);
    SetListIndex(Ctl::comboOrder, p->Order);
    SetCheck(Ctl::chkUsePrePost, p->UsePrePost ? 1 : 0);
    SetCheck(Ctl::chkDSIDMflag, p->IdmFlag ? 1 : 0);
    SetZoneFieldColors();
    // For other drives the boot boxes keep the text they had.
    if (DriveIndex == 1) {
        SetText(Ctl::txtBootSector, p->BootSector);
        SetText(Ctl::txtBootLength, p->BootLength);
        SetText(Ctl::txtBootLoadAddress, p->BootLoadAddress);
        SetText(Ctl::txtBootExecAddress, p->BootExecAddress);
        SetText(Ctl::txtBootBank, p->BootBank);
    }
    ApplyPresetCommon();
}

// Runs after the logical size lists are set, because it copies their text into the physical sizes.
// The pre and post boxes become 0 even when the preset ticks chkUsePrePost.
void DrivePropsModel::ApplyPresetCommon() {
    for (Ctl c : kPrePostBoxes) SetText(c, "0");
    SetText(Ctl::comboPhySecSize, At(Ctl::lstLogSecSize).Text);
    SetText(Ctl::comboPhySecSizeT0, At(Ctl::lstLogSecSizeT0).Text);
    SetText(Ctl::comboPhySecSizeSYS, At(Ctl::lstLogSecSizeSYS).Text);
}

// Moves only the list and its caption to entry 0; the format fields keep their values.
void DrivePropsModel::SetCustomFormat() {
    SetListIndex(Ctl::comboDiskFormat, 0);
    SetCaption(Ctl::lblFormatName, DiskFormatName(0));
}

}  // namespace navo
