#pragma once
// The geometry a disk command works with: copied from the selected drive's record at the
// start of every command and merged there with what the guest wrote through the disk
// interface's registers since the previous command. Each field has a BIOS-override flag
// that a guest write sets; the merge consumes the flags.

#include <array>
#include <cstdint>

#include "disks/drive_record.h"

namespace navo {

enum class GeoField : uint8_t {
    Order, FormatType, UsePrePost,
    SectorsPerTrack, SectorsPerTrack0, SectorsPerSystemTrack,
    NumberOfTrack0, NumberOfSystemTrack,
    Flag00,
    LogSecSize, LogSecSizeTrack0, LogSecSizeSystemTrack,
    PhySecSize, PhySecSizeT0, PhySecSizeSYS,
    Density, DensityT0, DensitySys,
    Kind, KindT0, KindSYS,
    DiskPreAmble, DiskPostAmble,
    TrackPreAmble, TrackPreAmbleT0, TrackPreAmbleSYS,
    TrackPostAmble, TrackPostAmbleT0, TrackPostAmbleSYS,
    DiskSectorPreamble, DiskSectorPreambleT0, DiskSectorPreambleSys,
    DiskSectorPostamble, DiskSectorPostambleT0, DiskSectorPostambleSys,
    // Merged apart from the others.
    TracksPerDisk, Cylinders, Heads,
};
inline constexpr int kGeoFieldCount = static_cast<int>(GeoField::Heads) + 1;
// The fields before TracksPerDisk are merged one by one.
inline constexpr int kPlainGeoFieldCount = static_cast<int>(GeoField::TracksPerDisk);

// Zones of a track.
enum TrackZones : int { ZoneTrack0 = 0, ZoneSystem = 1, ZoneData = 2, ZoneBeyond = 3 };

struct ActiveGeometry {
    int32_t Order = 0, FormatType = 0, UsePrePost = 0;
    int32_t SectorsPerTrack = 0, SectorsPerTrack0 = 0, SectorsPerSystemTrack = 0;
    int32_t NumberOfTrack0 = 0, NumberOfSystemTrack = 0;
    int32_t Flag00 = 0;
    int32_t LogSecSize = 0, LogSecSizeTrack0 = 0, LogSecSizeSystemTrack = 0;
    int32_t PhySecSize = 0, PhySecSizeT0 = 0, PhySecSizeSYS = 0;
    int32_t Density = 0, DensityT0 = 0, DensitySys = 0;
    int32_t Kind = 0, KindT0 = 0, KindSYS = 0;
    int32_t DiskPreAmble = 0, DiskPostAmble = 0;
    int32_t TrackPreAmble = 0, TrackPreAmbleT0 = 0, TrackPreAmbleSYS = 0;
    int32_t TrackPostAmble = 0, TrackPostAmbleT0 = 0, TrackPostAmbleSYS = 0;
    int32_t DiskSectorPreamble = 0, DiskSectorPreambleT0 = 0, DiskSectorPreambleSys = 0;
    int32_t DiskSectorPostamble = 0, DiskSectorPostambleT0 = 0, DiskSectorPostambleSys = 0;
    int32_t TracksPerDisk = 0, Cylinders = 0, Heads = 0;

    std::array<bool, kGeoFieldCount> BiosOverride{};

    int32_t& Field(GeoField f);
    int32_t Field(GeoField f) const { return const_cast<ActiveGeometry*>(this)->Field(f); }
    // A guest's write: the value in the field's width, and its override flag.
    void Override(GeoField f, int32_t value);
    void ClearBiosOverrides() { BiosOverride.fill(false); }
    // Any FormatType other than 1 is one zone.
    bool Zoned() const { return FormatType == FormatHeterogeneous; }
};

// Fields held in one byte.
bool IsByteGeoField(GeoField f);
// A value as the field holds it (byte fields keep their low 8 bits, UsePrePost 0 or 1).
int32_t GeoFieldValue(GeoField f, int64_t value);

int32_t RecordGeoField(const DriveRecord& r, GeoField f);
void SetRecordGeoField(DriveRecord& r, GeoField f, int32_t value);

// True when some overridden field differs from the record.
bool CompareOverriddenGeometry(const ActiveGeometry& g, const DriveRecord& r);

// Refreshes the active geometry from the record, keeping what the guest wrote unless the
// record overrides the BIOS, folds the guest's values back into the record, marks a record
// that changed "Set by BIOS", and clears the flags.
void LoadActiveGeometry(ActiveGeometry& g, DriveRecord& r);

}  // namespace navo
