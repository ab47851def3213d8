// The pale background of the fields that the zone model and "Use Pre/Post" leave unused.
// Only the background changes: the field keeps its value, takes input and is checked.

#include "diskformats/drive_props_model.h"

namespace navo {
namespace {

// Geometry of track 0 and of the system tracks: used only by the heterogeneous model.
constexpr Ctl kZoneGeometry[] = {
    Ctl::txtNumberOfTrack0,   Ctl::txtSectorsPerTrack0, Ctl::txtNumberOfSystemTrack, Ctl::txtSectorsPerSystemTrack,
    Ctl::lstLogSecSizeT0,     Ctl::lstLogSecSizeSYS,    Ctl::comboDT0,               Ctl::comboDSYS,
    Ctl::comboDiskKindT0,     Ctl::comboDiskKindSYS,
};
// Physical sizes and pre/postambles of track 0 and the system tracks: heterogeneous
// model with pre/postambles only.
constexpr Ctl kZoneFraming[] = {
    Ctl::comboPhySecSizeT0,   Ctl::comboPhySecSizeSYS,  Ctl::txtTrackPreAmbleT0,  Ctl::txtTrackPostAmbleT0,
    Ctl::txtTrackPreAmbleSYS, Ctl::txtTrackPostAmbleSYS, Ctl::txtSectorPreAmbleT0, Ctl::txtSectorPostAmbleT0,
    Ctl::txtSectorPreAmbleSYS, Ctl::txtSectorPostAmbleSYS,
};
// The data zone's physical size and pre/postambles and the disk's: with pre/postambles.
constexpr Ctl kDataFraming[] = {
    Ctl::comboPhySecSize,  Ctl::txtDiskPreAmble,   Ctl::txtDiskPostAmble,  Ctl::txtTrackPreAmble,
    Ctl::txtTrackPostAmble, Ctl::txtSectorPreAmble, Ctl::txtSectorPostAmble,
};

}  // namespace

void DrivePropsModel::SetZoneFieldColors() {
    auto paint = [this](std::span<const Ctl> fields, bool used) {
        for (Ctl c : fields) At(c).BackColour = used ? kColourWindowBackground : kColourUnusedField;
    };
    const bool prePost = At(Ctl::chkUsePrePost).Value != 0;
    switch (At(Ctl::comboHomoHetero).ListIndex) {
        case 1:
            paint(kZoneGeometry, true);
            paint(kZoneFraming, prePost);
            paint(kDataFraming, prePost);
            break;
        case 0:
            paint(kZoneGeometry, false);
            paint(kZoneFraming, false);
            paint(kDataFraming, prePost);
            break;
        default: break;  // no zone model selected: the colours stay
    }
    CheckDriveFields();
}

}  // namespace navo
