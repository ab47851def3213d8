// The WD179x through the 16/64FDC board's register ports: the Type I head moves and their
// status, sector reads and writes with DRQ and INTRQ, Read Address, Write Track of a
// formatting stream, Force Interrupt, the poll limit, the index pulse and the debug report.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <optional>

#include "floppy_fixture.h"
#include "testkit/run_program.h"

namespace navo {
namespace {

using testing::kSectors;
using testing::kSsSdSize;
using testing::kTrackBytes;
using testing::PatternImage;

class Wd179xTest : public testing::FloppyTest {};

TEST_F(Wd179xTest, TypeICommandsMoveTheHeadWithinTheirLimits) {
    MountBytes(1, "a.dsk", PatternImage(kSsSdSize));
    struct Case {
        const char* What;
        uint8_t Data;      // the data register before the command
        uint8_t Command;
        int StartPosition;
        int Position;
        int Track;         // -1: the track register keeps its value (7)
    };
    const Case cases[] = {
        {"restore", 0, 0x00, 9, 0, 0},
        {"seek", 40, 0x10, 3, 40, 40},
        {"seek 200 past the disk", 200, 0x10, 0, 200, 200},
        {"step in without update", 0, 0x40, 4, 5, -1},
        {"step in with update", 0, 0x50, 4, 5, 5},
        {"step in at 255", 0, 0x50, 255, 255, 255},
        {"step out at 0", 0, 0x70, 0, 0, 0},
        {"step out", 0, 0x60, 4, 3, -1},
    };
    for (const Case& c : cases) {
        wd.WDHeadPositions[1] = c.StartPosition;
        wd.Regs.Track = 7;
        wd.Regs.Data = c.Data;
        const uint8_t status = Command(c.Command);
        EXPECT_EQ(wd.WDHeadPositions[1], c.Position) << c.What;
        EXPECT_EQ(wd.Regs.Track, c.Track < 0 ? 7 : c.Track) << c.What;
        EXPECT_EQ(status & 0x04, c.Position == 0 ? 0x04 : 0) << c.What;  // track 0
        EXPECT_EQ(status & 0x01, 0) << c.What;                            // not busy
        EXPECT_TRUE(Intrq()) << c.What;
    }
    // A plain Step follows the direction of the last Step In or Step Out.
    wd.WDHeadPositions[1] = 0;
    Command(0x40);
    Command(0x00);
    Command(0x20);
    EXPECT_EQ(wd.WDHeadPositions[1], 1);
    Command(0x60);
    Command(0x20);
    EXPECT_EQ(wd.WDHeadPositions[1], 0);
}

TEST_F(Wd179xTest, TypeIStatusAndFlags) {
    MountBytes(1, "a.dsk", PatternImage(kSsSdSize), true);
    EXPECT_EQ(Command(0x08), 0x64);  // head loaded, write protect, track 0
    EXPECT_EQ(In(26) & 0x21, 0x21);  // flag byte 4: head loaded, INTRQ
    EXPECT_EQ(In(20) & 0x40, 0x40);  // a Type I command completed, once
    EXPECT_EQ(In(20) & 0x40, 0);
    EXPECT_EQ(Command(0x00), 0x44);  // without h the head counts as unloaded
    wd.Regs.Data = 5;
    EXPECT_EQ(Command(0x1C), 0x60);  // seek with verify to a cylinder the disk has
    wd.Regs.Data = 200;
    EXPECT_EQ(Command(0x14), 0x70);  // seek error: the verify loads the head
    disks.UnmountDrive(1);
    EXPECT_EQ(Command(0x00), 0xC4);  // not ready; the drive keeps its read-only mark
}

TEST_F(Wd179xTest, ReadSectorHoldsDrqToTheLastByte) {
    const auto image = PatternImage(kSsSdSize);
    MountBytes(1, "a.dsk", image);
    wd.WDHeadPositions[1] = 3;
    Out(10, 7);
    EXPECT_EQ(Command(0x80), 0x03);  // busy, DRQ
    EXPECT_FALSE(Intrq());
    std::vector<uint8_t> got;
    for (int i = 0; i < 128; ++i) {
        EXPECT_EQ(In(26) & 0x81, 0x80) << i;  // flag byte 4: DRQ, no INTRQ
        got.push_back(In(11));
    }
    EXPECT_EQ(got, SectorOf(image, 3, 7));
    EXPECT_EQ(In(8), 0x00);
    EXPECT_TRUE(Intrq());
    EXPECT_EQ(In(26) & 0x81, 0x01);
    EXPECT_EQ(In(11), 0x00);  // after the transfer: the data register as the guest last wrote it
}

TEST_F(Wd179xTest, MultipleReadRunsToTheEndOfTheTrack) {
    const auto image = PatternImage(kSsSdSize);
    MountBytes(1, "a.dsk", image);
    Out(10, 24);
    Command(0x90);
    const std::vector<uint8_t> got = ReadWhileDrq();
    std::vector<uint8_t> want;
    for (int s = 24; s <= 26; ++s) {
        const auto sector = SectorOf(image, 0, s);
        want.insert(want.end(), sector.begin(), sector.end());
    }
    EXPECT_EQ(got, want);
    EXPECT_EQ(In(8), 0x10);  // Record Not Found past the last sector, not busy
    EXPECT_TRUE(Intrq());
    EXPECT_FALSE(wd.Regs.ReadActive);
    EXPECT_EQ(In(26) & 0x80, 0);
}

TEST_F(Wd179xTest, WriteSectorsSingleAndMultiple) {
    const std::string path = MountBytes(1, "a.dsk", std::vector<uint8_t>(kSsSdSize, 0xE5));
    wd.WDHeadPositions[1] = 2;
    Out(10, 25);
    EXPECT_EQ(Command(0xB0), 0x03);
    int written = 0;
    while ((In(8) & 0x02) != 0 && written < 1000) Out(11, static_cast<uint8_t>(written++));
    EXPECT_EQ(written, 256);
    EXPECT_EQ(In(8), 0x30);  // the third sector is refused: Record Not Found and Write Fault
    const auto image = testing::ScratchDir::Read(path);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(image[2 * kTrackBytes + 24 * 128 + i], static_cast<uint8_t>(i)) << i;
    EXPECT_EQ(image[2 * kTrackBytes + 24 * 128 - 1], 0xE5);

    Out(10, 1);
    Command(0xA0);
    for (int i = 0; i < 128; ++i) Out(11, 0x11);
    EXPECT_EQ(In(8), 0x00);
    EXPECT_EQ(testing::ScratchDir::Read(path)[2 * kTrackBytes], 0x11);
}

// A sector the track does not have: a read ends with Record Not Found alone, a write with
// Record Not Found and Write Fault; neither starts a transfer.
TEST_F(Wd179xTest, SingleSectorCommandsOnAMissingSector) {
    struct Case {
        const char* Name;
        uint8_t Command;
        uint8_t Sector;
        uint8_t Status;
    };
    const std::vector<Case> cases = {
        {"read sector 27", 0x80, 27, 0x10},
        {"read sector 0", 0x80, 0, 0x10},
        {"write sector 27", 0xA0, 27, 0x30},
    };
    const std::string path = MountBytes(1, "a.dsk", std::vector<uint8_t>(kSsSdSize, 0xE5));
    for (const Case& c : cases) {
        Out(10, c.Sector);
        EXPECT_EQ(Command(c.Command), c.Status) << c.Name;
        EXPECT_TRUE(Intrq()) << c.Name;
        EXPECT_FALSE(wd.Regs.ReadActive || wd.Regs.WriteActive) << c.Name;
    }
    EXPECT_EQ(testing::ScratchDir::Read(path), std::vector<uint8_t>(kSsSdSize, 0xE5));
}

TEST_F(Wd179xTest, WriteToAReadOnlyImageIsAWriteFault) {
    const std::string path = MountBytes(1, "a.dsk", std::vector<uint8_t>(kSsSdSize, 0xE5), true);
    EXPECT_EQ(Command(0xA0), 0x70);  // write protect, write fault, record not found
    EXPECT_TRUE(Intrq());
    Out(11, 1);
    EXPECT_EQ(testing::ScratchDir::Read(path), std::vector<uint8_t>(kSsSdSize, 0xE5));
}

TEST_F(Wd179xTest, TypeIIWithoutAnImageIsNotReady) {
    EXPECT_EQ(Command(0x80), 0x80);
    EXPECT_TRUE(Intrq());
    EXPECT_EQ(Command(0xF0), 0x80);
    EXPECT_EQ(Command(0xC0), 0x80);
}

TEST_F(Wd179xTest, ReadAddressGivesSixBytesAndTheHeadInTheSectorRegister) {
    MountBytes(1, "a.dsk", PatternImage(kSsSdSize));
    wd.WDHeadPositions[1] = 12;
    Out(9, 3);  // the track register is not used
    EXPECT_EQ(Command(0xC0), 0x03);
    EXPECT_EQ(In(10), 12);
    EXPECT_EQ(ReadWhileDrq(), (std::vector<uint8_t>{12, 0, 1, 0, 0, 0}));
    EXPECT_EQ(In(8), 0x00);
    EXPECT_TRUE(Intrq());

    // A double-sided disk marked in Flag00 shows bit 7 in the side byte.
    disks.Drives[1].Heads = 2;
    disks.Drives[1].Flag00 = 1;
    wd.WDHeadPositions[1] = 1;
    Out(12, 0x40);  // side 1
    Command(0xC0);
    EXPECT_EQ(ReadWhileDrq(), (std::vector<uint8_t>{1, 0x81, 1, 0, 0, 0}));
}

TEST_F(Wd179xTest, ReadAddressGivesSixBytesBesideTinySectors) {
    DriveRecord& r = disks.Drives[1];
    r.LogSecSize = r.LogSecSizeTrack0 = r.LogSecSizeSystemTrack = 4;
    MountBytes(1, "a.dsk", PatternImage(kSsSdSize));
    EXPECT_EQ(Command(0xC0), 0x03);
    EXPECT_EQ(ReadWhileDrq(), (std::vector<uint8_t>{0, 0, 1, 0xFF, 0, 0}));  // no size code for 4 bytes
}

TEST_F(Wd179xTest, ForceInterrupt) {
    MountBytes(1, "a.dsk", PatternImage(kSsSdSize));
    Command(0x08);
    // Immediate while idle: INTRQ and a Type I status.
    EXPECT_EQ(Command(0xD8), 0x24);
    EXPECT_TRUE(Intrq());
    // No condition during a read: the read ends, not busy, no INTRQ.
    Command(0x80);
    In(11);
    EXPECT_EQ(Command(0xD0) & 0x01, 0);
    EXPECT_FALSE(Intrq());
    EXPECT_FALSE(wd.Regs.ReadActive);
    // Mounting the selected drive while I0 waits raises INTRQ.
    disks.UnmountDrive(1);
    Command(0xD1);
    EXPECT_FALSE(Intrq());
    MountBytes(1, "a.dsk", PatternImage(kSsSdSize));
    EXPECT_TRUE(Intrq());
    EXPECT_EQ(In(8) & 0x80, 0);
    // A drive that is not selected raises nothing.
    Command(0xD1);
    MountBytes(2, "b.dsk", PatternImage(kSsSdSize));
    EXPECT_FALSE(Intrq());
}

TEST_F(Wd179xTest, AStatusPollBeyondTheTransferAbandonsIt) {
    MountBytes(1, "a.dsk", PatternImage(kSsSdSize));
    Command(0x80);
    for (int i = 0; i < 128 + 10; ++i) ASSERT_EQ(In(8), 0x03) << i;
    EXPECT_EQ(In(8), 0x00);  // abandoned: no DRQ, not busy, no error
    EXPECT_TRUE(Intrq());
    EXPECT_FALSE(wd.Regs.ReadActive);
    // Flag byte 4 counts on its own counter.
    Command(0x80);
    for (int i = 0; i < 138; ++i) ASSERT_EQ(In(26) & 0x80, 0x80) << i;
    EXPECT_EQ(In(26) & 0x81, 0x01);
}

TEST_F(Wd179xTest, InvertedDataBus) {
    io.Boards.WDFlip = 0xFF;
    MountBytes(1, "a.dsk", PatternImage(kSsSdSize));
    Out(9, 0x00);
    EXPECT_EQ(wd.Regs.Track, 0xFF);
    EXPECT_EQ(In(9), 0x00);
    Out(8, 0x03);  // FCh: Write Track
    EXPECT_EQ(wd.Regs.Command, 0xFC);
    EXPECT_TRUE(wd.Regs.TrackCommandActive);
}

// Index pulses seen in `ticks` ticks of 100 us, and the ticks between the first two.
struct IndexCount {
    int Pulses = 0;
    int Spacing = 0;
};
IndexCount CountIndex(testing::FloppyTest& t, Wd179x& wd, int ticks) {
    IndexCount c;
    bool was = false;
    int first = -1;
    for (int i = 0; i < ticks; ++i) {
        wd.WDTick(401);
        wd.Regs.TStateAccumulator = 0;
        const bool on = (wd.Regs.Status & 0x02) != 0;
        if (on && !was) {
            if (++c.Pulses == 1) first = i;
            if (c.Pulses == 2) c.Spacing = i - first;
        }
        was = on;
    }
    return c;
}

TEST_F(Wd179xTest, IndexPulseOncePerRevolutionBesideTypeIOnly) {
    MountBytes(1, "a.dsk", PatternImage(kSsSdSize));
    Command(0x00);
    EXPECT_TRUE(m.Run.WDTicking);
    EXPECT_EQ(CountIndex(*this, wd, 4100).Spacing, 2000);
    disks.Drives[1].KindT0 = 2;
    EXPECT_EQ(CountIndex(*this, wd, 4100).Spacing, 1666);
    // Beside a finished read the bit is DRQ's and the index does not show.
    Command(0x80);
    ReadWhileDrq();
    EXPECT_EQ(CountIndex(*this, wd, 4100).Pulses, 0);
    // An armed Force Interrupt shows it again, and I2 fires on it.
    Command(0xD4);
    EXPECT_FALSE(Intrq());
    EXPECT_EQ(CountIndex(*this, wd, 1700).Pulses, 1);
    EXPECT_TRUE(Intrq());
}

TEST_F(Wd179xTest, TicksFollowTheTStates) {
    Command(0x00);
    wd.Regs.IndexCounter = 10;
    wd.WDTick(400);
    EXPECT_EQ(wd.Regs.IndexCounter, 10);  // a tick needs more than 400 T-states
    wd.WDTick(3 * 400 + 1);
    EXPECT_EQ(wd.Regs.IndexCounter, 6);
    EXPECT_EQ(wd.Regs.TStateAccumulator, 1);
}

TEST_F(Wd179xTest, TrackByteBudgets) {
    EXPECT_EQ(TrackByteBudget(2, 2, -1), 10417);
    EXPECT_EQ(TrackByteBudget(1, 2, -1), 5208);
    EXPECT_EQ(TrackByteBudget(2, 3, -1), 6250);
    EXPECT_EQ(TrackByteBudget(1, 3, -1), 3125);
    EXPECT_EQ(TrackByteBudget(1, 8, -1), 5208);
    EXPECT_EQ(TrackByteBudget(2, 6, 360), 5208);
}

// An IBM 3740 track as a formatter writes it in single density: gaps, index mark, and 26
// ID fields with their data fields of E5h (`numbered`: sector s of A0h + s).
std::vector<uint8_t> Ibm3740Track(int cylinder, bool numbered = false) {
    std::vector<uint8_t> t;
    auto put = [&t](int n, uint8_t v) { t.insert(t.end(), static_cast<std::size_t>(n), v); };
    put(40, 0xFF);
    put(6, 0x00);
    put(1, 0xFC);
    put(26, 0xFF);
    for (int s = 1; s <= 26; ++s) {
        put(6, 0x00);
        t.insert(t.end(), {0xFE, static_cast<uint8_t>(cylinder), 0x00, static_cast<uint8_t>(s), 0x00, 0xF7});
        put(11, 0xFF);
        put(6, 0x00);
        put(1, 0xFB);
        put(128, numbered ? static_cast<uint8_t>(0xA0 + s) : 0xE5);
        put(1, 0xF7);
        put(27, 0xFF);
    }
    return t;
}

TEST_F(Wd179xTest, WriteTrackFormatsLikeCpmtools) {
    const std::string path = MountBytes(1, "a.dsk", std::vector<uint8_t>(kSsSdSize, 0x00));
    wd.Regs.Data = 2;
    Command(0x10);
    EXPECT_EQ(Command(0xF0), 0x03);
    std::vector<uint8_t> stream = Ibm3740Track(2);
    stream.resize(5208, 0xFF);  // the gap to the index
    int accepted = 0;
    for (uint8_t b : stream) {
        if ((In(8) & 0x02) == 0) break;
        Out(11, b);
        ++accepted;
    }
    EXPECT_EQ(accepted, 5208);
    EXPECT_EQ(In(8), 0x00);
    EXPECT_TRUE(Intrq());
    Out(11, 0xFE);  // nothing is taken after the budget
    EXPECT_FALSE(wd.Regs.TrackCommandActive);

    const std::string reference = dir.File("ref.dsk");
    ASSERT_EQ(testing::RunTool({"mkfs.cpm", "-f", "ibm-3740", reference}).Code, 0);
    const auto formatted = testing::ScratchDir::Read(reference);
    const auto image = testing::ScratchDir::Read(path);
    ASSERT_GE(formatted.size(), 3 * kTrackBytes);  // the boot tracks and the directory track
    const auto track = [](const std::vector<uint8_t>& b, int c) {
        return std::vector<uint8_t>(b.begin() + static_cast<std::ptrdiff_t>(c * kTrackBytes),
                                    b.begin() + static_cast<std::ptrdiff_t>((c + 1) * kTrackBytes));
    };
    EXPECT_EQ(track(image, 2), track(formatted, 2));
    EXPECT_EQ(track(image, 1), std::vector<uint8_t>(kTrackBytes, 0x00));
    EXPECT_EQ(track(image, 3), std::vector<uint8_t>(kTrackBytes, 0x00));
}

// The image refuses the bytes although the drive is not marked read-only: Write Sector
// and Write Track both end with Write Fault.
TEST_F(Wd179xTest, AnImageWriteThatFailsIsAWriteFault) {
    const std::string path = MountBytes(1, "a.dsk", std::vector<uint8_t>(kSsSdSize, 0x00));
    disks.Files[1].Close();
    ASSERT_TRUE(disks.Files[1].Open(path, true));
    Command(0xA0);
    for (int i = 0; i < 128; ++i) Out(11, 0x77);
    EXPECT_EQ(In(8), 0x30);
    Command(0xF0);
    for (uint8_t b : Ibm3740Track(0)) Out(11, b);
    while ((In(8) & 0x02) != 0) Out(11, 0xFF);
    EXPECT_EQ(In(8), 0x20);
    EXPECT_EQ(testing::ScratchDir::Read(path), std::vector<uint8_t>(kSsSdSize, 0x00));
}

TEST_F(Wd179xTest, WriteTrackOnAProtectedDriveEndsAtOnce) {
    MountBytes(1, "a.dsk", std::vector<uint8_t>(kSsSdSize, 0x00), true);
    EXPECT_EQ(Command(0xF0), 0x40);
    EXPECT_TRUE(Intrq());
    EXPECT_FALSE(wd.Regs.TrackCommandActive);
}

// Whatever an earlier Write Track's stream left unfinished, a correct one writes its track:
// each command parses its own stream. A stream with a data field before any usable ID field
// writes nothing and ends with Record Not Found, never as a success.
TEST_F(Wd179xTest, EveryWriteTrackParsesItsOwnStream) {
    using Bytes = std::vector<uint8_t>;
    struct StrayCommand {
        Bytes Stream;
        bool CutOff;  // ended by a Force Interrupt, else fed to the end of the track
    };
    const Bytes dataField = [] {
        Bytes b{0xFB};
        b.insert(b.end(), 128, 0x66);
        b.push_back(0xF7);
        return b;
    }();
    auto then = [](Bytes a, const Bytes& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const Bytes gap(16, 0xFF);
    const Bytes id9{0xFE, 2, 0, 9, 0, 0xF7};
    struct Case {
        const char* Name;
        std::vector<StrayCommand> Strays;
        std::optional<uint8_t> LastStrayStatus;  // after its end of track
    } cases[] = {
        {"F8h before any ID field", {{{0xFF, 0xFF, 0xF8, 0xE5, 0xE5, 0xF7}, false}}, 0x10},
        {"FBh after the index mark, before any ID field", {{then(then(gap, {0xFC}), dataField), false}}, 0x10},
        {"an ID field with length code 7, then a data field", {{then({0xFE, 2, 0, 1, 7, 0xF7}, dataField), false}}, 0x10},
        {"a data field cut off", {{then(then(id9, gap), Bytes(dataField.begin(), dataField.begin() + 40)), true}},
         std::nullopt},
        {"an ID field, then a stream that starts with a data field",
         {{id9, true}, {then(dataField, then(id9, dataField)), false}},
         0x10},
    };
    const Bytes blank(kSsSdSize, 0x00);
    Bytes formatted = blank;
    for (int s = 1; s <= kSectors; ++s)
        std::fill_n(formatted.begin() + static_cast<std::ptrdiff_t>(2 * kTrackBytes + (s - 1) * 128), 128,
                    static_cast<uint8_t>(0xA0 + s));
    auto writeTrack = [this](const Bytes& stream, bool cutOff) {
        Command(0xF0);
        for (uint8_t b : stream) Out(11, b);
        if (cutOff) {
            Command(0xD0);
        } else {
            while ((In(8) & 0x02) != 0) Out(11, 0xFF);
        }
        return In(8);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string path = MountBytes(1, "a.dsk", blank);
        wd.Regs.Data = 2;
        Command(0x10);
        uint8_t status = 0;
        for (const StrayCommand& stray : c.Strays) status = writeTrack(stray.Stream, stray.CutOff);
        if (c.LastStrayStatus) {
            EXPECT_EQ(status, *c.LastStrayStatus);
        }
        EXPECT_EQ(testing::ScratchDir::Read(path), blank);
        EXPECT_EQ(writeTrack(Ibm3740Track(2, true), false), 0x00);
        EXPECT_EQ(testing::ScratchDir::Read(path), formatted);
        disks.UnmountDrive(1);
    }
}

// A write that the read-only drive refused, by Write Sector or Write Track, is a lost output
// the host hears of once, unless the user mounted the drive read-only.
TEST_F(Wd179xTest, AWriteTheReadOnlyDriveRefusedIsToldUnlessTheUserAskedForIt) {
    for (const uint8_t command : {uint8_t{0xA0}, uint8_t{0xF0}}) {
        for (const bool asked : {true, false}) {
            SCOPED_TRACE(std::to_string(command) + (asked ? " mounted read-only" : " nobody may write the image"));
            const std::string path = dir.Write("p.dsk", std::vector<uint8_t>(kSsSdSize, 0xE5));
            if (!asked) {
                ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
            }
            ASSERT_TRUE(disks.MountDrive(1, path, "p.dsk", asked));
            host.Failures.clear();
            EXPECT_NE(Command(command) & 0x40, 0);  // write protect
            disks.UnmountDrive(1);
            ::chmod(path.c_str(), 0644);
            EXPECT_EQ(testing::ScratchDir::Read(path), std::vector<uint8_t>(kSsSdSize, 0xE5));
            if (asked) {
                EXPECT_TRUE(host.Failures.empty());
                continue;
            }
            ASSERT_EQ(host.Failures.size(), 1u);
            EXPECT_EQ(host.Failures[0].Way, FailedWay::Output);
            EXPECT_EQ(host.Failures[0].Device, "the image of drive A: (read-only)");
        }
    }
}

TEST_F(Wd179xTest, DebugModeReportsEveryCommandWithTheWdLines) {
    MountBytes(1, "a.dsk", PatternImage(kSsSdSize));
    disks.Options.DiskDebugMode = true;
    wd.WDHeadPositions[1] = 0x22;
    Out(10, 5);
    Command(0x0B);
    ASSERT_EQ(reports.Shown.size(), 1u);
    const DiskReportContent& r = reports.Shown[0];
    EXPECT_EQ(r.Message, "WD17xxx Command Executed");
    EXPECT_NE(r.Caption.find("Debug Mode"), std::string::npos);
    EXPECT_EQ(r.DriveInfo.value_or(""), "WD Drive=  A:  Cylinder-0x00  Head-0x00  Sector-0x05");
    ASSERT_TRUE(r.RequestInfo.has_value());
    EXPECT_EQ(r.RequestInfo->rfind("WD Command-0x0B", 0), 0u);
    EXPECT_NE(r.RequestInfo->find("WD Status-0x24"), std::string::npos);
    EXPECT_FALSE(r.FileInfo.has_value());
}

}  // namespace
}  // namespace navo
