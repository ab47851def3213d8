#pragma once
// IMD images written byte by byte for the tests: a comment, then each track's record
// with every sector stored in full.

#include <cstdint>
#include <string>
#include <vector>

namespace navo::testing {

struct ImdTrackSpec {
    uint8_t Mode, Cylinder, Head, Count, SizeCode;
};

inline std::vector<uint8_t> ImdBytes(const std::string& comment, const std::vector<ImdTrackSpec>& tracks,
                                     uint8_t fill = 0xE5) {
    std::vector<uint8_t> out(comment.begin(), comment.end());
    out.push_back(0x1A);
    for (const ImdTrackSpec& t : tracks) {
        for (uint8_t b : {t.Mode, t.Cylinder, t.Head, t.Count, t.SizeCode}) out.push_back(b);
        for (int s = 1; s <= t.Count; ++s) out.push_back(static_cast<uint8_t>(s));
        for (int s = 0; s < t.Count; ++s) {
            out.push_back(0x01);
            out.insert(out.end(), static_cast<std::size_t>(128) << t.SizeCode, fill);
        }
    }
    return out;
}

// Runs of alike tracks on one head: {count, mode, sectors, size code}.
struct ImdRun {
    int Tracks;
    uint8_t Mode, Count, SizeCode;
};
inline std::vector<ImdTrackSpec> ImdRuns(const std::vector<ImdRun>& runs, int heads = 1) {
    std::vector<ImdTrackSpec> tracks;
    int t = 0;
    for (const ImdRun& r : runs)
        for (int i = 0; i < r.Tracks; ++i, ++t)
            tracks.push_back({r.Mode, static_cast<uint8_t>(t / heads), static_cast<uint8_t>(t % heads), r.Count,
                              r.SizeCode});
    return tracks;
}

}  // namespace navo::testing
