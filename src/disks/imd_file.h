#pragma once
// The reader of an IMD disk image. It reads the image once at mount time, keeps for every
// track where each sector record lies in the file and what it holds, and then answers
// sector requests: the file offset, record type and fill byte of a sector, its address
// mark bytes, and each track's geometry. It never writes; the caller writes sector data
// in place at the offsets it reports, and an image that cannot be written that way (a
// compressed or missing record, a gap in the tracks, a truncated file) is read-only.
//
// A request: set RqLogSectorSize, then RqTrack, then RqLogSector (or RqPhySector), then
// read LogSectorOffset (or PhySectorOffset), IMDSectorType and IMDSectorFill. The setters
// return false when they leave the request as it was (a track or sector the image does
// not have).

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace navo {

struct ImdTrackHeader {
    uint8_t Mode = 0;
    uint8_t Cylinder = 0;
    uint8_t Head = 0;
    bool HasCylinderMap = false;
    bool HasHeadMap = false;
    uint8_t SectorCount = 0;
    uint8_t SizeCode = 0;
    uint16_t HeaderLength = 0;
};

class ImdFile {
public:
    // True when the bytes start with "IMD " (letters in either case).
    static bool IsIMDfile(std::span<const uint8_t> image);
    // Parses the whole image; every table is rebuilt.
    void ProcessIMDfile(std::span<const uint8_t> image);

    // The slot (0 to the track's sector count - 1) whose recorded id matches, or -1.
    int ScanForSector(uint8_t track, uint8_t sector) const;

    // Request state.
    bool SetRqLogSectorSize(int32_t value);  // a code 0 to 6, a size 128 to 8192, or 255
    bool SetRqTrack(int32_t value);
    int32_t RqTrack() const { return rqTrack_; }
    bool SetRqCylinder(int32_t value);
    int32_t RqCylinder() const { return rqCylinder_; }
    void SetRqHead(int32_t value);
    int32_t RqHead() const { return rqHead_; }
    bool SetRqPhySector(int32_t value);
    int32_t RqPhySector() const { return rqPhySector_; }
    bool SetRqLogSector(int32_t value);
    int32_t RqLogSector() const { return rqLogSector_; }

    // Options.
    bool UseSectorMap = false;
    bool ZeroBaseAdjust = true;
    bool UseHeadMap = false;
    bool UseCylinderMap = false;
    bool ErrorOnMissingData = false;

    // The requested sector: file offset of its data (-1 not found), record type and fill
    // byte (0 when not found).
    int64_t PhySectorOffset() const;
    int64_t LogSectorOffset() const;
    uint8_t IMDSectorType() const;
    uint8_t IMDSectorFill() const;
    // Bytes of the record from LogSectorOffset to its end; -1 when not found.
    int32_t LogSectorRoom() const;

    // Queries about RqTrack.
    int32_t SPT() const;
    int32_t PhySectorSize() const;
    uint8_t PhySectorSizeCode() const;
    uint8_t Density() const;
    uint8_t TransferRate() const;
    uint8_t DensityCode() const { return Header().Mode; }
    uint8_t TransferRateCode() const { return Header().Mode; }

    // Address mark bytes of the requested sector.
    uint8_t AMSector() const;
    uint8_t AMCylinder() const;
    uint8_t AMHead() const;

    const std::string& Comments() const { return comments_; }
    std::string DiskPreamble() const { return std::to_string(comments_.size()); }
    std::string TrackPreamble() const { return std::to_string(Header().HeaderLength); }
    std::string SectorPreamble() const { return "1"; }
    std::string DiskPostamble() const { return "0"; }
    std::string TrackPostamble() const { return "0"; }
    std::string SectorPostamble() const { return "0"; }

    bool RO() const { return ro_; }
    int32_t Tracks() const { return tracks_; }
    int32_t Cylinders() const;
    int32_t Heads() const { return heads_; }
    int32_t MaxSectorsPerTrack() const { return maxSectors_; }

    // The format areas: NumberOfChanges restarts the walk, each Changes call gives the
    // next track that starts a new area (0 when there is none).
    int32_t NumberOfChanges();
    int32_t Changes();

    // Per-track and per-slot tables, for the drive properties dialog and tests.
    const ImdTrackHeader& TrackHeader(int32_t track) const;
    uint8_t SectorType(int32_t track, int slot) const;
    int64_t RecordPosition(int32_t track, int slot) const;

private:
    void PreScan(std::span<const uint8_t> image);
    void FindChanges();
    bool ValidTrack(int32_t track) const { return track >= 0 && track < tracks_; }
    const ImdTrackHeader& Header() const { return TrackHeader(rqTrack_); }
    // The per-slot tables hold each track's slots one after the other.
    int SlotsOf(int32_t track) const {
        return ValidTrack(track) ? static_cast<int>(slotBase_[track + 1] - slotBase_[track]) : 0;
    }
    bool HasSlot(int32_t track, int slot) const { return slot >= 0 && slot < SlotsOf(track); }
    std::size_t Slot(int32_t track, int slot) const { return slotBase_[track] + static_cast<std::size_t>(slot); }
    // The slot of the request, or -1: RqTrack beyond 255 or outside the image is never found.
    int RequestedSlot() const;

    std::string comments_;
    int32_t tracks_ = 0;
    int32_t maxSectors_ = 0;
    int32_t numberOfChanges_ = 0;
    std::vector<bool> changeTable_ = std::vector<bool>(256);
    int32_t changeCursor_ = 0;
    int32_t rqTrack_ = 0, rqPhySector_ = 0, rqLogSector_ = 0, rqLogSectorSize_ = 255;
    int32_t rqCylinder_ = 0, rqHead_ = 0;
    uint8_t heads_ = 1;
    bool ro_ = false;
    bool parsed_ = false;

    std::vector<ImdTrackHeader> headers_;
    std::vector<uint32_t> slotBase_ = std::vector<uint32_t>(1, 0);
    std::vector<uint8_t> sectorIdMap_, zeroBasedIdMap_, sectorTypeTable_, sectorFillTable_;
    std::vector<uint8_t> cylinderIdMap_, headIdMap_;
    std::vector<int64_t> recordPosTable_;
};

// An IMD mode byte as a drive kind clock (500, 300, 250 kbit/s) and a density.
uint8_t IMDModeToDiskKind(uint8_t mode);
uint8_t IMDModeToDensity(uint8_t mode);

}  // namespace navo
