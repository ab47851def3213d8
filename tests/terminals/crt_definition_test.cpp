// The built-in definition: exactly the listed abilities and key strings, "Return to
// Defaults" touching only those, and the PC key codes of the ANSI key reassignment.

#include <gtest/gtest.h>

#include <map>

#include "terminals/crt_abilities.h"
#include "terminals/crt_definition.h"

namespace navo {
namespace {

// Checks the functions that fill a bare CrtDefinition and the lookup from PC key codes to key
// strings, with no console or host involved. The code tables map a byte to an ability number,
// which is also the index into kCrtAbilityNames. The default setters write just the entries they
// list, so on a fresh definition the rest stay 0, while on a used one they keep what was there.
// The last test checks that a key code leads to the right slot of the same string tables.
TEST(CrtDefinition, BuiltInTablesHoldOnlyTheListedAbilities) {
    CrtDefinition d;
    SetDefaultSingleCodes(d);
    SetDefaultEscapeCodes(d);
    const std::map<int, int> single = {{0x07, 1}, {0x08, 37}, {0x09, 112}, {0x0A, 4}, {0x0D, 5},
                                       {0x10, 40}, {0x1B, 7},  {0x7E, 7},   {0x7F, 59}};
    const std::map<int, int> escape = {{0x0B, 36}, {0x0C, 33}, {0x0F, 17}, {0x11, 51}, {0x12, 8}, {0x13, 25},
                                       {0x18, 10}, {0x19, 68}, {0x1A, 20}, {0x1C, 9},  {0x1F, 67}};
    for (int c = 0; c < 256; ++c) {
        EXPECT_EQ(d.SCC[c], single.contains(c) ? single.at(c) : 0) << "SCC " << c;
        EXPECT_EQ(d.ECC[c], escape.contains(c) ? escape.at(c) : 0) << "ECC " << c;
    }
    EXPECT_EQ(kCrtAbilityNames[51], "GotoXYbinary");
    EXPECT_EQ(kCrtAbilityNames[81], "CBackColorGreen");
    EXPECT_EQ(kCrtAbilityNames[122], "BackTabWrapScreen");
}

TEST(CrtDefinition, ReturnToDefaultsKeepsWhatTheTablesDoNotName) {
    CrtDefinition d;
    // The 99 and "x" act as markers: wherever one survives, the setters did not write that entry.
    for (int c = 0; c < 256; ++c) d.SCC[c] = d.ECC[c] = 99;
    for (auto& row : d.NavigateKeys) row.fill("x");
    for (auto& row : d.FunctionKeys) row.fill("x");
    SetDefaultSingleCodes(d);
    SetDefaultEscapeCodes(d);
    SetDefaultNavigateKeys(d);
    SetDefaultEditKeys(d);
    SetDefaultFunctionKeys(d);
    EXPECT_EQ(d.SCC[0x0D], 5);
    EXPECT_EQ(d.SCC[0x41], 99);
    EXPECT_EQ(d.ECC[0x11], 51);
    EXPECT_EQ(d.ECC[0x41], 99);
    EXPECT_EQ(d.NavigateKeys[1][1], "x");  // Shift + Page Down keeps its string
    EXPECT_EQ(d.NavigateKeys[0][1], "");   // Shift + Page Up becomes empty
    EXPECT_EQ(d.NavigateKeys[3][2], "\x17");
    EXPECT_EQ(d.NavigateKeys[3][3], "x");  // Ctrl + Shift + Home has no built-in string
    EXPECT_EQ(d.EditKeys[1][0], "\x7F");
    EXPECT_EQ(d.EditKeys[0][7], "");
    EXPECT_EQ(d.FunctionKeys[2][0], "DIR\r");
    EXPECT_EQ(d.FunctionKeys[2][7], "DIR C:");
    EXPECT_EQ(d.FunctionKeys[4][2], "STAT DSK:\r");
    EXPECT_EQ(d.FunctionKeys[6][1], "TYPE ");
    // Untouched entries are kept string by string, not row by row: the neighbour [6][1] was just
    // set to its built-in text.
    EXPECT_EQ(d.FunctionKeys[6][0], "x");
    EXPECT_EQ(d.FunctionKeys[12][0], "x");
}

TEST(CrtDefinition, PcKeyCodesNameTheirKeyAndModifier) {
    CrtDefinition d;
    // Expected points into d, which must therefore outlive the table; nullptr means that the code
    // names no key.
    struct Case {
        int Prefix, Code;
        std::string* Expected;
    };
    // The row is the key and the second index the modifier: 0 plain, 1 Shift, 2 Ctrl, 4 Alt. Plain
    // F1 to F10 are codes 59 to 68, so 68 gives row 68 - 59 = 9. With prefix 9 the code is
    // ignored: 77 means Right after 0 or 224, but here the result is still Tab.
    const Case cases[] = {
        {8, 0, &d.NavigateKeys[8][0]},    {9, 77, &d.NavigateKeys[9][0]},
        {0, 14, &d.NavigateKeys[8][4]},   {0, 15, &d.NavigateKeys[9][1]},
        {0, 59, &d.FunctionKeys[0][0]},   {0, 68, &d.FunctionKeys[9][0]},
        {0, 75, &d.NavigateKeys[4][0]},   {224, 77, &d.NavigateKeys[6][0]},
        {0, 83, &d.EditKeys[1][0]},       {0, 84, &d.FunctionKeys[0][1]},
        {0, 103, &d.FunctionKeys[9][2]},  {0, 113, &d.FunctionKeys[9][4]},
        {224, 119, &d.NavigateKeys[3][2]}, {0, 127, &d.NavigateKeys[8][2]},
        {0, 134, &d.FunctionKeys[11][0]}, {0, 140, &d.FunctionKeys[11][4]},
        {224, 147, &d.EditKeys[1][2]},    {0, 165, &d.NavigateKeys[9][4]},
        {224, 161, &d.NavigateKeys[1][4]}, {0, 161, nullptr},
        {224, 59, nullptr},               {0, 76, nullptr},
        {1, 59, nullptr},
    };
    // Compares addresses, not texts, so two keys that hold equal strings are still told apart.
    for (const Case& c : cases) EXPECT_EQ(KeyOfPcCode(d, c.Prefix, c.Code), c.Expected) << c.Prefix << "," << c.Code;
}

}  // namespace
}  // namespace navo
