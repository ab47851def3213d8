#pragma once
// A new, empty IMD image of a drive record's format: the checks the format must pass,
// the header text, and the track records. Every sector is written in full as a normal
// data record (type 01h), never compressed.
//
//   header:  "IMD Created by Navo Version x.y.z" CR LF date CR LF format name CR LF 1Ah
//   track:   mode, cylinder, head, sector count n, size code, sector numbers 1..n,
//            n x (01h, sector bytes)
//   tracks:  with three zones, the track-0 zone's tracks, the system zone's, then the
//            data zone's; otherwise every track is a data track.

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "disks/drive_record.h"

namespace navo {

// The IMD mode of a zone: 500, 300, 250 kbit/s (kinds 8, 7, 6) in FM, plus 3 for MFM.
constexpr uint8_t IMDModeByte(int density, int kind) {
    const uint8_t rate = kind == 6 ? 2 : kind == 7 ? 1 : 0;
    return static_cast<uint8_t>(rate + (density == 2 ? 3 : 0));
}

// Physical sectors that hold a zone's logical sectors; 0 for no physical size.
constexpr int64_t IMDSectorCount(int64_t spt, int64_t logical, int64_t physical) {
    return physical == 0 ? 0 : spt * logical / physical;
}

// The rule texts (each followed by CR LF) of every rule the record breaks, in order;
// empty when it may be written.
std::string CheckIMDTemplate(const DriveRecord& r);

// "mmm dd,yyyy hh:mm:ss" of the local time, with English month names.
std::string ImdDateText(std::time_t when);

// The header up to and with its ending 1Ah. Control characters of the name become "?".
std::vector<uint8_t> ImdHeader(std::string_view version, std::string_view date, std::string_view formatName);

struct ImdTrackLayout {
    uint8_t Mode = 0;
    uint8_t SectorCount = 0;
    uint8_t SizeCode = 0;
    int32_t SectorSize = 128;
};

struct ImdImagePlan {
    ImdTrackLayout Track0, System, Data;
    int64_t Track0Count = 0, SystemCount = 0, DataCount = 0;
    int Heads = 1;

    int64_t TotalTracks() const { return Track0Count + SystemCount + DataCount; }
    const ImdTrackLayout& LayoutOfTrack(int64_t t) const {
        return t < Track0Count ? Track0 : t < Track0Count + SystemCount ? System : Data;
    }
    // Bytes of the image after its header.
    int64_t TrackBytes() const;
};

// The plan of a record that passed CheckIMDTemplate.
ImdImagePlan PlanImdImage(const DriveRecord& r);

// One track record, every sector filled with `fill`; t numbers the tracks from 0.
void BuildImdTrack(const ImdTrackLayout& layout, int64_t t, int heads, uint8_t fill, std::vector<uint8_t>& out);

}  // namespace navo
