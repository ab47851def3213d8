// The new disk image dialog: its fields, raw images, IMD images and their refusals, and
// what a cancel or a failure leaves on disk.

#include <regex>

#include "diskformats/disk_format_texts.h"
#include "diskformats/new_disk_model.h"
#include "format_fixture.h"

namespace navo::testing {
namespace {

// Runs the drive properties dialog headless: the given edits, then OK (or Cancel).
struct ScriptedProps : DrivePropsPresenter {
    // Plays the whole life of the window inside one call, so the code that asked for the dialog
    // finds its result ready on return. Load fills the fields that Edit then changes, so it has to
    // come first. An empty Edit sends the loaded values straight to OK.
    void ShowDriveProps(DrivePropsModel& p) override {
        p.Load();
        if (Edit) Edit(p);
        if (Accept) p.ClickOK();
        if (!p.Hidden()) p.ClickCancel();  // a refused OK leaves only Cancel
        p.Unload({});
        ++Shown;
    }
    std::function<void(DrivePropsModel&)> Edit;
    bool Accept = true;
    int Shown = 0;
};

// The dialog under test shares the fixture's drive records, so a test changes drives[0] and the
// next click or check sees it. A finished image closes the dialog, and a test that needs a second
// one calls Load again.
class NewDiskTest : public FormatTest {
protected:
    void SetUp() override {
        dlg.Version = "1.2.3";
        // A fixed time gives each image the same header, so the header length taken from one image
        // can be used to check the size of another.
        dlg.Now = [] { return std::time_t{1700000000}; };
        dlg.Load();
    }
    // The template: 77 x 1 x 26 sectors of 128 bytes, 500 kHz FM, homogeneous.
    void Ibm3740Template() {
        // Record 0 is the template for new images, not a real drive. It is reset first so that
        // nothing from an earlier change survives. The sector sizes are not set here: the 128
        // bytes come from the defaults of DriveRecord.
        DriveRecord& r = drives[0];
        r = DriveRecord{};
        r.Cylinders = 77, r.Heads = 1, r.FormatType = FormatHomogeneous, r.NumberOfTrack0 = r.NumberOfSystemTrack = 0;
        r.SectorsPerTrack = r.SectorsPerTrack0 = r.SectorsPerSystemTrack = 26;
        r.Kind = r.KindT0 = r.KindSYS = 8;
        r.Density = r.DensityT0 = r.DensitySys = 1;
        r.DiskFormatName = "IBM3740";
    }
    std::vector<uint8_t> CreateImd(const std::string& name) {
        // The file name is queued before the click, because the click asks for it and writes the
        // image before it returns.
        dialogs.Answers.push_back(dir.File(name));
        dlg.ClickCreateIMD();
        return dir.Read(name);
    }
    // Returns only the text of the check. An empty string means that the template and the fill
    // byte can be written as an IMD image.
    std::string ImdMessage() {
        std::string message;
        dlg.CheckIMDInputs(message);
        return message;
    }

    ScriptedProps presenter;
    // Declared after presenter, so presenter is built before the dialog receives it and is
    // destroyed after the dialog.
    NewDiskModel dlg{drives, props, presenter, host, &files};
};

TEST_F(NewDiskTest, OpensWithTheDefaultsAndParsesItsFields) {
    // 1440k is 1440 * 1024 = 1474560 bytes, and 0xE5 is 229. The labels show the parsed number in
    // decimal.
    EXPECT_EQ(dlg[NewDiskModel::DiskSizeBox].Text, "1440k");
    EXPECT_EQ(dlg.DiskSizeLabel(), "1474560");
    EXPECT_EQ(dlg[NewDiskModel::FillByteBox].Text, "0xE5");
    EXPECT_EQ(dlg.FillByteLabel(), "229");
    EXPECT_EQ(dlg.ImageSize, 1474560);
    EXPECT_EQ(dlg.FillValue, 229);

    struct Case {
        NewDiskModel::Box Box;
        const char* Text;
        int32_t Value;
        bool Valid;
    };
    // The limit is 512M = 512 * 1048576 = 536870912 bytes, the same as 524288k, so 524289k is just
    // over it and gives -1. A number that parses but is refused keeps its value: 200 is no
    // multiple of 128, and 256 does not fit in a byte. Zero is a valid fill byte but not a valid
    // size.
    const Case cases[] = {
        {NewDiskModel::DiskSizeBox, "512M", 536870912, true}, {NewDiskModel::DiskSizeBox, "512m", 536870912, true},
        {NewDiskModel::DiskSizeBox, "513M", -1, false},       {NewDiskModel::DiskSizeBox, "524289k", -1, false},
        {NewDiskModel::DiskSizeBox, "128", 128, true},        {NewDiskModel::DiskSizeBox, "200", 200, false},
        {NewDiskModel::DiskSizeBox, "0", 0, false},           {NewDiskModel::DiskSizeBox, "&H100", 256, true},
        {NewDiskModel::FillByteBox, "&HFF", 255, true},       {NewDiskModel::FillByteBox, "0xff", 255, true},
        {NewDiskModel::FillByteBox, "256", 256, false},       {NewDiskModel::FillByteBox, "0", 0, true},
        {NewDiskModel::FillByteBox, "x", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        dlg.UserText(c.Box, c.Text);
        EXPECT_EQ(c.Box == NewDiskModel::DiskSizeBox ? dlg.ImageSize : dlg.FillValue, c.Value);
        EXPECT_EQ(c.Box == NewDiskModel::DiskSizeBox ? dlg.DiskSizeLabel() : dlg.FillByteLabel(),
                  std::to_string(c.Value));
        EXPECT_EQ(dlg[c.Box].ForeColour == kColourBlack, c.Valid);
    }
    // An empty box has no text to colour, so the background turns red instead.
    dlg.UserText(NewDiskModel::DiskSizeBox, "");
    EXPECT_EQ(dlg[NewDiskModel::DiskSizeBox].BackColour, kColourRed);

    std::string message;
    // The fill byte box still holds the "x" of the last case, so both faults are reported, one
    // line each and the size first.
    EXPECT_FALSE(dlg.CheckRawInputs(message));
    EXPECT_EQ(message, "Bad Disk Size Value\r\nBad Fill Byte Value\r\n");
    dlg.ClickCreateRaw();
    EXPECT_EQ(BoxTitles(), std::vector<std::string>{"Error in Input"});
    // The inputs are checked before the save dialog is opened, so a refusal never asks for a file
    // name.
    EXPECT_TRUE(dialogs.Requests.empty());
    EXPECT_FALSE(dlg.Closed());
}

TEST_F(NewDiskTest, RawImageOfTheDefaultsIsE5AndClosesTheDialog) {
    dialogs.Answers.push_back(dir.File("new.img"));
    dlg.ClickCreateRaw();
    EXPECT_TRUE(host.Boxes.empty());
    EXPECT_TRUE(dlg.Closed());
    EXPECT_EQ(dir.Read("new.img"), std::vector<uint8_t>(1474560, 0xE5));
    // The image is the only file left in the directory, so no temporary file remains after a
    // successful write.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"new.img"});
    // The count is in sectors of 128 bytes: 1474560 / 128 = 11520.
    EXPECT_EQ(dlg.CountLabel(), "11520/1474560");
    EXPECT_EQ(dlg.Progress(), 100);
    ASSERT_EQ(dialogs.Requests.size(), 1u);
    EXPECT_EQ(dialogs.Requests[0].Title, "Save Disk Image File As");
}

TEST_F(NewDiskTest, CancelOrCloseWhileWritingKeepsTheOldFileAndTheDialog) {
    // The second pass uses the same dialog without a new Load, which also shows that a cancelled
    // write leaves it ready for another.
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox);
        dir.Write("old.img", {1, 2, 3});
        // With no minimum time between yields, the number of yields does not depend on the speed
        // of the machine. The 8 MB size leaves blocks to write after the third yield.
        dlg.YieldInterval = std::chrono::milliseconds(0);
        dlg.UserText(NewDiskModel::DiskSizeBox, "8m");
        int yields = 0;
        // This runs inside ClickCreateRaw, so the cancel arrives in the middle of the write. There
        // it stops the writing; the same click closes the dialog when nothing is being written, as
        // the end of the test shows.
        host.OnYield = [&] {
            EXPECT_FALSE(dlg.CreateEnabled());
            if (++yields == 3) closeBox ? dlg.CloseBox() : dlg.ClickCancel();
        };
        dialogs.Answers.push_back(dir.File("old.img"));
        dlg.ClickCreateRaw();
        // The callback holds references to the variables of this pass, so it must be gone before
        // they are.
        host.OnYield = nullptr;
        EXPECT_EQ(yields, 3);  // stopped at the next block
        EXPECT_FALSE(dlg.Closed());
        EXPECT_TRUE(dlg.CreateEnabled());
        EXPECT_EQ(dlg.CountLabel(), "");
        EXPECT_EQ(dlg.Progress(), 0);
        // The old bytes survive and no second file is left, so the target is not touched until the
        // new image is complete.
        EXPECT_EQ(dir.Read("old.img"), (std::vector<uint8_t>{1, 2, 3}));
        EXPECT_EQ(dir.Names(), std::vector<std::string>{"old.img"});
    }
    // Without a file name nothing happens.
    dlg.ClickCreateRaw();
    EXPECT_FALSE(dlg.Closed());
    dlg.ClickCancel();
    EXPECT_TRUE(dlg.Closed());
}

TEST_F(NewDiskTest, AFailedWriteReportsAndKeepsTheDialogOpen) {
    // A directory that holds a file cannot be replaced by a file, so the write fails whatever
    // rights the test runs with.
    std::filesystem::create_directory(dir.Path() / "disk.img");
    dir.Write("disk.img/inside", {7});
    dialogs.Answers.push_back(dir.File("disk.img"));
    dlg.ClickCreateRaw();
    ASSERT_EQ(BoxTitles(), std::vector<std::string>{"File Error creating Disk Image"});
    EXPECT_NE(host.Boxes[0].Text.find(" was generated by WriteRawImage\r\n"), std::string::npos);
    EXPECT_FALSE(dlg.Closed());
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"disk.img"});

    Ibm3740Template();
    // Emptied so that the next check sees only the box of the IMD attempt.
    host.Boxes.clear();
    dialogs.Answers.push_back(dir.File("disk.img"));
    dlg.ClickCreateIMD();
    EXPECT_EQ(BoxTitles(), std::vector<std::string>{"File Error creating IMD Image"});
    EXPECT_FALSE(dlg.Closed());
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"disk.img"});
}

TEST_F(NewDiskTest, SizeFromTheTemplateThroughTheDriveProperties) {
    // Entry 2 is the IBM3740 preset: 77 cylinders * 1 head * 26 sectors * 128 bytes = 256256.
    presenter.Edit = [](DrivePropsModel& p) { p.UserSelect(Ctl::comboDiskFormat, 2); };
    dlg.ClickDiskSize();
    EXPECT_EQ(props.DriveIndex, 0);
    EXPECT_EQ(dlg[NewDiskModel::DiskSizeBox].Text, "256256");
    EXPECT_EQ(dlg.ImageSize, 256256);
    EXPECT_EQ(drives[0].SectorsPerTrack, 26);

    // Another preset is picked but the dialog is cancelled, so the size taken before must stay.
    presenter.Accept = false;
    presenter.Edit = [](DrivePropsModel& p) { p.UserSelect(Ctl::comboDiskFormat, 1); };
    dlg.ClickDiskSize();
    EXPECT_EQ(dlg[NewDiskModel::DiskSizeBox].Text, "256256");

    // A format whose size cannot be computed cannot be accepted; a -1 would show red.
    props.NewDiskSize = -1;
    presenter.Accept = true;
    presenter.Edit = nullptr;
    // 8 * 256 * 64 * 16384 is 2 to the power of 31, one more than a signed 32-bit number can hold.
    drives[0].Heads = 8, drives[0].Cylinders = 256, drives[0].SectorsPerTrack = 64;
    drives[0].LogSecSize = drives[0].PhySecSize = 16384;
    drives[0].FormatType = 0;
    dlg.ClickDiskSize();
    EXPECT_EQ(props.DriveDialogResult, -1) << props[Ctl::lblDiskSize].Text << "|" << host.Boxes.size();
    dlg.UserText(NewDiskModel::DiskSizeBox, "-1");
    EXPECT_EQ(dlg[NewDiskModel::DiskSizeBox].ForeColour, kColourRed);
}

TEST_F(NewDiskTest, ImdImageOfAnEightInchFormat) {
    Ibm3740Template();
    const auto bytes = CreateImd("8in.imd");
    EXPECT_TRUE(dlg.Closed());
    const std::string text(bytes.begin(), bytes.end());
    // The byte 1A ends the text header of an IMD image, and the first track record follows it
    // directly.
    const std::size_t end = text.find('\x1A');
    ASSERT_NE(end, std::string::npos);
    const std::string header = text.substr(0, end + 1);
    EXPECT_TRUE(std::regex_match(header, std::regex("IMD Created by Navo Version 1\\.2\\.3\r\n"
                                                    "[A-Z][a-z][a-z] [0-3][0-9],20[0-9][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]"
                                                    "\r\nIBM3740\r\n\x1A")))
        << header;
    // A track takes 5 bytes of header, 26 sector numbers and 26 sectors of 1 type byte and 128
    // data bytes: 5 + 26 + 26 * 129 = 3385.
    ASSERT_EQ(bytes.size(), header.size() + 77u * 3385u);
    for (int t = 0; t < 77; ++t) {
        const uint8_t* rec = bytes.data() + header.size() + t * 3385;
        // The five bytes are mode, cylinder, head, sector count and size code. Size code 0 stands
        // for 128 bytes, and each step up doubles it.
        ASSERT_EQ((std::vector<uint8_t>(rec, rec + 5)), (std::vector<uint8_t>{0, static_cast<uint8_t>(t), 0, 26, 0}));
        for (int s = 0; s < 26; ++s) ASSERT_EQ(rec[5 + s], s + 1);
        for (int s = 0; s < 26; ++s) {
            // Type 1 is a sector stored in full. The sectors are not stored in the short form for
            // equal bytes, although they hold a single value.
            ASSERT_EQ(rec[31 + s * 129], 0x01);
            ASSERT_EQ(rec[32 + s * 129], 0xE5);
            ASSERT_EQ(rec[31 + s * 129 + 128], 0xE5);
        }
    }
    // Two heads: cylinder t \ 2, head t mod 2.
    drives[0].Heads = 2;
    dlg.Load();
    const auto two = CreateImd("two.imd");
    ASSERT_EQ(two.size(), header.size() + 154u * 3385u);
    // Track 101 lies on cylinder 101 / 2 = 50, head 1, since the heads alternate within a
    // cylinder.
    const uint8_t* rec = two.data() + header.size() + 101 * 3385;
    EXPECT_EQ(rec[1], 50);
    EXPECT_EQ(rec[2], 1);
}

TEST_F(NewDiskTest, ImdImageOfThreeZones) {
    DriveRecord& r = drives[0];
    r = DriveRecord{};
    r.Cylinders = 77, r.Heads = 1, r.FormatType = FormatHeterogeneous, r.NumberOfTrack0 = 1, r.NumberOfSystemTrack = 0;
    r.SectorsPerTrack0 = 26, r.LogSecSizeTrack0 = 128, r.PhySecSizeT0 = 128, r.KindT0 = 8, r.DensityT0 = 1;
    // 72 logical sectors of 128 bytes are 9216 bytes, which makes 18 physical sectors of 512. The
    // image counts physical sectors, so its tracks show 18 and size code 2.
    r.SectorsPerTrack = 72, r.LogSecSize = 128, r.PhySecSize = 512, r.Kind = 6, r.Density = 2;
    r.KindSYS = 0;  // no system tracks: not checked
    dlg.UserText(NewDiskModel::FillByteBox, "0");
    const auto bytes = CreateImd("zones.imd");
    ASSERT_TRUE(dlg.Closed());
    std::size_t at = std::string(bytes.begin(), bytes.end()).find('\x1A') + 1;
    EXPECT_EQ((std::vector<uint8_t>(bytes.begin() + at, bytes.begin() + at + 5)),
              (std::vector<uint8_t>{0, 0, 0, 26, 0}));
    at += 3385;
    for (int t = 1; t < 77; ++t) {
        ASSERT_EQ((std::vector<uint8_t>(bytes.begin() + at, bytes.begin() + at + 5)),
                  (std::vector<uint8_t>{5, static_cast<uint8_t>(t), 0, 18, 2}));
        // Skips the 5 header bytes, the 18 sector numbers and the type byte, and so reads the
        // first data byte, which must be the fill byte from the box.
        EXPECT_EQ(bytes[at + 5 + 18 + 1], 0);
        at += 5 + 18 + 18 * 513;
    }
    // The walk must end exactly at the last byte, so there is nothing after track 76.
    EXPECT_EQ(at, bytes.size());

    // Another zone model writes every track as a data track.
    r.FormatType = 2;
    // Both zones have a track count now, yet all 77 tracks must come out with the data layout of
    // 18 sectors of 512 bytes.
    r.NumberOfSystemTrack = 1;
    dlg.Load();
    const auto all = CreateImd("all.imd");
    const std::size_t header = std::string(all.begin(), all.end()).find('\x1A') + 1;
    EXPECT_EQ(all.size(), header + 77u * (5 + 18 + 18 * 513));
}

TEST_F(NewDiskTest, ImdRefusesWhatItCannotWrite) {
    struct Case {
        const char* What;
        std::function<void(DriveRecord&)> Change;
        std::string Message;
    };
    namespace t = format_texts;
    auto line = [](std::string_view s) { return std::string(s) + "\r\n"; };
    // Each case makes one change to a good template and gives the exact text expected, with the
    // lines in the order of the checks. The sector count must fit in a byte, so 255 passes and 256
    // does not. Sizes must be 128 times a power of two up to 8192, so 200 and 16384 fail with
    // different messages.
    const Case cases[] = {
        {"8 inch data zone", [](auto& r) { r.Kind = 2; }, line(t::kImdDataTexts.Clock)},
        {"density Don't Care", [](auto& r) { r.Density = 0; }, line(t::kImdDataTexts.Density)},
        {"zone tracks equal to all tracks", [](auto& r) { r.NumberOfTrack0 = 70, r.NumberOfSystemTrack = 7; },
         line(t::kImdTotalTracks)},
        {"256 cylinders, 3 heads", [](auto& r) { r.Cylinders = 256, r.Heads = 3; },
         line(t::kImdCylinders) + line(t::kImdHeads)},
        {"255 sectors and 8192 bytes pass", [](auto& r) { r.SectorsPerTrack = 255, r.PhySecSize = r.LogSecSize = 8192; },
         ""},
        {"256 sectors", [](auto& r) { r.SectorsPerTrack = 256; }, line(t::kImdDataTexts.Spt)},
        {"16384 bytes", [](auto& r) { r.PhySecSize = r.LogSecSize = 16384; }, line(t::kImdDataTexts.SectorSize)},
        {"200 bytes", [](auto& r) { r.PhySecSize = r.LogSecSize = 200; }, line(t::kImdDataTexts.SizeCode)},
        {"logical 0", [](auto& r) { r.LogSecSize = 0; }, line(t::kImdDataTexts.LogicalSize)},
        {"logical above physical", [](auto& r) { r.LogSecSize = 256; }, line(t::kImdDataTexts.LogicalSize)},
        {"no sectors", [](auto& r) { r.SectorsPerTrack = 0; }, line(t::kImdDataTexts.SectorCount)},
        {"negative zone tracks", [](auto& r) { r.NumberOfTrack0 = -1; }, line(t::kImdNegativeTracks)},
        {"track-0 zone of three zones",
         [](auto& r) {
             // Three faults in one zone give three lines, which shows that the check does not stop
             // at the first.
             r.FormatType = 1, r.NumberOfTrack0 = 1, r.SectorsPerTrack0 = 300, r.KindT0 = 2, r.DensityT0 = 0;
         },
         line(t::kImdTrack0Texts.Spt) + line(t::kImdTrack0Texts.Clock) + line(t::kImdTrack0Texts.Density)},
        {"system zone unused in one zone", [](auto& r) { r.NumberOfSystemTrack = 1, r.KindSYS = 2; }, ""},
        {"system zone of three zones",
         [](auto& r) { r.FormatType = 1, r.NumberOfSystemTrack = 1, r.KindSYS = 2, r.PhySecSizeSYS = 100; },
         line(t::kImdSystemTexts.SizeCode) + line(t::kImdSystemTexts.Clock)},
        {"system zone's logical size", [](auto& r) { r.FormatType = 1, r.NumberOfSystemTrack = 1, r.LogSecSizeSystemTrack = 256; },
         line(t::kImdSystemTexts.LogicalSize)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // The template is set again for each case, so the changes of one do not reach the next.
        Ibm3740Template();
        c.Change(drives[0]);
        EXPECT_EQ(ImdMessage(), c.Message);
    }
    Ibm3740Template();
    dlg.UserText(NewDiskModel::FillByteBox, "x");
    EXPECT_EQ(ImdMessage(), "Bad Fill Byte Value\r\n");
    dlg.ClickCreateIMD();
    EXPECT_EQ(BoxTitles(), std::vector<std::string>{"Error in Input"});
    EXPECT_TRUE(dialogs.Requests.empty());
}

TEST_F(NewDiskTest, FormatNameCannotEndOrBreakTheHeader) {
    Ibm3740Template();
    // The literal is split after 1A because the B would otherwise be read as another hex digit.
    drives[0].DiskFormatName = "A\x1A" "B\r\n\tC\xC3\xA9\xE2\x82\xAC\x7F";
    const auto bytes = CreateImd("name.imd");
    const std::string text(bytes.begin(), bytes.end());
    // The name is the third line, so the search skips two line ends.
    const std::size_t line = text.find("\r\n", text.find("\r\n") + 2) + 2;
    // Control characters, 7F and the euro sign each become one "?", so the name cannot end the
    // header early or add a line. The accented e has the code E9 and comes out as 69, the letter
    // i.
    EXPECT_EQ(text.substr(line, 13), "A?B???Ci??\r\n\x1A");
}

}  // namespace
}  // namespace navo::testing
