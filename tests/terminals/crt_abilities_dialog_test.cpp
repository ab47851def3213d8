// The abilities dialog's model: the sorted abilities list, code lines, the goto layout
// rules with ruler and example, the range fields, and what Apply writes into the console.

#include <algorithm>
#include <cctype>
#include <set>

#include "terminal_fixture.h"
#include "terminals/crt_abilities_model.h"
#include "terminals/crt_ability_list.h"
#include "terminals/goto_layout_check.h"

namespace navo::testing {
namespace {

// Tests the abilities list, the rules for the goto layout and the range fields, and the dialog's
// model. The free functions run through tables of cases, where one row holds one input and what
// must come of it. The model tests open a model on the fixture's console, change the model, and
// compare the console's definition before and after Apply. Changes stay in the model until an
// Apply succeeds, and a refused Apply leaves the definition as it was. Lower folds case so that
// the order of names can be compared without it.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

TEST(AbilityList, NamesAsStoredSortedWithoutCase) {
    const auto& list = AbilityList();
    std::set<int32_t> codes;
    for (std::size_t i = 0; i < list.size(); ++i) {
        codes.insert(list[i].Code);
        EXPECT_EQ(kCrtAbilityNames[static_cast<std::size_t>(list[i].Code)], list[i].Name);
        if (i > 0) {
            // Less or equal, so two names that differ only in case may stand next to each other in
            // either order.
            EXPECT_LE(Lower(list[i - 1].Name), Lower(list[i].Name));
        }
    }
    // The set keeps one entry per code, so this counts distinct codes and not list entries.
    EXPECT_EQ(codes.size(), 114u);
    EXPECT_EQ(AbilityName(34), "CCursorDown");
    EXPECT_EQ(AbilityName(81), "CBackColorGreen");
    EXPECT_EQ(AbilityName(3), "Tab (Obey NoWrap,ScrollLock)");
    EXPECT_EQ(AbilityName(57), "80x24");
    EXPECT_EQ(list.front().Name, "80x24");
    // Numbers without a name, among them 300, which no byte can hold, must give an empty text.
    for (int32_t none : {13, 14, 15, 18, 19, 22, 29, 30, 55, 123, 255, 300}) EXPECT_EQ(AbilityName(none), "") << none;
}

TEST(AbilityList, CodeLines) {
    struct Case {
        int Code;
        int32_t Ability;
        const char* Line;
    };
    // A line is the code right-aligned in three places, its character if it is printable, two hex
    // digits and the ability's name. Codes 0, 127 and 200 show a blank in place of the character.
    // Ability 55 has no name, so nothing follows the dash.
    const Case cases[] = {
        {0, 0, "  0   (00)-"},          {7, 1, "  7   (07)-Bell"},   {65, 0, " 65 A (41)-"},
        {27, 7, " 27   (1B)-ESC"},      {127, 0, "127   (7F)-"},      {200, 0, "200   (C8)-"},
        {32, 112, " 32   (20)-SubstituteBlank"}, {126, 55, "126 ~ (7E)-"}, {255, 34, "255   (FF)-CCursorDown"},
    };
    for (const Case& c : cases) EXPECT_EQ(CodeLine(c.Code, c.Ability), c.Line);
}

TEST(GotoLayout, Rules) {
    struct Case {
        GotoLayoutTexts Texts;
        int Type;
        const char* Red;  // S size, Z size of X/Y, X and Y offsets
    };
    // Position 0 belongs to the lead byte, so a layout of size 7 with three bytes per coordinate
    // has X at 1 to 3 and Y at 4 to 6. With size 6 the last position is 5, so Y runs past the end,
    // and the size, the coordinate size and the Y offset all turn red. X at 1 and Y at 2 with two
    // bytes each share position 2, which marks both offsets and the coordinate size.
    const Case cases[] = {
        {{"3", "1", "1", "2"}, 0, ""},
        {{"03", "1", "1", "2"}, 0, ""},
        {{"+3", "1", "1", "2"}, 0, ""},
        {{"16", "1", "15", "2"}, 0, ""},
        {{"17", "1", "1", "2"}, 0, "S"},
        {{"2", "1", "1", "2"}, 0, "SZY"},
        {{"", "1", "1", "2"}, 0, "SZXY"},
        {{"5", "2", "1", "3"}, 0, "Z"},       // binary takes one byte per coordinate
        {{"5", "2", "1", "3"}, 2, ""},        // hex two
        {{"7", "3", "1", "4"}, 1, ""},        // decimal three, in seven bytes
        {{"6", "3", "1", "4"}, 1, "SZY"},
        {{"7", "3", "1", "4"}, 2, "Z"},
        {{"3", "1", "1", "1"}, 0, "ZXY"},     // the same position
        {{"5", "2", "1", "2"}, 1, "ZXY"},     // overlapping
        {{"4", "1", "0", "2"}, 0, "X"},
        {{"4", "1", "1", "-1"}, 0, "Y"},
        {{"4", "1", "4", "2"}, 0, "SZX"},     // X past the end
        {{"6", "2", "1", "5"}, 1, "SZY"},     // Y past the end
        {{"4", "1", "1", "4"}, 0, "SY"},
        {{"4", "1", "1", "x"}, 0, "Y"},       // not a number: 0 for the rules
        {{"4", "1", "1", "123"}, 0, "SY"},    // three digits, and past the end
    };
    for (const Case& c : cases) {
        // The value type is first turned into the bytes one coordinate needs (type 0 one, type 1
        // three, type 2 two), and the rules hold the coordinate size against that.
        const GotoLayoutMarks m = CheckGotoLayout(c.Texts, GotoDigitsOf(c.Type));
        std::string red;
        if (m.Size) red += 'S';
        if (m.SizeXY) red += 'Z';
        if (m.OffsetX) red += 'X';
        if (m.OffsetY) red += 'Y';
        std::string want = c.Red;
        // Sorts the expected letters into the order in which the marks were collected above, so a
        // row may name its red fields in any order.
        std::sort(want.begin(), want.end(), [](char a, char b) {
            return std::string_view("SZXY").find(a) < std::string_view("SZXY").find(b);
        });
        EXPECT_EQ(red, want) << c.Texts.Size << "," << c.Texts.SizeXY << "," << c.Texts.OffsetX << ","
                             << c.Texts.OffsetY << " type " << c.Type;
    }
}

TEST(GotoLayout, RulerAndExample) {
    // The ruler runs from 0 up to and including the size and shows the last digit of each
    // position, so size 10 gives eleven characters ending in 0.
    EXPECT_EQ(GotoRuler(3), "0123");
    EXPECT_EQ(GotoRuler(10), "01234567890");
    EXPECT_EQ(GotoExample(3, 1, 1, 2), "Cxy");
    EXPECT_EQ(GotoExample(3, 1, 2, 1), "Cyx");
    // The arguments are size, bytes per coordinate, X offset and Y offset. Here Y fills 1 and 2, X
    // fills 4 and 5, and position 3, which neither uses, shows as a bullet.
    EXPECT_EQ(GotoExample(6, 2, 4, 1), "Cyy\u2022xx");
    EXPECT_EQ(GotoExample(7, 3, 1, 4), "Cxxxyyy");
    EXPECT_EQ(GotoExample(6, 1, 2, 4), "C\u2022x\u2022y\u2022");
}

TEST(GotoLayout, RangeFields) {
    struct Case {
        RangeField Field;
        const char* Text;
        bool Valid;
    };
    // Rows sit on both sides of each limit: -128 to 255 for the value offsets, 1 to 67 for lines,
    // 4 to 133 for columns. The text counts as well as the number: "0080" is refused although 80
    // columns are allowed, and so are an empty text and a leading space.
    const Case cases[] = {
        {RangeField::ValueOffsetX, "-128", true}, {RangeField::ValueOffsetX, "+255", true},
        {RangeField::ValueOffsetY, "32", true},   {RangeField::ValueOffsetX, "256", false},
        {RangeField::ValueOffsetX, "-129", false}, {RangeField::ValueOffsetY, "1000", false},
        {RangeField::ValueOffsetY, "", false},    {RangeField::ValueOffsetY, " 1", false},
        {RangeField::Lines, "0", false},          {RangeField::Lines, "68", false},
        {RangeField::Lines, "1", true},           {RangeField::Lines, "67", true},
        {RangeField::Columns, "3", false},        {RangeField::Columns, "134", false},
        {RangeField::Columns, "4", true},         {RangeField::Columns, "133", true},
        {RangeField::Columns, "0080", false},
    };
    for (const Case& c : cases) EXPECT_EQ(RangeFieldValid(c.Field, c.Text), c.Valid) << c.Text;
}

class AbilitiesModelTest : public CrtTest {
protected:
    using M = CrtAbilitiesModel;
    // Refers to the console's own definition, not to the model's copy, so a test can prepare it
    // before opening a model and see what Apply wrote.
    CrtDefinition& d() { return crt.Definition(); }
};

TEST_F(AbilitiesModelTest, OpensFromTheDefinition) {
    // The line for this code shows no name, so the number itself has to survive opening and Apply,
    // which the last check proves.
    d().SCC[0x41] = 55;  // a code without a name
    M model(crt);
    EXPECT_EQ(model.Text(M::GotoSize), "3");
    EXPECT_EQ(model.Text(M::GotoOffsetY), "2");
    EXPECT_EQ(model.Text(M::Columns), "80");
    EXPECT_EQ(model.Text(M::Lines), "24");
    EXPECT_EQ(model.ValueType(), 0);
    EXPECT_TRUE(model.DefinitionsValid());
    EXPECT_EQ(model.Example(), "Cxy");
    EXPECT_EQ(model.Ruler(), "0123");
    EXPECT_TRUE(model.NoWrap);
    EXPECT_FALSE(model.ScrollLock);
    EXPECT_EQ(model.Line(M::CodeTable::Single, 7), "  7   (07)-Bell");
    EXPECT_EQ(model.Line(M::CodeTable::Escaped, 0x12), " 18   (12)-HomeCursor");
    EXPECT_EQ(model.Line(M::CodeTable::Single, 0x41), " 65 A (41)-");
    // Changes a field that has nothing to do with the tables, so the Apply that follows has
    // something to write besides them.
    model.SetText(M::Lines, "30");
    ASSERT_TRUE(model.Apply(host));
    EXPECT_EQ(d().SCC[0x41], 55);
}

TEST_F(AbilitiesModelTest, ApplyWritesTablesLayoutSwitchesAndSize) {
    M model(crt);
    model.Associate(M::CodeTable::Single, 0x80, 34);
    model.Associate(M::CodeTable::Escaped, 0x41, 52);
    model.Remove(M::CodeTable::Single, 0x07);
    model.Associate(M::CodeTable::Single, -1, 9);  // no line selected
    // From here the layout is built one field at a time and is wrong in between, as decimal needs
    // three bytes per coordinate and the field still says 1. Only the finished layout counts: size
    // 7, X left at 1, Y at 4.
    model.SelectValueType(1);
    model.SetText(M::GotoSize, "7");
    model.SetText(M::GotoSizeXY, "3");
    model.SetText(M::GotoOffsetY, "4");
    EXPECT_EQ(model.Example(), "Cxxxyyy");
    model.SetText(M::GotoValueOffsetX, "-32");
    model.SetText(M::GotoValueOffsetY, "+31");
    model.SetText(M::Columns, "100");
    model.SetText(M::Lines, "30");
    model.NoWrap = false;
    model.ScrollLock = true;
    // Nothing reaches the console before Apply.
    EXPECT_EQ(d().SCC[0x80], 0);
    EXPECT_EQ(d().Columns, 80);

    ASSERT_TRUE(model.Apply(host));
    EXPECT_TRUE(host.Boxes.empty());
    EXPECT_EQ(d().SCC[0x80], 34);
    EXPECT_EQ(d().SCC[0x07], 0);
    EXPECT_EQ(d().ECC[0x41], 52);
    EXPECT_EQ(d().SCC[0x0D], 5);  // untouched lines come back as they were
    EXPECT_EQ(d().GotoSize, 7);
    EXPECT_EQ(d().GotoSizeXY, 3);
    EXPECT_EQ(d().GotoOffsetX, 1);
    EXPECT_EQ(d().GotoOffsetY, 4);
    EXPECT_EQ(d().GotoValueType, 1);
    EXPECT_EQ(d().GotoValueOffsetX, -32);
    EXPECT_EQ(d().GotoValueOffsetY, 31);
    EXPECT_FALSE(d().NoWrap);
    EXPECT_TRUE(d().ScrollLock);
    EXPECT_EQ(d().Columns, 100);
    EXPECT_EQ(d().Lines, 30);
    // Apply resizes the screen too, not just the definition; last column and line count from 0, so
    // 100 by 30 ends at 99 and 29.
    EXPECT_EQ(crt.Screen().LastColumn(), 99);
    EXPECT_EQ(crt.Screen().LastLine(), 29);

    // The custom goto now reads three decimal digits each for column and line.
    Out("\x1b" "A012040");
    // The escape code leads to the escaped table, where 0x41 was given ability 52 above. The seven
    // bytes are the A, "012" and "040", and each value offset is subtracted from its number.
    EXPECT_EQ(X(), 44);  // 12 less -32
    EXPECT_EQ(Y(), 9);   // 40 less 31
}

TEST_F(AbilitiesModelTest, RedFieldsRefuseApply) {
    M model(crt);
    // This empties only the model's table, so the console must still hold ability 8 at 0x12 after
    // the refused Apply below.
    model.ClearAll(M::CodeTable::Escaped);
    model.SetText(M::Lines, "68");
    EXPECT_EQ(model.Mark(M::Lines), FieldMark::Red);
    EXPECT_EQ(model.Example(), "Cxy");  // the range fields do not redraw the example
    // X now shares position 2 with Y, which breaks the layout, while the ruler depends on the size
    // alone and stays as it was.
    model.SetText(M::GotoOffsetX, "2");
    EXPECT_EQ(model.Example(), "Error");
    EXPECT_EQ(model.Ruler(), "0123");
    // One red field is enough to hold back everything, valid changes included, and the user gets a
    // single message.
    EXPECT_FALSE(model.Apply(host));
    ASSERT_EQ(host.Boxes.size(), 1u);
    EXPECT_EQ(host.Boxes[0].Text, "There are Errors on the Definitions Tab. They are Red. Fix them or click cancel.");
    EXPECT_EQ(host.Boxes[0].Title, "Definition Errors");
    EXPECT_EQ(d().ECC[0x12], 8);
    EXPECT_EQ(d().GotoOffsetX, 1);
    EXPECT_EQ(d().Lines, 24);

    model.SetText(M::Lines, "25");
    EXPECT_EQ(model.Example(), "Error");  // until the next change of the layout
    // Y moves to 1 and X stays at 2, so the two no longer collide and the example shows them
    // swapped.
    model.SetText(M::GotoOffsetY, "1");
    EXPECT_EQ(model.Example(), "Cyx");
    ASSERT_TRUE(model.Apply(host));
    // The clearing made before the refusal was kept in the model and goes through now.
    EXPECT_EQ(d().ECC[0x12], 0);
    EXPECT_EQ(d().SCC[0x1B], 7);  // Clear All emptied only the escaped table
}

TEST_F(AbilitiesModelTest, UnknownValueTypeIsKeptUnlessChosen) {
    // A type the tests do not otherwise use must not turn the layout red, and must be written back
    // as it was found.
    d().GotoValueType = 7;
    {
        M model(crt);
        EXPECT_EQ(model.ValueType(), 7);
        EXPECT_TRUE(model.DefinitionsValid());
        ASSERT_TRUE(model.Apply(host));
        EXPECT_EQ(d().GotoValueType, 7);
    }
    // A fresh model, opened on the definition the first one has just written.
    M model(crt);
    model.SelectValueType(3);
    ASSERT_TRUE(model.Apply(host));
    EXPECT_EQ(d().GotoValueType, 3);
}

}  // namespace
}  // namespace navo::testing
