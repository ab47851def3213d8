// The captions of the "Drive Properties" menu items.

#include <gtest/gtest.h>

#include "diskformats/drive_menu_caption.h"

namespace navo {
namespace {

TEST(DriveMenuCaption, LetterNameAndGeometryByZoneModel) {
    DriveRecord r;
    r.DiskFormatName = "PC1440";
    EXPECT_EQ(DrivePropsMenuCaption(1, r, false), "A: PC1440 ...");
    EXPECT_EQ(DrivePropsMenuCaption(1, r, true), "A: PC1440 - hds=2; cyl=80; LSPT=72; LSCTsz=128; Ord=0; ORide=False ...");
    r.DiskFormatName = "Jade50SSDD";
    r.FormatType = FormatHeterogeneous;
    r.Heads = 1, r.Cylinders = 77, r.SectorsPerTrack0 = 26, r.SectorsPerSystemTrack = 50, r.SectorsPerTrack = 51;
    r.LogSecSizeTrack0 = 128, r.LogSecSizeSystemTrack = 256, r.LogSecSize = 512, r.Order = 2, r.OverRideBios = true;
    EXPECT_EQ(DrivePropsMenuCaption(16, r, true),
              "P: Jade50SSDD - hds=1; cyl=77; LSPT=26,50,51; LSCTsz=128,256,512; Ord=2; ORide=True ...");
    r.FormatType = 2;  // any other model lays every track out like the data zone
    EXPECT_EQ(DrivePropsMenuCaption(2, r, true), "B: Jade50SSDD - hds=1; cyl=77; LSPT=51; LSCTsz=512; Ord=2; ORide=True ...");
}

}  // namespace
}  // namespace navo
