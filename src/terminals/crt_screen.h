// The screen of a CRT console: a fixed grid of 134 x 67 cells (the visible part is
// Columns x Lines of the console's definition; column 133 never shows), the cursor, the
// attribute new characters receive, one saved position and a tab stop per cell, with
// every primitive the output interpreters use.
//
// Painting is the window's: every cell a primitive writes is marked dirty here, and the
// window repaints the dirty cells on its own clock (TakeDirty), never per byte. The
// cursor is attribute bit 9 of the cell under it; UpdateCursor finds the cells that may
// carry it from where it put it last and from the lines that moved since, instead of
// scanning the screen.
#pragma once

#include <array>
#include <cstdint>

#include "terminals/crt_definition.h"

namespace navo {

inline constexpr int kBufferColumns = 134;
inline constexpr int kBufferLines = 67;
inline constexpr int kMaxColumns = 133;
inline constexpr int kMaxLines = 67;
inline constexpr int kMinColumns = 4;
inline constexpr int kMinLines = 1;

// Attribute bits: 0-3 text palette index, 4-7 background palette index, then the flags.
inline constexpr uint32_t kAttrInverse = 0x0100;    // text and background swap when painted
inline constexpr uint32_t kAttrCursor = 0x0200;     // the cursor is on this cell
inline constexpr uint32_t kAttrUnderline = 0x1000;
inline constexpr uint32_t kAttrStrike = 0x2000;
inline constexpr uint32_t kAttrBold = 0x4000;
inline constexpr uint32_t kAttrItalic = 0x8000;
inline constexpr uint32_t kBlankAttribute = 7;      // white (7) on black (0)

struct ScreenCell {
    uint8_t Char = ' ';
    bool TabStop = false;
    uint32_t Attribute = kBlankAttribute;

    bool operator==(const ScreenCell&) const = default;
};

using ScreenCells = std::array<ScreenCell, kBufferColumns * kBufferLines>;

class CrtScreen {
public:
    explicit CrtScreen(CrtDefinition& def) : def_(def) {}
    CrtScreen(const CrtScreen&) = delete;
    CrtScreen& operator=(const CrtScreen&) = delete;

    // The cursor (kept within the visible screen) and the saved position.
    int16_t CursorColumn = 0;
    int16_t CursorLine = 0;
    int16_t SavedLine = 0;
    int16_t SavedColumn = 0;
    // Flags of the attribute that new characters receive.
    bool TextHI = false, BackHI = false, Inverse = false, Bold = false, Strike = false, Underline = false,
         Italic = false;

    int LastLine() const { return def_.Lines - 1; }
    int LastColumn() const { return def_.Columns - 1; }
    const ScreenCell& Cell(int column, int line) const { return cells_[Index(column, line)]; }
    const ScreenCells& Cells() const { return cells_; }

    uint32_t CurrentAttribute(bool cursorFlag) const;
    void AllAttributeFlagsOff();
    // The character at the cursor with the current attribute, painted; the cursor stays.
    void PutCharAtCursor(uint8_t c);

    // Cursor movement.
    void CursorRight();
    void CursorRightWrap();
    void CursorRightNoWrap();
    void CursorLeft();
    void CursorLeftWrap();
    void CursorLeftNoWrap();
    void CursorDown();
    void CursorDownScroll();
    void CursorDownNoScroll();
    void CursorUp();
    void CursorUpScroll();
    void CursorUpNoScroll();
    void Home();
    // A position saved before the screen shrank is brought within it.
    void RestoreSavedLine();
    void RestoreSavedColumn();

    // Lines; a line argument of -1 is the cursor's line.
    void ScrollUpTo(int line);
    void ScrollUp();
    void InsertLineBelow();
    void InsertLineAt(int line);
    void ScrollDown();
    void InsertLineAbove();
    void DeleteLine();
    void DeleteLineScrollDown();

    // Clearing.
    void ClearLineFrom(int line, int column);
    void ClearToEndOfLine();
    void ClearLine();
    void ClearToEndOfScreen();
    void ClearBelowAndDown();
    void ClearFromLine();
    void ClearScreen();
    void ClearScreenBuffer();
    void ClearOutsideScreen();

    // Characters on the cursor's line.
    void ShiftRight();
    void InsertChars(int n);
    void InsertCharsAdvance(int n);
    void DeleteChar();
    void DeleteCharLeft();
    void EraseChars(int n);
    // Blanks the n cells left of the cursor.
    void EraseCharsLeft(int n);

    // Tab stops; column and line -1 mean the cursor.
    void SetTabStopsPeriodic(int period);
    void ClearAllTabStops();
    void SetTabStop(int column, int line);
    void ClearTabStop(int column, int line);
    bool AnyTabStop() const;
    void NextTabStop(bool wrapLines, bool wrapScreen);
    void PrevTabStop(bool wrapLines, bool wrapScreen);
    void TabFill(uint8_t c);

    // Screen size, 4 to 133 columns and 1 to 67 lines.
    void SetScreenColumns(int n);
    void SetScreenLines(int n);
    void ResizeScreen(int columns, int lines);
    // Counts ResizeScreen calls: the window fits its size to the screen when it changes.
    uint32_t GeometryGeneration() const { return geometryGeneration_; }

    // Painting: cells to be repainted by the window.
    void PaintCell(int column, int line);
    void RepaintRegion(int firstLine, int lastLine, int firstColumn, int lastColumn);
    void UpdateCursor();
    void RepaintCursor();
    bool AnyDirty() const { return anyDirty_; }
    // Calls visit(line, firstColumn, lastColumn) for each line with dirty cells, top to
    // bottom, and forgets them.
    template <typename Visit>
    void TakeDirty(Visit&& visit) {
        if (!anyDirty_) return;
        anyDirty_ = false;
        for (int l = 0; l < kBufferLines; ++l) {
            if (dirtyFirst_[l] > dirtyLast_[l]) continue;
            visit(l, static_cast<int>(dirtyFirst_[l]), static_cast<int>(dirtyLast_[l]));
            dirtyFirst_[l] = kBufferColumns;
            dirtyLast_[l] = -1;
        }
    }

    // The whole grid, for the per-console store of a closed window.
    void CopyCellsTo(ScreenCells& store) const { store = cells_; }
    void CopyCellsFrom(const ScreenCells& store);

private:
    static constexpr int Index(int column, int line) { return column + line * kBufferColumns; }
    ScreenCell& At(int column, int line) { return cells_[Index(column, line)]; }
    bool Visible(int column, int line) const {
        return line >= 0 && line <= LastLine() && column >= 0 && column <= LastColumn();
    }
    int Line(int line) const { return line == -1 ? CursorLine : line; }
    bool Guarded() const { return CursorColumn < 0 || CursorColumn > def_.Columns; }
    void Blank(int column, int line);
    void MarkDirty(int line, int first, int last);
    // Rows src.. src+count-1 copied whole onto dst..; the cursor mark moves with its row.
    void MoveRows(int dst, int src, int count);
    void NoteMarkOnCursorLine();
    // The first stop of lines fromLine..toLine, searched from the top left; it becomes the cursor.
    bool FindStopForward(int fromLine, int toLine);

    CrtDefinition& def_;
    ScreenCells cells_{};
    uint32_t geometryGeneration_ = 0;

    std::array<int16_t, kBufferLines> dirtyFirst_ = Filled(kBufferColumns);
    std::array<int16_t, kBufferLines> dirtyLast_ = Filled(-1);
    bool anyDirty_ = false;

    // Where the cursor bit may be: the cell UpdateCursor set last, and whole lines that
    // moved cells may have carried it to.
    int16_t markColumn_ = -1;
    int16_t markLine_ = -1;
    std::array<bool, kBufferLines> markLines_{};
    bool anyMarkLines_ = false;

    static constexpr std::array<int16_t, kBufferLines> Filled(int16_t v) {
        std::array<int16_t, kBufferLines> a{};
        a.fill(v);
        return a;
    }
};

}  // namespace navo
