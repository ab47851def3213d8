#pragma once
// One drive's description: the layout of its disk in up to three zones (track 0, system
// tracks, data tracks), the pre- and postambles of the framed raw layout, the track order,
// and the state of the mounted image. The drive table holds 19 of them: the template of a
// new image (0), drives A: to P: (1 to 16), the download file (17) and the upload file (18).

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/platform.h"
#include "disks/disk_codes.h"

namespace navo {

class ImdFile;

// Zone models.
enum FormatTypes : int16_t { FormatHomogeneous = 0, FormatHeterogeneous = 1 };

struct DriveRecord {
    int16_t DiskFormat = 0;
    std::string DiskFormatName;
    std::string ImagePath;   // empty = no disk
    std::string ImageTitle;
    bool DriveReady = false;
    int16_t Order = 0;       // 0 "0,1,2,3,4...78,79", 1 "0,79,1,78...39,40", 2 "0,40,1,41...39,79"
    int16_t FormatType = FormatHomogeneous;
    bool UsePrePost = false;  // framed raw layout
    int32_t Flag00 = 0;
    bool OverRideBios = false;
    bool DriveReadOnly = false;
    bool ReadOnlyAsked = false;  // the user mounted it read-only (else the host or the image made it so)
    int16_t Kind = 0, KindT0 = 0, KindSYS = 0;
    int16_t Density = 0, DensityT0 = 0, DensitySys = 0;
    int32_t SectorsPerTrack = 72, SectorsPerTrack0 = 72, SectorsPerSystemTrack = 72;
    int32_t Cylinders = 80;
    int16_t Heads = 2;
    int32_t NumberOfTrack0 = 1;
    int32_t NumberOfSystemTrack = 1;
    int16_t LogSecSize = 128, LogSecSizeTrack0 = 128, LogSecSizeSystemTrack = 128;
    int32_t DiskPreAmble = 0, DiskPostAmble = 0;
    int32_t DiskSectorPreamble = 0, DiskSectorPreambleT0 = 0, DiskSectorPreambleSys = 0;
    int32_t DiskSectorPostamble = 0, DiskSectorPostambleT0 = 0, DiskSectorPostambleSys = 0;
    int32_t TrackPreAmble = 0, TrackPreAmbleT0 = 0, TrackPreAmbleSYS = 0;
    int32_t TrackPostAmble = 0, TrackPostAmbleT0 = 0, TrackPostAmbleSYS = 0;
    int16_t PhySecSize = 128, PhySecSizeT0 = 128, PhySecSizeSYS = 128;
    bool RealDrive = false;
    bool IsIMD = false;
    std::shared_ptr<ImdFile> IMDFile;  // the reader of a mounted IMD image
    std::array<uint8_t, 256> SectorMap{};
    std::array<uint8_t, 256> SectorMapT0{};
    std::array<uint8_t, 256> SectorMapSys{};

    bool Zoned() const { return FormatType == FormatHeterogeneous; }
};

using DriveTable = std::array<DriveRecord, kDriveTableSize>;

// Identity into the three sector translate tables.
void InitSectorTables(DriveRecord& r);

// "Drive", the index in upper-case hex without leading zeros, then the field name.
std::string DriveSettingsKey(int drive, std::string_view field);

// The persistent fields from and to section "Drives". A key that is missing, or whose
// text does not convert or does not fit the field, gives the field's default.
void GetDriveSettings(Platform& host, int drive, DriveRecord& r);
void SaveDriveSettings(Platform& host, int drive, const DriveRecord& r);

}  // namespace navo
