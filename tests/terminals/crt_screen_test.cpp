// The screen primitives at their edges: wrap and scroll at the margins, insert and delete
// at the last column, tab stops per cell, size changes, and the single cursor mark that
// moved lines carry along.

#include "terminal_fixture.h"

namespace navo::testing {
namespace {

class CrtScreenTest : public CrtTest {
protected:
    CrtScreen& S() { return crt.Screen(); }
    void At(int x, int y) {
        S().CursorColumn = static_cast<int16_t>(x);
        S().CursorLine = static_cast<int16_t>(y);
    }
};

TEST_F(CrtScreenTest, WrapAndScrollAtTheMargins) {
    crt.SetNoWrap(false);
    At(79, 23);
    Out("AB");  // B wraps onto a new last line, the screen scrolls
    EXPECT_EQ(Line(22), std::string(79, ' ') + "A");
    EXPECT_EQ(Line(23), "B");
    EXPECT_EQ(X(), 1);

    crt.SetScrollLock(true);
    At(79, 23);
    Out("CD");  // with scroll lock the cursor goes to column 0 of the same line
    EXPECT_EQ(Line(22), std::string(79, ' ') + "A");
    EXPECT_EQ(Line(23), "D" + std::string(78, ' ') + "C");

    crt.SetNoWrap(true);
    At(79, 5);
    Out("EF");  // no wrap: the last column is overwritten
    EXPECT_EQ(Line(5), std::string(79, ' ') + "F");
    EXPECT_EQ(X(), 79);
}

TEST_F(CrtScreenTest, CursorMovesAtTheEdges) {
    crt.SetScrollLock(true);
    At(3, 0);
    S().CursorUp();
    EXPECT_EQ(Y(), 23);
    S().CursorDown();
    EXPECT_EQ(Y(), 23);
    crt.SetNoWrap(false);
    At(0, 0);
    S().CursorLeft();
    EXPECT_EQ(std::make_pair(X(), Y()), std::make_pair(0, 0));
    At(0, 4);
    S().CursorLeft();
    EXPECT_EQ(std::make_pair(X(), Y()), std::make_pair(79, 3));
}

TEST_F(CrtScreenTest, InsertAndDeleteAtTheLastColumn) {
    At(76, 2);
    Out("WXYZ");
    At(79, 2);
    S().DeleteChar();
    EXPECT_EQ(Line(2), std::string(76, ' ') + "WXY");
    At(79, 2);
    Out("Z");
    At(79, 2);
    S().InsertChars(1);
    EXPECT_EQ(Line(2), std::string(76, ' ') + "WXY");
    At(76, 2);
    S().InsertChars(0);
    EXPECT_EQ(Line(2), std::string(76, ' ') + "WXY");
    At(76, 2);
    S().InsertChars(2);
    EXPECT_EQ(Line(2), std::string(78, ' ') + "WX");
    EXPECT_EQ(X(), 76);
    // Erase to the left blanks the cells before the cursor, which stays.
    At(80 - 1, 2);
    S().EraseCharsLeft(1);
    EXPECT_EQ(Line(2), std::string(79, ' ') + "X");
    At(0, 2);
    S().EraseCharsLeft(5);  // nothing left of column 0
    EXPECT_EQ(Line(2), std::string(79, ' ') + "X");
}

TEST_F(CrtScreenTest, TabStopsBelongToOneCell) {
    S().SetTabStopsPeriodic(0);
    EXPECT_TRUE(S().Cell(4, 0).TabStop && S().Cell(8, 9).TabStop && !S().Cell(6, 0).TabStop);
    S().SetTabStopsPeriodic(8);
    EXPECT_TRUE(S().Cell(0, 0).TabStop && S().Cell(16, 3).TabStop && !S().Cell(4, 3).TabStop);

    S().ClearAllTabStops();
    S().SetTabStop(10, 5);
    At(2, 4);
    S().NextTabStop(false, false);  // line 4 has no stop of its own
    EXPECT_EQ(X(), 2);
    S().NextTabStop(true, false);
    EXPECT_EQ(std::make_pair(X(), Y()), std::make_pair(10, 5));
    S().NextTabStop(false, false);  // the last stop of its line
    EXPECT_EQ(X(), 10);
    S().NextTabStop(true, true);    // wraps to the top and finds the same stop
    EXPECT_EQ(std::make_pair(X(), Y()), std::make_pair(10, 5));
    At(40, 6);
    S().PrevTabStop(true, false);
    EXPECT_EQ(std::make_pair(X(), Y()), std::make_pair(10, 5));

    S().ClearAllTabStops();
    At(7, 1);
    S().NextTabStop(true, true);  // no stops anywhere
    EXPECT_EQ(std::make_pair(X(), Y()), std::make_pair(7, 1));

    S().SetTabStop(8, 1);
    S().TabFill(' ');
    EXPECT_EQ(X(), 8);
}

TEST_F(CrtScreenTest, ShrinkingAndGrowing) {
    for (int l = 0; l < 24; ++l) {
        At(0, l);
        Out(std::string(1, static_cast<char>('a' + l)));
    }
    At(5, 20);
    crt.ResizeScreen(80, 10);  // the cursor's line becomes the new last line
    EXPECT_EQ(crt.Definition().Lines, 10);
    EXPECT_EQ(Y(), 9);
    EXPECT_EQ(Line(9), "u");
    EXPECT_EQ(Line(0), "l");
    At(70, 0);
    crt.ResizeScreen(40, 10);
    EXPECT_EQ(X(), 39);
    Out("Q");
    crt.ResizeScreen(80, 24);  // what was cut off is blank when it shows again
    EXPECT_EQ(Line(10), "");
    EXPECT_EQ(Line(0).size(), 40u);

    struct Size {
        int Columns, Lines, WantColumns, WantLines;
    };
    for (const Size& s : {Size{200, 100, 133, 67}, Size{0, 0, 4, 1}, Size{-5, -3, 4, 1}, Size{80, 25, 80, 25}}) {
        crt.ResizeScreen(s.Columns, s.Lines);
        EXPECT_EQ(crt.Definition().Columns, s.WantColumns);
        EXPECT_EQ(crt.Definition().Lines, s.WantLines);
        EXPECT_EQ(CursorMarks(), 1);
    }
}

TEST_F(CrtScreenTest, ExactlyOneCellCarriesTheCursorAfterEveryByte) {
    crt.SetNoWrap(false);
    // Text, scrolling, inserted and deleted lines and characters, clears and moves.
    const std::string stream = std::string(30, 'x') + "\r\n" + std::string(200, 'y') + "\x1b[2;5H\x1b[3L" +
                               "\x1b[2M\x1b[4P\x1b[3@\x1b[A\x1b[K~\x13~\x1a" + std::string(24 * 81, 'z') +
                               "\x1b[1;1H\x1b[J\x1b[10;10H\x1b[s\x1b[H\x1b[u";
    for (char c : stream) {
        uint8_t b = static_cast<uint8_t>(c);
        crt.OutPutByte(b);
        ASSERT_EQ(CursorMarks(), 1) << "after byte " << int(static_cast<uint8_t>(c));
        ASSERT_NE(S().Cell(X(), Y()).Attribute & kAttrCursor, 0u);
    }
}

TEST_F(CrtScreenTest, ChangedCellsAreCollectedForTheWindow) {
    int painted = 0;
    S().TakeDirty([&](int, int, int) { ++painted; });  // the load painted everything
    EXPECT_GT(painted, 0);
    EXPECT_FALSE(S().AnyDirty());
    At(10, 4);
    Out("AB");
    std::vector<std::tuple<int, int, int>> lines;
    S().TakeDirty([&](int l, int f, int t) { lines.emplace_back(l, f, t); });
    ASSERT_EQ(lines.size(), 2u);  // line 0 lost its cursor mark, line 4 got the text
    EXPECT_EQ(lines[0], std::make_tuple(0, 0, 0));
    EXPECT_EQ(lines[1], std::make_tuple(4, 10, 12));
}

}  // namespace
}  // namespace navo::testing
