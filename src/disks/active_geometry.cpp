/*
 * Merges a drive record's geometry with the values a guest has written, so that both sides agree
 * before a command runs. Guest writes come in through Override, which stores a value and raises
 * that field's flag; LoadActiveGeometry later compares, copies back and lowers the flags. GeoField
 * is the common key: the switches map it to a member of ActiveGeometry or DriveRecord, which lets
 * the merge loop over fields by number. GeoFieldValue brings values to the form the active side
 * holds, so comparisons see equal widths. Tracks, cylinders and heads depend on one another and
 * are settled last.
 */
#include "disks/active_geometry.h"

#include <algorithm>
#include <limits>

#include "disks/disk_texts.h"

namespace navo {

namespace {

// Saturates instead of wrapping: 40000 becomes 32767, where a bare cast would give -25536.
int16_t ToInteger(int32_t value) {
    return static_cast<int16_t>(std::clamp<int32_t>(value, std::numeric_limits<int16_t>::min(),
                                                    std::numeric_limits<int16_t>::max()));
}

}  // namespace

// Hands out a reference, so one switch serves reading and writing; the const overload in the
// header goes through it too. A new GeoField needs a case here, in RecordGeoField and in
// SetRecordGeoField.
int32_t& ActiveGeometry::Field(GeoField f) {
    switch (f) {
        case GeoField::Order: return Order;
        case GeoField::FormatType: return FormatType;
        case GeoField::UsePrePost: return UsePrePost;
        case GeoField::SectorsPerTrack: return SectorsPerTrack;
        case GeoField::SectorsPerTrack0: return SectorsPerTrack0;
        case GeoField::SectorsPerSystemTrack: return SectorsPerSystemTrack;
        case GeoField::NumberOfTrack0: return NumberOfTrack0;
        case GeoField::NumberOfSystemTrack: return NumberOfSystemTrack;
        case GeoField::Flag00: return Flag00;
        case GeoField::LogSecSize: return LogSecSize;
        case GeoField::LogSecSizeTrack0: return LogSecSizeTrack0;
        case GeoField::LogSecSizeSystemTrack: return LogSecSizeSystemTrack;
        case GeoField::PhySecSize: return PhySecSize;
        case GeoField::PhySecSizeT0: return PhySecSizeT0;
        case GeoField::PhySecSizeSYS: return PhySecSizeSYS;
        case GeoField::Density: return Density;
        case GeoField::DensityT0: return DensityT0;
        case GeoField::DensitySys: return DensitySys;
        case GeoField::Kind: return Kind;
        case GeoField::KindT0: return KindT0;
        case GeoField::KindSYS: return KindSYS;
        case GeoField::DiskPreAmble: return DiskPreAmble;
        case GeoField::DiskPostAmble: return DiskPostAmble;
        case GeoField::TrackPreAmble: return TrackPreAmble;
        case GeoField::TrackPreAmbleT0: return TrackPreAmbleT0;
        case GeoField::TrackPreAmbleSYS: return TrackPreAmbleSYS;
        case GeoField::TrackPostAmble: return TrackPostAmble;
        case GeoField::TrackPostAmbleT0: return TrackPostAmbleT0;
        case GeoField::TrackPostAmbleSYS: return TrackPostAmbleSYS;
        case GeoField::DiskSectorPreamble: return DiskSectorPreamble;
        case GeoField::DiskSectorPreambleT0: return DiskSectorPreambleT0;
        case GeoField::DiskSectorPreambleSys: return DiskSectorPreambleSys;
        case GeoField::DiskSectorPostamble: return DiskSectorPostamble;
        case GeoField::DiskSectorPostambleT0: return DiskSectorPostambleT0;
        case GeoField::DiskSectorPostambleSys: return DiskSectorPostambleSys;
        case GeoField::TracksPerDisk: return TracksPerDisk;
        case GeoField::Cylinders: return Cylinders;
        case GeoField::Heads: return Heads;
    }
    // Reached only by a value that matches no case. A reference must name some object, so such a
    // value would read and write Heads.
    return Heads;
}

// Decides which fields GeoFieldValue cuts to 8 bits. A field missing from this list is clamped as
// a full 32-bit number instead.
bool IsByteGeoField(GeoField f) {
    switch (f) {
        case GeoField::Order: case GeoField::FormatType: case GeoField::Flag00:
        case GeoField::Density: case GeoField::DensityT0: case GeoField::DensitySys:
        case GeoField::Kind: case GeoField::KindT0: case GeoField::KindSYS:
            return true;
        default:
            return false;
    }
}

// Takes 64 bits so that a product such as cylinders times heads arrives whole and is limited here.
int32_t GeoFieldValue(GeoField f, int64_t value) {
    if (f == GeoField::UsePrePost) return value != 0 ? 1 : 0;
    // Byte fields wrap rather than clamp: 0x1FF becomes 0xFF and -1 becomes 255.
    if (IsByteGeoField(f)) return static_cast<int32_t>(value & 0xFF);
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// The flag is raised even when the value equals the old one; whether anything really changed is
// decided later, against the record. Until the next LoadActiveGeometry the record knows nothing of
// this write.
void ActiveGeometry::Override(GeoField f, int32_t value) {
    Field(f) = GeoFieldValue(f, value);
    BiosOverride[static_cast<int>(f)] = true;
}

// Widens each record member to the common 32-bit form without cutting it to the field's width;
// callers that compare byte fields pass the result through GeoFieldValue first.
int32_t RecordGeoField(const DriveRecord& r, GeoField f) {
    switch (f) {
        case GeoField::Order: return r.Order;
        case GeoField::FormatType: return r.FormatType;
        case GeoField::UsePrePost: return r.UsePrePost ? 1 : 0;
        case GeoField::SectorsPerTrack: return r.SectorsPerTrack;
        case GeoField::SectorsPerTrack0: return r.SectorsPerTrack0;
        case GeoField::SectorsPerSystemTrack: return r.SectorsPerSystemTrack;
        case GeoField::NumberOfTrack0: return r.NumberOfTrack0;
        case GeoField::NumberOfSystemTrack: return r.NumberOfSystemTrack;
        case GeoField::Flag00: return r.Flag00;
        case GeoField::LogSecSize: return r.LogSecSize;
        case GeoField::LogSecSizeTrack0: return r.LogSecSizeTrack0;
        case GeoField::LogSecSizeSystemTrack: return r.LogSecSizeSystemTrack;
        case GeoField::PhySecSize: return r.PhySecSize;
        case GeoField::PhySecSizeT0: return r.PhySecSizeT0;
        case GeoField::PhySecSizeSYS: return r.PhySecSizeSYS;
        case GeoField::Density: return r.Density;
        case GeoField::DensityT0: return r.DensityT0;
        case GeoField::DensitySys: return r.DensitySys;
        case GeoField::Kind: return r.Kind;
        case GeoField::KindT0: return r.KindT0;
        case GeoField::KindSYS: return r.KindSYS;
        case GeoField::DiskPreAmble: return r.DiskPreAmble;
        case GeoField::DiskPostAmble: return r.DiskPostAmble;
        case GeoField::TrackPreAmble: return r.TrackPreAmble;
        case GeoField::TrackPreAmbleT0: return r.TrackPreAmbleT0;
        case GeoField::TrackPreAmbleSYS: return r.TrackPreAmbleSYS;
        case GeoField::TrackPostAmble: return r.TrackPostAmble;
        case GeoField::TrackPostAmbleT0: return r.TrackPostAmbleT0;
        case GeoField::TrackPostAmbleSYS: return r.TrackPostAmbleSYS;
        case GeoField::DiskSectorPreamble: return r.DiskSectorPreamble;
        case GeoField::DiskSectorPreambleT0: return r.DiskSectorPreambleT0;
        case GeoField::DiskSectorPreambleSys: return r.DiskSectorPreambleSys;
        case GeoField::DiskSectorPostamble: return r.DiskSectorPostamble;
        case GeoField::DiskSectorPostambleT0: return r.DiskSectorPostambleT0;
        case GeoField::DiskSectorPostambleSys: return r.DiskSectorPostambleSys;
        // The record has no track count of its own, so it is computed at each call, in 64 bits
        // before narrowing: 77 cylinders with 2 heads give 154.
        case GeoField::TracksPerDisk: return static_cast<int32_t>(int64_t{r.Cylinders} * r.Heads);
        case GeoField::Cylinders: return r.Cylinders;
        case GeoField::Heads: return r.Heads;
    }
    return 0;
}

// The reverse of RecordGeoField, with the value fitted to the record's member: some fields
// saturate at 16 bits through ToInteger, so a sector size of 70000 is stored as 32767, while the
// plain assignments keep all 32 bits.
void SetRecordGeoField(DriveRecord& r, GeoField f, int32_t v) {
    switch (f) {
        case GeoField::Order: r.Order = ToInteger(v); break;
        case GeoField::FormatType: r.FormatType = ToInteger(v); break;
        case GeoField::UsePrePost: r.UsePrePost = v != 0; break;
        case GeoField::SectorsPerTrack: r.SectorsPerTrack = v; break;
        case GeoField::SectorsPerTrack0: r.SectorsPerTrack0 = v; break;
        case GeoField::SectorsPerSystemTrack: r.SectorsPerSystemTrack = v; break;
        case GeoField::NumberOfTrack0: r.NumberOfTrack0 = v; break;
        case GeoField::NumberOfSystemTrack: r.NumberOfSystemTrack = v; break;
        case GeoField::Flag00: r.Flag00 = v & 0xFF; break;
        case GeoField::LogSecSize: r.LogSecSize = ToInteger(v); break;
        case GeoField::LogSecSizeTrack0: r.LogSecSizeTrack0 = ToInteger(v); break;
        case GeoField::LogSecSizeSystemTrack: r.LogSecSizeSystemTrack = ToInteger(v); break;
        case GeoField::PhySecSize: r.PhySecSize = ToInteger(v); break;
        case GeoField::PhySecSizeT0: r.PhySecSizeT0 = ToInteger(v); break;
        case GeoField::PhySecSizeSYS: r.PhySecSizeSYS = ToInteger(v); break;
        case GeoField::Density: r.Density = ToInteger(v); break;
        case GeoField::DensityT0: r.DensityT0 = ToInteger(v); break;
        case GeoField::DensitySys: r.DensitySys = ToInteger(v); break;
        case GeoField::Kind: r.Kind = ToInteger(v); break;
        case GeoField::KindT0: r.KindT0 = ToInteger(v); break;
        case GeoField::KindSYS: r.KindSYS = ToInteger(v); break;
        case GeoField::DiskPreAmble: r.DiskPreAmble = v; break;
        case GeoField::DiskPostAmble: r.DiskPostAmble = v; break;
        case GeoField::TrackPreAmble: r.TrackPreAmble = v; break;
        case GeoField::TrackPreAmbleT0: r.TrackPreAmbleT0 = v; break;
        case GeoField::TrackPreAmbleSYS: r.TrackPreAmbleSYS = v; break;
        case GeoField::TrackPostAmble: r.TrackPostAmble = v; break;
        case GeoField::TrackPostAmbleT0: r.TrackPostAmbleT0 = v; break;
        case GeoField::TrackPostAmbleSYS: r.TrackPostAmbleSYS = v; break;
        case GeoField::DiskSectorPreamble: r.DiskSectorPreamble = v; break;
        case GeoField::DiskSectorPreambleT0: r.DiskSectorPreambleT0 = v; break;
        case GeoField::DiskSectorPreambleSys: r.DiskSectorPreambleSys = v; break;
        case GeoField::DiskSectorPostamble: r.DiskSectorPostamble = v; break;
        case GeoField::DiskSectorPostambleT0: r.DiskSectorPostambleT0 = v; break;
        case GeoField::DiskSectorPostambleSys: r.DiskSectorPostambleSys = v; break;
        case GeoField::TracksPerDisk: break;  // derived, never stored
        case GeoField::Cylinders: r.Cylinders = v; break;
        case GeoField::Heads: r.Heads = ToInteger(v); break;
    }
}

// Looks only at flagged fields before TracksPerDisk; LoadActiveGeometry checks the last three
// itself. The record's value is normalised first, so a record density of 258 counts as 2 and does
// not differ from an active 2.
bool CompareOverriddenGeometry(const ActiveGeometry& g, const DriveRecord& r) {
    for (int i = 0; i < kPlainGeoFieldCount; ++i) {
        const auto f = static_cast<GeoField>(i);
        if (g.BiosOverride[i] && GeoFieldValue(f, RecordGeoField(r, f)) != g.Field(f)) return true;
    }
    return false;
}

// Runs in a fixed order: refresh, compare, write back, then the dependent fields. When the record
// overrides the BIOS, every field is taken from the record, so no difference can be found and the
// record is left as it was.
void LoadActiveGeometry(ActiveGeometry& g, DriveRecord& r) {
    // A guest value survives only if it was flagged and the record does not override the BIOS.
    auto kept = [&](GeoField f) { return g.BiosOverride[static_cast<int>(f)] && !r.OverRideBios; };
    auto flagged = [&](GeoField f) { return g.BiosOverride[static_cast<int>(f)]; };

    for (int i = 0; i < kPlainGeoFieldCount; ++i) {
        const auto f = static_cast<GeoField>(i);
        if (!kept(f)) g.Field(f) = GeoFieldValue(f, RecordGeoField(r, f));
    }
    // Must come before the write-back below, which would make the record match the guest's values
    // and hide the change.
    bool changed = CompareOverriddenGeometry(g, r);
    // Copies all plain fields, not just the flagged ones, so the record also takes on the
    // normalised form of its own values.
    if (!r.OverRideBios)
        for (int i = 0; i < kPlainGeoFieldCount; ++i) {
            const auto f = static_cast<GeoField>(i);
            SetRecordGeoField(r, f, g.Field(f));
        }

    // Both must be settled before the track count, which is divided by or multiplied from them.
    // Within the loop the comparison again precedes the write-back.
    for (GeoField f : {GeoField::Heads, GeoField::Cylinders}) {
        if (!kept(f)) g.Field(f) = RecordGeoField(r, f);
        if (flagged(f) && RecordGeoField(r, f) != g.Field(f)) changed = true;
        if (!r.OverRideBios) SetRecordGeoField(r, f, g.Field(f));
    }

    // A guest's track count wins over a cylinder count it wrote as well. With 160 tracks and 2
    // heads the record gets 80 cylinders; the division drops a remainder, so 161 tracks also give
    // 80, while TracksPerDisk stays 161.
    if (kept(GeoField::TracksPerDisk)) {
        // The guest named the track count: the cylinders follow from it. A head count of
        // 0 cannot divide; the definition check reports that geometry.
        if (g.Heads != 0) r.Cylinders = g.TracksPerDisk / g.Heads;
        // The active cylinder count still holds the value from before the division, so it must be
        // compared before the next line brings it into step. With 0 heads the two are already
        // equal and nothing is marked.
        if (r.Cylinders != g.Cylinders) changed = true;
        g.Cylinders = r.Cylinders;
    } else {
        // Multiplied in 64 bits and then clamped: 100000 cylinders with 30000 heads would be
        // 3000000000 and is held as 2147483647.
        g.TracksPerDisk = GeoFieldValue(GeoField::TracksPerDisk, int64_t{g.Cylinders} * g.Heads);
    }

    // Number and name are replaced together, so the record does not keep the name of a format
    // whose values it has lost. A guest that writes back the values already there leaves both
    // alone.
    if (changed) {
        r.DiskFormat = 0;
        r.DiskFormatName = texts::kSetByBios;
    }
    // Cleared even when the record refused the guest's values; otherwise an old write would take
    // effect at a later command, once the record stopped overriding the BIOS.
    g.ClearBiosOverrides();
}

}  // namespace navo
