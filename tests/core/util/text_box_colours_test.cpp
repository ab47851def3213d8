#include "core/util/ui/text_box_colours.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>

namespace navo {
namespace {

TEST(TextBoxColours, ColourFromBgr) {
    EXPECT_EQ(ColourFromBgr(0x00332211), QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(ColourFromBgr(kColourRed), QColor(Qt::red));
    EXPECT_EQ(ColourFromBgr(kColourGreen), QColor(0, 128, 0));
}

TEST(TextBoxColours, ApplySetsTextAndBackground) {
    QLineEdit box;
    EXPECT_TRUE(ApplyTextBoxCheck(&box, CheckTextBoxRange("", 0, 255, 0, 255)));
    EXPECT_EQ(box.palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_EQ(box.palette().color(QPalette::Base), QColor(255, 0, 0));

    box.setText("300");
    EXPECT_FALSE(ApplyTextBoxCheck(&box, CheckTextBoxRange("300", 0, 65535, 0, 255)));
    EXPECT_EQ(box.palette().color(QPalette::Text), QColor(0, 0, 255));
    EXPECT_EQ(box.palette().color(QPalette::Base), QColor(255, 255, 255));
}

TEST(TextBoxColours, ApplyLeavesBackgroundWhenNotGiven) {
    QLineEdit box;
    ApplyTextBoxCheck(&box, MarkTextBoxError("", true));  // red background
    EXPECT_FALSE(ApplyTextBoxCheck(&box, CheckTextBoxRangeNA("n/a", 0, 255, 0, 255)));
    EXPECT_EQ(box.palette().color(QPalette::Text), QColor(0, 128, 0));
    EXPECT_EQ(box.palette().color(QPalette::Base), QColor(255, 0, 0));
}

}  // namespace
}  // namespace navo

int main(int argc, char** argv) {
    // Never needs a real display, also when ctest lists the tests.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
