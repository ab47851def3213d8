/*
 * Turns a track and sector into a byte offset in a disk image. SectorImageOffset and
 * LoginImageOffset choose between the IMD reader, the plain layout and the framed layout, in that
 * order. Each layout first moves the track through TrackImagePosition and then picks the zone by
 * that position, so zone sizes follow the image and not the guest's track number. The raw layouts
 * do not compare the sector with the track's sector count; CheckRequestedSector and
 * CheckSectorRange do that, as a separate step for the caller.
 */
#include "disks/sector_addressing.h"

#include <limits>

#include "disks/imd_file.h"

namespace navo {

namespace {

constexpr int64_t kNoPosition = -1;

// Every raw offset leaves through here, so callers have one failure value to test. The operands
// are 64-bit, so an oversized product arrives whole and is refused instead of wrapping into a
// plausible offset; 2147483647 still passes.
int64_t Checked(int64_t position) {
    return position < 0 || position > std::numeric_limits<int32_t>::max() ? kNoPosition : position;
}

// The values of one zone of the framed layout.
struct Zone {
    int64_t Sectors, LogSize, PhySize, SectorPre, SectorPost, TrackPre, TrackPost;
    const std::array<uint8_t, 256>* Map;
};

// The returned Map points into r, so a Zone must not outlive the drive record.
Zone ZoneOf(const ActiveGeometry& g, const DriveRecord& r, int zone) {
    switch (zone) {
        case ZoneTrack0:
            return {g.SectorsPerTrack0, g.LogSecSizeTrack0, g.PhySecSizeT0, g.DiskSectorPreambleT0,
                    g.DiskSectorPostambleT0, g.TrackPreAmbleT0, g.TrackPostAmbleT0, &r.SectorMapT0};
        case ZoneSystem:
            return {g.SectorsPerSystemTrack, g.LogSecSizeSystemTrack, g.PhySecSizeSYS, g.DiskSectorPreambleSys,
                    g.DiskSectorPostambleSys, g.TrackPreAmbleSYS, g.TrackPostAmbleSYS, &r.SectorMapSys};
        default:
            return {g.SectorsPerTrack, g.LogSecSize, g.PhySecSize, g.DiskSectorPreamble, g.DiskSectorPostamble,
                    g.TrackPreAmble, g.TrackPostAmble, &r.SectorMap};
    }
}

// The framed sizes of a zone; false when a divisor is 0.
struct FramedZone {
    int64_t Ratio, PhysPerTrack, SectorLength, TrackLength;
};
// Logical sectors of 128 bytes in physical sectors of 512 give Ratio 4, and 32 of them fill 8
// physical sectors. With a sector preamble of 10 and postamble of 20 each takes 542 bytes, and
// track pre and post of 40 and 60 make the track 8 * 542 + 100 = 4436. A physical sector smaller
// than the divisor gives Ratio 0, which is refused because the callers divide by it.
bool Frame(const Zone& z, bool loginMode, FramedZone& f) {
    const int64_t divisor = loginMode ? 128 : z.LogSize;
    if (divisor == 0) return false;
    f.Ratio = z.PhySize / divisor;
    if (f.Ratio == 0) return false;
    f.PhysPerTrack = z.Sectors / f.Ratio;
    f.SectorLength = z.SectorPre + z.PhySize + z.SectorPost;
    f.TrackLength = f.PhysPerTrack * f.SectorLength + z.TrackPre + z.TrackPost;
    return true;
}

std::string Decimal(int64_t value) { return std::to_string(value); }

}  // namespace

// With one track 0 and two system tracks, track 0 is ZoneTrack0, tracks 1 and 2 are ZoneSystem and
// data starts at 3. On an unzoned disk every number, even a negative one, is ZoneData, so the zone
// alone proves no range there.
int TrackZone(const ActiveGeometry& g, int64_t t) {
    if (!g.Zoned()) return ZoneData;
    if (t < 0) return ZoneBeyond;
    if (t < g.NumberOfTrack0) return ZoneTrack0;
    if (t < int64_t{g.NumberOfTrack0} + g.NumberOfSystemTrack) return ZoneSystem;
    if (t > g.TracksPerDisk) return ZoneBeyond;
    return ZoneData;
}

int32_t SectorLengthOfTrack(const ActiveGeometry& g, int64_t t) {
    switch (TrackZone(g, t)) {
        case ZoneTrack0: return g.LogSecSizeTrack0;
        case ZoneSystem: return g.LogSecSizeSystemTrack;
        case ZoneData: return g.LogSecSize;
        default: return -1;
    }
}

// Orders 1 and 2 interleave the two sides of a disk whose second side follows the first in track
// numbers. With 80 tracks, track 5 lies at 10 in both. Order 1 runs the second side backwards
// (track 40 at 79, track 79 at 1); order 2 runs it forwards (40 at 1, 79 at 79). In these orders a
// track outside 0 to 79 gives position 0, not -1.
int64_t TrackImagePosition(const ActiveGeometry& g, int64_t t, bool chsMode) {
    if (chsMode || g.Heads != 2 || (g.Order != 1 && g.Order != 2)) return t;
    const int64_t tpd = g.TracksPerDisk;
    const int64_t h = tpd / 2;
    if (t >= 0 && t < h) return 2 * t;
    if (t < h || t >= tpd) return 0;
    return g.Order == 1 ? 2 * (tpd - t) - 1 : 2 * (t - h) + 1;
}

// Unzoned, 26 sectors of 128 bytes make a track of 3328, so track 2, sector 3 lies at 2 * 128 + 2
// * 3328 = 6912. Zoned, the whole tracks of the earlier zones are added first, each at its own
// length.
int64_t PlainSectorOffset(const ActiveGeometry& g, int64_t track, int64_t sector, bool chsMode) {
    const int64_t p = TrackImagePosition(g, track, chsMode);
    const int64_t s = sector - 1;
    const int64_t b0 = int64_t{g.LogSecSizeTrack0} * g.SectorsPerTrack0;
    const int64_t bs = int64_t{g.LogSecSizeSystemTrack} * g.SectorsPerSystemTrack;
    const int64_t bd = int64_t{g.LogSecSize} * g.SectorsPerTrack;
    if (!g.Zoned()) return Checked(s * g.LogSecSize + p * bd);
    const int64_t t0 = g.NumberOfTrack0, ts = g.NumberOfSystemTrack;
    // The zone comes from the image position p: under an interleaved order the logical track can
    // belong to another zone than the place where its bytes lie.
    switch (TrackZone(g, p)) {
        case ZoneTrack0: return Checked(s * g.LogSecSizeTrack0 + p * b0);
        case ZoneSystem: return Checked(t0 * b0 + (p - t0) * bs + s * g.LogSecSizeSystemTrack);
        case ZoneData: return Checked(t0 * b0 + ts * bs + (p - ts - t0) * bd + s * g.LogSecSize);
        default: return kNoPosition;
    }
}

int64_t FramedSectorOffset(const ActiveGeometry& g, const DriveRecord& r, int64_t track, int64_t sector,
                           bool chsMode, bool loginMode) {
    const Zone zd = ZoneOf(g, r, ZoneData), z0 = ZoneOf(g, r, ZoneTrack0), zs = ZoneOf(g, r, ZoneSystem);
    const int64_t p = TrackImagePosition(g, track, chsMode);
    const int64_t s = sector - 1;
    // The position inside one zone's track: slot through the translate table, then the
    // logical sector inside the physical one.
    auto inTrack = [&](const Zone& z, const FramedZone& f) -> int64_t {
        // The translate table maps physical slots, not logical sectors. With Ratio 4, sector 6 has
        // s = 5, which is slot 1 with remainder 1. The table has 256 entries, so a slot outside 0
        // to 255 is used untranslated.
        int64_t slot = s / f.Ratio;
        if (slot >= 0 && slot <= 255) slot = (*z.Map)[static_cast<std::size_t>(slot)];
        // If the table sends slot 1 to 3, the sizes of the example at Frame give 40 + 3 * 542 + 10
        // + 1 * 128 = 1804 bytes into the track.
        return z.TrackPre + slot * f.SectorLength + z.SectorPre + (s % f.Ratio) * z.LogSize;
    };
    FramedZone fd{}, f0{}, fs{};
    if (!g.Zoned()) {
        if (!Frame(zd, loginMode, fd)) return kNoPosition;
        return Checked(g.DiskPreAmble + p * fd.TrackLength + inTrack(zd, fd));
    }
    // All three zones must frame, even when the sector lies in the first: one zone with a zero
    // size makes every sector of the disk unplaceable.
    if (!Frame(zd, loginMode, fd) || !Frame(z0, loginMode, f0) || !Frame(zs, loginMode, fs)) return kNoPosition;
    const int64_t t0 = g.NumberOfTrack0, ts = g.NumberOfSystemTrack;
    switch (TrackZone(g, p)) {
        case ZoneTrack0: return Checked(g.DiskPreAmble + p * f0.TrackLength + inTrack(z0, f0));
        case ZoneSystem:
            return Checked(g.DiskPreAmble + t0 * f0.TrackLength + (p - t0) * fs.TrackLength + inTrack(zs, fs));
        case ZoneData:
            return Checked(g.DiskPreAmble + t0 * f0.TrackLength + ts * fs.TrackLength +
                           (p - ts - t0) * fd.TrackLength + inTrack(zd, fd));
        default: return kNoPosition;
    }
}

int64_t ImdSectorOffset(const ActiveGeometry& g, ImdFile& imd, int64_t track, int64_t sector, bool chsMode,
                        bool loginMode) {
    const int64_t p = TrackImagePosition(g, track, chsMode);
    if (loginMode) {
        imd.SetRqLogSectorSize(128);
    } else if (!g.Zoned()) {
        imd.SetRqLogSectorSize(g.LogSecSize);
    } else {
        switch (TrackZone(g, p)) {
            case ZoneTrack0: imd.SetRqLogSectorSize(g.LogSecSizeTrack0); break;
            case ZoneSystem: imd.SetRqLogSectorSize(g.LogSecSizeSystemTrack); break;
            case ZoneData: imd.SetRqLogSectorSize(g.LogSecSize); break;
            default: imd.SetRqLogSectorSize(255); break;
        }
    }
    // A track or sector the reader refuses leaves the previous request standing: that
    // request is not this sector.
    if (p < 0 || p > std::numeric_limits<int32_t>::max() || !imd.SetRqTrack(static_cast<int32_t>(p)))
        return kNoPosition;
    // Only the low byte reaches the reader, so 257 would ask for sector 1; CheckRequestedSector
    // rejects numbers above 255 on IMD records.
    if (!imd.SetRqLogSector(static_cast<int32_t>(sector & 0xFF))) return kNoPosition;
    return imd.LogSectorOffset();
}

int64_t SectorImageOffset(const ActiveGeometry& g, DriveRecord& r, int64_t track, int64_t sector, bool chsMode,
                          bool loginMode) {
    // The IMD flag is tested first, so a record marked IMD without a reader gives -1 and is not
    // read as a raw image.
    if (r.IsIMD) return r.IMDFile ? ImdSectorOffset(g, *r.IMDFile, track, sector, chsMode, loginMode) : kNoPosition;
    if (!g.UsePrePost) return PlainSectorOffset(g, track, sector, chsMode);
    return FramedSectorOffset(g, r, track, sector, chsMode, loginMode);
}

int64_t LoginImageOffset(const ActiveGeometry& g, DriveRecord& r, int64_t loginSector) {
    if (r.IsIMD) return r.IMDFile ? ImdSectorOffset(g, *r.IMDFile, 0, loginSector, false, true) : kNoPosition;
    if (!g.UsePrePost) return Checked((loginSector - 1) * 128);
    return FramedSectorOffset(g, r, 0, loginSector, false, true);
}

// True means refused. The message is cleared first, so it stays empty after a pass. The zone is
// taken from the track as requested, not from its image position.
bool CheckSectorRange(const ActiveGeometry& g, std::string& message, int64_t sector, int64_t track) {
    message.clear();
    const std::string head = "Requested Sector - " + Decimal(sector);
    if (sector < 1) {
        message = head + " is less than 1 ";
        return true;
    }
    auto over = [&](int64_t limit, std::string_view text) {
        if (sector <= limit) return false;
        message = head + std::string(text) + Decimal(limit);
        return true;
    };
    if (!g.Zoned()) return over(g.SectorsPerTrack, " is greater than SPT - ");
    switch (TrackZone(g, track)) {
        case ZoneTrack0: return over(g.SectorsPerTrack0, " is greater than SPT of Track 0 - ");
        case ZoneSystem: return over(g.SectorsPerSystemTrack, " is greater than SPT of System Track - ");
        case ZoneData: return over(g.SectorsPerTrack, " is greater than SPT of Data Track - ");
        default:
            message = "Requested Track - " + Decimal(track) + " is greater than  Tracks per disk - " +
                      Decimal(g.TracksPerDisk);
            return true;
    }
}

// For an IMD record a refusal can come with an empty message: a sector above 255, a record without
// a reader, or a sector the scan does not find. With ZeroBaseAdjust set, the geometry's range
// decides instead of the scan.
bool CheckRequestedSector(const ActiveGeometry& g, const DriveRecord& r, std::string& message, int64_t sector,
                          int64_t track) {
    if (!r.IsIMD) return CheckSectorRange(g, message, sector, track);
    message.clear();
    if (sector > 255) return true;
    if (!r.IMDFile) return true;
    if (r.IMDFile->ZeroBaseAdjust) return CheckSectorRange(g, message, sector, track);
    return r.IMDFile->ScanForSector(static_cast<uint8_t>(track & 0xFF), static_cast<uint8_t>(sector & 0xFF)) == -1;
}

}  // namespace navo
