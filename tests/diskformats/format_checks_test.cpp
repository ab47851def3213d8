// The live checks: which fields turn red, and the message OK shows for them (rule texts
// in table order, each ended by CR LF, limits 256 or 65536).

#include <functional>

#include "format_fixture.h"

namespace navo::testing {
namespace {

class FormatChecksTest : public FormatTest {
protected:
    // A homogeneous format of 77 x 1 x 26 sectors of 128 bytes on drive B:.
    void SetUp() override {
        DriveRecord& r = drives[2];
        r.Cylinders = 77, r.Heads = 1, r.SectorsPerTrack = 26, r.SectorsPerTrack0 = 26, r.SectorsPerSystemTrack = 26;
        r.NumberOfTrack0 = 0, r.NumberOfSystemTrack = 0;
        Open(2);
        ASSERT_EQ(Message(), "");
    }
    void Type(std::initializer_list<std::pair<Ctl, const char*>> edits) {
        for (const auto& [c, text] : edits) props.UserText(c, text);
    }
    std::vector<Ctl> RedFields() const {
        std::vector<Ctl> red;
        for (std::size_t i = 0; i < kDrivePropsControlCount; ++i)
            if (props[static_cast<Ctl>(i)].ForeColour == kColourRed) red.push_back(static_cast<Ctl>(i));
        return red;
    }
};

TEST_F(FormatChecksTest, RulesMarkTheirFieldsAndOkListsTheirTexts) {
    struct Case {
        const char* What;
        std::function<void(DrivePropsModel&)> Edit;
        std::vector<Ctl> Red;
        std::string Message;
    };
    using C = Ctl;
    const Case cases[] = {
        {"empty data SPT", [](auto& p) { p.UserText(C::txtSectorsPerTrack, ""); }, {C::txtSectorsPerTrack},
         "1 <= Sectors Per Track <= 256\r\nSPT must be MOD Physical sector size / Logical\r\n"},
        {"256 sectors pass, 257 do not", [](auto& p) { p.UserText(C::txtSectorsPerTrack0, "257"); },
         {C::txtSectorsPerTrack0},
         "0 <= SPT Track 0 <= 256\r\nSPT0 must be MOD Physical sector size / Logical\r\n"},
        {"16 bit limit", [](auto& p) {
             p.UserCheck(C::chk16bit, 1);
             p.UserText(C::txtSectorsPerTrack, "65536");
             p.UserText(C::txtSectorsPerSystemTrack, "65537");
         },
         {C::txtSectorsPerSystemTrack},
         "0 <= SPT System Track <= 65536\r\nSPsysT must be MOD Physical sector size / Logical\r\n"},
        {"heads +2 pass", [](auto& p) { p.UserText(C::txtHeads, "+2"); }, {}, ""},
        {"heads with a blank", [](auto& p) { p.UserText(C::txtHeads, "2 "); }, {C::txtHeads},
         "1 <= Heads <= 256\r\n"},
        {"256 heads pass", [](auto& p) { p.UserText(C::txtHeads, "256"); }, {}, ""},
        {"0 sectors in track 0 and system zones pass",
         [](auto& p) {
             p.UserText(C::txtSectorsPerTrack0, "0");
             p.UserText(C::txtSectorsPerSystemTrack, "0");
         },
         {}, ""},
        {"0 sectors in the data zone", [](auto& p) { p.UserText(C::txtSectorsPerTrack, "0"); },
         {C::txtSectorsPerTrack},
         "1 <= Sectors Per Track <= 256\r\nSPT must be MOD Physical sector size / Logical\r\n"},
        {"physical smaller than logical",
         [](auto& p) {
             p.UserText(C::comboPhySecSize, "256");
             p.UserText(C::lstLogSecSize, "512");
         },
         {C::txtSectorsPerTrack, C::lstLogSecSize, C::comboPhySecSize},
         "1 <= Sectors Per Track <= 256\r\nSPT must be MOD Physical sector size / Logical\r\n"
         "0< Sector Size >= 16384\r\n"
         "Physical Sector Size must be >= Logical Sector Size\r\n0< Physical Sector Size >= 16384\r\n"
         "Physical size must be modulo logical size\r\n"},
        {"26 sectors of 256 in 1024", [](auto& p) {
             p.UserText(C::comboPhySecSize, "1024");
             p.UserText(C::lstLogSecSize, "256");
         },
         {C::txtSectorsPerTrack, C::lstLogSecSize, C::comboPhySecSize},
         "1 <= Sectors Per Track <= 256\r\nSPT must be MOD Physical sector size / Logical\r\n"
         "0< Sector Size >= 16384\r\n"
         "Physical Sector Size must be >= Logical Sector Size\r\n0< Physical Sector Size >= 16384\r\n"
         "Physical size must be modulo logical size\r\n"},
        {"physical not a multiple of logical", [](auto& p) { p.UserText(C::comboPhySecSizeSYS, "200"); },
         {C::lstLogSecSizeSYS, C::comboPhySecSizeSYS},
         "0< Sector Size SYS >= 16384\r\n"
         "Physical Sector Size SYS must be >= Logical Sector Size\r\n0< Physical Sector Size SYS >= 16384\r\n"
         "Physical size must be modulo logical size\r\n"},
        {"a size above 16384", [](auto& p) { p.UserText(C::lstLogSecSizeT0, "32768"); },
         {C::txtSectorsPerTrack0, C::lstLogSecSizeT0, C::comboPhySecSizeT0},
         "0 <= SPT Track 0 <= 256\r\nSPT0 must be MOD Physical sector size / Logical\r\n"
         "0< Sector Size T0 >= 16384\r\n"
         "Physical Sector Size T0 must be >= Logical Sector Size\r\n0< Physical Sector Size T0 >= 16384\r\n"
         "Physical size must be modulo logical size\r\n"},
        {"negative track-0 count within the tracks",
         [](auto& p) {
             p.UserText(C::txtNumberOfTrack0, "-1");
             p.UserText(C::txtNumberOfSystemTrack, "1");
         },
         {C::txtNumberOfTrack0, C::txtNumberOfSystemTrack, C::txtCylinders, C::txtHeads},
         "1 <= Heads <= 256\r\n1 <= Cylinders <= 256\r\n"
         "0 <= Number of Track 0 <= (Cylinders * Heads)-SystemTracks\r\n"
         "0 <= Number of System Track <= (Cylinders * Heads)-Track0\r\n"},
        {"more zone tracks than tracks, listed heads first",
         [](auto& p) {
             p.UserText(C::txtCylinders, "1");
             p.UserText(C::txtNumberOfTrack0, "1");
             p.UserText(C::txtNumberOfSystemTrack, "1");
         },
         {C::txtNumberOfTrack0, C::txtNumberOfSystemTrack, C::txtCylinders, C::txtHeads},
         "1 <= Heads <= 256\r\n1 <= Cylinders <= 256\r\n"
         "0 <= Number of Track 0 <= (Cylinders * Heads)-SystemTracks\r\n"
         "0 <= Number of System Track <= (Cylinders * Heads)-Track0\r\n"},
        {"a negative preamble", [](auto& p) { p.UserText(C::txtDiskPreAmble, "-5"); }, {C::txtDiskPreAmble},
         "Disk preamble must be decimal(and reasonable)\r\n"},
        {"seven digits and a sign",
         [](auto& p) {
             p.UserText(C::txtTrackPostAmbleSYS, "1234567");
             p.UserText(C::txtSectorPreAmble, "+12");
         },
         {C::txtTrackPostAmbleSYS}, "System Track postamble must be decimal(and reasonable)\r\n"},
        {"two red fields in table order, whatever the order of editing",
         [](auto& p) {
             p.UserText(C::txtTrackPreAmble, "x");
             p.UserText(C::txtDiskPostAmble, "y");
         },
         {C::txtDiskPostAmble, C::txtTrackPreAmble},
         "Disk postamble must be decimal(and reasonable)\r\nTrack preamble must be decimal(and reasonable)\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Open(2);
        c.Edit(props);
        std::vector<Ctl> expected = c.Red;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(RedFields(), expected);
        EXPECT_EQ(Message(), c.Message);
    }
}

TEST_F(FormatChecksTest, FailingPassBlanksTheSizeButNotAMultipleWarning) {
    props.UserText(Ctl::comboPhySecSize, "1024");
    props.UserText(Ctl::lstLogSecSize, "512");
    props.UserText(Ctl::lstLogSecSize, "256");  // 26 is no multiple of 4: red, yet no blocking rule
    EXPECT_EQ(Text(Ctl::lblDiskSize), "512512");  // 77 x 26 x 256
    const int32_t size = props.NewDiskSize;
    props.UserText(Ctl::lstLogSecSize, "2048");
    EXPECT_EQ(Text(Ctl::lblDiskSize), "");
    EXPECT_EQ(props.NewDiskSize, size);
    EXPECT_EQ(Text(Ctl::lblTracks), "77");
    props.UserText(Ctl::txtHeads, "x");
    EXPECT_EQ(Text(Ctl::lblTracks), "");
}

TEST_F(FormatChecksTest, BootFieldsCountOnDriveAOnly) {
    // Drive B: whatever the boot boxes hold, they are black after a pass and never listed.
    props.UserText(Ctl::txtBootSector, "ZZ");
    props.UserText(Ctl::txtBootBank, "10");
    EXPECT_FALSE(Red(Ctl::txtBootSector));
    EXPECT_TRUE(Red(Ctl::txtBootBank));
    EXPECT_EQ(Message(), "");
    props.ClickOK();
    EXPECT_TRUE(props.Hidden());

    drives[1] = drives[2];
    Open(1);
    props.UserText(Ctl::txtBootSector, "6");
    props.UserText(Ctl::txtBootLength, "15");  // 6 + 21 - 1 = 26
    EXPECT_EQ(Message(), "");
    EXPECT_EQ(Text(Ctl::lblBootLength), "21");
    props.UserText(Ctl::txtBootLength, "16");
    EXPECT_EQ(Text(Ctl::lblBootLength), "22");
    EXPECT_TRUE(Red(Ctl::txtBootSector) && Red(Ctl::txtBootLength) && Red(Ctl::txtSectorsPerTrack));
    EXPECT_EQ(Message(),
              "1 <= Sectors Per Track <= 256\r\nSPT must be MOD Physical sector size / Logical\r\n"
              "1 <= Boot Sector <= SPT of Track 0\r\n1 <= Boot Sector + Boot Length <= SPT of Track 0\r\n");
    // In three zones the boot track is track 0.
    props.UserSelect(Ctl::comboHomoHetero, 1);
    props.UserText(Ctl::txtSectorsPerTrack0, "64");
    props.UserText(Ctl::txtNumberOfTrack0, "1");
    EXPECT_FALSE(Red(Ctl::txtSectorsPerTrack));
    EXPECT_FALSE(Red(Ctl::txtBootLength));

    props.UserText(Ctl::txtBootBank, "10");
    EXPECT_TRUE(Red(Ctl::txtBootBank));
    EXPECT_EQ(Message(), "1 <= Boot Bank <= 0xf (15)\r\n");
    props.UserText(Ctl::txtBootBank, "0");
    props.UserText(Ctl::txtBootExecAddress, "10000");
    EXPECT_EQ(Message(), "0 <= Boot Execute Address <= 0xffff (65535)\r\n");
    props.UserText(Ctl::txtBootExecAddress, "FFFF");
    props.UserText(Ctl::txtBootSector, "FFFF");
    EXPECT_EQ(Text(Ctl::lblBootSector), "65535");
}

}  // namespace
}  // namespace navo::testing
