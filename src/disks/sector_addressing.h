#pragma once
// Where a sector lies: the zone of a track, its logical sector length, where a logical
// track lies in the image, and the byte position of a sector in a plain or framed raw
// image or, through the IMD reader, in an IMD image. Positions are worked out in 64 bits;
// one that cannot be formed (a zero divisor, beyond the disk, beyond 2^31 - 1, a sector an
// IMD image does not hold) is -1.

#include <cstdint>
#include <string>

#include "disks/active_geometry.h"
#include "disks/drive_record.h"

namespace navo {

class ImdFile;

int TrackZone(const ActiveGeometry& g, int64_t track);
int32_t SectorLengthOfTrack(const ActiveGeometry& g, int64_t track);
// Where logical track t lies in the image, counted in tracks.
int64_t TrackImagePosition(const ActiveGeometry& g, int64_t track, bool chsMode);

int64_t PlainSectorOffset(const ActiveGeometry& g, int64_t track, int64_t sector, bool chsMode);
int64_t FramedSectorOffset(const ActiveGeometry& g, const DriveRecord& r, int64_t track, int64_t sector,
                           bool chsMode, bool loginMode);
// Positions the reader on the sector and gives its offset; -1 when the image does not
// hold the track or the sector.
int64_t ImdSectorOffset(const ActiveGeometry& g, ImdFile& imd, int64_t track, int64_t sector, bool chsMode,
                        bool loginMode);
int64_t SectorImageOffset(const ActiveGeometry& g, DriveRecord& r, int64_t track, int64_t sector, bool chsMode,
                          bool loginMode);
// The position of login sector n (128-byte units of track 0).
int64_t LoginImageOffset(const ActiveGeometry& g, DriveRecord& r, int64_t loginSector);

// True when the sector does not exist on the track; the message says why (raw images).
bool CheckSectorRange(const ActiveGeometry& g, std::string& message, int64_t sector, int64_t track);
bool CheckRequestedSector(const ActiveGeometry& g, const DriveRecord& r, std::string& message, int64_t sector,
                          int64_t track);

}  // namespace navo
