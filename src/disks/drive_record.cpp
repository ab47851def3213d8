/*
 * Loads and saves a drive's properties as keys of the host's settings, and resets its sector
 * tables. One table, DriveFields, ties each key to its record field and default, and both
 * directions use it, so a key cannot differ between loading and saving. The row groups choose what
 * takes part: loading reads the format type in a second step, once the sector order is known, and
 * saving leaves out the key that is only read.
 */
#include "disks/drive_record.h"

#include <array>

#include "core/settings_table.h"
#include "core/util/number_format.h"
#include "disks/disk_format_names.h"

namespace navo {

namespace {

constexpr std::string_view kSection = "Drives";

using F = SettingForm;

// The keys saved with the drive, the disk format's type (not read for an old zoned
// disk), and the one only read.
enum DriveGroup : int { kSaved, kFormatType, kReadOnly };

// A drive's keys ("Drive0Cylinders" and so on), in the order they are saved. A size or
// a count of track 0 or the system tracks that is missing takes the one of the other
// tracks.
template <typename Record>
std::array<SettingsField, 33> DriveFields(Record& r) {
    // The rows refer to the fields of r, so they must not outlive it. A new row needs the count 33
    // raised here and in GetDriveSettings. With PhySecSize stored as 512 and no PhySecSizeT0,
    // track 0 gets 512; with neither stored, both are 128. Kinds and densities do not follow the
    // other tracks: a missing one is 0.
    return {
        SettingsField{"DiskFormat", F::Decimal, r.DiskFormat, 0},
        SettingsField{"DiskFormatName", F::Text, r.DiskFormatName, ""},
        SettingsField{"Cylinders", F::Decimal, r.Cylinders, 80},
        SettingsField{"Heads", F::Decimal, r.Heads, 2},
        SettingsField{"Kind", F::Decimal, r.Kind, 0},
        SettingsField{"KindT0", F::Decimal, r.KindT0, 0},
        SettingsField{"KindSYS", F::Decimal, r.KindSYS, 0},
        SettingsField{"LogSecSize", F::Decimal, r.LogSecSize, 128},
        SettingsField{"LogSecSizeTrack0", F::Decimal, r.LogSecSizeTrack0}.DefaultFrom(r.LogSecSize),
        SettingsField{"LogSecSizeSystemTrack", F::Decimal, r.LogSecSizeSystemTrack}.DefaultFrom(r.LogSecSize),
        SettingsField{"PhySecSize", F::Decimal, r.PhySecSize, 128},
        SettingsField{"PhySecSizeT0", F::Decimal, r.PhySecSizeT0}.DefaultFrom(r.PhySecSize),
        SettingsField{"PhySecSizeSYS", F::Decimal, r.PhySecSizeSYS}.DefaultFrom(r.PhySecSize),
        SettingsField{"Density", F::Decimal, r.Density, 0},
        SettingsField{"DensityT0", F::Decimal, r.DensityT0, 0},
        SettingsField{"DensitySys", F::Decimal, r.DensitySys, 0},
        SettingsField{"SectorsPerTrack", F::Decimal, r.SectorsPerTrack, 72},
        SettingsField{"SectorsPerTrack0", F::Decimal, r.SectorsPerTrack0}.DefaultFrom(r.SectorsPerTrack),
        SettingsField{"NumberOfTrack0", F::Decimal, r.NumberOfTrack0, 1},
        SettingsField{"SectorsPerSystemTrack", F::Decimal, r.SectorsPerSystemTrack}.DefaultFrom(r.SectorsPerTrack),
        SettingsField{"NumberOfSystemTrack", F::Decimal, r.NumberOfSystemTrack, 1},
        SettingsField{"DiskSectorPreamble", F::Decimal, r.DiskSectorPreamble, 0},
        SettingsField{"DiskSectorPreambleT0", F::Decimal, r.DiskSectorPreambleT0, 0},
        SettingsField{"DiskSectorPreambleSys", F::Decimal, r.DiskSectorPreambleSys, 0},
        SettingsField{"DiskSectorPostamble", F::Decimal, r.DiskSectorPostamble, 0},
        SettingsField{"DiskSectorPostambleT0", F::Decimal, r.DiskSectorPostambleT0, 0},
        SettingsField{"DiskSectorPostambleSys", F::Decimal, r.DiskSectorPostambleSys, 0},
        SettingsField{"Order", F::Decimal, r.Order, 0},
        SettingsField{"FormatType", F::Decimal, r.FormatType, 0}.Group(kFormatType),
        SettingsField{"UsePrePost", F::Bool, r.UsePrePost, false},
        SettingsField{"Flag00", F::Decimal, r.Flag00, 0},
        SettingsField{"OverRideBios", F::Bool, r.OverRideBios, false},
        SettingsField{"RealDrive", F::Bool, r.RealDrive, false}.Group(kReadOnly),
    };
}

std::string DrivePrefix(int drive) { return DriveSettingsKey(drive, ""); }

}  // namespace

void InitSectorTables(DriveRecord& r) {
    // The counter is an int because a uint8_t would wrap from 255 to 0 and never end the loop.
    for (int i = 0; i < 256; ++i) {
        r.SectorMap[i] = static_cast<uint8_t>(i);
        r.SectorMapT0[i] = static_cast<uint8_t>(i);
        r.SectorMapSys[i] = static_cast<uint8_t>(i);
    }
}

// Loading and saving both build their names here, so a change of this form would leave settings
// already stored unfound.
std::string DriveSettingsKey(int drive, std::string_view field) {
    return "Drive" + HexPlain(drive) + std::string(field);
}

void GetDriveSettings(Platform& host, int drive, DriveRecord& r) {
    const std::string prefix = DrivePrefix(drive);
    const std::array<SettingsField, 33> rows = DriveFields(r);
    // FormatType is held back, since the Order read here decides whether its stored value counts.
    ReadSection(host, {kSection, prefix}, rows, {kSaved, kReadOnly});
    // Preset 2 without a stored name becomes "IBM3740". A number outside 0 to 11 names no preset,
    // and the name stays empty.
    if (r.DiskFormatName.empty()) r.DiskFormatName = DiskFormatName(r.DiskFormat);
    // Order 3 is turned into order 0 with the heterogeneous type, and a stored FormatType is not
    // looked at. The next save writes the new form, so the conversion happens once.
    if (r.Order == 3) {
        // The old way of naming a zoned disk.
        r.Order = 0;
        r.FormatType = FormatHeterogeneous;
    } else {
        ReadSection(host, {kSection, prefix}, rows, kFormatType);
    }
}

// The const record makes DriveFields build rows over const fields. RealDrive is not written, so a
// change to it in the record is not kept. A name filled in from the preset is stored like any
// other and is then used as it stands on later loads.
void SaveDriveSettings(Platform& host, int drive, const DriveRecord& r) {
    WriteSection(host, {kSection, DrivePrefix(drive)}, DriveFields(r), {kSaved, kFormatType});
}

}  // namespace navo
