// A settings section read and written through a table of rows bound to variables.

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/settings_table.h"
#include "core/settings_values.h"
#include "testkit/fake_platform.h"

namespace navo {
namespace {

using F = SettingForm;

struct Values {
    std::string Name = "initial";
    bool Flag = false;
    bool Digit = true;
    int16_t Small = 5;
    uint8_t Byte = 7;
    uint32_t Address = 0x100;
    float Size = 2.5f;
    double Days = 0.5;
    std::optional<int32_t> Top;
    int32_t Kept = 99;
    uint32_t Colour = 0;
};

auto Rows(Values& v) {
    return std::array{
        SettingsField{"Name", F::Text, v.Name, "dflt"},
        SettingsField{"Flag", F::Bool, v.Flag, true},
        SettingsField{"Digit", F::BoolDigit, v.Digit, false},
        SettingsField{"Small", F::Decimal, v.Small, 8}.Range(0, 20),
        SettingsField{"Byte", F::Decimal, v.Byte, 3},
        SettingsField{"Address", F::Hex, v.Address, 0xC0},
        SettingsField{"Size", F::Float, v.Size},
        SettingsField{"Days", F::Double, v.Days, 1},
        SettingsField{"Top", F::Decimal, v.Top},
        SettingsField{"Kept", F::Decimal, v.Kept}.ReadWith(ParseStrictDecimal).Group(1),
        SettingsField{"Colour", F::Decimal, v.Colour, 0}
            .Range(-2147483648.0, 4294967295.0)
            .WriteWith([](double c) { return std::to_string(static_cast<int32_t>(static_cast<uint32_t>(c))); })
            .Group(1),
    };
}

std::string Stored(testing::FakePlatform& host, const std::string& key) {
    return host.ReadSetting("S", key, "<missing>");
}

TEST(SettingsTable, MissingKeysGiveTheDefaultOrKeepTheValue) {
    testing::FakePlatform host;
    Values v;
    ReadSection(host, "S", Rows(v));
    EXPECT_EQ(v.Name, "dflt");
    EXPECT_TRUE(v.Flag);
    EXPECT_FALSE(v.Digit);
    EXPECT_EQ(v.Small, 8);
    EXPECT_EQ(v.Byte, 3);
    EXPECT_EQ(v.Address, 0xC0u);
    EXPECT_EQ(v.Size, 2.5f);
    EXPECT_EQ(v.Days, 1.0);
    EXPECT_EQ(v.Top, std::nullopt);
    EXPECT_EQ(v.Kept, 99);
}

// The value a row reads, as text.
using Getter = std::string (*)(const Values&);
std::string NameOf(const Values& v) { return v.Name; }
std::string FlagOf(const Values& v) { return std::to_string(v.Flag); }
std::string DigitOf(const Values& v) { return std::to_string(v.Digit); }
std::string SmallOf(const Values& v) { return std::to_string(v.Small); }
std::string ByteOf(const Values& v) { return std::to_string(v.Byte); }
std::string AddressOf(const Values& v) { return std::to_string(v.Address); }
std::string SizeOf(const Values& v) { return FloatSettingText(v.Size); }
std::string TopOf(const Values& v) { return v.Top ? std::to_string(*v.Top) : "none"; }
std::string KeptOf(const Values& v) { return std::to_string(v.Kept); }
std::string ColourOf(const Values& v) { return std::to_string(v.Colour); }

TEST(SettingsTable, StoredTextsReadByFormAndUnreadableOnesFallBack) {
    struct Case {
        const char* Key;
        const char* Text;
        Getter Got;
        const char* Expected;
    };
    const Case cases[] = {
        {"Name", "", NameOf, ""},  // an empty text is a text
        {"Flag", "false", FlagOf, "0"},      {"Flag", "0", FlagOf, "0"},        {"Flag", "maybe", FlagOf, "1"},
        {"Digit", "1", DigitOf, "1"},        {"Digit", "True", DigitOf, "1"},
        {"Small", " 12 ", SmallOf, "12"},    {"Small", "21", SmallOf, "8"},     {"Small", "-1", SmallOf, "8"},
        {"Small", "1.5", SmallOf, "8"},      {"Byte", "256", ByteOf, "3"},      {"Byte", "255", ByteOf, "255"},
        {"Address", "ffff", AddressOf, "65535"}, {"Address", "12345", AddressOf, "0"},
        {"Address", "zz", AddressOf, "0"},
        {"Size", "12.25", SizeOf, "12.25"},  {"Size", "big", SizeOf, "2.5"},
        {"Top", "-40", TopOf, "-40"},        {"Top", "x", TopOf, "none"},
        {"Kept", "+5", KeptOf, "99"},        {"Kept", " 5", KeptOf, "99"},      {"Kept", "-5", KeptOf, "-5"},
        {"Colour", "-1", ColourOf, "4294967295"}, {"Colour", "4294967296", ColourOf, "0"},
    };
    for (const Case& c : cases) {
        testing::FakePlatform host;
        host.WriteSetting("S", c.Key, c.Text);
        Values v;
        ReadSection(host, "S", Rows(v));
        EXPECT_EQ(c.Got(v), c.Expected) << c.Key << " = '" << c.Text << "'";
    }
}

TEST(SettingsTable, WritesEachFormAndSkipsAnEmptyOptional) {
    testing::FakePlatform host;
    Values v;
    v.Address = 0xC0;
    v.Days = 30.0 / 86400.0;
    v.Colour = 0xFFFFFFFF;
    WriteSection(host, {"S", "P1"}, Rows(v));
    EXPECT_EQ(Stored(host, "P1Name"), "initial");
    EXPECT_EQ(Stored(host, "P1Flag"), "False");
    EXPECT_EQ(Stored(host, "P1Digit"), "1");
    EXPECT_EQ(Stored(host, "P1Small"), "5");
    EXPECT_EQ(Stored(host, "P1Address"), "C0");
    EXPECT_EQ(Stored(host, "P1Size"), "2.5");
    EXPECT_EQ(Stored(host, "P1Days"), "0.000347222222222222");
    EXPECT_EQ(Stored(host, "P1Top"), "<missing>");
    EXPECT_EQ(Stored(host, "P1Colour"), "-1");

    v.Top = -12;
    EXPECT_TRUE(WriteSectionKey(host, {"S", "P1"}, Rows(v), "Top"));
    EXPECT_EQ(Stored(host, "P1Top"), "-12");
    EXPECT_FALSE(WriteSectionKey(host, {"S", "P1"}, Rows(v), "Nothing"));
}

TEST(SettingsTable, AGroupReadsAndWritesOnlyItsRows) {
    testing::FakePlatform host;
    host.WriteSetting("S", "Kept", "7");
    host.WriteSetting("S", "Small", "9");
    Values v;
    ReadSection(host, "S", Rows(v), 1);
    EXPECT_EQ(v.Kept, 7);
    EXPECT_EQ(v.Small, 5);

    testing::FakePlatform out;
    WriteSection(out, "S", Rows(v), 1);
    EXPECT_EQ(out.ReadSetting("S", "Kept", ""), "7");
    EXPECT_EQ(out.ReadSetting("S", "Colour", ""), "0");
    EXPECT_EQ(out.ReadSetting("S", "Small", "<missing>"), "<missing>");
}

TEST(SettingsTable, ARowOfAConstVariableWrites) {
    testing::FakePlatform host;
    const Values v;
    const std::array rows{SettingsField{"Byte", F::Decimal, v.Byte}, SettingsField{"Flag", F::Bool, v.Flag}};
    WriteSection(host, "S", rows);
    EXPECT_EQ(host.ReadSetting("S", "Byte", ""), "7");
    EXPECT_EQ(host.ReadSetting("S", "Flag", ""), "False");
}

TEST(SettingsTable, DefaultsFromAnEarlierRowAndEmptyTextsThatCountAsMissing) {
    struct Sizes {
        int16_t Size = 0;
        int16_t Track0 = 0;
        std::string Font = "Courier";
    };
    const auto rows = [](Sizes& s) {
        return std::array{SettingsField{"Size", F::Decimal, s.Size, 128},
                          SettingsField{"Track0", F::Decimal, s.Track0}.DefaultFrom(s.Size),
                          SettingsField{"Font", F::Text, s.Font}.NonEmpty()};
    };
    testing::FakePlatform host;
    host.WriteSetting("S", "Size", "256");
    host.WriteSetting("S", "Font", "");
    Sizes s;
    ReadSection(host, "S", rows(s));
    EXPECT_EQ(s.Track0, 256);
    EXPECT_EQ(s.Font, "Courier");

    host.WriteSetting("S", "Size", "512");
    host.WriteSetting("S", "Track0", "bad");
    host.WriteSetting("S", "Font", "Mono");
    ReadSection(host, "S", rows(s));
    EXPECT_EQ(s.Track0, 512);
    EXPECT_EQ(s.Font, "Mono");

    testing::FakePlatform empty;
    Sizes fresh;
    ReadSection(empty, "S", rows(fresh));
    EXPECT_EQ(fresh.Size, 128);
    EXPECT_EQ(fresh.Track0, 128);
}

TEST(SettingsTable, RowsOfTheirOwnSectionsReadWithOneGroupAndWriteWithAnother) {
    enum { kAtStart, kOnClose, kNever };
    int32_t port = 0;
    bool option = false;
    const std::array rows{
        SettingsField{"Port", F::Decimal, port, 23}.InSection("Devices").Group(kAtStart).Written(kNever),
        SettingsField{"Option", F::Bool, option, true}.InSection("Main").Group(kAtStart).Written(kOnClose),
    };
    testing::FakePlatform host;
    host.WriteSetting("Devices", "Port", "2323");
    ReadSection(host, "", rows, kAtStart);
    EXPECT_EQ(port, 2323);
    EXPECT_TRUE(option);

    testing::FakePlatform out;
    WriteSection(out, "", rows, kAtStart);
    EXPECT_TRUE(out.Settings().empty());
    WriteSection(out, "", rows, kOnClose);
    EXPECT_EQ(out.ReadSetting("Main", "Option", ""), "True");
    EXPECT_EQ(out.ReadSetting("Devices", "Port", "<missing>"), "<missing>");
    // A single key is found by its section too.
    EXPECT_FALSE(WriteSectionKey(out, "", rows, "Port", "Main"));
    EXPECT_TRUE(WriteSectionKey(out, "", rows, "Port", "Devices"));
    EXPECT_EQ(out.ReadSetting("Devices", "Port", ""), "2323");
}

// A live value behind a selector: reading calls the setter with the value read, or the
// default when the text is unreadable or outside the value type's range, never with the
// variable's own; writing stores what the getter gives.
TEST(SettingsTable, AnAccessorRowReadsThroughTheSetterAndWritesWhatTheGetterGives) {
    uint8_t page = 7;
    std::vector<int> selected;
    const std::array rows{SettingsField::Accessor<uint8_t>(
        "Page", F::Hex, [&] { return page; },
        [&](uint8_t p) {
            selected.push_back(p);
            page = p;
        },
        0xC0)};
    testing::FakePlatform host;
    ReadSection(host, "S", rows);
    host.WriteSetting("S", "Page", "1FF");
    ReadSection(host, "S", rows);
    host.WriteSetting("S", "Page", "e0");
    ReadSection(host, "S", rows);
    EXPECT_EQ(selected, (std::vector<int>{0xC0, 0xC0, 0xE0}));

    page = 0x12;
    WriteSection(host, "S", rows);
    EXPECT_EQ(Stored(host, "Page"), "12");
}

}  // namespace
}  // namespace navo
