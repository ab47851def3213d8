#include "tools/diskparams/calculator.h"

#include <gtest/gtest.h>

#include <utility>

namespace tolva {
namespace {

// Keeps each message as a title and text pair in arrival order instead of displaying it, so a test
// can assert that nothing was shown by finding Shown empty.
struct RecordingPrompter : Prompter {
    std::vector<std::pair<std::string, std::string>> Shown;
    void ShowInformation(const std::string& title, const std::string& text) override {
        Shown.emplace_back(title, text);
    }
};

// The sections are separated by an empty line with CR LF endings, and the last one has no line
// ending. Both DPB lines carry the same twelve values, first decimal and then hex, in the order
// SPT, BSH, BLM, EXM, DSM, DRM, AL0, AL1, CKS, OFF, PSH, PHM. The PXLT line steps by 6 through 26
// sectors and moves on by one when it meets a used sector: after 21 comes 27 - 26 = 1, already
// taken, so 2 follows.
const char* const kDefaultBlock =
    "PXLT=1,7,13,19,25,5,11,17,23,3,9,15,21,2,8,14,20,26,6,12,18,24,4,10,16,22\r\n"
    "\r\n"
    "DPB=26,3,7,0,242,63,192,0,16,2,0,0\r\n"
    "\r\n"
    "DPB=0x1A,0x03,0x07,0x00,0xF2,0x3F,0xC0,0x00,0x10,0x02,0x00,0x00\r\n"
    "\r\n"
    "CSV=0x10\r\n"
    "\r\n"
    "ALV=0x1F";

class CalculatorTest : public testing::Test {
protected:
    void SetUp() override { calc.Load(); }

    // Needs both the error flag and the red text, so a box that is flagged but not recoloured does
    // not count as red.
    bool IsRed(TextBox box) const {
        const auto& check = calc.Box(box).Check;
        return check.IsError && check.ForeColour == navo::kColourRed;
    }

    // Must stay declared before calc: members are constructed in declaration order, and calc is
    // given this object when it is built and reports to it later.
    RecordingPrompter prompter;
    Calculator calc{prompter};
};

TEST_F(CalculatorTest, StartsInTheDefaultState) {
    const ResultTexts& r = calc.Results();
    EXPECT_EQ(r.SPT, "(26) 0x1A");
    EXPECT_EQ(r.BSH, "(3) 0x03");
    EXPECT_EQ(r.BLM, "(7) 0x07");
    EXPECT_EQ(r.EXM, "(0) 0x00");
    EXPECT_EQ(r.DSM, "(242) 0xF2");
    EXPECT_EQ(r.DRM, "(63) 0x3F");
    EXPECT_EQ(r.ALV[0], "(11000000) 0xC0");
    EXPECT_EQ(r.ALV[1], "(00000000) 0x00");
    EXPECT_EQ(r.CKS, "(16) 0x10");
    EXPECT_EQ(r.CSVsize, "(16) 0x10");
    // 243 blocks at one bit each need 30.4 bytes, rounded up to 31.
    EXPECT_EQ(r.ALVsize, "(31) 0x1F");
    EXPECT_EQ(r.PSH, "(0) 0x00");
    EXPECT_EQ(r.PHM, "(0) 0x00");
    EXPECT_EQ(r.DataTracks, "75");
    EXPECT_EQ(r.OFF, "2");
    EXPECT_EQ(r.DiskSize, "249600");
    EXPECT_EQ(r.TotalSectors, "1950");
    EXPECT_EQ(r.CapacityUsed, "248832");
    EXPECT_EQ(r.TotalRecords, "1944");
    EXPECT_EQ(r.Block, kDefaultBlock);

    // The data tracks hold 1950 records but whole blocks cover 1944, so the two figures that
    // include the unused 6 are orange and the two that leave them out stay black.
    const DisplayColours& colours = calc.Vars().Colours;
    EXPECT_EQ(colours.DiskSize, kDisplayOrange);
    EXPECT_EQ(colours.TotalSectors, kDisplayOrange);
    EXPECT_EQ(colours.CapacityUsed, kDisplayBlack);
    EXPECT_EQ(colours.TotalRecords, kDisplayBlack);
    EXPECT_EQ(colours.DSM, kDisplayGreen);

    // These are list positions, not values: position 1 of the version list is 2.x, and position 1
    // of the base list numbers sectors from 1.
    EXPECT_EQ(calc.BaseIndex(), 1);
    EXPECT_EQ(calc.CpmVersionIndex(), 1);
    EXPECT_FALSE(calc.CpmVersionEnabled(0));
    EXPECT_EQ(calc.AlvBitsIndex(), 0);
    EXPECT_FALSE(calc.AlvBitsEnabled(1));
    EXPECT_EQ(calc.SectorSizeItems().at(calc.SectorSizeIndex()), "128");
    EXPECT_EQ(calc.BlockSizeItems().at(calc.BlockSizeIndex()), "1024");
    // A directory entry takes 32 bytes, so the list runs from one full block, 1024 / 32 = 32
    // entries, to the 16 blocks that AL0 and AL1 can mark, 16 * 32 = 512.
    EXPECT_EQ(calc.DirEntryItems().front(), "32");
    EXPECT_EQ(calc.DirEntryItems().back(), "512");
    EXPECT_EQ(calc.DirEntryItems().at(calc.DirEntriesIndex()), "64");
    EXPECT_FALSE(calc.Permanent());
    EXPECT_EQ(calc.Box(TextBox::TotalTracks).Text, "77");
    EXPECT_EQ(calc.Box(TextBox::ReservedTracks).Text, "2");
    EXPECT_EQ(calc.Box(TextBox::PhysSPT).Text, "26");
    EXPECT_EQ(calc.Box(TextBox::Stagger).Text, "6");
    for (TextBox box : {TextBox::TotalTracks, TextBox::ReservedTracks, TextBox::PhysSPT, TextBox::Stagger})
        EXPECT_EQ(calc.Box(box).Check.ForeColour, navo::kColourBlack);
    EXPECT_TRUE(prompter.Shown.empty());
}

// The block size has to go up before the sector size. With 1024-byte blocks, 78 tracks of 36
// records would make 351 blocks, past the 255 limit on DSM, and the message checked in the next
// test would appear. At 80 tracks of 26 records the count is still 253 blocks, so the first edit
// is quiet.
TEST_F(CalculatorTest, Cpm3DiskWithLogicalTable) {
    calc.EditText(TextBox::TotalTracks, "80");
    calc.ChooseBlockSize(1);
    calc.EditText(TextBox::PhysSPT, "9");
    calc.EditText(TextBox::Stagger, "2");
    calc.ChooseSectorSize(2);
    calc.ChooseCpmVersion(2);
    EXPECT_TRUE(prompter.Shown.empty());
    EXPECT_EQ(calc.Results().Block,
              "PXLT=1,3,5,7,9,2,4,6,8\r\n\r\n"
              "LXLT=1,2,3,4,9,10,11,12,17,18,19,20,25,26,27,28,33,34,35,36,"
              "5,6,7,8,13,14,15,16,21,22,23,24,29,30,31,32\r\n\r\n"
              "DPB=36,4,15,1,174,127,192,0,32,2,2,3\r\n\r\n"
              "DPB=0x24,0x04,0x0F,0x01,0xAE,0x7F,0xC0,0x00,0x20,0x02,0x02,0x03\r\n\r\n"
              "CSV=0x20\r\n\r\n"
              "ALV=0x2C");

    // With 128-byte sectors a sector is exactly one record, so there is no separate logical table
    // to print.
    calc.ChooseSectorSize(0);
    EXPECT_EQ(calc.Results().Block.find("LXLT="), std::string::npos);
}

// 158 data tracks of 26 records give 4108 records, or 513 whole blocks of 8, hence DSM 512. Blocks
// of 2048 bytes hold 16 records, which leaves 256 blocks and DSM 255. That still fits one byte, so
// EXM is the full 1 and not halved. The directory list is rebuilt for the new block size, and the
// typed track count survives.
TEST_F(CalculatorTest, TooManyBlocksForOneKilobyteForcesTwoKilobytes) {
    calc.EditText(TextBox::TotalTracks, "160");
    ASSERT_EQ(prompter.Shown.size(), 1u);
    EXPECT_EQ(prompter.Shown[0].first, "Tolva");
    EXPECT_EQ(prompter.Shown[0].second, "DSM of 512 (>255) is not supported with Block Size of 1024");
    EXPECT_EQ(calc.BlockSizeItems().at(calc.BlockSizeIndex()), "2048");
    EXPECT_EQ(calc.DirEntryItems().front(), "64");
    EXPECT_EQ(calc.DirEntryItems().at(calc.DirEntriesIndex()), "128");
    EXPECT_EQ(calc.Results().DSM, "(255) 0xFF");
    EXPECT_EQ(calc.Results().EXM, "(1) 0x01");
    EXPECT_EQ(calc.Results().DRM, "(127) 0x7F");
    EXPECT_EQ(calc.Vars().TotalTracks, 160);
}

TEST_F(CalculatorTest, TextBoxInputIsValidatedBeforeItIsUsed) {
    struct Case {
        TextBox box;
        const char* text;
        bool accepted;
        int32_t value;
    };
    // The pairs sit on either side of a limit. 32k is 32768, one more than the largest track count
    // used in these tests; reserved tracks may equal the 77 total tracks but not exceed them; the
    // stagger must stay below the 26 sectors per track.
    const Case cases[] = {
        {TextBox::TotalTracks, "1k", true, 1024},
        {TextBox::TotalTracks, "32k", false, 0},
        {TextBox::TotalTracks, "-5", false, 0},
        {TextBox::TotalTracks, "", false, 0},
        {TextBox::TotalTracks, "12x", false, 0},
        {TextBox::PhysSPT, "0x1a", true, 26},
        {TextBox::PhysSPT, "&H1A", true, 26},
        {TextBox::PhysSPT, "0", false, 0},
        {TextBox::PhysSPT, "-5", false, 0},
        {TextBox::ReservedTracks, "77", true, 77},
        {TextBox::ReservedTracks, "78", false, 0},
        {TextBox::ReservedTracks, "-5", false, 0},
        {TextBox::Stagger, "25", true, 25},
        {TextBox::Stagger, "26", false, 0},
        {TextBox::Stagger, "-5", false, 0},
    };
    auto field = [](const DiskParamVars& v, TextBox box) {
        switch (box) {
        case TextBox::TotalTracks: return v.TotalTracks;
        case TextBox::ReservedTracks: return v.ReservedTracks;
        case TextBox::PhysSPT: return v.PhysSPT;
        case TextBox::Stagger: return v.Skew;
        }
        return -1;
    };
    for (const Case& c : cases) {
        RecordingPrompter p;
        Calculator fresh{p};
        fresh.Load();
        // The default is already 26, the value two of the cases type in, so starting from 20 makes
        // an accepted edit visible in Vars().
        if (c.box == TextBox::PhysSPT) fresh.EditText(TextBox::PhysSPT, "20");
        // Taken after the edit to 20, so that a refused case is compared with the state just
        // before its own input.
        const DiskParamVars before = fresh.Vars();
        const uint64_t generation = fresh.ResultsGeneration();
        fresh.EditText(c.box, c.text);
        const auto& check = fresh.Box(c.box).Check;
        SCOPED_TRACE(testing::Message() << "text \"" << c.text << "\"");
        EXPECT_EQ(check.IsError, !c.accepted);
        if (c.accepted) {
            EXPECT_EQ(field(fresh.Vars(), c.box), c.value);
            EXPECT_GT(fresh.ResultsGeneration(), generation);
        } else {
            EXPECT_EQ(check.ForeColour, navo::kColourRed);
            // Empty text has no characters to turn red, so the background carries the error
            // instead.
            EXPECT_EQ(check.BackColour, std::string_view(c.text).empty() ? navo::kColourRed : navo::kColourWhite);
            EXPECT_EQ(field(fresh.Vars(), c.box), field(before, c.box));
            EXPECT_EQ(fresh.ResultsGeneration(), generation);
        }
    }
}

// The stagger must be at least 1 and less than the sector count, so with one sector no value
// qualifies. The stored Skew therefore keeps the loaded 6 through all three attempts.
TEST_F(CalculatorTest, OneSectorPerTrackAllowsNoStagger) {
    calc.EditText(TextBox::PhysSPT, "1");
    EXPECT_TRUE(IsRed(TextBox::Stagger));
    EXPECT_EQ(calc.Results().Block.substr(0, 8), "PXLT=+1\r");
    for (const char* text : {"0", "1", "2"}) {
        calc.EditText(TextBox::Stagger, text);
        EXPECT_TRUE(IsRed(TextBox::Stagger)) << text;
    }
    EXPECT_EQ(calc.Vars().Skew, 6);
}

// Changing the sector count checks the stagger box again: 6 is fine with 8 sectors but not with 6.
// Its text turns red while Skew keeps the old number until a valid one is typed.
TEST_F(CalculatorTest, LoweringSectorsBelowStaggerKeepsTheLastAcceptedStagger) {
    calc.EditText(TextBox::PhysSPT, "8");
    EXPECT_FALSE(IsRed(TextBox::Stagger));
    calc.EditText(TextBox::PhysSPT, "6");
    EXPECT_TRUE(IsRed(TextBox::Stagger));
    EXPECT_EQ(calc.Vars().Skew, 6);
    calc.EditText(TextBox::Stagger, "5");
    EXPECT_FALSE(IsRed(TextBox::Stagger));
    // Stepping by 5 among 6 sectors amounts to stepping back by one: 1, 6, then 11 - 6 = 5, and so
    // on.
    EXPECT_EQ(calc.Results().Block.substr(0, 17), "PXLT=1,6,5,4,3,2\r");
}

// The track count itself is accepted and the results are worked out with 1 - 2 = -1 data tracks;
// it is the reserved tracks box that turns red. Raising the total to 2 clears it without touching
// that box, since equal counts are allowed.
TEST_F(CalculatorTest, FewerTotalTracksThanSystemTracks) {
    calc.EditText(TextBox::TotalTracks, "1");
    EXPECT_TRUE(IsRed(TextBox::ReservedTracks));
    EXPECT_EQ(calc.Vars().ReservedTracks, 2);
    EXPECT_EQ(calc.Results().DataTracks, "-1");
    EXPECT_EQ(calc.Results().TotalSectors, "-26");
    EXPECT_EQ(calc.Vars().DSM, -4);
    EXPECT_EQ(calc.Results().TotalRecords, "-24");
    calc.EditText(TextBox::TotalTracks, "2");
    EXPECT_FALSE(IsRed(TextBox::ReservedTracks));
}

TEST_F(CalculatorTest, CpmVersionDecidesAllocationVectorBits) {
    calc.ChooseAlvBits(1);  // disabled under 2.x
    EXPECT_EQ(calc.AlvBitsIndex(), 0);
    // Moving to 3.x selects two bits per block by itself, and 243 * 2 = 486 bits round up to 61
    // bytes. One bit can still be chosen there, but going back to 2.x forces it.
    calc.ChooseCpmVersion(2);
    EXPECT_EQ(calc.AlvBitsIndex(), 1);
    EXPECT_TRUE(calc.AlvBitsEnabled(1));
    EXPECT_EQ(calc.Results().ALVsize, "(61) 0x3D");
    calc.ChooseAlvBits(0);
    EXPECT_EQ(calc.Results().ALVsize, "(31) 0x1F");
    calc.ChooseAlvBits(1);
    calc.ChooseCpmVersion(1);
    EXPECT_EQ(calc.AlvBitsIndex(), 0);
    EXPECT_FALSE(calc.AlvBitsEnabled(1));
    EXPECT_EQ(calc.Results().ALVsize, "(31) 0x1F");
    calc.ChooseCpmVersion(0);  // 1.x cannot be chosen
    EXPECT_EQ(calc.CpmVersionIndex(), 1);
}

// A permanent drive needs no check vector in either version, but CKS says so differently: 0x8000
// under 3.x and 0 under 2.x. Clearing the flag brings back 64 entries / 4 = 16.
TEST_F(CalculatorTest, PermanentDrive) {
    calc.ChooseCpmVersion(2);
    calc.SetPermanent(true);
    EXPECT_EQ(calc.Results().CKS, "(32768) 0x8000");
    EXPECT_EQ(calc.Results().CSVsize, "(0) 0x00");
    calc.ChooseCpmVersion(1);
    EXPECT_EQ(calc.Results().CKS, "(0) 0x00");
    EXPECT_EQ(calc.Results().CSVsize, "(0) 0x00");
    EXPECT_EQ(calc.Results().DRM, "(63) 0x3F");
    calc.SetPermanent(false);
    EXPECT_EQ(calc.Results().CKS, "(16) 0x10");
}

// Position 5 is 192 entries, which fill 6 blocks of 1024 bytes and so set six bits, 0xFC. A new
// block size drops that choice for its own default: 256 entries at 4096 bytes take two blocks,
// 0xC0.
TEST_F(CalculatorTest, BlockSizeChangeResetsDirectoryEntries) {
    calc.ChooseDirEntries(5);
    EXPECT_EQ(calc.Results().DRM, "(191) 0xBF");
    EXPECT_EQ(calc.Results().ALV[0], "(11111100) 0xFC");
    calc.ChooseBlockSize(2);
    EXPECT_EQ(calc.DirEntryItems().at(calc.DirEntriesIndex()), "256");
    EXPECT_EQ(calc.Results().DRM, "(255) 0xFF");
    EXPECT_EQ(calc.Results().ALV[0], "(11000000) 0xC0");
    EXPECT_EQ(calc.Results().BSH, "(5) 0x05");
}

TEST_F(CalculatorTest, ZeroBasedTable) {
    calc.ChooseBase(0);
    EXPECT_EQ(calc.Results().Block.substr(0, 15), "PXLT=0,6,12,18,");
}

// A geometry whose data tracks hold more records than a signed 32-bit count
// is refused like an out-of-range value, whichever input completes it.
TEST_F(CalculatorTest, GeometryTooLargeToCountIsRefused) {
    calc.EditText(TextBox::ReservedTracks, "0");
    calc.EditText(TextBox::TotalTracks, "32767");
    calc.ChooseSectorSize(2);
    // 32767 * 16383 * 4 = 2147287044 records, just under the signed 32-bit limit of 2147483647.
    calc.EditText(TextBox::PhysSPT, "16383");
    EXPECT_FALSE(IsRed(TextBox::PhysSPT));
    const uint64_t generation = calc.ResultsGeneration();
    calc.EditText(TextBox::PhysSPT, "32767");
    EXPECT_TRUE(IsRed(TextBox::PhysSPT));
    EXPECT_EQ(calc.Vars().PhysSPT, 16383);
    EXPECT_EQ(calc.ResultsGeneration(), generation);

    calc.ChooseSectorSize(3);  // 1024-byte sectors would double the count
    EXPECT_TRUE(calc.SectorSizeRefused());
    // The selection returns to the last accepted size, so the list and Vars() agree after a
    // refusal.
    EXPECT_EQ(calc.SectorSizeItems().at(calc.SectorSizeIndex()), "512");
    EXPECT_EQ(calc.Vars().SectorSize, 512);
    EXPECT_EQ(calc.ResultsGeneration(), generation);

    calc.ChooseSectorSize(1);
    EXPECT_FALSE(calc.SectorSizeRefused());
    EXPECT_EQ(calc.Vars().SectorSize, 256);
    // The LL suffix is needed for the byte size below, 137426370816, which would overflow a 32-bit
    // product.
    EXPECT_EQ(calc.Results().TotalSectors, std::to_string(32767LL * 16383 * 2));
    EXPECT_EQ(calc.Results().DiskSize, std::to_string(32767LL * 16383 * 256));
}

}  // namespace
}  // namespace tolva
