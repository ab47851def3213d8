#include "core/util/first_placement.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <tuple>

namespace navo {

bool PlaceBox::Intersects(const PlaceBox& o) const {
    return !IsEmpty() && !o.IsEmpty() && Left < o.Right() && o.Left < Right() && Top < o.Bottom() && o.Top < Bottom();
}

bool PlaceBox::Contains(const PlaceBox& o) const {
    return Left <= o.Left && Top <= o.Top && o.Right() <= Right() && o.Bottom() <= Bottom();
}

namespace {

int64_t OverlapArea(const PlaceBox& a, const PlaceBox& b) {
    if (!a.Intersects(b)) return 0;
    const int64_t w = std::min(a.Right(), b.Right()) - std::max(a.Left, b.Left);
    const int64_t h = std::min(a.Bottom(), b.Bottom()) - std::max(a.Top, b.Top);
    return w * h;
}

// How far a box is from the main window: 0 when it stands beside it (its edge a cascade
// step from the main window's at most, side by side), else the squared distance between
// their nearest edges.
int64_t Away(const PlaceBox& box, const PlaceBox& main) {
    if (main.IsEmpty()) return 0;
    const int64_t dx = std::max({0, main.Left - box.Right(), box.Left - main.Right()});
    const int64_t dy = std::max({0, main.Top - box.Bottom(), box.Top - main.Bottom()});
    if ((dy == 0 && dx <= kCascadeStep) || (dx == 0 && dy <= kCascadeStep)) return 0;
    return dx * dx + dy * dy;
}

// The side of the main window a box stands on, in the order they are tried: right,
// below, left, above.
int SideOf(const PlaceBox& box, const PlaceBox& main) {
    if (main.IsEmpty() || box.Left >= main.Right()) return 0;
    if (box.Top >= main.Bottom()) return 1;
    if (box.Right() <= main.Left) return 2;
    return 3;
}

bool SharesPlace(const PlaceBox& box, const std::vector<PlaceBox>& windows) {
    return std::any_of(windows.begin(), windows.end(), [&](const PlaceBox& w) {
        return std::abs(w.Left - box.Left) < kCascadeStep / 2 && std::abs(w.Top - box.Top) < kCascadeStep / 2;
    });
}

// The places worth trying: every window that fits somewhere can slide up and left until
// the screen's edge or another window stops it, so the corners made of the screen's edges
// and the edges beside each window hold one wherever there is one.
std::vector<PlaceBox> Candidates(const PlaceBox& screen, const std::vector<PlaceBox>& windows, int w, int h) {
    std::vector<int> xs{screen.Left, screen.Right() - w};
    std::vector<int> ys{screen.Top, screen.Bottom() - h};
    for (const PlaceBox& o : windows) {
        xs.insert(xs.end(), {o.Right() + kBesideGap, o.Left - kBesideGap - w, o.Left});
        ys.insert(ys.end(), {o.Bottom() + kBesideGap, o.Top - kBesideGap - h, o.Top});
    }
    std::vector<PlaceBox> boxes;
    for (int y : ys)
        for (int x : xs)
            if (const PlaceBox box{x, y, w, h}; screen.Contains(box)) boxes.push_back(box);
    return boxes;
}

// Moves a box on by cascade steps, down and right or else up and left, to the nearest
// place on the screen whose corner no window has; as it was when there is none.
PlaceBox CascadeFrom(const PlaceBox& box, const PlaceBox& screen, const std::vector<PlaceBox>& windows) {
    if (!SharesPlace(box, windows)) return box;
    for (int step = 1; step <= static_cast<int>(windows.size()); ++step) {
        for (int sign : {1, -1}) {
            PlaceBox moved = box;
            moved.Left += sign * step * kCascadeStep;
            moved.Top += sign * step * kCascadeStep;
            if (screen.Contains(moved) && !SharesPlace(moved, windows)) return moved;
        }
    }
    return box;
}

}  // namespace

PlaceBox FirstPlace(const FirstPlaceRequest& r) {
    const int w = std::min(r.Width, r.Screen.Width);
    const int h = std::min(r.Height, r.Screen.Height);
    std::vector<PlaceBox> windows;
    if (!r.Main.IsEmpty()) windows.push_back(r.Main);
    for (const PlaceBox& o : r.Others)
        if (!o.IsEmpty()) windows.push_back(o);

    const std::vector<PlaceBox> candidates = Candidates(r.Screen, windows, w, h);
    if (candidates.empty()) return {r.Screen.Left, r.Screen.Top, w, h};
    const auto covered = [&](const PlaceBox& b) {
        int64_t area = 0;
        for (const PlaceBox& o : r.Others) area += OverlapArea(b, o);
        return area;
    };
    // The order of preference: a corner of its own first, then what it covers; then
    // beside the main window before away from it, nearer before further; right of it,
    // below, left, above; then higher, its left edge nearer the main window's.
    const auto key = [&](const PlaceBox& b) {
        return std::make_tuple(SharesPlace(b, windows), OverlapArea(b, r.Main), covered(b), Away(b, r.Main),
                               SideOf(b, r.Main), b.Top, std::abs(b.Left - r.Main.Left));
    };
    PlaceBox best = candidates.front();
    auto bestKey = key(best);
    for (const PlaceBox& b : candidates)
        if (const auto k = key(b); k < bestKey) best = b, bestKey = k;
    return CascadeFrom(best, r.Screen, windows);
}

PlaceBox MainWindowFirstPlace(const PlaceBox& screen, int width, int height, int besideWidth) {
    const int w = std::min(width, screen.Width);
    const int h = std::min(height, screen.Height);
    // A margin from the corner as far as the room beside it allows.
    const int roomX = screen.Width - w - (screen.Width - w >= kBesideGap + besideWidth ? kBesideGap + besideWidth : 0);
    const int marginX = std::clamp(roomX, 0, kFirstMargin);
    const int marginY = std::clamp(screen.Height - h, 0, kFirstMargin);
    return {screen.Left + marginX, screen.Top + marginY, w, h};
}

}  // namespace navo
