// The format fields taken from the IMD image mounted in a drive. Runs of alike tracks
// (same mode, sector count and sector size) become the zones: one run a homogeneous
// format, two runs track 0 and data, three or more track 0, system and data from the
// first three.

#include "disks/imd_file.h"
#include "diskformats/disk_format_texts.h"
#include "diskformats/drive_props_model.h"
#include "diskformats/drive_zones.h"

namespace navo {

namespace t = format_texts;

void DrivePropsModel::FillZoneFromImd(int zone, ImdFile& img) {
    const ZoneControls& z = kZones[zone];
    SetText(z.Spt, std::to_string(img.SPT()));
    const std::string size = std::to_string(img.PhySectorSize());
    SetText(z.LogSize, size);
    SetText(z.PhySize, size);
    // The record-type byte in front of each sector's data.
    SetText(z.SectorPre, "1");
    SetText(z.SectorPost, "0");
    SetText(z.TrackPre, img.TrackPreamble());
    SetText(z.TrackPost, "0");
    SetListIndex(z.Kind, IMDModeToDiskKind(img.TransferRateCode()));
    SetListIndex(z.Density, IMDModeToDensity(img.DensityCode()));
}

void DrivePropsModel::ProcessIMDfile(int index) {
    if (index < 0 || index >= kDriveTableSize || !drives_[index].IMDFile) return;
    ImdFile& img = *drives_[index].IMDFile;
    const int32_t changes = img.NumberOfChanges();
    SetListIndex(Ctl::comboHomoHetero, changes == 0 ? 0 : 1);
    SetCheck(Ctl::chkUsePrePost, 0);
    SetListIndex(Ctl::comboOrder, 0);
    editFlag00_ = 0;
    SetText(Ctl::txtCylinders, std::to_string(img.Cylinders()));
    SetText(Ctl::txtHeads, std::to_string(img.Heads()));
    SetText(Ctl::txtDiskPreAmble, img.DiskPreamble());
    SetText(Ctl::txtDiskPostAmble, "0");
    img.SetRqTrack(0);
    int64_t dataTracks = img.Tracks();
    if (changes == 0) {
        SetText(Ctl::txtNumberOfTrack0, "0");
        FillZoneFromImd(ZoneTrack0, img);
        SetText(Ctl::txtNumberOfSystemTrack, "0");
        FillZoneFromImd(ZoneSystem, img);
        FillZoneFromImd(ZoneData, img);
    } else if (changes == 1) {
        const int32_t c1 = img.Changes();
        SetText(Ctl::txtNumberOfTrack0, std::to_string(c1));
        FillZoneFromImd(ZoneTrack0, img);
        SetText(Ctl::txtNumberOfSystemTrack, "0");
        FillZoneFromImd(ZoneSystem, img);
        img.SetRqTrack(c1);
        FillZoneFromImd(ZoneData, img);
        dataTracks -= c1;
    } else {
        const int32_t c1 = img.Changes();
        const int32_t c2 = img.Changes();
        SetText(Ctl::txtNumberOfTrack0, std::to_string(c1));
        FillZoneFromImd(ZoneTrack0, img);
        img.SetRqTrack(c1);
        SetText(Ctl::txtNumberOfSystemTrack, std::to_string(c2 - c1));
        FillZoneFromImd(ZoneSystem, img);
        img.SetRqTrack(c2);
        FillZoneFromImd(ZoneData, img);
        dataTracks -= c2;
        if (img.NumberOfChanges() > 2)
            host_.MessageBox(t::kMoreThanThreeAreas, t::kMoreThanThreeAreasTitle, MsgButtons::Ok);
    }
    // The flag box first: clearing it counts as an edit and would name the format "Custom".
    ShowIDMFlag();
    SetListIndex(Ctl::comboDiskFormat, 0);
    SetCaption(Ctl::lblFormatName, t::kSetByImd);
    SetZoneFieldColors();
    SetCaption(Ctl::lblDataTracks, std::to_string(dataTracks));
}

}  // namespace navo
