// The image size and data tracks of a format: the presets' sizes through the dialog, and
// the formula's corners on its own, with the 32-bit limit on each of its steps.

#include "diskformats/disk_size.h"
#include "format_fixture.h"

namespace navo::testing {
namespace {

using DiskSizeTest = FormatTest;

TEST_F(DiskSizeTest, PresetsGiveTheirImageSizes) {
    struct Case {
        int Preset;
        const char* Size;
        const char* DataTracks;
    };
    const Case cases[] = {
        {1, "1474560", "160"},  {2, "256256", "77"},  {3, "473088", "77"},   {4, "4177920", "255"},
        {5, "536870912", "256"}, {6, "259072", "75"}, {11, "982528", "152"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Preset);
        Open(0);
        props.UserSelect(Ctl::comboDiskFormat, c.Preset);
        EXPECT_EQ(Text(Ctl::lblDiskSize), c.Size);
        EXPECT_EQ(Text(Ctl::lblDataTracks), c.DataTracks);
        EXPECT_EQ(props[Ctl::lblDiskSize].ForeColour, kColourBlack);
        EXPECT_EQ(Message(), "");
        EXPECT_EQ(props[Ctl::comboDiskFormat].ListIndex, c.Preset);
        props.ClickOK();
        EXPECT_EQ(props.NewDiskSize, std::stoi(c.Size));
    }
}

TEST(DiskSizeFormula, ZonesPrePostAndRange) {
    ZoneSizeInputs z26{26, 128, 128, 0, 0, 0, 0};
    DiskSizeInputs homo{77, 1, 1, 1, 0, 0, z26, z26, z26, false, false};
    struct Case {
        const char* What;
        DiskSizeInputs In;
        std::optional<int32_t> Bytes;
        int64_t DataTracks;
    };
    auto with = [&](auto change) {
        DiskSizeInputs in = homo;
        change(in);
        return in;
    };
    const Case cases[] = {
        {"homogeneous 77 x 26 x 128", homo, 256256, 77},
        {"the same in three zones", with([](auto& in) { in.Heterogeneous = true; }), 256256, 75},
        {"track 0 counts its own 26 sectors",
         with([](auto& in) {
             in.Heterogeneous = true, in.SystemCount = 0, in.Data.SectorsPerTrack = 48;
         }),
         76 * 48 * 128 + 26 * 128, 76},
        {"pre/postambles of 0 with 512-byte sectors",
         with([](auto& in) {
             in.UsePrePost = true, in.Data = {32, 128, 512, 0, 0, 0, 0};
         }),
         77 * 8 * 512, 77},
        {"30 sectors count 7 physical",
         with([](auto& in) {
             in.UsePrePost = true, in.Data = {30, 128, 512, 0, 0, 0, 0};
         }),
         77 * 7 * 512, 77},
        {"disk preamble once, with Use Pre/Post",
         with([](auto& in) { in.UsePrePost = true, in.DiskPreamble = 256; }), 256256 + 256, 77},
        {"disk preamble ignored without it", with([](auto& in) { in.DiskPreamble = 256; }), 256256, 77},
        {"sector and track framing",
         with([](auto& in) {
             in.UsePrePost = true, in.Data = {26, 128, 128, 1, 2, 10, 20};
         }),
         77 * (26 * 131 + 30), 77},
        {"2^31 bytes is out of range",
         with([](auto& in) {
             in.Cylinders = 256, in.Heads = 8, in.Data = {64, 16384, 16384, 0, 0, 0, 0};
         }),
         std::nullopt, 0},
        {"7 x 2^28 bytes fits",
         with([](auto& in) {
             in.Cylinders = 256, in.Heads = 7, in.Data = {64, 16384, 16384, 0, 0, 0, 0};
         }),
         7 << 28, 1792},
        {"six-digit fields everywhere",
         with([](auto& in) {
             in.Cylinders = 999999, in.Heads = 999999, in.UsePrePost = true;
             in.Data = {999999, 1, 999999, 999999, 999999, 999999, 999999};
         }),
         std::nullopt, 0},
        {"physical below logical", with([](auto& in) { in.Data.PhysicalSize = 64; }), std::nullopt, 0},
        // Every step of the formula keeps to 32 bits, also where the final sum would fit.
        {"more special tracks than tracks, within range",
         with([](auto& in) {
             in.Heterogeneous = true, in.Cylinders = 1, in.Track0Count = 2, in.SystemCount = 0;
         }),
         26 * 128, -1},
        {"100000 track-0 tracks of 26 x 1024 on a one-track disk",
         with([](auto& in) {
             in.Heterogeneous = true, in.Cylinders = 1, in.Track0Count = 100000, in.SystemCount = 0;
             in.Data = in.Track0 = in.System = {26, 1024, 1024, 0, 0, 0, 0};
         }),
         std::nullopt, 0},
        {"an unused track-0 zone's sectors times their size",
         with([](auto& in) {
             in.Heterogeneous = true, in.Track0Count = 0, in.Track0 = {999999, 4096, 4096, 0, 0, 0, 0};
         }),
         std::nullopt, 0},
        {"the track count alone, on empty tracks",
         with([](auto& in) { in.Cylinders = 999999, in.Heads = 999999, in.Data.SectorsPerTrack = 0; }),
         std::nullopt, 0},
        {"a track's stored sectors before its negative preamble",
         with([](auto& in) {
             in.UsePrePost = true, in.Cylinders = 1, in.Data = {65536, 1, 1, 32767, 0, -999999, 0};
         }),
         std::nullopt, 0},
        {"the disk preamble before a negative postamble",
         with([](auto& in) {
             in.UsePrePost = true, in.Cylinders = 1, in.DiskPreamble = 999999, in.DiskPostamble = -999999;
             in.Data = {65536, 1, 1, 32766, 0, -434465, 0};
         }),
         std::nullopt, 0},
        {"the same disk without its preamble fits",
         with([](auto& in) {
             in.UsePrePost = true, in.Cylinders = 1, in.Data = {65536, 1, 1, 32766, 0, -434465, 0};
         }),
         2146983647, 1},
        {"an unused zone's sizes do not matter", with([](auto& in) { in.Track0.LogicalSize = 0; }), 256256, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const auto size = ComputeDiskSize(c.In);
        EXPECT_EQ(size.has_value(), c.Bytes.has_value());
        if (!size || !c.Bytes) continue;
        EXPECT_EQ(size->Bytes, *c.Bytes);
        EXPECT_EQ(size->DataTracks, c.DataTracks);
    }
}

TEST_F(DiskSizeTest, NoSizeShowsMinusOneInRedAndBlocksOk) {
    Open(0);
    props.UserSelect(Ctl::comboDiskFormat, 5);  // SIMhd512
    props.UserText(Ctl::lstLogSecSize, "16384");
    props.UserText(Ctl::comboPhySecSize, "16384");
    props.UserText(Ctl::txtSectorsPerTrack, "64");
    props.UserText(Ctl::txtHeads, "8");  // 2^31
    EXPECT_EQ(Text(Ctl::lblDiskSize), "-1");
    EXPECT_EQ(props[Ctl::lblDiskSize].ForeColour, kColourRed);
    EXPECT_EQ(props.NewDiskSize, -1);
    EXPECT_EQ(Message(), "0 < Calculated Disk Size < 2G\r\n");
    props.UserText(Ctl::txtHeads, "7");
    EXPECT_EQ(Text(Ctl::lblDiskSize), "1879048192");
    EXPECT_EQ(props[Ctl::lblDiskSize].ForeColour, kColourBlack);

    // The zone model's click shows the size even when the checks fail.
    props.UserText(Ctl::lstLogSecSize, "8192");
    props.UserText(Ctl::comboPhySecSize, "4096");
    EXPECT_EQ(Text(Ctl::lblDiskSize), "");
    props.UserSelect(Ctl::comboHomoHetero, 0);
    EXPECT_EQ(Text(Ctl::lblDiskSize), "-1");
    EXPECT_EQ(props[Ctl::lblDiskSize].ForeColour, kColourRed);
}

TEST_F(DiskSizeTest, ARecordWithoutASizeIsRefusedWhateverRanLast) {
    // A preset fills the pre/postambles, so the last pass of the loading is the zone
    // colours' pass, which computes no size.
    for (int preset : {0, 2}) {
        SCOPED_TRACE(preset);
        DriveRecord& r = drives[0];
        r.DiskFormat = static_cast<int16_t>(preset);
        r.Heads = 8, r.Cylinders = 256, r.SectorsPerTrack = 64, r.FormatType = 0;
        r.LogSecSize = r.PhySecSize = 16384;
        Open(0);
        EXPECT_EQ(Text(Ctl::lblDiskSize), "-1");
        EXPECT_TRUE(Red(Ctl::lblDiskSize));
        props.ClickOK();
        EXPECT_FALSE(props.Hidden());
    }
}

}  // namespace
}  // namespace navo::testing
