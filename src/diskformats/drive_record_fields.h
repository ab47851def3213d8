#pragma once
// Which control of the drive properties dialog shows which field of a drive record, in
// the order the dialog stores them. Lists store their selected entry, text and size
// boxes the number of their text, check boxes True unless clear. The format name (the
// caption of lblFormatName) and the flag word (bit 0 shown by chkDSIDMflag) are stored
// apart.

#include <array>
#include <cstdint>
#include <string_view>

#include "disks/drive_record.h"
#include "diskformats/drive_props_controls.h"

namespace navo {

struct RecordFieldBinding {
    std::string_view Name;  // the DriveRecord field
    Ctl Control;
    int16_t DriveRecord::*I16 = nullptr;
    int32_t DriveRecord::*I32 = nullptr;
    bool DriveRecord::*Flag = nullptr;
};

inline constexpr std::array<RecordFieldBinding, 38> kRecordFields = {{
    {"DiskFormat", Ctl::comboDiskFormat, &DriveRecord::DiskFormat},
    {"Kind", Ctl::comboDiskKind, &DriveRecord::Kind},
    {"KindT0", Ctl::comboDiskKindT0, &DriveRecord::KindT0},
    {"KindSYS", Ctl::comboDiskKindSYS, &DriveRecord::KindSYS},
    {"Density", Ctl::comboDData, &DriveRecord::Density},
    {"DensityT0", Ctl::comboDT0, &DriveRecord::DensityT0},
    {"DensitySys", Ctl::comboDSYS, &DriveRecord::DensitySys},
    {"LogSecSize", Ctl::lstLogSecSize, &DriveRecord::LogSecSize},
    {"LogSecSizeTrack0", Ctl::lstLogSecSizeT0, &DriveRecord::LogSecSizeTrack0},
    {"LogSecSizeSystemTrack", Ctl::lstLogSecSizeSYS, &DriveRecord::LogSecSizeSystemTrack},
    {"PhySecSize", Ctl::comboPhySecSize, &DriveRecord::PhySecSize},
    {"PhySecSizeT0", Ctl::comboPhySecSizeT0, &DriveRecord::PhySecSizeT0},
    {"PhySecSizeSYS", Ctl::comboPhySecSizeSYS, &DriveRecord::PhySecSizeSYS},
    {"SectorsPerTrack", Ctl::txtSectorsPerTrack, nullptr, &DriveRecord::SectorsPerTrack},
    {"SectorsPerTrack0", Ctl::txtSectorsPerTrack0, nullptr, &DriveRecord::SectorsPerTrack0},
    {"SectorsPerSystemTrack", Ctl::txtSectorsPerSystemTrack, nullptr, &DriveRecord::SectorsPerSystemTrack},
    {"NumberOfTrack0", Ctl::txtNumberOfTrack0, nullptr, &DriveRecord::NumberOfTrack0},
    {"NumberOfSystemTrack", Ctl::txtNumberOfSystemTrack, nullptr, &DriveRecord::NumberOfSystemTrack},
    {"Cylinders", Ctl::txtCylinders, nullptr, &DriveRecord::Cylinders},
    {"Heads", Ctl::txtHeads, &DriveRecord::Heads},
    {"Order", Ctl::comboOrder, &DriveRecord::Order},
    {"FormatType", Ctl::comboHomoHetero, &DriveRecord::FormatType},
    {"UsePrePost", Ctl::chkUsePrePost, nullptr, nullptr, &DriveRecord::UsePrePost},
    {"OverRideBios", Ctl::chkOverRideBios, nullptr, nullptr, &DriveRecord::OverRideBios},
    {"DiskPreAmble", Ctl::txtDiskPreAmble, nullptr, &DriveRecord::DiskPreAmble},
    {"DiskPostAmble", Ctl::txtDiskPostAmble, nullptr, &DriveRecord::DiskPostAmble},
    {"TrackPreAmble", Ctl::txtTrackPreAmble, nullptr, &DriveRecord::TrackPreAmble},
    {"TrackPostAmble", Ctl::txtTrackPostAmble, nullptr, &DriveRecord::TrackPostAmble},
    {"TrackPreAmbleT0", Ctl::txtTrackPreAmbleT0, nullptr, &DriveRecord::TrackPreAmbleT0},
    {"TrackPostAmbleT0", Ctl::txtTrackPostAmbleT0, nullptr, &DriveRecord::TrackPostAmbleT0},
    {"TrackPreAmbleSYS", Ctl::txtTrackPreAmbleSYS, nullptr, &DriveRecord::TrackPreAmbleSYS},
    {"TrackPostAmbleSYS", Ctl::txtTrackPostAmbleSYS, nullptr, &DriveRecord::TrackPostAmbleSYS},
    {"DiskSectorPreamble", Ctl::txtSectorPreAmble, nullptr, &DriveRecord::DiskSectorPreamble},
    {"DiskSectorPostamble", Ctl::txtSectorPostAmble, nullptr, &DriveRecord::DiskSectorPostamble},
    {"DiskSectorPreambleT0", Ctl::txtSectorPreAmbleT0, nullptr, &DriveRecord::DiskSectorPreambleT0},
    {"DiskSectorPostambleT0", Ctl::txtSectorPostAmbleT0, nullptr, &DriveRecord::DiskSectorPostambleT0},
    {"DiskSectorPreambleSys", Ctl::txtSectorPreAmbleSYS, nullptr, &DriveRecord::DiskSectorPreambleSys},
    {"DiskSectorPostambleSys", Ctl::txtSectorPostAmbleSYS, nullptr, &DriveRecord::DiskSectorPostambleSys},
}};

// The fourteen pre/postamble boxes in the order the dialog fills them and a format file
// holds them.
inline constexpr std::array<Ctl, 14> kPrePostBoxes = {
    Ctl::txtDiskPreAmble,     Ctl::txtDiskPostAmble,     Ctl::txtTrackPreAmble,     Ctl::txtTrackPostAmble,
    Ctl::txtTrackPreAmbleT0,  Ctl::txtTrackPostAmbleT0,  Ctl::txtTrackPreAmbleSYS,  Ctl::txtTrackPostAmbleSYS,
    Ctl::txtSectorPreAmble,   Ctl::txtSectorPostAmble,   Ctl::txtSectorPreAmbleT0,  Ctl::txtSectorPostAmbleT0,
    Ctl::txtSectorPreAmbleSYS, Ctl::txtSectorPostAmbleSYS,
};

// The boot value boxes and the main settings they edit.
struct BootFieldBinding {
    std::string_view Name;
    Ctl Control;
};
inline constexpr std::array<BootFieldBinding, 5> kBootFields = {{
    {"BootSector", Ctl::txtBootSector},
    {"BootLength", Ctl::txtBootLength},
    {"BootBank", Ctl::txtBootBank},
    {"BootLoadAddress", Ctl::txtBootLoadAddress},
    {"BootExecAddress", Ctl::txtBootExecAddress},
}};

// The binding of a record field name; null for none.
constexpr const RecordFieldBinding* RecordFieldNamed(std::string_view name) {
    for (const RecordFieldBinding& b : kRecordFields)
        if (b.Name == name) return &b;
    return nullptr;
}

}  // namespace navo
