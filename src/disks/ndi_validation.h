#pragma once
// The tests a disk request passes before an image is touched: the disk definition, the
// sector sizes, the track or cylinder and head, and the requested clock and density
// against the track's zone. Each replaces `message` with one CR LF ended line per broken
// rule, sets its status bits and returns its result code (0 = passed). A zero divisor is
// a broken rule of its test, never a fault.

#include <cstdint>
#include <string>

#include "disks/active_geometry.h"
#include "disks/drive_record.h"
#include "disks/ndi_request.h"

namespace navo {

// The size in bytes of the disk the geometry defines, as the disk definition test works
// it out (the framed layout counts each logical sector at its framed physical length).
double DefinedDiskSize(const ActiveGeometry& g);

uint8_t CheckDiskDefinition(const ActiveGeometry& g, NdiRequest& rq, std::string& message);
uint8_t CheckSectorSizes(const ActiveGeometry& g, NdiRequest& rq, std::string& message);
uint8_t CheckTrackCylinderHead(const ActiveGeometry& g, const DriveRecord& r, NdiRequest& rq, bool chsMode,
                               std::string& message);
uint8_t CheckClockAndDensity(const ActiveGeometry& g, const DriveRecord& r, NdiRequest& rq, const DiskOptions& o,
                             std::string& message);

// The zone kind of the track against the requested clock (0 = any); zoneKind receives the
// zone's kind.
bool ClockMatchesTrack(const ActiveGeometry& g, const DriveRecord& r, const NdiRequest& rq, const DiskOptions& o,
                       int& zoneKind, int64_t track);
bool KindsCompatible(int requested, int zoneKind, const DiskOptions& o);
bool DensityMatchesTrack(const ActiveGeometry& g, const DriveRecord& r, const NdiRequest& rq, int& zoneDensity,
                         int64_t track);

}  // namespace navo
