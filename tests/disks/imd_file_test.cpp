// The IMD reader on small hand-made images.

#include <gtest/gtest.h>

#include "disk_fixture.h"
#include "disks/imd_file.h"

namespace navo {
namespace {

using testing::BuildImd;
using testing::DataTrack;
using testing::ImdTrackSpec;

// Tests that look at sector bytes keep the image in a variable, because the parsed file answers
// with offsets that are then used as indexes into those bytes. Tests that pass a temporary ask
// only for what the parse has left in the object.
ImdFile Parse(const std::vector<uint8_t>& image) {
    ImdFile f;
    f.ProcessIMDfile(image);
    return f;
}

// The data record's first byte: the record position is also the offset of its data.
uint8_t DataAt(const std::vector<uint8_t>& image, int64_t offset) { return image.at(static_cast<std::size_t>(offset)); }

// The mark is four characters long: the blank after the letters counts, so a blank one place later
// fails, and three matching letters alone are too short.
TEST(ImdFileTest, RecognisesTheMagicInEitherCase) {
    const std::vector<uint8_t> lower = {'i', 'm', 'd', ' ', '1'};
    const std::vector<uint8_t> noBlank = {'I', 'M', 'D', '1', ' '};
    EXPECT_TRUE(ImdFile::IsIMDfile(lower));
    EXPECT_FALSE(ImdFile::IsIMDfile(noBlank));
    EXPECT_FALSE(ImdFile::IsIMDfile(std::vector<uint8_t>{'I', 'M', 'D'}));
}

TEST(ImdFileTest, HeaderWithoutEndMarkEndsAtAByteOutsideText) {
    std::vector<uint8_t> image = {'I', 'M', 'D', ' ', 'x', 0x05};
    const std::vector<uint8_t> track = BuildImd("", {DataTrack(0, 0, 1, 1)});
    // The 05h must be taken as the last header byte and not as the start of the track. Read as the
    // track's mode byte it would shift the fields by one, and the head byte 0 would become the
    // sector count.
    image.insert(image.end(), track.begin() + 1, track.end());  // without its 1Ah
    const ImdFile f = Parse(image);
    EXPECT_EQ(f.Comments(), std::string("IMD x\x05"));
    // Six bytes lie before the first track: the five of "IMD x" and the 05h that ended them.
    EXPECT_EQ(f.DiskPreamble(), "6");
    EXPECT_EQ(f.Tracks(), 1);
    EXPECT_EQ(f.TrackHeader(0).SectorCount, 1);
}

// The fill value grows by 16 with each record, so the byte read tells which record was found: on
// track 1, 80h is the first record and 90h the second.
TEST(ImdFileTest, ZeroBasedRequestsFindTheLowestIdFirst) {
    // Track 0 numbered 1 to 26, track 1 numbered 0 to 15.
    const auto image = BuildImd("IMD t", {DataTrack(0, 0, 26, 1, 0, 0x10), DataTrack(1, 0, 16, 0, 0, 0x80)});
    ImdFile f = Parse(image);
    f.SetRqLogSectorSize(128);
    ASSERT_TRUE(f.SetRqTrack(0));
    ASSERT_TRUE(f.SetRqLogSector(1));
    EXPECT_EQ(DataAt(image, f.LogSectorOffset()), 0x10);  // id 1
    ASSERT_TRUE(f.SetRqTrack(1));
    ASSERT_TRUE(f.SetRqLogSector(1));
    EXPECT_EQ(DataAt(image, f.LogSectorOffset()), 0x80);  // id 0

    // Without the adjustment a request is matched against the id as recorded, so request 1 skips
    // id 0 on track 1.
    f.ZeroBaseAdjust = false;
    f.SetRqTrack(0);
    f.SetRqLogSector(1);
    EXPECT_EQ(DataAt(image, f.LogSectorOffset()), 0x10);  // id 1
    f.SetRqTrack(1);
    f.SetRqLogSector(1);
    EXPECT_EQ(DataAt(image, f.LogSectorOffset()), 0x90);  // id 1 is the second record
    // The ids of track 1 end at 15. An id that is not found shows as offset -1 and type 0.
    f.SetRqLogSector(16);
    EXPECT_EQ(f.LogSectorOffset(), -1);
    EXPECT_EQ(f.IMDSectorType(), 0);
}

// Request 4 must give slot 1, because the ids are recorded in the order 1, 4, 2, 5, 3, 6; the data
// byte there is 1 * 16.
TEST(ImdFileTest, InterleavedIdsAreFoundByNumberNotByPosition) {
    ImdTrackSpec t = DataTrack(0, 0, 6, 1);
    t.Ids = {1, 4, 2, 5, 3, 6};
    const auto image = BuildImd("IMD i", {t});
    ImdFile f = Parse(image);
    f.SetRqLogSectorSize(255);
    f.SetRqTrack(0);
    for (int request = 1; request <= 6; ++request) {
        ASSERT_TRUE(f.SetRqLogSector(request));
        // The scan takes the zero-based number, one less than the request, and returns the place
        // in recording order.
        const int slot = f.ScanForSector(0, static_cast<uint8_t>(request - 1));
        EXPECT_EQ(t.Ids[slot], request);
        EXPECT_EQ(DataAt(image, f.LogSectorOffset()), slot * 16);
    }
}

TEST(ImdFileTest, LargeSectorsReadAsLogicalOnes) {
    const auto image = BuildImd("IMD b", {DataTrack(0, 0, 4, 1, 2)});
    ImdFile f = Parse(image);
    f.SetRqLogSectorSize(128);
    f.SetRqTrack(0);
    // Four 128-byte sectors fit in one of 512 bytes. Request 6 is zero-based 5, which gives
    // physical sector 5 / 4 = 1 and a remainder of 1, hence the 128 bytes added to its offset.
    ASSERT_TRUE(f.SetRqLogSector(6));
    EXPECT_EQ(f.RqPhySector(), 1);
    EXPECT_EQ(f.LogSectorOffset(), f.PhySectorOffset() + 128);
    EXPECT_EQ(f.LogSectorOffset(), f.RecordPosition(0, 1) + 128);
    // The room runs from the logical sector to the end of the physical one, not just to the end of
    // the logical one.
    EXPECT_EQ(f.LogSectorRoom(), 512 - 128);
    // Zero-based 16 / 4 is physical sector 4, while the track holds 0 to 3. The refused request
    // leaves sector 1 selected.
    EXPECT_FALSE(f.SetRqLogSector(17));  // past the fourth physical sector
    EXPECT_EQ(f.RqPhySector(), 1);
}

// Each size code and each record type: the record's length places the next record, the
// type, fill byte and read-only mark come from the record.
TEST(ImdFileTest, EverySizeCodeAndRecordTypeIsPlaced) {
    struct Case {
        uint8_t SizeCode, Type;
        int64_t Length;  // of the first record, type byte included
        uint8_t Fill;
        bool ReadOnly;
    };
    std::vector<Case> cases;
    for (uint8_t code = 0; code <= 6; ++code) {
        // A full record is the type byte and 128 << code data bytes, from 129 bytes at code 0 to
        // 8193 at code 6. A compressed one stays at two bytes, type and fill, whatever the size
        // code.
        cases.push_back({code, 1, 1 + (128 << code), 0, false});
        cases.push_back({code, 8, 2, 0x6B, true});
    }
    for (const uint8_t type : {3, 5, 7}) cases.push_back({1, type, 1 + 256, 0, false});
    for (const uint8_t type : {2, 4, 6}) cases.push_back({1, type, 2, 0x6B, true});
    cases.push_back({1, 0, 1, 0, true});   // no data
    cases.push_back({1, 9, 1, 0, false});  // a type the format does not have: nothing follows
    for (const Case& c : cases) {
        ImdTrackSpec t = DataTrack(0, 0, 2, 1, c.SizeCode, 0x40);
        t.Records[0] = {c.Type, 0x6B};
        const auto image = BuildImd("IMD t", {t});
        ImdFile f = Parse(image);
        const std::string name = "code " + std::to_string(c.SizeCode) + " type " + std::to_string(c.Type);
        // The type byte lies at zero-based offset 13: six bytes of comment and end mark, five of
        // track header and two sector ids. Counted from 1 that is 14, which is also the zero-based
        // offset of the first data byte.
        constexpr int64_t kFirstRecord = 6 + 7 + 1;  // comment and 1Ah, track header, 1-based
        EXPECT_EQ(f.RecordPosition(0, 0), kFirstRecord) << name;
        EXPECT_EQ(f.RecordPosition(0, 1), kFirstRecord + c.Length) << name;
        EXPECT_EQ(f.RO(), c.ReadOnly) << name;
        f.SetRqLogSectorSize(255);
        f.SetRqTrack(0);
        EXPECT_EQ(f.PhySectorSize(), 128 << c.SizeCode) << name;
        ASSERT_TRUE(f.SetRqPhySector(1)) << name;
        EXPECT_EQ(f.IMDSectorType(), c.Type) << name;
        EXPECT_EQ(f.IMDSectorFill(), c.Fill) << name;
        ASSERT_TRUE(f.SetRqPhySector(2)) << name;
        EXPECT_EQ(f.IMDSectorType(), 1) << name;
        // Reading the second record's own fill value proves that the first record's length was
        // stepped over correctly.
        EXPECT_EQ(DataAt(image, f.PhySectorOffset()), 0x40 + 16) << name;
    }
}

TEST(ImdFileTest, CompressedMissingOrAbsentTracksMakeTheImageReadOnly) {
    ImdTrackSpec compressed = DataTrack(0, 0, 2, 1);
    compressed.Records[1] = {2, 0xE5};
    ImdTrackSpec missing = DataTrack(0, 0, 2, 1);
    missing.Records[0] = {0, 0};
    // In the third image cylinder 1 has no record between 0 and 2, so a gap alone is enough to
    // make it read-only.
    const std::vector<std::vector<ImdTrackSpec>> cases = {
        {compressed}, {missing}, {DataTrack(0, 0, 2, 1), DataTrack(2, 0, 2, 1)}};
    for (const auto& tracks : cases) EXPECT_TRUE(Parse(BuildImd("IMD r", tracks)).RO());
    EXPECT_FALSE(Parse(BuildImd("IMD w", {DataTrack(0, 0, 2, 1), DataTrack(1, 0, 2, 1)})).RO());

    ImdFile f = Parse(BuildImd("IMD c", {compressed}));
    f.SetRqLogSectorSize(128);
    f.SetRqTrack(0);
    f.SetRqLogSector(2);
    EXPECT_EQ(f.IMDSectorType(), 2);
    EXPECT_EQ(f.IMDSectorFill(), 0xE5);
}

// The track index is cylinder * 2 + head, and each track is filled from that same number. Track 5
// is therefore cylinder 2, head 1, and its first byte is 5.
TEST(ImdFileTest, DoubleSidedImagesInterleaveTheHeads) {
    std::vector<ImdTrackSpec> tracks;
    for (uint8_t c = 0; c < 3; ++c) {
        tracks.push_back(DataTrack(c, 0, 2, 1, 0, static_cast<uint8_t>(c * 2)));
        tracks.push_back(DataTrack(c, 1, 2, 1, 0, static_cast<uint8_t>(c * 2 + 1)));
    }
    const auto image = BuildImd("IMD d", tracks);
    ImdFile f = Parse(image);
    EXPECT_EQ(f.Heads(), 2);
    EXPECT_EQ(f.Tracks(), 6);
    EXPECT_EQ(f.Cylinders(), 3);
    f.SetRqLogSectorSize(128);
    ASSERT_TRUE(f.SetRqTrack(5));
    EXPECT_EQ(f.RqCylinder(), 2);
    EXPECT_EQ(f.RqHead(), 1);
    f.SetRqLogSector(1);
    EXPECT_EQ(DataAt(image, f.LogSectorOffset()), 5);
    EXPECT_EQ(Parse(BuildImd("IMD s", {DataTrack(0, 0, 1, 1), DataTrack(1, 0, 1, 1)})).Heads(), 1);
}

TEST(ImdFileTest, FormatChangesAreTracksThatDifferFromTheOneBefore) {
    EXPECT_EQ(Parse(BuildImd("IMD", {DataTrack(0, 0, 2, 1)})).Changes(), 0);
    // Cylinder 0 FM on both heads, then MFM with the same count and size.
    std::vector<ImdTrackSpec> tracks;
    for (uint8_t c = 0; c < 3; ++c)
        for (uint8_t h = 0; h < 2; ++h) tracks.push_back(DataTrack(c, h, 4, 1, 0, 0, c == 0 ? 0 : 3));
    ImdFile f = Parse(BuildImd("IMD", tracks));
    ASSERT_EQ(f.NumberOfChanges(), 1);
    // Tracks 0 and 1 are FM and 2 to 5 MFM, so the one change is at index 2. Track 0 has no track
    // before it, which leaves 0 free to mean that no change remains.
    EXPECT_EQ(f.Changes(), 2);
    EXPECT_EQ(f.Changes(), 0);
}

TEST(ImdFileTest, RequestsTheImageCannotHoldLeaveThePreviousOne) {
    ImdFile f = Parse(BuildImd("IMD", {DataTrack(0, 0, 4, 1), DataTrack(1, 0, 4, 1)}));
    f.SetRqLogSectorSize(128);
    ASSERT_TRUE(f.SetRqTrack(1));
    ASSERT_TRUE(f.SetRqLogSector(3));
    EXPECT_FALSE(f.SetRqTrack(2));
    EXPECT_EQ(f.RqTrack(), 1);
    EXPECT_FALSE(f.SetRqLogSector(5));
    // Sector requests count from 1 but are reported from 0, so the accepted request 3 reads back
    // as 2. Track requests count from 0 both ways.
    EXPECT_EQ(f.RqLogSector(), 2);
    EXPECT_EQ(f.RqPhySector(), 2);
    EXPECT_FALSE(f.SetRqCylinder(2));
}

TEST(ImdFileTest, MalformedImagesStayInsideTheirTables) {
    // A head-1 record after higher cylinders of head 0.
    ImdFile late = Parse(BuildImd("IMD", {DataTrack(0, 0, 2, 1), DataTrack(5, 0, 2, 1), DataTrack(0, 1, 2, 1)}));
    EXPECT_EQ(late.Heads(), 2);
    // The second head appears only in the last record, yet the earlier tracks must be numbered for
    // two heads: cylinder 5, head 0 is index 10, giving 11 tracks, and cylinder 0, head 1 is index
    // 1.
    EXPECT_EQ(late.Tracks(), 11);
    EXPECT_EQ(late.TrackHeader(1).SectorCount, 2);
    EXPECT_TRUE(late.RO());

    // A truncated data record.
    auto cut = BuildImd("IMD", {DataTrack(0, 0, 2, 1)});
    cut.resize(cut.size() - 10);
    ImdFile truncated = Parse(cut);
    EXPECT_TRUE(truncated.RO());

    // A track given again whose sector records the file no longer holds: the first record's
    // 128-byte slots must not serve the second's 512-byte sectors, and nothing may be written.
    ImdTrackSpec again = DataTrack(0, 0, 2, 1, 2);
    again.Records.clear();
    const auto twiceBytes = BuildImd("IMD", {DataTrack(0, 0, 2, 1), again});
    ImdFile twice = Parse(twiceBytes);
    EXPECT_TRUE(twice.RO());
    EXPECT_EQ(twice.TrackHeader(0).SizeCode, 2);
    // Real positions count from 1, so 0 marks a sector without a record.
    for (int k = 0; k < 2; ++k) EXPECT_EQ(twice.RecordPosition(0, k), 0) << k;
    // The same with the file ending after the first of two complete-looking records.
    auto oneShort = BuildImd("IMD", {DataTrack(0, 0, 2, 1)});
    // The 129 bytes are one type byte and 128 data bytes, so the file ends exactly between two
    // records, unlike the cut inside the data above.
    oneShort.resize(oneShort.size() - 129);
    EXPECT_TRUE(Parse(oneShort).RO());

    // More than 256 track indices: reading stops after the first beyond 255.
    std::vector<ImdTrackSpec> many;
    // The cylinder is a single byte, so entries 256 to 299 use cylinders 0 to 43 again, on head 1.
    for (int c = 0; c < 300; ++c) many.push_back(DataTrack(static_cast<uint8_t>(c % 256), c >= 256 ? 1 : 0, 1, 1));
    ImdFile big = Parse(BuildImd("IMD", many));
    EXPECT_GT(big.Tracks(), 256);
    big.NumberOfChanges();
    // No value is expected here; the calls outnumber the 256 indices and must merely come to an
    // end without leaving the tables.
    for (int i = 0; i < 300; ++i) big.Changes();

    // No sectors at all: no slots, read-only, nothing found.
    ImdTrackSpec empty;
    ImdFile none = Parse(BuildImd("IMD", {empty}));
    EXPECT_EQ(none.MaxSectorsPerTrack(), 0);
    EXPECT_TRUE(none.RO());
    none.SetRqTrack(0);
    none.SetRqLogSector(1);
    EXPECT_EQ(none.LogSectorOffset(), -1);

    // Queries out of every range.
    ImdFile f = Parse(BuildImd("IMD", {DataTrack(0, 0, 2, 1)}));
    f.SetRqHead(9);
    EXPECT_EQ(f.LogSectorOffset(), -1);
    EXPECT_EQ(f.AMSector(), 0);
    EXPECT_EQ(f.SPT(), 0);
    // The answer for an unknown track is -1 because 0 is a valid slot.
    EXPECT_EQ(f.ScanForSector(200, 0), -1);
}

TEST(ImdFileTest, AddressMarksComeFromTheMapsWhenAsked) {
    // In the head byte, 80h announces a cylinder map and 40h a head map; the head itself is 0.
    ImdTrackSpec t = DataTrack(0, 0xC0, 2, 1);
    t.CylinderMap = {7, 8};
    t.HeadMap = {1, 1};
    ImdFile f = Parse(BuildImd("IMD", {t}));
    f.SetRqLogSectorSize(128);
    f.SetRqTrack(0);
    f.SetRqPhySector(2);
    EXPECT_EQ(f.AMCylinder(), 0);
    EXPECT_EQ(f.AMSector(), 1);
    f.UseCylinderMap = f.UseHeadMap = f.UseSectorMap = true;
    EXPECT_EQ(f.AMCylinder(), 8);
    EXPECT_EQ(f.AMHead(), 1);
    EXPECT_EQ(f.AMSector(), 1);  // zero-based id of the second sector
    // Five header bytes and three maps of two bytes each make 11.
    EXPECT_EQ(f.TrackPreamble(), "11");
    EXPECT_EQ(f.Density(), 1);
    EXPECT_EQ(f.TransferRate(), 8);
}

}  // namespace
}  // namespace navo
