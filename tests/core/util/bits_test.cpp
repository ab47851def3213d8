/*
 * Checks the bit, word-half and min/max helpers at the edges of their ranges, where wrapping,
 * truncation or sign would show.
 */
#include "core/util/bits.h"

#include <gtest/gtest.h>

namespace navo {
namespace {

TEST(Bits, SetAndTestTakeTheBitNumberModuloEight) {
    EXPECT_EQ(SetBit(7, true, 0x00), 0x80);
    // 9 modulo 8 is bit 1, so 0xFF loses 0x02 and gives 0xFD.
    EXPECT_EQ(SetBit(9, false, 0xFF), 0xFD);
    EXPECT_EQ(SetBit(0, true, 0x80), 0x81);
    EXPECT_EQ(SetBit(3, false, 0x00), 0x00);
    EXPECT_TRUE(IsBitSet(0, 0x01));
    EXPECT_FALSE(IsBitSet(1, 0x01));
    EXPECT_TRUE(IsBitSet(15, 0x80));
    EXPECT_TRUE(IsBitClear(7, 0x7F));
    EXPECT_FALSE(IsBitClear(8, 0x01));
}

TEST(Bits, WordHalves) {
    EXPECT_EQ(ByteOfWord(0x1234, false), 0x34);
    EXPECT_EQ(ByteOfWord(0x1234, true), 0x12);
    EXPECT_EQ(ByteOfWord(0x51234, true), 0x12);
    EXPECT_EQ(JoinBytes(0x34, 0x12, true), 0x1234);
    // With false the first byte is dropped and the second comes back alone.
    EXPECT_EQ(JoinBytes(0x34, 0x12, false), 0x12);
    EXPECT_EQ(JoinBytes(0xFF, 0xFF, true), 0xFFFF);
}

TEST(Bits, MinMax) {
    EXPECT_EQ(MinLong(-5, 3), -5);
    EXPECT_EQ(MaxLong(-5, 3), 3);
    EXPECT_EQ(MinLong(INT32_MIN, INT32_MAX), INT32_MIN);
    EXPECT_EQ(MaxLong(INT32_MIN, INT32_MAX), INT32_MAX);
}

}  // namespace
}  // namespace navo
