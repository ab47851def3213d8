// "Main Properties" off screen: red fields while typing, the "Error in Input" lines on OK,
// and what OK and Save take.
#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include "core/util/ui/text_box_colours.h"
#include "mainwindow/ui/dialog_main_properties.h"
#include "testkit/fake_platform.h"

namespace navo {
namespace {

using testing::FakePlatform;

// The settings and the memory's common pages the dialog edits.
struct Edited {
    MainSettings s;
    uint8_t commonStart = 0xC0;
    uint8_t commonEnd = 0xFA;
    MainPropValues values{s, commonStart, commonEnd};
};

bool ShownRed(const QLineEdit* box) {
    return box->palette().color(QPalette::Text) == ColourFromBgr(kColourRed);
}

TEST(MainPropertiesDialog, RedFieldsAndTheErrorInInputLines) {
    FakePlatform host;
    Edited e;
    MainSettings& s = e.s;
    int saves = 0;
    DialogSetMainProp d(host, e.values, 72, [&] { ++saves; });
    EXPECT_EQ(d.Field(MainPropField::BootSector)->text(), "6");
    EXPECT_EQ(d.findChild<QLabel*>("lblBootLength")->text(), "1");
    EXPECT_FALSE(ShownRed(d.Field(MainPropField::BootSector)));

    d.Field(MainPropField::BootSector)->setText("0");
    d.Field(MainPropField::CommonStart)->setText("100");
    EXPECT_TRUE(ShownRed(d.Field(MainPropField::BootSector)));
    EXPECT_TRUE(ShownRed(d.Field(MainPropField::CommonStart)));
    EXPECT_EQ(d.findChild<QLabel*>("lblBootSec")->text(), "0");
    d.OkClicked();
    ASSERT_EQ(host.Boxes.size(), 1u);
    EXPECT_EQ(host.Boxes[0].Title, "Error in Input");
    EXPECT_EQ(host.Boxes[0].Text,
              "1 <= Boot Sector <= 72\r\n1 <= Common Start <= 0xff (255)\r\n");
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(s.BootSector, 6u);
    d.SaveClicked();
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(host.Boxes.size(), 2u);
}

TEST(MainPropertiesDialog, OkAndSaveTakeTheFields) {
    FakePlatform host;
    Edited e;
    MainSettings& s = e.s;
    int saves = 0;
    DialogSetMainProp d(host, e.values, 26, [&] { ++saves; });
    d.Field(MainPropField::BootSector)->setText("1");
    d.Field(MainPropField::BootLength)->setText("1A");
    d.Field(MainPropField::CommonStart)->setText("00C0");
    d.OkClicked();
    EXPECT_TRUE(host.Boxes.empty());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(s.BootSector, 1u);
    EXPECT_EQ(s.BootLength, 0x1Au);
    EXPECT_EQ(saves, 0);

    DialogSetMainProp again(host, e.values, 26, [&] { ++saves; });
    again.Field(MainPropField::BootBank)->setText("3");
    again.SaveClicked();
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(s.BootBank, 3);
}

}  // namespace
}  // namespace navo
