// Caret notation of key strings and the key definitions dialog's fields: marks, OK and
// Apply, and what they store.

#include "terminal_fixture.h"
#include "terminals/caret_notation.h"
#include "terminals/key_definitions_model.h"

namespace navo::testing {
namespace {

using namespace std::string_literals;

// Checks encoding, decoding and validity on the same pairs, so the two conversions have to be
// exact inverses for these strings.
TEST(CaretNotation, RoundTrips) {
    struct Case {
        std::string Bytes, Text;
    };
    // A control code is shown as a caret and the character 40h above it: 1Bh + 40h is 5Bh, so ESC
    // reads ^[. Bytes from 20h up stand for themselves here, 7Fh and FFh included. The s suffix
    // keeps the NUL, which would otherwise end the literal.
    const Case cases[] = {
        {"\x1b[A", "^[[A"}, {"\0"s, "^@"}, {"\x1e", "^^"}, {"\x1f", "^_"}, {"\x01\x1a", "^A^Z"},
        {"DIR\r", "DIR^M"}, {"\x7f", "\x7f"}, {"\xc8\xff", "\xc8\xff"}, {"", ""}, {" ~", " ~"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyStringToCaret(c.Bytes), c.Text);
        EXPECT_EQ(CaretToKeyString(c.Text), c.Bytes) << c.Text;
        EXPECT_TRUE(IsCaretTextValid(c.Text)) << c.Text;
    }
    // Every byte but the caret itself survives the notation.
    for (int b = 0; b < 256; ++b) {
        if (b == '^') continue;
        const std::string s(1, static_cast<char>(b));
        EXPECT_EQ(CaretToKeyString(KeyStringToCaret(s)), s) << b;
    }
    // A literal caret has no form of its own: shown as itself, it reads as a pair.
    EXPECT_EQ(KeyStringToCaret("^A"), "^A");
    EXPECT_EQ(CaretToKeyString("^A"), "\x01");
    // Decoding drops a caret with nothing after it, while the validity check below refuses such a
    // text.
    EXPECT_EQ(CaretToKeyString("ab^"), "ab");
}

// Carets pair from the left, and the second character must lie between @ and _. So ^^^ is a pair
// and a leftover caret, while ^^A is the pair ^^ and a plain A. The characters ? and ` sit just
// outside that range.
TEST(CaretNotation, InvalidTexts) {
    for (const char* text : {"^^^", "^a", "^1", "^ ", "^", "ok^", "^`", "^?", "^[^"})
        EXPECT_FALSE(IsCaretTextValid(text)) << text;
    for (const char* text : {"^@", "^_", "^^A", "a^^b", "x^Zy", "^^^^"}) EXPECT_TRUE(IsCaretTextValid(text)) << text;
}

class KeyFieldsTest : public CrtTest {
protected:
    KeyFieldsTest() : model(crt.Definition()) { model.ShowKeyStrings(); }
    // Row counts from 0, so F3 is row 2; m is the modifier combination, 0 to 7.
    static int F(KeyTable t, int row, int m) { return KeyDefinitionsModel::FieldIndex(t, row, m); }
    CrtDefinition& d() { return crt.Definition(); }
    KeyDefinitionsModel model;
};

TEST_F(KeyFieldsTest, FieldsShowTheTablesInCaretForm) {
    EXPECT_EQ(KeyDefinitionsModel::kFieldCount, 192);
    EXPECT_EQ(model.Text(F(KeyTable::Navigate, 2, 0)), "^[Z");           // End
    EXPECT_EQ(model.Text(F(KeyTable::Edit, 1, 0)), "\x7f");              // Delete
    EXPECT_EQ(model.Text(F(KeyTable::Function, 2, kModCtrl)), "DIR A:^M");  // Ctrl+F3
    EXPECT_EQ(F(KeyTable::Function, 12, 0), -1);
    EXPECT_EQ(F(KeyTable::Function, 11, 7), 191);
    for (int f = 0; f < KeyDefinitionsModel::kFieldCount; ++f) {
        EXPECT_EQ(model.Mark(f), FieldMark::Black);
        // Only Alt+F6 (row 5) is disabled.
        EXPECT_EQ(KeyDefinitionsModel::FieldEnabled(f), f != F(KeyTable::Function, 5, kModAlt)) << f;
    }
}

// OK is all or nothing: one red field holds back the valid edits too, and they stay green for the
// next try.
TEST_F(KeyFieldsTest, OkStoresEditedFieldsOnlyWhenNoneIsRed) {
    const int f1 = F(KeyTable::Function, 0, 0), home = F(KeyTable::Navigate, 3, kModShift);
    model.Edit(f1, "^[[A");
    model.Edit(home, "^a");
    EXPECT_EQ(model.Mark(f1), FieldMark::Green);
    EXPECT_EQ(model.Mark(home), FieldMark::Red);
    EXPECT_EQ(RgbOfMark(model.Mark(home)), 0xFF0000u);
    EXPECT_EQ(RgbOfMark(model.Mark(f1)), 0x008000u);

    EXPECT_FALSE(model.Ok(host));
    ASSERT_EQ(host.Boxes.size(), 1u);
    EXPECT_EQ(host.Boxes[0].Text, "Errors are shown in RED. Fix them or click CANCEL.");
    EXPECT_EQ(host.Boxes[0].Title, "String Error");
    EXPECT_EQ(d().FunctionKeys[0][0], "");
    EXPECT_EQ(model.Mark(f1), FieldMark::Green);

    model.Edit(home, "^@x");
    EXPECT_TRUE(model.Ok(host));
    EXPECT_EQ(d().FunctionKeys[0][0], "\x1b[A");
    EXPECT_EQ(d().NavigateKeys[3][kModShift], "\0x"s);
}

TEST_F(KeyFieldsTest, ApplyBlacksEveryFieldAndKeepsUneditedBytes) {
    // Strings the notation cannot show (literal carets) keep their bytes unless edited.
    d().NavigateKeys[0][0] = "^A^";
    d().EditKeys[0][5] = "x^ y";
    // Row 12 of this table has no field (its index is -1), so Apply must leave it alone.
    d().FunctionKeys[12][3] = "row 12";
    model.ShowKeyStrings();
    const int f2 = F(KeyTable::Function, 1, kModAlt);
    model.Edit(f2, "old");
    // The later edit replaces the earlier one, and ^^ is stored as 1Eh.
    model.Edit(f2, "^^");
    EXPECT_TRUE(model.Apply(host));
    EXPECT_EQ(d().FunctionKeys[1][kModAlt], "\x1e");
    // Decoding the shown text would have left the single byte 01h here.
    EXPECT_EQ(d().NavigateKeys[0][0], "^A^");
    EXPECT_EQ(d().EditKeys[0][5], "x^ y");
    EXPECT_EQ(d().FunctionKeys[12][3], "row 12");
    for (int f = 0; f < KeyDefinitionsModel::kFieldCount; ++f) EXPECT_EQ(model.Mark(f), FieldMark::Black);

    // After Apply a field counts as unedited again: another string set elsewhere stays.
    d().FunctionKeys[1][kModAlt] = "changed";
    // The field's last text was ^^, so storing it again would overwrite the new string with 1Eh.
    EXPECT_TRUE(model.Ok(host));
    EXPECT_EQ(d().FunctionKeys[1][kModAlt], "changed");

    // A caret string edited is decoded like any other.
    model.Edit(F(KeyTable::Navigate, 0, 0), "^A^");
    EXPECT_EQ(model.Mark(F(KeyTable::Navigate, 0, 0)), FieldMark::Red);
    model.Edit(F(KeyTable::Navigate, 0, 0), "^A");
    EXPECT_TRUE(model.Ok(host));
    EXPECT_EQ(d().NavigateKeys[0][0], "\x01");
    // A red mark alone opens no box; OK was pressed only after the text was corrected.
    EXPECT_TRUE(host.Boxes.empty());
}

}  // namespace
}  // namespace navo::testing
