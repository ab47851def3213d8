/*
 * Checks whether a drive record can be written as an IMD image and produces the header and track
 * records of an empty one. Each zone of the record is first reduced to ZoneFields, which CheckZone
 * tests and LayoutOf turns into a track layout. CheckIMDTemplate has to pass before PlanImdImage,
 * which repeats none of its checks and narrows counts and codes to bytes. The plan gives the
 * layout of each track number, and BuildImdTrack turns one layout into bytes, so an image can be
 * produced track by track.
 */
#include "diskformats/imd_image.h"

#include <array>

#include "disks/disk_codes.h"
#include "diskformats/disk_format_texts.h"

namespace navo {
namespace {

namespace t = format_texts;

// The member order matters: DataZone, Track0Zone and SystemZone fill it by position.
struct ZoneFields {
    int64_t Spt, Logical, Physical;
    int Kind, Density;
};

bool ClockOk(int kind) { return kind >= Kind250kHz && kind <= Kind500kHz; }
bool DensityOk(int density) { return density == DensitySingleFM || density == DensityDoubleMFM; }

// Later tests run only when the values they use passed, so one bad size does not bring follow-on
// messages. With 16 sectors of 256 bytes in 512-byte physical sectors the count is 16 * 256 / 512
// = 8, which passes; 1 sector of 128 in 256 gives 0 and fails.
void CheckZone(const ZoneFields& z, const format_texts::ImdZoneTexts& texts, std::string& message) {
    auto fail = [&message](std::string_view text) {
        message += text;
        message += t::kCrLf;
    };
    if (z.Spt > 255) fail(texts.Spt);
    if (z.Physical > 8192) fail(texts.SectorSize);
    const bool sizeOk = SectorSizeCode(z.Physical) >= 0 && z.Physical <= 8192;
    if (z.Physical <= 8192 && !sizeOk) fail(texts.SizeCode);
    const bool logicalOk = z.Logical >= 1 && z.Logical <= z.Physical;
    if (sizeOk && !logicalOk) fail(texts.LogicalSize);
    if (sizeOk && logicalOk && z.Spt <= 255) {
        const int64_t count = IMDSectorCount(z.Spt, z.Logical, z.Physical);
        if (count < 1 || count > 255) fail(texts.SectorCount);
    }
    if (!ClockOk(z.Kind)) fail(texts.Clock);
    if (!DensityOk(z.Density)) fail(texts.Density);
}

// Also runs for zones that CheckIMDTemplate skipped, so it must accept any values: a size without
// a code gets FFh, and a physical size of 0 gives no sectors. The plan counts no tracks for such
// zones.
ImdTrackLayout LayoutOf(const ZoneFields& z) {
    ImdTrackLayout l;
    l.Mode = IMDModeByte(z.Density, z.Kind);
    l.SectorCount = static_cast<uint8_t>(IMDSectorCount(z.Spt, z.Logical, z.Physical));
    const int code = SectorSizeCode(z.Physical);
    l.SizeCode = code < 0 ? 0xFF : static_cast<uint8_t>(code);
    l.SectorSize = static_cast<int32_t>(z.Physical);
    return l;
}

ZoneFields DataZone(const DriveRecord& r) {
    return {r.SectorsPerTrack, r.LogSecSize, r.PhySecSize, r.Kind, r.Density};
}
ZoneFields Track0Zone(const DriveRecord& r) {
    return {r.SectorsPerTrack0, r.LogSecSizeTrack0, r.PhySecSizeT0, r.KindT0, r.DensityT0};
}
ZoneFields SystemZone(const DriveRecord& r) {
    return {r.SectorsPerSystemTrack, r.LogSecSizeSystemTrack, r.PhySecSizeSYS, r.KindSYS, r.DensitySys};
}

constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

std::string CheckIMDTemplate(const DriveRecord& r) {
    std::string message;
    auto fail = [&message](std::string_view text) {
        message += text;
        message += t::kCrLf;
    };
    if (r.Cylinders > 255) fail(t::kImdCylinders);
    if (r.Heads < 1 || r.Heads > 2) fail(t::kImdHeads);
    // Track 0 and system zones are checked only where their tracks would be written; unused zones
    // may hold anything.
    if (r.FormatType == FormatHeterogeneous && r.NumberOfTrack0 > 0) CheckZone(Track0Zone(r), t::kImdTrack0Texts, message);
    if (r.FormatType == FormatHeterogeneous && r.NumberOfSystemTrack > 0)
        CheckZone(SystemZone(r), t::kImdSystemTexts, message);
    if (r.NumberOfTrack0 < 0 || r.NumberOfSystemTrack < 0) fail(t::kImdNegativeTracks);
    // At least one data track must remain: 2 heads and 80 cylinders give 160 tracks, so the two
    // counts may reach 159 together. Zero cylinders fail here too, as 0 >= 0.
    if (int64_t{r.NumberOfTrack0} + r.NumberOfSystemTrack >= int64_t{r.Heads} * r.Cylinders) fail(t::kImdTotalTracks);
    CheckZone(DataZone(r), t::kImdDataTexts, message);
    return message;
}

std::string ImdDateText(std::time_t when) {
    std::tm tm{};
    localtime_r(&when, &tm);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s %02d,%04d %02d:%02d:%02d", std::string(kMonths[tm.tm_mon % 12]).c_str(),
                  tm.tm_mday, tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buffer;
}

std::vector<uint8_t> ImdHeader(std::string_view version, std::string_view date, std::string_view formatName) {
    std::vector<uint8_t> out;
    // Clears bit 7 but lets control characters through, since the CR LF pairs pass here as well.
    // The format name therefore has its own loop.
    auto put = [&out](std::string_view text) {
        for (char c : text) out.push_back(static_cast<uint8_t>(c) & 0x7F);
    };
    put(t::kImdHeaderStart);
    put(version);
    put(t::kCrLf);
    put(date);
    put(t::kCrLf);
    // The name is the user's: a control character, 1Ah above all, would end or break
    // the header. Each character is one byte with bit 7 cleared; a character beyond
    // one byte becomes "?".
    for (std::size_t i = 0; i < formatName.size();) {
        const auto lead = static_cast<uint8_t>(formatName[i]);
        uint32_t code = lead;
        std::size_t length = 1;
        // Joins a two-byte UTF-8 character into one code: C3h A9h gives E9h, which is written as
        // 69h, "i".
        if (lead >= 0xC0 && lead < 0xE0 && i + 1 < formatName.size()) {
            code = (lead & 0x1Fu) << 6 | (static_cast<uint8_t>(formatName[i + 1]) & 0x3Fu);
            length = 2;
        } else if (lead >= 0xE0) {
            code = 0x100;  // three or four bytes: beyond one byte
            length = lead >= 0xF0 ? 4 : 3;
        }
        uint8_t byte = code > 0xFF ? '?' : static_cast<uint8_t>(code & 0x7F);
        // Must follow the clearing of bit 7, which can itself produce a control character: 9Ah
        // becomes 1Ah.
        if (byte < 0x20 || byte == 0x7F) byte = '?';
        out.push_back(byte);
        i += length;
    }
    put(t::kCrLf);
    out.push_back(0x1A);
    return out;
}

ImdImagePlan PlanImdImage(const DriveRecord& r) {
    ImdImagePlan plan;
    plan.Heads = r.Heads;
    plan.Track0 = LayoutOf(Track0Zone(r));
    plan.System = LayoutOf(SystemZone(r));
    plan.Data = LayoutOf(DataZone(r));
    // Only three zones write track-0 and system tracks; every other track is a data track.
    if (r.FormatType == FormatHeterogeneous) {
        plan.Track0Count = r.NumberOfTrack0;
        plan.SystemCount = r.NumberOfSystemTrack;
    }
    // Data tracks are the remainder, so this follows the other counts: 2 heads, 80 cylinders, 1
    // track-0 and 3 system tracks leave 156.
    plan.DataCount = int64_t{r.Heads} * r.Cylinders - plan.Track0Count - plan.SystemCount;
    return plan;
}

int64_t ImdImagePlan::TrackBytes() const {
    // Five lead bytes, then for each sector its number, its type byte and its data: 8 sectors of
    // 512 bytes take 5 + 8 * 514 = 4117. This must agree with what BuildImdTrack writes.
    auto bytes = [](const ImdTrackLayout& l) { return 5 + l.SectorCount * (int64_t{2} + l.SectorSize); };
    return Track0Count * bytes(Track0) + SystemCount * bytes(System) + DataCount * bytes(Data);
}

void BuildImdTrack(const ImdTrackLayout& layout, int64_t t, int heads, uint8_t fill, std::vector<uint8_t>& out) {
    out.clear();
    const int n = layout.SectorCount;
    out.reserve(5 + static_cast<std::size_t>(n) * (2 + static_cast<std::size_t>(layout.SectorSize)));
    out.push_back(layout.Mode);
    // With two heads, tracks alternate sides within a cylinder: track 5 is cylinder 2, head 1. The
    // byte suffices because a checked record has at most 255 cylinders.
    out.push_back(static_cast<uint8_t>(heads == 1 ? t : t / 2));
    out.push_back(static_cast<uint8_t>(heads == 1 ? 0 : t % 2));
    out.push_back(static_cast<uint8_t>(n));
    out.push_back(layout.SizeCode);
    for (int s = 1; s <= n; ++s) out.push_back(static_cast<uint8_t>(s));
    for (int s = 0; s < n; ++s) {
        out.push_back(0x01);
        out.insert(out.end(), static_cast<std::size_t>(layout.SectorSize), fill);
    }
}

}  // namespace navo
