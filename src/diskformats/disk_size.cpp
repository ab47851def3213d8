#include "diskformats/disk_size.h"

#include <limits>

namespace navo {
namespace {

// A number of the size's 32-bit arithmetic. Every sum, difference, product and quotient is
// checked: one that leaves the signed 32-bit range, or a division by zero, spoils it and
// every number computed from it, so no step of the formula can pass the limit unseen.
class Int32Step {
public:
    // Implicit, so that a field's value takes part in the formula as it stands. A value
    // outside the range is kept as a spoilt 0.
    Int32Step(int64_t value) : value_(InRange(value) ? value : 0), ok_(InRange(value)) {}

    friend Int32Step operator+(Int32Step a, Int32Step b) { return Of(a, b, a.value_ + b.value_); }
    friend Int32Step operator-(Int32Step a, Int32Step b) { return Of(a, b, a.value_ - b.value_); }
    friend Int32Step operator*(Int32Step a, Int32Step b) { return Of(a, b, a.value_ * b.value_); }
    // Integer division, truncating.
    friend Int32Step operator/(Int32Step a, Int32Step b) {
        if (b.value_ == 0) return Spoilt();
        return Of(a, b, a.value_ / b.value_);
    }

    bool Sound() const { return ok_; }
    std::optional<int32_t> Value() const {
        if (!ok_) return std::nullopt;
        return static_cast<int32_t>(value_);
    }

private:
    static bool InRange(int64_t v) {
        return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
    }
    static Int32Step Spoilt() {
        Int32Step s(0);
        s.ok_ = false;
        return s;
    }
    // Every operand's value lies in the 32-bit range (a spoilt one's is 0), so the exact
    // result of any of the four operations fits in 64 bits.
    static Int32Step Of(Int32Step a, Int32Step b, int64_t exact) {
        if (!a.ok_ || !b.ok_) return Spoilt();
        return Int32Step(exact);
    }

    int64_t value_;
    bool ok_;
};

// Bytes of one track of the zone: R * B + TP + TQ with pre/postambles, S * L without.
// The physical sectors per track are worked out either way, so a zone whose sector sizes
// give none has no size.
Int32Step TrackBytes(const ZoneSizeInputs& z, bool usePrePost) {
    const Int32Step sectors = z.SectorsPerTrack;
    const Int32Step physicalSectors = sectors / (Int32Step(z.PhysicalSize) / z.LogicalSize);
    if (!physicalSectors.Sound()) return physicalSectors;
    if (!usePrePost) return sectors * z.LogicalSize;
    const Int32Step stored = Int32Step(z.PhysicalSize) + z.SectorPreamble + z.SectorPostamble;
    return physicalSectors * stored + z.TrackPreamble + z.TrackPostamble;
}

}  // namespace

std::optional<DiskSize> ComputeDiskSize(const DiskSizeInputs& in) {
    const Int32Step tracks = Int32Step(in.Cylinders) * in.Heads;
    const Int32Step data = TrackBytes(in.Data, in.UsePrePost);
    Int32Step size = 0;
    Int32Step dataTracks = tracks;
    if (in.Heterogeneous) {
        dataTracks = tracks - (Int32Step(in.Track0Count) + in.SystemCount);
        size = dataTracks * data + Int32Step(in.Track0Count) * TrackBytes(in.Track0, in.UsePrePost) +
               Int32Step(in.SystemCount) * TrackBytes(in.System, in.UsePrePost);
    } else {
        size = tracks * data;
    }
    if (in.UsePrePost) size = size + in.DiskPreamble + in.DiskPostamble;
    const auto bytes = size.Value();
    const auto count = dataTracks.Value();
    if (!bytes || !count) return std::nullopt;
    return DiskSize{*bytes, *count};
}

}  // namespace navo
