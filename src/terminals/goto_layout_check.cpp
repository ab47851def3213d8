/*
 * Tests decimal texts against ranges and against each other, and draws a goto layout as
 * characters. Positions in the layout count from 0, where the fixed C stands, so a coordinate
 * starts at 1 at the earliest. GotoDigitsOf can supply the width limit that CheckGotoLayout takes,
 * and GotoExample relies on a layout that check left unmarked.
 */
#include "terminals/goto_layout_check.h"

#include <cstdlib>

#include "core/util/number_parse.h"

namespace navo {

namespace {

constexpr std::array<int, 4> kGotoDigits = {1, 3, 2, 3};
constexpr int kGotoFieldDigits = 2;
constexpr int kValueDigits = 6;

struct RangeRule {
    int Digits, Lowest, Highest;
};
// Indexed by RangeField, so the rows must keep that enum's order.
constexpr std::array<RangeRule, 4> kRangeRules = {{{3, -128, 255}, {3, -128, 255}, {2, 1, 67}, {3, 4, 133}}};

int ValueOf(std::string_view text) { return static_cast<int>(DecTextToValue(text, kValueDigits)); }

}  // namespace

// A type outside 0 to 3 gives 0, a limit under which CheckGotoLayout marks every coordinate width
// red.
int GotoDigitsOf(int valueType) {
    return valueType >= 0 && valueType < 4 ? kGotoDigits[static_cast<std::size_t>(valueType)] : 0;
}

GotoLayoutMarks CheckGotoLayout(const GotoLayoutTexts& t, int xyDigits) {
    GotoLayoutMarks red;
    red.SizeXY = !IsDecText(t.SizeXY, kGotoFieldDigits);
    red.Size = !IsDecText(t.Size, kGotoFieldDigits);
    red.OffsetX = !IsDecText(t.OffsetX, kGotoFieldDigits);
    red.OffsetY = !IsDecText(t.OffsetY, kGotoFieldDigits);
    const int size = ValueOf(t.Size), sizeXY = ValueOf(t.SizeXY), offX = ValueOf(t.OffsetX), offY = ValueOf(t.OffsetY);
    if (size < 3 || size > 16) red.Size = true;
    if (sizeXY < 1 || sizeXY > xyDigits) red.SizeXY = true;
    // The C and both coordinates must fit: 3 bytes each need a size of at least 7.
    if (size < 2 * sizeXY + 1) red.Size = red.SizeXY = true;
    if (offX < 1) red.OffsetX = true;
    if (offY < 1) red.OffsetY = true;
    // The last possible start is size - sizeXY: size 6 with 2 bytes allows 4, filling positions 4
    // and 5.
    if (sizeXY == 1 && offY > size - sizeXY) red.OffsetY = red.Size = true;
    if (sizeXY > 1 && offY > size - sizeXY) red.OffsetY = red.SizeXY = red.Size = true;
    if (offX > size - sizeXY) red.OffsetX = red.SizeXY = red.Size = true;
    if (offX == offY) red.OffsetY = red.OffsetX = true;
    // Starts closer than one width overlap: with 2 bytes, 1 and 2 collide while 1 and 3 fit.
    if (std::abs(offX - offY) < sizeXY) red.OffsetX = red.OffsetY = red.SizeXY = true;
    return red;
}

std::string GotoRuler(int size) {
    std::string ruler;
    for (int i = 0; i <= size; ++i) ruler.push_back(static_cast<char>('0' + i % 10));
    return ruler;
}

// Size 7, width 2, X at 2 and Y at 5 give one bullet, xx, one bullet, yy and no tail: "C•xx•yy".
std::string GotoExample(int size, int sizeXY, int offsetX, int offsetY) {
    static constexpr std::string_view kBullet = "\xE2\x80\xA2";
    std::string example = "C";
    auto put = [&example](int count, std::string_view what) {
        for (int i = 0; i < count; ++i) example += what;
    };
    const bool yFirst = offsetX > offsetY;
    const int first = yFirst ? offsetY : offsetX, second = yFirst ? offsetX : offsetY;
    put(first - 1, kBullet);
    put(sizeXY, yFirst ? "y" : "x");
    put(second - first - sizeXY, kBullet);
    put(sizeXY, yFirst ? "x" : "y");
    put(size - second - sizeXY, kBullet);
    return example;
}

bool RangeFieldValid(RangeField field, std::string_view text) {
    const RangeRule& r = kRangeRules[static_cast<std::size_t>(field)];
    if (!IsDecText(text, r.Digits)) return false;
    const int v = ValueOf(text);
    return v >= r.Lowest && v <= r.Highest;
}

}  // namespace navo
