/*
 * Indexes a disk image held in memory, a text header followed by track records of varying length,
 * so that a sector's bytes can be found by track and sector number. ProcessIMDfile runs PreScan to
 * size the tables, walks the image again to fill them, then marks where the track format changes.
 * The SetRq methods keep one current request, and the offset, type and address mark getters look
 * it up through RequestedSlot. The tables hold positions and fill bytes, not sector data, so the
 * caller reads the data from the image itself. Both walks must step over the records in the same
 * way, or the tables no longer fit.
 */
#include "disks/imd_file.h"

#include <algorithm>

#include "disks/disk_codes.h"

namespace navo {

namespace {

constexpr uint8_t kEndOfHeader = 0x1A;
constexpr int kMaxTrackIndex = 255;  // reading stops after the first record beyond it

// Reads the image byte by byte; a read at the end gives 0 and marks the image truncated.
class Cursor {
public:
    explicit Cursor(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    bool AtEnd() const { return pos_ >= bytes_.size(); }
    std::size_t Position() const { return pos_; }
    uint8_t Byte() {
        if (AtEnd()) {
            truncated_ = true;
            return 0;
        }
        return bytes_[pos_++];
    }
    // Compares with the bytes left instead of adding first, so a large count cannot carry the
    // position past the end. A skip that lands exactly on the end is not a truncation.
    void Skip(std::size_t n) {
        if (n > bytes_.size() - std::min(pos_, bytes_.size())) {
            truncated_ = true;
            pos_ = bytes_.size();
        } else {
            pos_ += n;
        }
    }
    bool Truncated() const { return truncated_; }

private:
    std::span<const uint8_t> bytes_;
    std::size_t pos_ = 0;
    bool truncated_ = false;
};

// A byte outside 7 to 127 also ends the text, so a header without its end mark does not swallow
// the whole image. ProcessIMDfile applies the same test, which keeps both walks starting at the
// same first track.
bool HeaderEnds(uint8_t b) { return b == kEndOfHeader || b < 7 || b > 127; }
// Odd types carry a whole sector of data and even ones a single fill byte; type 0 and types above
// 8 are followed by nothing.
bool IsDataRecord(uint8_t type) { return type == 1 || type == 3 || type == 5 || type == 7; }
bool IsCompressedRecord(uint8_t type) { return type == 2 || type == 4 || type == 6 || type == 8; }
// Code 7 stands for no size and gives 0, so its data records skip no bytes.
int32_t SizeOfCode(uint8_t code) { return code < 7 ? 128 << code : 0; }

// The codes of a logical sector size: 0 to 6 as they are, sizes 128 to 8192, and 255.
int LogSizeCode(int32_t value) {
    if (value >= 0 && value <= 6) return value;
    if (value == 255) return 255;
    const int code = SectorSizeCode(value);
    return code >= 0 && code <= 6 ? code : -1;
}

// Has static storage because TrackHeader returns it by reference for a track out of range.
const ImdTrackHeader kNoTrack{};

}  // namespace

uint8_t IMDModeToDiskKind(uint8_t mode) {
    switch (mode) {
        case 0: case 3: return Kind500kHz;
        case 1: case 4: return Kind300kHz;
        case 2: case 5: return Kind250kHz;
        default: return KindDontCare;
    }
}

// Modes 3 to 5 repeat the rates of 0 to 2 in the other density: mode 4 is 300 kHz like mode 1, but
// MFM.
uint8_t IMDModeToDensity(uint8_t mode) {
    if (mode <= 2) return DensitySingleFM;
    if (mode <= 5) return DensityDoubleMFM;
    return DensityDontCare;
}

bool ImdFile::IsIMDfile(std::span<const uint8_t> image) {
    static constexpr char kMagic[] = "IMD ";
    if (image.size() < 4) return false;
    for (int i = 0; i < 4; ++i) {
        const uint8_t b = image[i];
        const uint8_t upper = (b >= 'a' && b <= 'z') ? static_cast<uint8_t>(b - 32) : b;
        if (upper != static_cast<uint8_t>(kMagic[i])) return false;
    }
    return true;
}

// Sizes the tables. The head count is known only at the end, so the tables are sized by
// the track index each record has with the final head count: a head-1 record that first
// comes after higher cylinders of head 0 still fits.
void ImdFile::PreScan(std::span<const uint8_t> image) {
    Cursor in(image);
    heads_ = 1;
    while (!in.AtEnd() && !HeaderEnds(in.Byte())) {
    }
    int largest = 0;
    int maxCount = 0;
    struct Seen {
        uint8_t Cylinder, HeadBit, Count;
    };
    std::vector<Seen> seen;
    while (!in.AtEnd() && largest <= kMaxTrackIndex) {
        in.Byte();  // mode
        if (in.AtEnd()) break;
        const uint8_t cylinder = in.Byte();
        const uint8_t head = in.Byte();
        if (head & 1) heads_ = 2;
        // Uses the heads seen so far, so the index is at most the one ProcessIMDfile computes:
        // cylinder 200 of head 0 counts as 200 here but as 400 there if a head 1 record follows.
        // This walk therefore stops no earlier than the second one, and the tables cover each
        // record that one stores.
        largest = std::max(largest, heads_ * cylinder + (head & 1));
        const uint8_t n = in.Byte();
        seen.push_back({cylinder, static_cast<uint8_t>(head & 1), n});
        maxCount = std::max<int>(maxCount, n);
        const int32_t size = SizeOfCode(in.Byte() & 7);
        // Steps over the sector numbers and the optional cylinder and head maps, n bytes each: 26
        // sectors with both maps take 78 bytes.
        in.Skip(n * (1u + ((head & 0x80) ? 1 : 0) + ((head & 0x40) ? 1 : 0)));
        for (int k = 0; k < n && !in.AtEnd(); ++k) {
            const uint8_t type = in.Byte();
            if (type == 0) ro_ = true;
            if (IsDataRecord(type)) in.Skip(static_cast<std::size_t>(size));
            if (IsCompressedRecord(type)) {
                in.Skip(1);
                ro_ = true;
            }
        }
    }
    int tracks = 0;
    // Needs the final head count, hence the list of records seen. With two heads, cylinder 39 of
    // head 1 makes 2 * 39 + 1 + 1 = 80 tracks.
    for (const Seen& s : seen) tracks = std::max(tracks, heads_ * s.Cylinder + s.HeadBit + 1);
    // An image without any track record still gets one track, so track 0 has a header.
    tracks_ = std::max(tracks, 1);
    maxSectors_ = maxCount;
    headers_.assign(static_cast<std::size_t>(tracks_), ImdTrackHeader{});
    // Each track gets the slots of its largest record: the tables grow with the image,
    // never beyond one slot per sector number byte in it.
    std::vector<uint32_t> capacity(static_cast<std::size_t>(tracks_), 0);
    for (const Seen& s : seen) {
        uint32_t& c = capacity[static_cast<std::size_t>(heads_ * s.Cylinder + s.HeadBit)];
        c = std::max<uint32_t>(c, s.Count);
    }
    // Running sums with one entry more than there are tracks: capacities of 26, 0 and 8 give 0,
    // 26, 26, 34. A track's slots lie between its own entry and the next, and the last entry is
    // the size of all the tables.
    slotBase_.assign(static_cast<std::size_t>(tracks_) + 1, 0);
    for (int t = 0; t < tracks_; ++t) slotBase_[t + 1] = slotBase_[t] + capacity[static_cast<std::size_t>(t)];
    const std::size_t slots = slotBase_.back();
    for (auto* table : {&sectorIdMap_, &zeroBasedIdMap_, &sectorTypeTable_, &sectorFillTable_, &cylinderIdMap_,
                        &headIdMap_})
        table->assign(slots, 0);
    recordPosTable_.assign(slots, 0);
}

void ImdFile::ProcessIMDfile(std::span<const uint8_t> image) {
    // Must come before PreScan, which may already set it. The logical sector size is not reset
    // with the request below, so it carries over to the next image.
    ro_ = false;
    comments_.clear();
    rqTrack_ = rqPhySector_ = rqLogSector_ = rqCylinder_ = rqHead_ = 0;
    PreScan(image);

    Cursor in(image);
    while (!in.AtEnd()) {
        const uint8_t b = in.Byte();
        if (b == kEndOfHeader) break;
        // An odd byte that ends the header without the end mark is still kept in the comments.
        comments_.push_back(static_cast<char>(b));
        if (b < 7 || b > 127) break;
    }

    int previous = 0;
    while (!in.AtEnd() && previous <= kMaxTrackIndex) {
        ImdTrackHeader h;
        h.Mode = in.Byte();
        // A single byte left after the last track is ignored and does not count as truncation.
        if (in.AtEnd()) break;
        h.Cylinder = in.Byte();
        const uint8_t headByte = in.Byte();
        h.Head = headByte & 1;
        h.HasCylinderMap = (headByte & 0x80) != 0;
        h.HasHeadMap = (headByte & 0x40) != 0;
        const int t = heads_ * h.Cylinder + h.Head;
        previous = t;
        h.SectorCount = in.Byte();
        h.SizeCode = in.Byte() & 7;
        const int n = h.SectorCount;
        // Five fixed bytes (mode, cylinder, head, count, size code) plus the maps: 26 sectors with
        // both maps give 5 + 78 = 83.
        h.HeaderLength = static_cast<uint16_t>(5 + n + (h.HasCylinderMap ? n : 0) + (h.HasHeadMap ? n : 0));
        // The tables were sized from every record this loop can reach; guard all the same.
        const bool stored = ValidTrack(t) && n <= SlotsOf(t);
        if (stored) {
            // A track given again replaces the earlier record whole: no slot keeps its records.
            headers_[t] = h;
            for (int k = 0; k < SlotsOf(t); ++k) {
                recordPosTable_[Slot(t, k)] = 0;
                sectorTypeTable_[Slot(t, k)] = 0;
                sectorFillTable_[Slot(t, k)] = 0;
            }
        }
        // The map bytes are read even when the track is not stored, since the cursor must reach
        // the sector records behind them.
        for (int k = 0; k < n; ++k) {
            const uint8_t id = in.Byte();
            if (stored) sectorIdMap_[Slot(t, k)] = id;
        }
        if (h.HasCylinderMap)
            for (int k = 0; k < n; ++k) {
                const uint8_t c = in.Byte();
                if (stored) cylinderIdMap_[Slot(t, k)] = c;
            }
        if (h.HasHeadMap)
            for (int k = 0; k < n; ++k) {
                const uint8_t hd = in.Byte();
                if (stored) headIdMap_[Slot(t, k)] = hd;
            }
        const int32_t size = SizeOfCode(h.SizeCode);
        int k = 0;
        for (; k < n && !in.AtEnd(); ++k) {
            // The byte after the type byte: a type byte at offset 200 gives 201. It is never 0,
            // which leaves 0 free to mean a slot without a record.
            const int64_t position = static_cast<int64_t>(in.Position()) + 1;
            const uint8_t type = in.Byte();
            uint8_t fill = 0;
            if (type == 0) ro_ = true;
            if (IsDataRecord(type)) in.Skip(static_cast<std::size_t>(size));
            if (IsCompressedRecord(type)) {
                fill = in.Byte();
                ro_ = true;
            }
            if (stored) {
                recordPosTable_[Slot(t, k)] = position;
                sectorTypeTable_[Slot(t, k)] = type;
                sectorFillTable_[Slot(t, k)] = fill;
            }
        }
        // The image ending before all of the track's sector records is a truncated image.
        if (!stored || k < n) ro_ = true;
    }
    if (in.Truncated()) ro_ = true;

    for (int t = 0; t < tracks_; ++t) {
        const int n = std::min<int>(headers_[t].SectorCount, SlotsOf(t));
        // Numbers count from the track's lowest one, with order and gaps kept: 1, 3, 5 become 0,
        // 2, 4, and a track that starts at 0 is unchanged.
        uint8_t lowest = 255;
        for (int k = 0; k < n; ++k) lowest = std::min(lowest, sectorIdMap_[Slot(t, k)]);
        for (int k = 0; k < n; ++k)
            zeroBasedIdMap_[Slot(t, k)] = static_cast<uint8_t>(sectorIdMap_[Slot(t, k)] - lowest);
    }
    FindChanges();
    for (int t = 0; t < tracks_; ++t)
        if (SlotsOf(t) == 0 || recordPosTable_[Slot(t, 0)] == 0) ro_ = true;
    parsed_ = true;
}

// Compares each track with the one before it, so track 0 is never a change. A disk with track 0 in
// FM and the rest alike in MFM has one change, at track 1. Tracks from 256 on are not compared.
void ImdFile::FindChanges() {
    std::fill(changeTable_.begin(), changeTable_.end(), false);
    numberOfChanges_ = 0;
    const int limit = std::min(tracks_, 256);
    for (int t = 1; t < limit; ++t) {
        const ImdTrackHeader& a = headers_[t - 1];
        const ImdTrackHeader& b = headers_[t];
        if (a.SizeCode != b.SizeCode || a.SectorCount != b.SectorCount || a.Mode != b.Mode) {
            changeTable_[t] = true;
            ++numberOfChanges_;
        }
    }
}

// Also rewinds the cursor, so call it before walking the list with Changes.
int32_t ImdFile::NumberOfChanges() {
    changeCursor_ = 0;
    return numberOfChanges_;
}

// Gives the next changed track on each call, then 0, which is free as an end mark because track 0
// is never listed.
int32_t ImdFile::Changes() {
    const int limit = std::min(tracks_, 256);
    for (int t = changeCursor_; t < limit; ++t)
        if (changeTable_[t]) {
            changeCursor_ = t + 1;
            return t;
        }
    return 0;
}

const ImdTrackHeader& ImdFile::TrackHeader(int32_t track) const {
    return ValidTrack(track) ? headers_[track] : kNoTrack;
}

uint8_t ImdFile::SectorType(int32_t track, int slot) const {
    return HasSlot(track, slot) ? sectorTypeTable_[Slot(track, slot)] : 0;
}

int64_t ImdFile::RecordPosition(int32_t track, int slot) const {
    return HasSlot(track, slot) ? recordPosTable_[Slot(track, slot)] : 0;
}

int ImdFile::ScanForSector(uint8_t track, uint8_t sector) const {
    const int n = std::min<int>(TrackHeader(track).SectorCount, SlotsOf(track));
    // Without slots the track may have no element whose address could be taken below.
    if (n == 0) return -1;
    const uint8_t* ids = &(ZeroBaseAdjust ? zeroBasedIdMap_ : sectorIdMap_)[Slot(track, 0)];
    // The result is the place in the record order, which differs from the sector number on an
    // interleaved track. Of duplicate numbers the first one wins.
    for (int k = 0; k < n; ++k)
        if (ids[k] == sector) return k;
    return -1;
}

int ImdFile::RequestedSlot() const {
    // The limit of 255 keeps the cast to a byte below from turning a high track into a low one.
    if (!ValidTrack(rqTrack_) || rqTrack_ > kMaxTrackIndex) return -1;
    const int k = ScanForSector(static_cast<uint8_t>(rqTrack_), static_cast<uint8_t>(rqPhySector_));
    // A number listed in the map may have no record when the image ends early; it then counts as
    // not found.
    return k >= 0 && RecordPosition(rqTrack_, k) != 0 ? k : -1;
}

bool ImdFile::SetRqLogSectorSize(int32_t value) {
    const int code = LogSizeCode(value);
    if (code < 0) return false;
    rqLogSectorSize_ = code;
    return true;
}

// Splits the track by the head count: with two heads, track 7 is cylinder 3, head 1. The requested
// sector stays as it was.
bool ImdFile::SetRqTrack(int32_t value) {
    if (!ValidTrack(value)) return false;
    rqTrack_ = value;
    rqCylinder_ = value / heads_;
    rqHead_ = value % heads_;
    return true;
}

bool ImdFile::SetRqCylinder(int32_t value) {
    if (value < 0 || value >= Cylinders()) return false;
    rqCylinder_ = value;
    rqTrack_ = heads_ * value + rqHead_;
    return true;
}

void ImdFile::SetRqHead(int32_t value) {
    rqHead_ = value;
    rqTrack_ = heads_ * rqCylinder_ + value;
}

// With ZeroBaseAdjust the value counts from 1 (0 is taken as 1) and is checked against the
// requested track, so set the track and the logical size first. Otherwise it is the sector number
// as recorded, stored unchecked.
bool ImdFile::SetRqPhySector(int32_t value) {
    if (!ZeroBaseAdjust) {
        rqPhySector_ = rqLogSector_ = value;
        return true;
    }
    const int32_t s = std::max(value - 1, 0);
    const ImdTrackHeader& h = Header();
    if (s >= h.SectorCount) return false;
    rqPhySector_ = s;
    const int c = h.SizeCode;
    const int l = rqLogSectorSize_;
    if (l == 255) {
        rqLogSector_ = s;
    } else if (c == 7) {
        rqLogSector_ = 0;
    } else {
        // Gives the first logical sector inside the physical one, or the logical one that holds
        // it. With 1024-byte sectors (code 3) and 256-byte logical ones (code 1), index 2 becomes
        // 2 << 2 = 8.
        rqLogSector_ = l <= c ? s << (c - l) : s >> (l - c);
    }
    return true;
}

bool ImdFile::SetRqLogSector(int32_t value) {
    if (!ZeroBaseAdjust) {
        rqPhySector_ = rqLogSector_ = value;
        return true;
    }
    const int32_t s = std::max(value - 1, 0);
    const ImdTrackHeader& h = Header();
    const int c = h.SizeCode;
    const int l = rqLogSectorSize_;
    int64_t p = s;
    // The reverse of SetRqPhySector: for the same sizes, value 10 is index 9 and lies in physical
    // index 9 >> 2 = 2. The shift is done in 64 bits so that a large value fails the range check
    // instead of wrapping, and a refused value leaves the old request in place.
    if (l != 255) p = c <= l ? int64_t{s} << (l - c) : int64_t{s} >> (c - l);
    if (p >= h.SectorCount) return false;
    rqLogSector_ = s;
    rqPhySector_ = static_cast<int32_t>(p);
    return true;
}

// For a compressed record this is the position of its single fill byte, so check IMDSectorType
// before reading a whole sector there.
int64_t ImdFile::PhySectorOffset() const {
    const int k = RequestedSlot();
    return k < 0 ? -1 : RecordPosition(rqTrack_, k);
}

int64_t ImdFile::LogSectorOffset() const {
    const int k = RequestedSlot();
    if (k < 0) return -1;
    const int64_t base = RecordPosition(rqTrack_, k);
    const int l = rqLogSectorSize_;
    const int c = Header().SizeCode;
    if (l == 255 || l >= c) return base;
    // The place among the logical sectors that share the physical one: index 9 with four to a
    // sector gives 9 & 3 = 1, so the offset is 256 bytes past the base.
    const int32_t within = rqLogSector_ & ((1 << (c - l)) - 1);
    return base + int64_t{within} * (128 << l);
}

int32_t ImdFile::LogSectorRoom() const {
    const int64_t offset = LogSectorOffset();
    if (offset < 0) return -1;
    const int64_t base = RecordPosition(rqTrack_, RequestedSlot());
    // In the same example 1024 - 256 = 768 bytes remain. The figure comes from the sector size,
    // not from the bytes a compressed record has in the image.
    return static_cast<int32_t>(PhySectorSize() - (offset - base));
}

uint8_t ImdFile::IMDSectorType() const {
    const int k = RequestedSlot();
    return k < 0 ? 0 : sectorTypeTable_[Slot(rqTrack_, k)];
}

uint8_t ImdFile::IMDSectorFill() const {
    const int k = RequestedSlot();
    return k < 0 ? 0 : sectorFillTable_[Slot(rqTrack_, k)];
}

int32_t ImdFile::SPT() const { return Header().SectorCount; }
int32_t ImdFile::PhySectorSize() const { return SizeOfCode(Header().SizeCode); }
uint8_t ImdFile::PhySectorSizeCode() const { return Header().SizeCode; }
uint8_t ImdFile::Density() const { return IMDModeToDensity(Header().Mode); }
uint8_t ImdFile::TransferRate() const { return IMDModeToDiskKind(Header().Mode); }

uint8_t ImdFile::AMSector() const {
    const int k = RequestedSlot();
    if (k < 0) return 0;
    if (!UseSectorMap) return static_cast<uint8_t>(rqPhySector_);
    return ZeroBaseAdjust ? zeroBasedIdMap_[Slot(rqTrack_, k)] : sectorIdMap_[Slot(rqTrack_, k)];
}

// The recorded number may differ from the requested cylinder; without a map, or with
// UseCylinderMap off, the requested one is given. A result of 0 can also mean that the sector was
// not found.
uint8_t ImdFile::AMCylinder() const {
    const int k = RequestedSlot();
    if (k < 0) return 0;
    if (Header().HasCylinderMap && UseCylinderMap) return cylinderIdMap_[Slot(rqTrack_, k)];
    return static_cast<uint8_t>(rqCylinder_);
}

uint8_t ImdFile::AMHead() const {
    const int k = RequestedSlot();
    if (k < 0) return 0;
    if (Header().HasHeadMap && UseHeadMap) return headIdMap_[Slot(rqTrack_, k)];
    return static_cast<uint8_t>(rqHead_);
}

int32_t ImdFile::Cylinders() const {
    if (!parsed_) return 0;
    // Rounds up for a last cylinder that has only head 0: 79 tracks on two heads are 40 cylinders.
    // Head 1 of that cylinder is then track 79, which RequestedSlot refuses.
    return heads_ == 2 ? (tracks_ + 1) / 2 : tracks_;
}

}  // namespace navo
