// Where a window opens when no place is stored for it, as plain rectangles (pixels,
// frames included):
// - beside the main window and the program's other windows, covering none of them, on
//   the screen's available area: of such places those beside the main window first (right
//   of it, below, left, above; the highest, then the one whose left edge is nearest the
//   main window's), else the nearest;
// - where the screen has no such room: at a corner no other window has, covering as
//   little of the main window as may be, then of the others; moved on in cascade steps
//   when every place worth trying has a window at its corner;
// - the main window itself at the left of the screen, leaving room on its right for the
//   console that the first boot opens where the screen is wide enough.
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
// Offset of a window opened where another already stands; two windows whose corners lie
// closer than half of it share a place.
inline constexpr int kCascadeStep = 24;
// Room kept right of the main window on a first run: the console's first width, plus a
// frame.
inline constexpr int kConsoleRoom = 660;
// Largest margin between the main window and the screen's corner on a first run.
inline constexpr int kFirstMargin = 24;

struct FirstPlaceRequest {
    PlaceBox Screen;              // the available area of the main window's screen
    PlaceBox Main;                // the main window's frame; empty when it is not shown
    std::vector<PlaceBox> Others; // the frames of the program's other windows shown now
    int Width = 0;                // the frame's size
    int Height = 0;
};

// The frame of a window that opens with no stored place; shrunk to the screen when larger.
PlaceBox FirstPlace(const FirstPlaceRequest& request);

// The frame of the main window on a fresh profile: near the screen's top-left corner,
// with `besideWidth` left free on its right where the screen has room for it.
PlaceBox MainWindowFirstPlace(const PlaceBox& screen, int width, int height, int besideWidth = kConsoleRoom);

}  // namespace navo
