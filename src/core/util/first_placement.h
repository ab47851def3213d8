// Where a window opens, as plain rectangles (pixels, frames included). Every window opens
// with its whole frame on the screen's available area, shrunk to it when larger; covering
// other windows comes after that.
// - With no place stored, beside the main window and the program's other windows,
//   covering none of them: of such places those beside the main window first (right of
//   it, below, left, above; the highest, then the one whose left edge is nearest the main
//   window's), else the nearest.
// - Where the screen has no such room, in this order: a window that may be resized shrunk
//   into such a place, to no less than two thirds of its width and height; then over the
//   other windows. There it leaves each window's title bar and the other windows' last
//   lines (the console's bottom text line) uncovered, has no corner where another window
//   has the same corner, and leaves the main window's last line (its status line)
//   uncovered; among those places it covers as little of the main window as may be, then
//   of the others. Where even that cannot be, it covers as little of those title bars and
//   last lines as may be.
// - The main window itself with no place stored at the left of the screen, leaving room
//   on its right for the console that the first boot opens where the screen is wide
//   enough.
// - A stored place as it is where the whole frame lies on the screens; else moved (and
//   shrunk where larger) onto the screen that holds most of it.
#pragma once

#include <vector>

namespace navo {

// A rectangle: Right() and Bottom() are the first column and row past it.
struct PlaceBox {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;

    int Right() const { return Left + Width; }
    int Bottom() const { return Top + Height; }
    bool IsEmpty() const { return Width <= 0 || Height <= 0; }
    bool Intersects(const PlaceBox& other) const;
    bool Contains(const PlaceBox& other) const;
    bool operator==(const PlaceBox&) const = default;
};

// Space left between windows put beside each other.
inline constexpr int kBesideGap = 4;
// Offset of a window opened where another already stands; two windows whose like corners
// lie closer than half of it share a corner.
inline constexpr int kCascadeStep = 24;
// Rows at the top of a window's frame that a window opened over it leaves uncovered: its
// title bar, and where no window manager draws one the window's own first rows.
inline constexpr int kTitleRows = 24;
// Room kept right of the main window on a first run: the console's first width, plus a
// frame.
inline constexpr int kConsoleRoom = 660;
// Largest margin between the main window and the screen's corner on a first run.
inline constexpr int kFirstMargin = 24;

// A window shown now: its frame, the rows of its title bar, and its last line (empty when
// it has none).
struct ShownWindow {
    ShownWindow() = default;
    ShownWindow(PlaceBox frame, int titleRows = kTitleRows, PlaceBox lastLine = {})
        : Frame(frame), TitleRows(titleRows), LastLine(lastLine) {}
    PlaceBox Frame;
    int TitleRows = kTitleRows;
    PlaceBox LastLine;
};

struct FirstPlaceRequest {
    PlaceBox Screen;                // the available area of the main window's screen
    ShownWindow Main;               // the main window; an empty frame when it is not shown
    std::vector<ShownWindow> Others;  // the program's other windows shown now
    int Width = 0;                  // the frame's size
    int Height = 0;
    int MinWidth = 0;               // the smallest frame it may be resized to; no larger
    int MinHeight = 0;              // than its size: it is not shrunk below it
};

// The frame of a window that opens with no stored place, wholly on the screen; shrunk to
// the screen when larger.
PlaceBox FirstPlace(const FirstPlaceRequest& request);

// Of the screens' available areas, the one that holds most of `box`; where none holds any
// of it, the nearest. `screens` must not be empty.
const PlaceBox& ScreenOf(const PlaceBox& box, const std::vector<PlaceBox>& screens);

// The frame of a window about to open, on the screens: as it is where it lies wholly on
// them (across two screens side by side too); else moved onto ScreenOf it, and shrunk to
// that screen where larger, so that all of it lies there. A window that cannot shrink
// then stands at the screen's top edge, its whole title bar on the screen, and at its
// left edge where it is wider. No screens: as it is.
PlaceBox OnScreen(const PlaceBox& frame, const std::vector<PlaceBox>& screens);

// The frame of the main window on a fresh profile: near the screen's top-left corner,
// with `besideWidth` left free on its right where the screen has room for it.
PlaceBox MainWindowFirstPlace(const PlaceBox& screen, int width, int height, int besideWidth = kConsoleRoom);

}  // namespace navo
