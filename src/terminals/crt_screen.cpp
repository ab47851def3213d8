/*
 * Keeps the cell grid of a CRT console and carries out the cursor, line, character and tab
 * operations on it. Methods change cells_ directly and record the changed columns of a line
 * through MarkDirty, which TakeDirty later hands to the window. Cursor moves change only
 * CursorColumn and CursorLine, so UpdateCursor has to run afterwards to move the cursor bit
 * between cells. Copying rows or cells can carry that bit along, so markLine_ and markLines_
 * record where it may have gone. The visible size comes from def_, while cells beyond it stay in
 * the grid.
 */
#include "terminals/crt_screen.h"

#include <algorithm>
#include <cstdlib>

namespace navo {

// ---- Attributes ------------------------------------------------------------------------

uint32_t CrtScreen::CurrentAttribute(bool cursorFlag) const {
    uint32_t a = static_cast<uint32_t>(def_.TextColorIndex) & 0x0F;
    // A HI flag sets the top bit of its 4-bit palette index, so text 1 becomes 9 and an index of 8
    // or more stays as it is. Text 7 on background 1 with BackHI gives 0x97.
    if (TextHI) a |= 0x08;
    a |= (static_cast<uint32_t>(def_.BackColorIndex) & 0x0F) << 4;
    if (BackHI) a |= 0x80;
    if (Inverse) a |= kAttrInverse;
    if (cursorFlag) a |= kAttrCursor;
    if (Underline) a |= kAttrUnderline;
    if (Strike) a |= kAttrStrike;
    if (Bold) a |= kAttrBold;
    if (Italic) a |= kAttrItalic;
    return a;
}

void CrtScreen::AllAttributeFlagsOff() {
    TextHI = BackHI = Inverse = Bold = Strike = Underline = Italic = false;
}

void CrtScreen::PutCharAtCursor(uint8_t c) {
    // The limit is the grid, not the visible screen: a hidden cell is written too, but PaintCell
    // does not mark it dirty.
    if (CursorColumn < 0 || CursorLine < 0 || CursorColumn >= kBufferColumns || CursorLine >= kBufferLines) return;
    ScreenCell& cell = At(CursorColumn, CursorLine);
    cell.Char = c;
    // This replaces the whole attribute, cursor bit included; the bit comes back with the next
    // UpdateCursor. The cell's tab stop is kept.
    cell.Attribute = CurrentAttribute(false);
    PaintCell(CursorColumn, CursorLine);
}

// Drops the cursor bit but keeps the tab stop. Nothing is marked dirty here, so a caller that
// wants the change shown must do that itself.
void CrtScreen::Blank(int column, int line) {
    ScreenCell& cell = At(column, line);
    cell.Char = ' ';
    cell.Attribute = kBlankAttribute;
}

// ---- Cursor movement ---------------------------------------------------------------------

void CrtScreen::CursorRight() {
    if (CursorColumn < LastColumn()) {
        ++CursorColumn;
    } else if (!def_.NoWrap) {
        // On the last line CursorDown scrolls, or with ScrollLock stays put, and output then goes
        // on at column 0 of the same line.
        CursorDown();
        CursorColumn = 0;
    }
}

void CrtScreen::CursorRightWrap() {
    if (CursorColumn < LastColumn()) {
        ++CursorColumn;
    } else {
        CursorDown();
        CursorColumn = 0;
    }
}

void CrtScreen::CursorRightNoWrap() {
    if (CursorColumn < LastColumn()) ++CursorColumn;
}

// From column 0 the cursor goes to the last column of the line above; at the top left corner it
// stays.
void CrtScreen::CursorLeftWrap() {
    if (CursorColumn > 0) {
        --CursorColumn;
    } else if (CursorLine > 0) {
        CursorColumn = static_cast<int16_t>(LastColumn());
        CursorUpNoScroll();
    }
}

void CrtScreen::CursorLeft() {
    if (CursorColumn > 0 || !def_.NoWrap) CursorLeftWrap();
}

void CrtScreen::CursorLeftNoWrap() {
    if (CursorColumn > 0) --CursorColumn;
}

void CrtScreen::CursorDown() {
    if (CursorLine < LastLine()) {
        ++CursorLine;
    } else if (!def_.ScrollLock) {
        ScrollUp();
    }
}

void CrtScreen::CursorDownScroll() {
    if (CursorLine < LastLine()) {
        ++CursorLine;
    } else {
        ScrollUp();
    }
}

void CrtScreen::CursorDownNoScroll() {
    if (CursorLine < LastLine()) ++CursorLine;
}

void CrtScreen::CursorUp() {
    if (CursorLine > 0) {
        --CursorLine;
    } else if (def_.ScrollLock) {
        // With ScrollLock, moving up from the top line goes round to the last line, whereas
        // CursorDown stays where it is at the bottom.
        CursorLine = static_cast<int16_t>(std::max(0, LastLine()));
    } else {
        ScrollDown();
    }
}

void CrtScreen::CursorUpScroll() {
    if (CursorLine > 0) {
        --CursorLine;
    } else {
        ScrollDown();
    }
}

void CrtScreen::CursorUpNoScroll() {
    if (CursorLine > 0) --CursorLine;
}

void CrtScreen::Home() {
    CursorColumn = 0;
    CursorLine = 0;
}

void CrtScreen::RestoreSavedLine() { CursorLine = static_cast<int16_t>(std::clamp<int>(SavedLine, 0, std::max(0, LastLine()))); }

void CrtScreen::RestoreSavedColumn() {
    CursorColumn = static_cast<int16_t>(std::clamp<int>(SavedColumn, 0, std::max(0, LastColumn())));
}

// ---- Lines ---------------------------------------------------------------------------------

void CrtScreen::MoveRows(int dst, int src, int count) {
    // Callers pass 0 when the line they work on is the last one and there is nothing to move.
    if (count <= 0) return;
    // Rows are copied at full grid width, so hidden columns and tab stops travel with the text.
    auto row = [&](int line) { return cells_.begin() + line * kBufferColumns; };
    if (dst < src) {
        std::copy(row(src), row(src + count), row(dst));
    } else {
        // The ranges overlap, so a move downwards has to copy from the end: with dst 1, src 0 and
        // count 3, row 2 goes first. Copying forwards would overwrite rows before they were read.
        std::copy_backward(row(src), row(src + count), row(dst + count));
    }
    // The flags overlap in the same way, so they are read from a copy.
    const std::array<bool, kBufferLines> flags = markLines_;
    for (int i = 0; i < count; ++i) markLines_[dst + i] = flags[src + i];
    if (markLine_ >= src && markLine_ < src + count) {
        markLine_ = static_cast<int16_t>(markLine_ - src + dst);
    } else if (markLine_ >= dst && markLine_ < dst + count) {
        markLine_ = -1;  // overwritten by a row without the mark
    }
    // Searched afresh, because the move may have overwritten the last flag that was set.
    anyMarkLines_ = std::find(markLines_.begin(), markLines_.end(), true) != markLines_.end();
}

void CrtScreen::ScrollUpTo(int line) {
    const int l = Line(line);
    if (l < 0 || l >= kBufferLines) return;
    MoveRows(0, 1, l);
    ClearLineFrom(l, 0);
    RepaintRegion(0, l, 0, LastColumn());
}

void CrtScreen::ScrollUp() { ScrollUpTo(LastLine()); }

// The cursor stays on its line, which is now blank, with its former text one line higher.
void CrtScreen::InsertLineBelow() {
    ScrollUpTo(-1);
    CursorColumn = 0;
}

void CrtScreen::InsertLineAt(int line) {
    const int l = Line(line);
    if (l < 0 || l >= kBufferLines) return;
    // The last visible line is lost: on 24 lines with l = 20, rows 20-22 move to 21-23. For a line
    // below the screen the count is negative and nothing moves.
    MoveRows(l + 1, l, LastLine() - l);
    ClearLineFrom(l, 0);
    RepaintRegion(l, LastLine(), 0, LastColumn());
}

void CrtScreen::ScrollDown() { InsertLineAt(0); }

void CrtScreen::InsertLineAbove() {
    InsertLineAt(-1);
    CursorColumn = 0;
}

void CrtScreen::DeleteLine() {
    if (CursorLine < 0 || CursorLine > LastLine()) return;
    MoveRows(CursorLine, CursorLine + 1, LastLine() - CursorLine);
    ClearLineFrom(LastLine(), 0);
    RepaintRegion(CursorLine, LastLine(), 0, LastColumn());
    CursorColumn = 0;
}

// Removes the cursor's line by moving the lines above it down, so the blank line appears at the
// top; DeleteLine closes the gap from below instead.
void CrtScreen::DeleteLineScrollDown() {
    if (CursorLine < 0 || CursorLine > LastLine()) return;
    MoveRows(1, 0, CursorLine);
    ClearLineFrom(0, 0);
    RepaintRegion(0, CursorLine, 0, LastColumn());
    CursorColumn = 0;
}

// ---- Clearing --------------------------------------------------------------------------------

void CrtScreen::ClearLineFrom(int line, int column) {
    if (line < 0 || line >= kBufferLines) return;
    const int first = std::max(0, column);
    // Only visible columns are cleared; cells to their right keep their content. A column beyond
    // the last one clears nothing, and MarkDirty ignores the empty range.
    const int last = std::min(LastColumn(), kBufferColumns - 1);
    for (int c = first; c <= last; ++c) Blank(c, line);
    if (first == 0) markLines_[line] = false;  // nothing visible on it carries the cursor now
    MarkDirty(line, first, last);
}

void CrtScreen::ClearToEndOfLine() { ClearLineFrom(CursorLine, CursorColumn); }

void CrtScreen::ClearLine() {
    ClearLineFrom(CursorLine, 0);
    CursorColumn = 0;
}

void CrtScreen::ClearToEndOfScreen() {
    ClearLineFrom(CursorLine, CursorColumn);
    for (int l = CursorLine + 1; l <= LastLine(); ++l) ClearLineFrom(l, 0);
}

// The cursor's own line keeps its text; only the lines below it are cleared before the cursor
// moves down.
void CrtScreen::ClearBelowAndDown() {
    CursorColumn = 0;
    for (int l = CursorLine + 1; l <= LastLine(); ++l) ClearLineFrom(l, 0);
    CursorDownNoScroll();
}

void CrtScreen::ClearFromLine() {
    CursorColumn = 0;
    for (int l = std::max<int>(0, CursorLine); l <= LastLine(); ++l) ClearLineFrom(l, 0);
}

void CrtScreen::ClearScreen() {
    for (int l = 0; l <= LastLine(); ++l) ClearLineFrom(l, 0);
    Home();
}

// Covers hidden cells as well and keeps the tab stops. It marks nothing dirty, so the window shows
// the result only after a separate repaint request. The marks can be dropped because no cell has
// the cursor bit any more.
void CrtScreen::ClearScreenBuffer() {
    for (ScreenCell& cell : cells_) {
        cell.Char = ' ';
        cell.Attribute = kBlankAttribute;
    }
    markColumn_ = markLine_ = -1;
    markLines_.fill(false);
    anyMarkLines_ = false;
}

void CrtScreen::ClearOutsideScreen() {
    for (int l = 0; l < kBufferLines; ++l)
        for (int c = 0; c < kBufferColumns; ++c)
            if (!Visible(c, l)) Blank(c, l);
}

// ---- Characters on the cursor's line ---------------------------------------------------------

void CrtScreen::NoteMarkOnCursorLine() {
    // Cells moving along the line may carry the cursor bit with them.
    if (markLine_ == CursorLine) {
        markLines_[CursorLine] = true;
        anyMarkLines_ = true;
    }
}

// Moves columns x to last - 1 one to the right and loses the last cell. Column x keeps its old
// content and nothing is marked dirty; InsertCharsAdvance blanks and repaints after its shifts.
void CrtScreen::ShiftRight() {
    const int x = CursorColumn, last = LastColumn();
    if (x < 0 || x >= last || CursorLine < 0 || CursorLine >= kBufferLines) return;
    auto first = cells_.begin() + Index(x, CursorLine);
    std::copy_backward(first, first + (last - x), first + (last - x) + 1);
    NoteMarkOnCursorLine();
}

void CrtScreen::InsertChars(int n) {
    if (Guarded()) return;
    const int x = CursorColumn, last = LastColumn();
    if (x > last) return;
    // k is the last column to blank. With the cursor at 10, n = 5 and last = 12, k is 12 and three
    // cells are inserted; n = 0 gives k = 9 and a shift of 0.
    const int k = std::min(x + n - 1, last);
    const int shift = k - x + 1;
    if (shift > 0) {
        // The same as shifting right one cell `shift` times: the tail is lost.
        auto first = cells_.begin() + Index(x, CursorLine);
        // With x = 10, three cells to insert and last = 79, columns 10-76 move to 13-79.
        std::copy_backward(first, first + (last - x + 1 - shift), first + (last - x + 1));
        NoteMarkOnCursorLine();
        for (int c = x; c <= k; ++c) Blank(c, CursorLine);
    }
    RepaintRegion(CursorLine, CursorLine, x, last);
}

void CrtScreen::InsertCharsAdvance(int n) {
    if (Guarded()) return;
    const int x0 = CursorColumn, last = LastColumn();
    if (x0 > last) return;
    const int k = std::min(x0 + n - 1, last);
    // Each shift starts one column further right than the one before, yet the text ends up n
    // columns along: CDE at column 2 with n = 2 becomes CCD, then CCCD, and blanking columns 2 and
    // 3 leaves C at 4. The count uses x0 because the cursor moves inside the loop.
    for (int i = 0; i < k - x0 + 1; ++i) {
        ShiftRight();
        CursorRightNoWrap();
    }
    for (int c = x0; c <= k; ++c) Blank(c, CursorLine);
    RepaintRegion(CursorLine, CursorLine, x0, last);
}

void CrtScreen::DeleteChar() {
    if (Guarded()) return;
    const int x = CursorColumn, last = LastColumn();
    if (x > last || CursorLine < 0 || CursorLine >= kBufferLines) return;
    auto first = cells_.begin() + Index(x, CursorLine);
    std::copy(first + 1, first + (last - x) + 1, first);
    NoteMarkOnCursorLine();
    // The copy leaves the last cell doubled, so it is blanked afterwards.
    Blank(last, CursorLine);
    RepaintRegion(CursorLine, CursorLine, x, last);
}

void CrtScreen::DeleteCharLeft() {
    if (CursorColumn < 1 || Guarded()) return;
    CursorLeftNoWrap();
    DeleteChar();
}

void CrtScreen::EraseChars(int n) {
    if (Guarded()) return;
    const int x = CursorColumn;
    // Nothing shifts here: cells from the cursor on are blanked in place, cut off at the last
    // column. An n of 0 puts k left of x and the loop does not run.
    const int k = std::min(x + n - 1, LastColumn());
    for (int c = x; c <= k; ++c) {
        Blank(c, CursorLine);
        PaintCell(c, CursorLine);
    }
}

void CrtScreen::EraseCharsLeft(int n) {
    if (CursorColumn < 1 || Guarded()) return;
    const int x = std::min<int>(CursorColumn, LastColumn() + 1);
    // At column 3 with n = 5 this blanks columns 0-2; the cursor's own cell is left alone.
    for (int c = std::max(0, x - n); c < x; ++c) {
        Blank(c, CursorLine);
        PaintCell(c, CursorLine);
    }
}

// ---- Tab stops --------------------------------------------------------------------------------

void CrtScreen::SetTabStopsPeriodic(int period) {
    // A period of 0 would divide by zero below, so it counts as 4, and a negative one loses its
    // sign. A period of 8 sets columns 0, 8, 16 and so on, in hidden cells too, so stops are there
    // when the screen grows.
    const int q = period == 0 ? 4 : std::abs(period);
    for (int l = 0; l < kBufferLines; ++l)
        for (int c = 0; c < kBufferColumns; ++c) At(c, l).TabStop = c % q == 0;
}

void CrtScreen::ClearAllTabStops() {
    for (ScreenCell& cell : cells_) cell.TabStop = false;
}

void CrtScreen::SetTabStop(int column, int line) {
    const int c = column == -1 ? CursorColumn : column, l = Line(line);
    if (c >= 0 && c < kBufferColumns && l >= 0 && l < kBufferLines) At(c, l).TabStop = true;
}

void CrtScreen::ClearTabStop(int column, int line) {
    const int c = column == -1 ? CursorColumn : column, l = Line(line);
    if (c >= 0 && c < kBufferColumns && l >= 0 && l < kBufferLines) At(c, l).TabStop = false;
}

bool CrtScreen::AnyTabStop() const {
    for (int l = 0; l <= LastLine(); ++l)
        for (int c = 0; c <= LastColumn(); ++c)
            if (Cell(c, l).TabStop) return true;
    return false;
}

bool CrtScreen::FindStopForward(int fromLine, int toLine) {
    for (int l = fromLine; l <= toLine; ++l)
        for (int c = 0; c <= LastColumn(); ++c)
            if (Cell(c, l).TabStop) {
                CursorColumn = static_cast<int16_t>(c);
                CursorLine = static_cast<int16_t>(l);
                return true;
            }
    return false;
}

// Searches the rest of the cursor's line, then with wrapLines the lines below, then with
// wrapScreen the whole screen from the top. Without wrapLines, wrapScreen never comes into play.
// If no stop is found the cursor stays.
void CrtScreen::NextTabStop(bool wrapLines, bool wrapScreen) {
    if (wrapScreen && !AnyTabStop()) return;
    for (int c = CursorColumn + 1; c <= LastColumn(); ++c)
        if (Cell(c, CursorLine).TabStop) {
            CursorColumn = static_cast<int16_t>(c);
            return;
        }
    if (!wrapLines) return;
    if (FindStopForward(CursorLine + 1, LastLine())) return;
    if (!wrapScreen) return;
    // This pass includes the cursor's own line, so a stop to the left of the cursor or under it is
    // found as well.
    FindStopForward(0, LastLine());
}

void CrtScreen::PrevTabStop(bool wrapLines, bool wrapScreen) {
    if (wrapScreen && !AnyTabStop()) return;
    for (int c = std::min<int>(CursorColumn - 1, LastColumn()); c >= 0; --c)
        if (Cell(c, CursorLine).TabStop) {
            CursorColumn = static_cast<int16_t>(c);
            return;
        }
    // Runs right to left and bottom to top, so the nearest earlier stop wins. From the top line it
    // is called with -1 and finds nothing, which leads on to the wrapScreen search.
    auto searchBack = [&](int fromLine) {
        for (int l = fromLine; l >= 0; --l)
            for (int c = LastColumn(); c >= 0; --c)
                if (Cell(c, l).TabStop) {
                    CursorColumn = static_cast<int16_t>(c);
                    CursorLine = static_cast<int16_t>(l);
                    return true;
                }
        return false;
    };
    if (!wrapLines) return;
    if (searchBack(CursorLine - 1)) return;
    if (!wrapScreen) return;
    searchBack(LastLine());
}

void CrtScreen::TabFill(uint8_t c) {
    if (CursorColumn >= LastColumn() || CursorColumn < 0) return;
    // Moves at least one column, so a stop under the cursor does not hold it. With stops every 8
    // columns, starting at 3 writes columns 3-7 and ends on 8; without a further stop it ends on
    // the last column, which is not written. A c of 0 moves without writing.
    do {
        if (c != 0) PutCharAtCursor(c);
        ++CursorColumn;
    } while (!Cell(CursorColumn, CursorLine).TabStop && CursorColumn < LastColumn());
}

// ---- Size -------------------------------------------------------------------------------------

void CrtScreen::SetScreenColumns(int n) {
    n = std::clamp(n, kMinColumns, kMaxColumns);
    if (n == def_.Columns) return;
    if (CursorColumn > n - 1) CursorColumn = static_cast<int16_t>(n - 1);
    def_.Columns = static_cast<int16_t>(n);
}

void CrtScreen::SetScreenLines(int n) {
    n = std::clamp(n, kMinLines, kMaxLines);
    if (n == def_.Lines) return;
    // k is how many lines the cursor lies below the new last line: cursor 23 and n = 20 give 4, so
    // four scrolls bring it to 19 together with its text. A zero or negative k scrolls nothing.
    const int k = CursorLine - n + 1;
    for (int i = 0; i < k; ++i) {
        ScrollUp();
        CursorUpNoScroll();
    }
    // Set only after the loop, because ScrollUp works on the height in def_ and has to move the
    // rows of the old, taller screen.
    def_.Lines = static_cast<int16_t>(n);
}

void CrtScreen::ResizeScreen(int columns, int lines) {
    columns = std::clamp(columns, kMinColumns, kMaxColumns);
    lines = std::clamp(lines, kMinLines, kMaxLines);
    if (columns != def_.Columns || lines != def_.Lines) {
        // Has to run while def_ still holds the old size: it blanks what was hidden until now, so
        // a growing screen does not uncover old text. Text cut off by shrinking stays in the grid
        // until the next change of size.
        ClearOutsideScreen();
        SetScreenColumns(columns);
        SetScreenLines(lines);
        UpdateCursor();
    }
    // Counted even when the size is unchanged, so the window fits itself again after each call.
    ++geometryGeneration_;
}

// ---- Painting ---------------------------------------------------------------------------------

void CrtScreen::MarkDirty(int line, int first, int last) {
    if (line < 0 || line >= kBufferLines) return;
    first = std::max(first, 0);
    last = std::min(last, kBufferColumns - 1);
    if (first > last) return;
    // A line has a single dirty span that only widens until TakeDirty resets it: columns 2 and 70
    // together give 2-70, and the cells between are repainted too.
    if (first < dirtyFirst_[line]) dirtyFirst_[line] = static_cast<int16_t>(first);
    if (last > dirtyLast_[line]) dirtyLast_[line] = static_cast<int16_t>(last);
    anyDirty_ = true;
}

void CrtScreen::PaintCell(int column, int line) {
    if (Visible(column, line)) MarkDirty(line, column, column);
}

void CrtScreen::RepaintRegion(int firstLine, int lastLine, int firstColumn, int lastColumn) {
    // An argument of -1 stands for the matching edge of the visible screen; the far edges are then
    // clamped to it, so hidden lines are not marked.
    if (firstLine == -1) firstLine = 0;
    if (lastLine == -1) lastLine = LastLine();
    if (firstColumn == -1) firstColumn = 0;
    if (lastColumn == -1) lastColumn = LastColumn();
    lastLine = std::clamp(lastLine, 0, std::max(0, LastLine()));
    lastColumn = std::clamp(lastColumn, 0, std::max(0, LastColumn()));
    if (LastLine() < 0 || LastColumn() < 0) return;
    firstLine = std::max(firstLine, 0);
    for (int l = firstLine; l <= lastLine; ++l) MarkDirty(l, firstColumn, lastColumn);
}

void CrtScreen::UpdateCursor() {
    auto clearMark = [&](int c, int l) {
        ScreenCell& cell = At(c, l);
        // A cell without the bit is left alone, so checking a candidate causes no needless
        // repaint.
        if ((cell.Attribute & kAttrCursor) == 0) return;
        cell.Attribute &= ~kAttrCursor;
        MarkDirty(l, c, c);
    };
    // In the usual case the cursor bit is still where it was last put, and only this one cell is
    // looked at.
    if (Visible(markColumn_, markLine_)) clearMark(markColumn_, markLine_);
    if (anyMarkLines_) {
        anyMarkLines_ = false;
        for (int l = 0; l < kBufferLines; ++l) {
            if (!markLines_[l]) continue;
            if (l > LastLine()) {
                anyMarkLines_ = true;  // not visible now; looked at when it shows again
                continue;
            }
            for (int c = 0; c <= LastColumn(); ++c) clearMark(c, l);
            markLines_[l] = false;
        }
    }
    // Reset before the range check, so a cursor outside the grid leaves no old position behind.
    markColumn_ = markLine_ = -1;
    if (CursorColumn < 0 || CursorLine < 0 || CursorColumn >= kBufferColumns || CursorLine >= kBufferLines) return;
    At(CursorColumn, CursorLine).Attribute |= kAttrCursor;
    PaintCell(CursorColumn, CursorLine);
    markColumn_ = CursorColumn;
    markLine_ = CursorLine;
}

void CrtScreen::RepaintCursor() {
    // Marks only cells that already carry the cursor bit; it neither moves the bit nor settles the
    // flagged lines, which is left to UpdateCursor.
    if (Visible(markColumn_, markLine_) && (Cell(markColumn_, markLine_).Attribute & kAttrCursor) != 0)
        PaintCell(markColumn_, markLine_);
    if (!anyMarkLines_) return;
    for (int l = 0; l <= LastLine(); ++l) {
        if (!markLines_[l]) continue;
        for (int c = 0; c <= LastColumn(); ++c)
            if ((Cell(c, l).Attribute & kAttrCursor) != 0) PaintCell(c, l);
    }
}

void CrtScreen::CopyCellsFrom(const ScreenCells& store) {
    cells_ = store;
    markColumn_ = markLine_ = -1;
    // The stored cells may hold a cursor bit anywhere, so each line is flagged and the next
    // UpdateCursor scans the visible ones.
    markLines_.fill(true);
    anyMarkLines_ = true;
    RepaintRegion(-1, -1, -1, -1);
}

}  // namespace navo
