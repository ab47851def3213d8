// Checks of the abilities dialog's Definitions fields: the custom goto layout (total
// size, bytes per coordinate, where X and Y sit) with the ruler and the example it shows,
// and the range fields (value offsets, lines, columns). All values are decimal texts.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace navo {

// The most bytes one coordinate may take for a goto value type (0 binary 1, 1 decimal 3,
// 2 hex 2, 3 octal 3).
int GotoDigitsOf(int valueType);

struct GotoLayoutTexts {
    std::string Size, SizeXY, OffsetX, OffsetY;
};
// Which of the four fields the layout rules turn red.
struct GotoLayoutMarks {
    bool Size = false, SizeXY = false, OffsetX = false, OffsetY = false;
    bool Any() const { return Size || SizeXY || OffsetX || OffsetY; }
};
GotoLayoutMarks CheckGotoLayout(const GotoLayoutTexts& texts, int xyDigits);

// Digits i mod 10 for i = 0 to size ("0123" for 3).
std::string GotoRuler(int size);
// "C" and the layout, size characters in all: "x" and "y" where the coordinates sit, a
// bullet (UTF-8) elsewhere ("Cxy", "Cyy•xx"). For a layout the rules accept.
std::string GotoExample(int size, int sizeXY, int offsetX, int offsetY);

enum class RangeField { ValueOffsetX, ValueOffsetY, Lines, Columns };
// A signed decimal text of at most the field's digits within its range.
bool RangeFieldValid(RangeField field, std::string_view text);

}  // namespace navo
