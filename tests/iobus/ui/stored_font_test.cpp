// The stored font keys over a window's designed font, as the CRT, TTY and debugger windows
// apply them when they load.

#include <QFont>
#include <gtest/gtest.h>

#include "iobus/ui/stored_font.h"

namespace navo {
namespace {

TEST(StoredFont, EachKeyWithAValueSetsItsPropertyAndOthersKeepTheDesign) {
    QFont designed(QStringLiteral("Designed Face"));
    designed.setPointSizeF(8.25);
    designed.setBold(false);
    designed.setItalic(true);
    const struct {
        StoredFont Stored;
        const char* Family;
        double Points;
        bool Bold, Italic;
    } cases[] = {
        {{}, "Designed Face", 8.25, false, true},
        {{"Stored Face", "12.5", "True", "False"}, "Stored Face", 12.5, true, false},
        {{"", "9", "-1", "0"}, "Designed Face", 9, true, false},  // Booleans as the store reads them
        {{"", "1", "", ""}, "Designed Face", 1, false, true},
        {{"", "200", "", ""}, "Designed Face", 200, false, true},
        // Sizes out of range or no number, and Booleans that are none, keep the design.
        {{"", "0.5", "yes", "maybe"}, "Designed Face", 8.25, false, true},
        {{"", "200.5", "", ""}, "Designed Face", 8.25, false, true},
        {{"", "-9", "", ""}, "Designed Face", 8.25, false, true},
        {{"", "nine", "", ""}, "Designed Face", 8.25, false, true},
        {{"", "nan", "", ""}, "Designed Face", 8.25, false, true},
    };
    for (const auto& c : cases) {
        const QFont font = WithStoredFont(designed, c.Stored);
        const std::string what = c.Stored.Name + "|" + c.Stored.Size + "|" + c.Stored.Bold + "|" + c.Stored.Italic;
        EXPECT_EQ(font.family().toStdString(), c.Family) << what;
        EXPECT_EQ(font.pointSizeF(), c.Points) << what;
        EXPECT_EQ(font.bold(), c.Bold) << what;
        EXPECT_EQ(font.italic(), c.Italic) << what;
    }
}

}  // namespace
}  // namespace navo
