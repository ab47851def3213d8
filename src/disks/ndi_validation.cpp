/*
 * Checks a disk definition and a disk request before they are used, and works out the size that a
 * definition describes. Each Check function runs its rules to the end rather than stopping at the
 * first broken one, adds a line of text and status bits for each, and returns one result code.
 * Status bits are only ever added here, so old ones stay until the caller clears them. The message
 * is emptied at the start of each check, so its text has to be taken before the next check reuses
 * the string.
 */
#include "disks/ndi_validation.h"

#include "disks/disk_codes.h"
#include "disks/disk_decoders.h"
#include "disks/sector_addressing.h"

namespace navo {

namespace {

std::string D(int64_t value) { return std::to_string(value); }

// Collects the lines of one check in the caller's string and remembers whether there were any,
// which decides the check's result.
class Lines {
public:
    // Empties the string even if no rule turns out broken, so a passed check leaves no text of an
    // earlier one.
    explicit Lines(std::string& message) : message_(message) { message_.clear(); }
    void Add(const std::string& line) {
        message_ += line;
        message_ += "\r\n";
        broken_ = true;
    }
    bool Broken() const { return broken_; }

private:
    // Refers to the caller's string, which has to outlive this object.
    std::string& message_;
    bool broken_ = false;
};

// Both ends are allowed: 1 and 16384 pass, while 0, negative sizes and 16385 fail.
bool InSizeRange(int64_t size) { return size >= 1 && size <= 16384; }

// The number of logical sectors in a physical one; 0 when it cannot be formed.
int64_t Ratio(int64_t physical, int64_t logical) { return logical == 0 ? 0 : physical / logical; }

// SPT is a whole number of physical sectors; a ratio of 0 never is.
bool SptFitsRatio(int64_t spt, int64_t physical, int64_t logical) {
    // With 1024-byte physical and 256-byte logical sectors the ratio is 4, so 16 sectors per track
    // fit and 26 do not. A logical size of 0, or one larger than the physical size, gives ratio 0,
    // and the test for it keeps the modulo from dividing by zero.
    const int64_t ratio = Ratio(physical, logical);
    return ratio != 0 && spt % ratio == 0;
}

}  // namespace

// Computed in double so that large fields cannot overflow before CheckDiskDefinition compares the
// size with its limit.
double DefinedDiskSize(const ActiveGeometry& g) {
    const double t = g.TracksPerDisk;
    // The tracks left for data once the system tracks and track 0 tracks are taken off; used only
    // for zoned disks.
    const double data = t - g.NumberOfSystemTrack - g.NumberOfTrack0;
    if (!g.UsePrePost) {
        // One format on the whole disk: 128 bytes * 26 sectors * 77 tracks = 256256 bytes.
        if (!g.Zoned()) return static_cast<double>(g.LogSecSize) * g.SectorsPerTrack * t;
        return static_cast<double>(g.LogSecSizeTrack0) * g.SectorsPerTrack0 * g.NumberOfTrack0 +
               static_cast<double>(g.LogSecSize) * g.SectorsPerTrack * data +
               static_cast<double>(g.LogSecSizeSystemTrack) * g.SectorsPerSystemTrack * g.NumberOfSystemTrack;
    }
    // With ambles a sector takes more room than its data: 3 + 128 + 6 = 137 bytes, and 137 * 32
    // sectors * 77 tracks = 337568. Track ambles are added once per track and disk ambles once per
    // disk.
    const double ld = static_cast<double>(g.DiskSectorPreamble) + g.PhySecSize + g.DiskSectorPostamble;
    const double amble = static_cast<double>(g.DiskPreAmble) + g.DiskPostAmble;
    if (!g.Zoned())
        return g.SectorsPerTrack * ld * t + (static_cast<double>(g.TrackPreAmble) + g.TrackPostAmble) * t + amble;
    const double l0 = static_cast<double>(g.DiskSectorPreambleT0) + g.PhySecSizeT0 + g.DiskSectorPostambleT0;
    const double ls = static_cast<double>(g.DiskSectorPreambleSys) + g.PhySecSizeSYS + g.DiskSectorPostambleSys;
    // Each zone brings its own sector count, sector length and track ambles; the disk ambles are
    // still added just once, at the end.
    return g.SectorsPerTrack * ld * data + (static_cast<double>(g.TrackPreAmble) + g.TrackPostAmble) * data +
           g.SectorsPerTrack0 * l0 * g.NumberOfTrack0 +
           (static_cast<double>(g.TrackPreAmbleT0) + g.TrackPostAmbleT0) * g.NumberOfTrack0 +
           g.SectorsPerSystemTrack * ls * g.NumberOfSystemTrack +
           (static_cast<double>(g.TrackPreAmbleSYS) + g.TrackPostAmbleSYS) * g.NumberOfSystemTrack + amble;
}

// Looks only at the definition, not at the requested position, and reports in Status3.
uint8_t CheckDiskDefinition(const ActiveGeometry& g, NdiRequest& rq, std::string& message) {
    Lines lines(message);
    const int64_t t = g.TracksPerDisk;
    if (t > 65535) {
        lines.Add("Tracks Per Disk > 16 bits");
        rq.Status3 |= kStatus3TrackCount;
    }
    // Heads is tested for 0 first, since the modulo would otherwise divide by zero. 80 tracks with
    // 2 heads pass; 77 with 2 leave 1 over and fail.
    if (g.Heads == 0 || t % g.Heads != 0) {
        lines.Add(" Tracks per Disk (" + D(t) + ") is not Modulo Number of Heads (" + D(g.Heads) + ")");
        rq.Status3 |= kStatus3HeadsModulo;
    }
    // At least one data track has to remain: 1 track 0 and 79 system tracks on an 80-track disk
    // give 80 >= 80 and fail. The sum is made in 64 bits so it cannot overflow.
    if (g.Zoned() && int64_t{g.NumberOfSystemTrack} + g.NumberOfTrack0 >= t) {
        lines.Add(" Number of Track0 (" + D(g.NumberOfTrack0) + ") + Number of System Tracks (" +
                  D(g.NumberOfSystemTrack) + ") must be < Tracks per Disk (" + D(t) + ")");
        rq.Status3 |= kStatus3SystemTracks;
    }
    // The limit is the largest signed 32-bit number, and a disk of exactly that size still passes.
    if (DefinedDiskSize(g) > 2147483647.0) {
        lines.Add(" Defined Disk Size (SPT*TRKs*SecSize) excedes 2GB");
        rq.Status3 |= kStatus3DiskSize;
    }
    return lines.Broken() ? NdiIllegalConfiguration : NdiOk;
}

uint8_t CheckSectorSizes(const ActiveGeometry& g, NdiRequest& rq, std::string& message) {
    Lines lines(message);
    // The label ends in "1 <", so the line shows the value between its limits: 20000 gives "Sector
    // Size - 1 < 20000 > 16384".
    auto size = [&](int64_t value, std::string_view label, uint8_t bit) {
        if (InSizeRange(value)) return;
        lines.Add(std::string(label) + D(value) + " > 16384");
        rq.Status3 |= bit;
    };
    auto rule = [&](bool broken, const std::string& line) {
        if (!broken) return;
        lines.Add(line);
        rq.Status3 |= kStatus3PhysicalSize;
    };
    size(g.LogSecSize, " Sector Size - 1 < ", kStatus3LogicalSize);
    if (g.Zoned()) {
        size(g.LogSecSizeTrack0, " Track0 Sector Size - 1 < ", kStatus3LogicalSize);
        size(g.LogSecSizeSystemTrack, " System Sector Size - 1 < ", kStatus3LogicalSize);
    }
    // Physical sizes matter only with pre- and postambles, so values left in those fields do not
    // fail a disk that does without them.
    if (g.UsePrePost) {
        size(g.PhySecSize, " Physical Sector Size - 1 < ", kStatus3PhysicalSize);
        rule(!SptFitsRatio(g.SectorsPerTrack, g.PhySecSize, g.LogSecSize),
             " SPT must be MOD( Physical Sector Size / Logical Sector Size)");
        // Needed beside the rule above, whose division rounds down: 1000 / 256 gives ratio 3,
        // which 27 sectors per track fit, yet 1000 % 256 leaves 232. The test for 0 guards the
        // modulo; a zero logical size has already been reported.
        rule(g.LogSecSize != 0 && g.PhySecSize % g.LogSecSize != 0,
             " Logical Sector Size (" + D(g.LogSecSize) + ") not Modulo Physical Sector size (" + D(g.PhySecSize) +
                 ")");
        if (g.Zoned()) {
            size(g.PhySecSizeT0, " Track0 Sector Size - 1 < ", kStatus3PhysicalSize);
            size(g.PhySecSizeSYS, " Sector Size - 1 < ", kStatus3PhysicalSize);
            rule(!SptFitsRatio(g.SectorsPerTrack0, g.PhySecSizeT0, g.LogSecSizeTrack0),
                 " SPT0 must be MOD( Physical Sector Size / Logical Sector Size)");
            rule(!SptFitsRatio(g.SectorsPerSystemTrack, g.PhySecSizeSYS, g.LogSecSizeSystemTrack),
                 " SPTsys must be MOD( Physical Sector Size / Logical Sector Size)");
            rule(g.LogSecSizeTrack0 != 0 && g.PhySecSizeT0 % g.LogSecSizeTrack0 != 0,
                 " Logical T0 Sector Size (" + D(g.LogSecSizeTrack0) + ") not Modulo Physical Sector size (" +
                     D(g.PhySecSizeT0) + ")");
            rule(g.LogSecSizeSystemTrack != 0 && g.PhySecSizeSYS % g.LogSecSizeSystemTrack != 0,
                 " Logical SYS Sector Size (" + D(g.LogSecSizeSystemTrack) + ") not Modulo Physical Sector size (" +
                     D(g.PhySecSizeSYS) + ")");
        }
    }
    return lines.Broken() ? NdiIllegalSectorSizes : NdiOk;
}

// Checks the head and cylinder when chsMode is set, otherwise only the track; the fields of the
// other mode are ignored.
uint8_t CheckTrackCylinderHead(const ActiveGeometry& g, const DriveRecord& r, NdiRequest& rq, bool chsMode,
                               std::string& message) {
    Lines lines(message);
    if (chsMode) {
        const int head = rq.Head & 0xFF;
        // An IMD image has tighter limits than the geometry may state: heads 0 and 1, cylinders 0
        // to 255 and, in track mode, tracks 0 to 255.
        const bool imdHeadBroken = r.IsIMD && head > 1;
        const bool imdCylinderBroken = r.IsIMD && rq.Cylinder > 255;
        if (head >= g.Heads || imdHeadBroken) {
            lines.Add(" Requested Head - " + D(head) + " is greater than # Heads - " + D(g.Heads));
            rq.Status1 |= kStatus1RecordNotFound;
            rq.Status2 |= kStatus2HeadRange;
        }
        // The cylinder limit comes from the drive record, while heads and tracks are held against
        // the active geometry.
        if (rq.Cylinder >= r.Cylinders || rq.Cylinder < 0 || imdCylinderBroken) {
            lines.Add(" Requested Cylinder - " + D(rq.Cylinder) + " is greater than CPD - " + D(r.Cylinders));
            rq.Status1 |= kStatus1RecordNotFound;
            rq.Status2 |= kStatus2CylinderRange;
        }
    } else if (rq.Track >= g.TracksPerDisk || rq.Track < 0 || (r.IsIMD && rq.Track >= 256)) {
        lines.Add(" Requested Track - " + D(rq.Track) + " is greater than TPD - " + D(g.TracksPerDisk));
        rq.Status1 |= kStatus1RecordNotFound;
        rq.Status2 |= kStatus2TrackRange;
    }
    return lines.Broken() ? NdiIllegalTrack : NdiOk;
}

// Here r is the clock or kind of the request and z that of the track's zone. The two are not
// interchangeable: a don't-care z matches in each mode, but a don't-care r gets no such shortcut.
bool KindsCompatible(int r, int z, const DiskOptions& o) {
    if (z == KindDontCare) return true;
    // A drive size named on one side, a clock on the other.
    auto sizeMatches = [&](int size, int clock) {
        switch (size) {
            case Kind8Inch: return clock == Kind8Inch || clock == Kind500kHz;
            case Kind5Inch:
                if (clock == Kind500kHz) return o.DiskAllow5inchHDClock;
                return clock == Kind5Inch || clock == Kind250kHz || clock == Kind300kHz;
            case Kind3Inch:
                return clock == Kind3Inch || clock == Kind250kHz || clock == Kind500kHz || clock == Kind1000kHz;
            // When the first argument is not a drive size, only equality counts. So for a 500 kHz
            // request on an 8 inch track, mode 2 fails and mode 3, which swaps the arguments,
            // matches.
            default: return size == clock;
        }
    };
    switch (o.DiskClockCompare) {
        case 0: return true;
        case 1: return r == z;
        case 2: return sizeMatches(r, z);
        case 3: return sizeMatches(z, r);
        case 4:
            // Accepts a size on either side. 250 and 300 kHz match each other only if Disk250eq300
            // is set, and 500 kHz matches 5 inch only if DiskAllow5inchHDClock is.
            switch (r) {
                case Kind8Inch: case Kind5Inch: case Kind3Inch: return sizeMatches(r, z);
                case Kind250kHz:
                    if (z == Kind300kHz) return o.Disk250eq300;
                    return z == Kind5Inch || z == Kind3Inch || z == Kind250kHz;
                case Kind300kHz:
                    if (z == Kind250kHz) return o.Disk250eq300;
                    return z == Kind5Inch || z == Kind300kHz;
                case Kind500kHz:
                    if (z == Kind5Inch) return o.DiskAllow5inchHDClock;
                    return z == Kind8Inch || z == Kind3Inch || z == Kind500kHz;
                case Kind1000kHz: return z == Kind3Inch || z == Kind1000kHz;
                default: return r == z;
            }
        // A setting outside 0 to 4 matches nothing but a don't-care zone.
        default: return false;
    }
}

bool ClockMatchesTrack(const ActiveGeometry& g, const DriveRecord& r, const NdiRequest& rq, const DiskOptions& o,
                       int& zoneKind, int64_t track) {
    // A clock of 0 makes no demand. It returns before zoneKind is set, so callers have to give
    // that a value themselves.
    if (rq.Clock == 0) return true;
    // A track of -1 stands for the one in the request.
    if (track == -1) track = rq.Track;
    switch (TrackZone(g, track)) {
        case ZoneTrack0: zoneKind = r.KindT0; break;
        case ZoneSystem: zoneKind = r.KindSYS; break;
        case ZoneData: zoneKind = r.Kind; break;
        default: return false;
    }
    return KindsCompatible(rq.Clock, zoneKind, o);
}

bool DensityMatchesTrack(const ActiveGeometry& g, const DriveRecord& r, const NdiRequest& rq, int& zoneDensity,
                         int64_t track) {
    if (track == -1) track = rq.Track;
    switch (TrackZone(g, track)) {
        case ZoneTrack0: zoneDensity = r.DensityT0; break;
        case ZoneSystem: zoneDensity = r.DensitySys; break;
        case ZoneData: zoneDensity = r.Density; break;
        default:
            // Unlike the clock check, a track in no zone passes here, with density 0 reported.
            zoneDensity = 0;
            return true;
    }
    // A density of 0 on either side means no demand; otherwise the two have to be equal.
    return zoneDensity == 0 || rq.Density == 0 || zoneDensity == rq.Density;
}

// Clock and density are tested independently, so one request can report both mismatches.
uint8_t CheckClockAndDensity(const ActiveGeometry& g, const DriveRecord& r, NdiRequest& rq, const DiskOptions& o,
                             std::string& message) {
    Lines lines(message);
    // Stays 0 in the message when the track lies in no zone, as ClockMatchesTrack then fails
    // without setting it.
    int kind = 0;
    if (!ClockMatchesTrack(g, r, rq, o, kind, -1)) {
        lines.Add(" Requested Clock/Kind=" + D(rq.Clock) + DriveTypeText(rq.Clock) + " does not match kind of track=" +
                  D(kind) + DriveTypeText(static_cast<uint8_t>(kind)));
        rq.Status1 |= kStatus1RecordNotFound;
        rq.Status2 |= kStatus2ClockMismatch;
    }
    int density = 0;
    if (!DensityMatchesTrack(g, r, rq, density, -1)) {
        lines.Add(" Requested Density=" + D(rq.Density) + DensityText(rq.Density) + " does not match track density=" +
                  D(density) + DensityText(static_cast<uint8_t>(density)));
        rq.Status1 |= kStatus1RecordNotFound;
        rq.Status2 |= kStatus2DensityMismatch;
    }
    return lines.Broken() ? NdiIllegalSector : NdiOk;
}

}  // namespace navo
