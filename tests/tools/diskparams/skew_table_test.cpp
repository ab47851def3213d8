/*
 * Checks the tables that give the order of sectors on a track, and the greatest common divisor
 * function declared with them. A helper fills both tables with a marker, runs the generator for
 * one kind and returns the table of that kind. The cases cover the order itself, the one-entry
 * result used when no table applies, and the limit of one byte per number.
 */
#include "tools/diskparams/skew_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace tolva {
namespace {

using Table = std::vector<int32_t>;

// The marker 99 is in none of the expected tables, so leftover contents would show up as a
// mismatch. Any kind other than exactly "log" returns the physical table, which lets the "PHY"
// case show that the generator ignores case there.
Table Build(int32_t count, int32_t skew, int32_t base, const char* kind, int32_t recordsPerSector = 1) {
    DiskParamVars v;
    v.RecordsPerSector = recordsPerSector;
    v.PXLT = {99};
    v.LXLT = {99};
    MakeSkewTable(v, count, skew, base, kind);
    return std::string_view(kind) == "log" ? v.LXLT : v.PXLT;
}

TEST(SkewTable, WorkedTables) {
    struct Case {
        int32_t count, skew, base;
        const char* kind;
        int32_t recordsPerSector;
        Table expected;
    };
    // With 26 sectors and a skew of 6 the numbers run 1, 7, 13, 19, 25, then 31 - 26 = 5. After 13
    // steps the walk is back at 1, which is taken, so it moves on to 2. In a "log" table each
    // sector expands to its records: with 4 per sector, sector 3 gives 9 to 12. A skew of 1 yields
    // the base alone.
    const Case cases[] = {
        // The CP/M 2.2 standard translate table.
        {26, 6, 1, "phy", 1, {1, 7, 13, 19, 25, 5, 11, 17, 23, 3, 9, 15, 21, 2, 8, 14, 20, 26, 6, 12, 18, 24, 4, 10, 16, 22}},
        {26, 6, 0, "phy", 1, {0, 6, 12, 18, 24, 4, 10, 16, 22, 2, 8, 14, 20, 1, 7, 13, 19, 25, 5, 11, 17, 23, 3, 9, 15, 21}},
        {10, 4, 0, "phy", 1, {0, 4, 8, 2, 6, 1, 5, 9, 3, 7}},
        {9, 2, 1, "phy", 1, {1, 3, 5, 7, 9, 2, 4, 6, 8}},
        {9, 2, 1, "log", 4, {1, 2, 3, 4, 9, 10, 11, 12, 17, 18, 19, 20, 25, 26, 27, 28, 33, 34, 35, 36,
                             5, 6, 7, 8, 13, 14, 15, 16, 21, 22, 23, 24, 29, 30, 31, 32}},
        {8, 3, 1, "phy", 1, {1, 4, 7, 2, 5, 8, 3, 6}},
        {26, 1, 1, "phy", 1, {1}},
        {300, 7, 1, "phy", 1, {1}},
        {16, 3, 1, "log", 32, {1}},
        {9, 1, 0, "log", 4, {0}},
        {3, 2, 1, "PHY", 1, {1, 3, 2}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Build(c.count, c.skew, c.base, c.kind, c.recordsPerSector), c.expected)
            << c.count << " sectors, skew " << c.skew << ", base " << c.base << ", " << c.kind;
    }
}

TEST(SkewTable, NumbersMustFitInAByte) {
    // Base 0 numbers 256 sectors 0 to 255, while base 1 would need 256, so the result shrinks to
    // the base alone.
    EXPECT_EQ(Build(256, 3, 0, "phy").size(), 256u);
    EXPECT_EQ(Build(256, 3, 1, "phy"), Table{1});
    // 18 sectors of 2048 bytes: the sector table is full, the 288 records are not.
    EXPECT_EQ(Build(18, 5, 1, "phy").size(), 18u);
    // The limit applies to record numbers here: 18 x 16 = 288.
    EXPECT_EQ(Build(18, 5, 1, "log", 16), Table{1});
}

// A skew that is not below the sector count (a stagger the window no longer
// accepts) still lists every sector of the track exactly once.
TEST(SkewTable, LargeSkewStaysOnTheTrack) {
    // The skews share the factors 4, 2, 2 and 1 with the count of 4. With a skew of 4 each step
    // lands on the sector just used, so the walk depends wholly on moving to the next free one.
    // Sorting leaves the order out of the check.
    for (int32_t skew : {4, 6, 10, 13}) {
        Table table = Build(4, skew, 1, "phy");
        std::sort(table.begin(), table.end());
        EXPECT_EQ(table, (Table{1, 2, 3, 4})) << "skew " << skew;
    }
}

// Calls the generator directly because the helper returns just one table, and both must be seen to
// keep their contents.
TEST(SkewTable, UnknownKindLeavesTablesAlone) {
    DiskParamVars v;
    v.PXLT = {5};
    v.LXLT = {6};
    MakeSkewTable(v, 26, 6, 1, "xyz");
    EXPECT_EQ(v.PXLT, Table{5});
    EXPECT_EQ(v.LXLT, Table{6});
}

// The arguments may come in either order, as the 26 and 6 pairs show.
TEST(SkewTable, Gcd) {
    EXPECT_EQ(GCD(26, 6), 2);
    EXPECT_EQ(GCD(9, 2), 1);
    EXPECT_EQ(GCD(1, 6), 1);
    EXPECT_EQ(GCD(6, 26), 2);
    EXPECT_EQ(GCD(48, 18), 6);
    EXPECT_EQ(GCD(7, 7), 7);
}

}  // namespace
}  // namespace tolva
