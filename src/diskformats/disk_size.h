#pragma once
// The size in bytes of an image of a disk format, and its number of data tracks.
//
//   per zone: physical sectors R = S \ (P \ L), stored sector B = P + SP + SQ,
//             track with pre/postambles W = R * B + TP + TQ, track without them V = S * L
//   heterogeneous: D * track(data) + N0 * track(T0) + NS * track(SYS) [+ DP + DQ], D = C*H - N0 - NS
//   homogeneous:   C * H * track(data) [+ DP + DQ]
// (the bracket only with pre/postambles). Computed in signed 32-bit arithmetic, left to
// right: a zero divisor in a zone that is used, or any step of the formula (a product, a
// partial sum, the data track count) outside the signed 32-bit range, gives no size, even
// when the final sum would fit.

#include <cstdint>
#include <optional>

namespace navo {

struct ZoneSizeInputs {
    int64_t SectorsPerTrack = 0, LogicalSize = 0, PhysicalSize = 0;
    int64_t SectorPreamble = 0, SectorPostamble = 0, TrackPreamble = 0, TrackPostamble = 0;
};

struct DiskSizeInputs {
    int64_t Cylinders = 0, Heads = 0, Track0Count = 0, SystemCount = 0;
    int64_t DiskPreamble = 0, DiskPostamble = 0;
    ZoneSizeInputs Data, Track0, System;
    bool Heterogeneous = false;
    bool UsePrePost = false;
};

struct DiskSize {
    int32_t Bytes = 0;
    int64_t DataTracks = 0;
};

std::optional<DiskSize> ComputeDiskSize(const DiskSizeInputs& in);

}  // namespace navo
