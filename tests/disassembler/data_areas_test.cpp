// Data areas: merging, holes, banks, the top of memory and a full table.
#include <gtest/gtest.h>

#include <vector>

#include "disassembler/data_areas.h"

namespace navo {
namespace {

std::vector<std::tuple<int32_t, int32_t, int>> AreasOf(const DataAreas& d) {
    std::vector<std::tuple<int32_t, int32_t, int>> out;
    for (const DataAreaRecord& a : d.DataAreaTable) out.emplace_back(a.Start, a.End, a.Bank);
    return out;
}
using Areas = std::vector<std::tuple<int32_t, int32_t, int>>;

TEST(DataAreas, TouchingAreasMergeAndCodeCutsHoles) {
    DataAreas d;
    EXPECT_TRUE(d.SetDataArea(1, 0x100, 0x1FF, 0));
    EXPECT_TRUE(d.SetDataArea(1, 0x200, 0x2FF, 0));
    EXPECT_EQ(AreasOf(d), (Areas{{0x100, 0x2FF, 0}}));
    EXPECT_TRUE(d.SetDataArea(0, 0x150, 0x15F, 0));
    EXPECT_EQ(AreasOf(d), (Areas{{0x100, 0x14F, 0}, {0x160, 0x2FF, 0}}));
    // Code where there is none only rebuilds the bank in ascending order.
    d.AddDataArea(0x10, 0x20, 0);
    EXPECT_TRUE(d.SetDataArea(0, 0x5000, 0x5001, 0));
    EXPECT_EQ(AreasOf(d), (Areas{{0x10, 0x20, 0}, {0x100, 0x14F, 0}, {0x160, 0x2FF, 0}}));
    // A start above the end marks nothing.
    EXPECT_TRUE(d.SetDataArea(1, 0x4000, 0x3000, 0));
    EXPECT_EQ(d.DataAreaCount(), 3);
}

TEST(DataAreas, EveryBankAreaIsKeptApart) {
    DataAreas d;
    d.SetDataArea(1, 0x100, 0x1FF, 255);
    EXPECT_TRUE(d.IsDataArea(0x150, 7));
    d.SetDataArea(1, 0x180, 0x2FF, 3);
    d.SetDataArea(0, 0x100, 0x1FF, 3);
    EXPECT_EQ(AreasOf(d), (Areas{{0x100, 0x1FF, 255}, {0x200, 0x2FF, 3}}));
    EXPECT_TRUE(d.IsDataArea(0x150, 3));
    EXPECT_FALSE(d.IsDataArea(0x250, 2));
    d.RemoveBankDataAreas(3);
    EXPECT_EQ(AreasOf(d), (Areas{{0x100, 0x1FF, 255}}));
}

TEST(DataAreas, AreaAtTheTopOfMemory) {
    DataAreas d;
    d.SetDataArea(1, 0xFFF0, 0xFFFF, 1);
    EXPECT_EQ(AreasOf(d), (Areas{{0xFFF0, 0xFFFF, 1}}));
    d.SetDataArea(0, 0xFFFF, 0xFFFF, 1);
    EXPECT_EQ(AreasOf(d), (Areas{{0xFFF0, 0xFFFE, 1}}));
}

TEST(DataAreas, RunsThatDoNotFitChangeNothing) {
    DataAreas d;
    for (int i = 0; i < 199; ++i) ASSERT_TRUE(d.AddDataArea(i * 4, i * 4 + 1, 5));
    ASSERT_TRUE(d.SetDataArea(1, 0x1000, 0x1010, 0));
    const Areas before = AreasOf(d);
    EXPECT_FALSE(d.SetDataArea(1, 0x2000, 0x2010, 0));
    EXPECT_EQ(AreasOf(d), before);
    EXPECT_FALSE(d.AddDataArea(0, 0, 0));
    // A range that merges into the held area still fits.
    EXPECT_TRUE(d.SetDataArea(1, 0x1011, 0x1020, 0));
    EXPECT_EQ(std::get<1>(AreasOf(d).back()), 0x1020);
}

}  // namespace
}  // namespace navo
