// The live checks of the drive properties dialog: a check pass that marks every field
// breaking a rule with red text, the rule texts of the red fields collected for one
// message, the recalculation that every field change starts, the computed disk size and
// the boot value fields.

#include <algorithm>

#include "core/util/number_parse.h"
#include "diskformats/disk_format_texts.h"
#include "diskformats/disk_size.h"
#include "diskformats/drive_props_model.h"
#include "diskformats/drive_record_fields.h"
#include "diskformats/drive_zones.h"

namespace navo {
namespace {

namespace t = format_texts;

// Checked fields whose text colour a pass starts black.
constexpr Ctl kResetFields[] = {
    Ctl::txtBootSector,      Ctl::txtBootLength,           Ctl::txtSectorsPerTrack, Ctl::txtSectorsPerTrack0,
    Ctl::txtSectorsPerSystemTrack, Ctl::txtNumberOfTrack0, Ctl::txtNumberOfSystemTrack, Ctl::txtCylinders,
    Ctl::txtHeads,           Ctl::lstLogSecSize,           Ctl::lstLogSecSizeT0,    Ctl::lstLogSecSizeSYS,
    Ctl::comboPhySecSize,    Ctl::comboPhySecSizeT0,       Ctl::comboPhySecSizeSYS,
};

// The rule texts of each field, in the order the message lists them. A text ending in
// "<= " is followed by the geometry limit.
struct FieldRules {
    Ctl Field;
    std::string_view Texts[3];
    bool BootOnly = false;
};

constexpr FieldRules kFieldRules[] = {
    {Ctl::lblDiskSize, {t::kRuleDiskSize}},
    {Ctl::txtHeads, {t::kRuleHeads}},
    {Ctl::txtCylinders, {t::kRuleCylinders}},
    {Ctl::txtSectorsPerTrack, {t::kRuleSpt, t::kRuleSptMod}},
    {Ctl::txtSectorsPerTrack0, {t::kRuleSpt0, t::kRuleSpt0Mod}},
    {Ctl::txtSectorsPerSystemTrack, {t::kRuleSptSys, t::kRuleSptSysMod}},
    {Ctl::txtNumberOfTrack0, {t::kRuleTrack0}},
    {Ctl::txtNumberOfSystemTrack, {t::kRuleSystemTrack}},
    {Ctl::lstLogSecSize, {t::kRuleLogSize}},
    {Ctl::lstLogSecSizeT0, {t::kRuleLogSizeT0}},
    {Ctl::lstLogSecSizeSYS, {t::kRuleLogSizeSys}},
    {Ctl::comboPhySecSize, {t::kRulePhyGeLog, t::kRulePhyRange, t::kRulePhyModulo}},
    {Ctl::comboPhySecSizeT0, {t::kRulePhyGeLogT0, t::kRulePhyRangeT0, t::kRulePhyModulo}},
    {Ctl::comboPhySecSizeSYS, {t::kRulePhyGeLogSys, t::kRulePhyRangeSys, t::kRulePhyModulo}},
    {Ctl::txtDiskPreAmble, {t::kRuleDiskPre}},
    {Ctl::txtDiskPostAmble, {t::kRuleDiskPost}},
    {Ctl::txtSectorPreAmble, {t::kRuleSectorPre}},
    {Ctl::txtSectorPostAmble, {t::kRuleSectorPost}},
    {Ctl::txtSectorPreAmbleT0, {t::kRuleSectorPreT0}},
    {Ctl::txtSectorPostAmbleT0, {t::kRuleSectorPostT0}},
    {Ctl::txtSectorPreAmbleSYS, {t::kRuleSectorPreSys}},
    {Ctl::txtSectorPostAmbleSYS, {t::kRuleSectorPostSys}},
    {Ctl::txtTrackPreAmble, {t::kRuleTrackPre}},
    {Ctl::txtTrackPostAmble, {t::kRuleTrackPost}},
    {Ctl::txtTrackPreAmbleT0, {t::kRuleTrackPreT0}},
    {Ctl::txtTrackPostAmbleT0, {t::kRuleTrackPostT0}},
    {Ctl::txtTrackPreAmbleSYS, {t::kRuleTrackPreSys}},
    {Ctl::txtTrackPostAmbleSYS, {t::kRuleTrackPostSys}},
    {Ctl::txtBootSector, {t::kRuleBootSector}, true},
    {Ctl::txtBootLength, {t::kRuleBootLength}, true},
    {Ctl::txtBootLoadAddress, {t::kRuleBootLoad}, true},
    {Ctl::txtBootBank, {t::kRuleBootBank}, true},
    {Ctl::txtBootExecAddress, {t::kRuleBootExec}, true},
};

}  // namespace

int64_t DrivePropsModel::Dec(Ctl c) const { return static_cast<int64_t>(DecTextToValue((*this)[c].Text, 6)); }

void DrivePropsModel::ResetFieldColors() {
    for (Ctl c : kResetFields) SetFore(c, kColourBlack);
    for (Ctl c : kPrePostBoxes) SetFore(c, kColourBlack);
    // The size label stays red while it shows -1: a pass without a new size (the zone
    // colours run one) must not let OK take a format whose size cannot be computed.
    SetFore(Ctl::lblDiskSize, At(Ctl::lblDiskSize).Text == "-1" ? kColourRed : kColourBlack);
}

bool DrivePropsModel::CheckDriveFields() {
    bool ok = true;
    ResetFieldColors();
    auto red = [this](std::initializer_list<Ctl> fields) {
        for (Ctl c : fields) SetFore(c, kColourRed);
    };
    auto text = [this](Ctl c) -> const std::string& { return At(c).Text; };

    for (const ZoneControls& z : kZones) {
        const int64_t v = Dec(z.Spt);
        if (!IsDecText(text(z.Spt), 5) || v < z.SptMinimum || v > geometryLimit_) {
            red({z.Spt});
            ok = false;
        }
    }
    const int64_t cylinders = Dec(Ctl::txtCylinders);
    if (!IsDecText(text(Ctl::txtCylinders), 6) || cylinders < 1 || cylinders > geometryLimit_) {
        red({Ctl::txtCylinders});
        ok = false;
    }
    const int64_t heads = Dec(Ctl::txtHeads);
    if (!IsDecText(text(Ctl::txtHeads), 5) || heads < 1 || heads > 256) {
        red({Ctl::txtHeads});
        ok = false;
    }
    // Sector multiples: a warning that does not block.
    for (const ZoneControls& z : kZones) {
        const int64_t logical = Dec(z.LogSize);
        const int64_t perPhysical = logical == 0 ? 0 : Dec(z.PhySize) / logical;
        if (perPhysical == 0 || Dec(z.Spt) % perPhysical != 0) red({z.Spt, z.LogSize, z.PhySize});
    }
    const bool geometryRed = At(Ctl::txtCylinders).ForeColour == kColourRed || At(Ctl::txtHeads).ForeColour == kColourRed;
    SetCaption(Ctl::lblTracks, geometryRed ? std::string() : std::to_string(cylinders * heads));

    for (Ctl c : {Ctl::txtNumberOfSystemTrack, Ctl::txtNumberOfTrack0})
        if (!IsDecText(text(c), 6)) {
            red({c});
            ok = false;
        }
    const int64_t track0 = Dec(Ctl::txtNumberOfTrack0);
    const int64_t system = Dec(Ctl::txtNumberOfSystemTrack);
    if (track0 < 0 || system < 0 || track0 + system > cylinders * heads) {
        red({Ctl::txtNumberOfTrack0, Ctl::txtNumberOfSystemTrack, Ctl::txtCylinders, Ctl::txtHeads});
        ok = false;
    }
    for (const ZoneControls& z : kZones)
        if (!IsDecText(text(z.LogSize), 6) || Dec(z.LogSize) < 1 || Dec(z.LogSize) > 16384) {
            red({z.LogSize});
            ok = false;
        }
    for (const ZoneControls& z : kZones)
        if (!IsDecText(text(z.PhySize), 6) || Dec(z.PhySize) < 1 || Dec(z.PhySize) > 16384) {
            red({z.PhySize});
            ok = false;
        }
    for (const ZoneControls& z : kZones)
        if (Dec(z.PhySize) < Dec(z.LogSize)) {
            red({z.LogSize, z.PhySize});
            ok = false;
        }
    for (const ZoneControls& z : kZones)
        if (Dec(z.LogSize) != 0 && Dec(z.PhySize) % Dec(z.LogSize) != 0) {
            red({z.LogSize, z.PhySize});
            ok = false;
        }
    // Pre/postambles are byte counts: a negative one would lie before its track or file.
    for (Ctl c : kPrePostBoxes)
        if (!IsDecText(text(c), 6) || Dec(c) < 0) {
            red({c});
            ok = false;
        }

    if (DriveIndex == 1) {
        for (Ctl c : {Ctl::txtBootSector, Ctl::txtBootLength})
            if (!IsHexText(text(c), 4)) {
                red({c});
                ok = false;
            }
        const int64_t bootSector = static_cast<int64_t>(HexTextToValue(text(Ctl::txtBootSector), 4));
        const int64_t bootLength = static_cast<int64_t>(HexTextToValue(text(Ctl::txtBootLength), 4));
        const Ctl bootTrack = At(Ctl::comboHomoHetero).ListIndex == 1 ? Ctl::txtSectorsPerTrack0 : Ctl::txtSectorsPerTrack;
        const int64_t spt = Dec(bootTrack);
        if (bootSector < 1) {
            red({Ctl::txtBootSector});
            ok = false;
        }
        if (bootSector > spt) {
            red({Ctl::txtBootSector, bootTrack});
            ok = false;
        }
        if (bootLength < 1) {
            red({Ctl::txtBootLength});
            ok = false;
        }
        if (bootLength > spt) {
            red({Ctl::txtBootLength, bootTrack});
            ok = false;
        }
        if (bootSector + bootLength - 1 > spt) {
            red({Ctl::txtBootSector, Ctl::txtBootLength, bootTrack});
            ok = false;
        }
    }
    return ok;
}

bool DrivePropsModel::CollectInputErrors(std::string& message) const {
    message.clear();
    bool ok = true;
    for (const FieldRules& f : kFieldRules) {
        if (f.BootOnly && DriveIndex != 1) continue;
        if ((*this)[f.Field].ForeColour != kColourRed) continue;
        ok = false;
        for (std::string_view text : f.Texts) {
            if (text.empty()) continue;
            message += text;
            if (text.ends_with("<= ")) message += std::to_string(geometryLimit_);
            message += t::kCrLf;
        }
    }
    return ok;
}

void DrivePropsModel::RecalcDriveFields() {
    if (CheckDriveFields()) SetCaption(Ctl::lblDiskSize, std::to_string(ComputeDiskSize()));
    else SetCaption(Ctl::lblDiskSize, "");
    BackToCustomUnlessFilling();
}

int32_t DrivePropsModel::ComputeDiskSize() {
    DiskSizeInputs in;
    in.Cylinders = Dec(Ctl::txtCylinders);
    in.Heads = Dec(Ctl::txtHeads);
    in.Track0Count = Dec(Ctl::txtNumberOfTrack0);
    in.SystemCount = Dec(Ctl::txtNumberOfSystemTrack);
    in.DiskPreamble = Dec(Ctl::txtDiskPreAmble);
    in.DiskPostamble = Dec(Ctl::txtDiskPostAmble);
    ZoneSizeInputs* zones[] = {&in.Data, &in.Track0, &in.System};
    for (std::size_t i = 0; i < kZones.size(); ++i) {
        const ZoneControls& z = kZones[i];
        *zones[i] = {Dec(z.Spt),       Dec(z.LogSize),    Dec(z.PhySize),  Dec(z.SectorPre),
                     Dec(z.SectorPost), Dec(z.TrackPre), Dec(z.TrackPost)};
    }
    in.Heterogeneous = At(Ctl::comboHomoHetero).ListIndex == 1;
    in.UsePrePost = At(Ctl::chkUsePrePost).Value == 1;
    const auto size = navo::ComputeDiskSize(in);
    if (!size) {
        NewDiskSize = -1;
        return -1;
    }
    NewDiskSize = size->Bytes;
    SetCaption(Ctl::lblDataTracks, std::to_string(size->DataTracks));
    return size->Bytes;
}

void DrivePropsModel::DiskSizeCaptionChanged() {
    const std::string& caption = At(Ctl::lblDiskSize).Text;
    const int64_t value = caption.empty() ? 0 : static_cast<int64_t>(DecTextToValue(caption, 10));
    SetFore(Ctl::lblDiskSize, value == -1 ? kColourRed : kColourBlack);
    BackToCustomUnlessFilling();
}

void DrivePropsModel::BootValueChanged(Ctl box, Ctl label) {
    const auto value = static_cast<int64_t>(HexTextToValue(At(box).Text, 4));
    CheckDriveFields();
    SetCaption(label, std::to_string(value));
}

}  // namespace navo
