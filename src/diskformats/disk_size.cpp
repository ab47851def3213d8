#include "diskformats/disk_size.h"

#include <limits>

namespace navo {
namespace {

// Wide enough for every product of six-digit inputs.
using Wide = __int128;

// Bytes of one track of the zone; nothing when the sector sizes give no physical sectors.
std::optional<Wide> TrackBytes(const ZoneSizeInputs& z, bool usePrePost) {
    if (z.LogicalSize == 0) return std::nullopt;
    const int64_t perPhysical = z.PhysicalSize / z.LogicalSize;
    if (perPhysical == 0) return std::nullopt;
    if (!usePrePost) return Wide{z.SectorsPerTrack} * z.LogicalSize;
    const int64_t physicalSectors = z.SectorsPerTrack / perPhysical;
    return Wide{physicalSectors} * (Wide{z.PhysicalSize} + z.SectorPreamble + z.SectorPostamble) +
           z.TrackPreamble + z.TrackPostamble;
}

}  // namespace

std::optional<DiskSize> ComputeDiskSize(const DiskSizeInputs& in) {
    const Wide tracks = Wide{in.Cylinders} * in.Heads;
    const auto data = TrackBytes(in.Data, in.UsePrePost);
    if (!data) return std::nullopt;
    Wide size = 0;
    Wide dataTracks = tracks;
    if (in.Heterogeneous) {
        const auto track0 = TrackBytes(in.Track0, in.UsePrePost);
        const auto system = TrackBytes(in.System, in.UsePrePost);
        if (!track0 || !system) return std::nullopt;
        dataTracks = tracks - (in.Track0Count + in.SystemCount);
        size = dataTracks * *data + in.Track0Count * *track0 + in.SystemCount * *system;
    } else {
        size = tracks * *data;
    }
    if (in.UsePrePost) size += in.DiskPreamble + in.DiskPostamble;
    if (size < std::numeric_limits<int32_t>::min() || size > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return DiskSize{static_cast<int32_t>(size), static_cast<int64_t>(dataTracks)};
}

}  // namespace navo
