#include "core/util/first_placement.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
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
// step from the main window's at most, side by side along some of their length, not only
// corner to corner), else the squared distance between their nearest edges.
int64_t Away(const PlaceBox& box, const PlaceBox& main) {
    if (main.IsEmpty()) return 0;
    const int64_t dx = std::max({0, main.Left - box.Right(), box.Left - main.Right()});
    const int64_t dy = std::max({0, main.Top - box.Bottom(), box.Top - main.Bottom()});
    const bool alongY = box.Top < main.Bottom() && main.Top < box.Bottom();
    const bool alongX = box.Left < main.Right() && main.Left < box.Right();
    if ((alongY && dx <= kCascadeStep) || (alongX && dy <= kCascadeStep)) return 0;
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

// Two windows share a corner when a corner of one lies within half a cascade step of the
// same corner of the other.
bool SharesCorner(const PlaceBox& box, const std::vector<PlaceBox>& windows) {
    const auto near = [](int a, int b) { return std::abs(a - b) < kCascadeStep / 2; };
    return std::any_of(windows.begin(), windows.end(), [&](const PlaceBox& w) {
        return (near(w.Left, box.Left) || near(w.Right(), box.Right())) &&
               (near(w.Top, box.Top) || near(w.Bottom(), box.Bottom()));
    });
}

int64_t Covered(const PlaceBox& box, const std::vector<PlaceBox>& areas) {
    int64_t area = 0;
    for (const PlaceBox& a : areas) area += OverlapArea(box, a);
    return area;
}

int64_t Area(const PlaceBox& b) { return int64_t{b.Width} * b.Height; }

// A window opens with its whole frame on the screen.
bool Placeable(const PlaceBox& box, const PlaceBox& screen) { return screen.Contains(box); }

int64_t DistanceSquared(const PlaceBox& a, const PlaceBox& b) {
    const int64_t dx = std::max({0, a.Left - b.Right(), b.Left - a.Right()});
    const int64_t dy = std::max({0, a.Top - b.Bottom(), b.Top - a.Bottom()});
    return dx * dx + dy * dy;
}

// The places worth trying: every window that fits somewhere can slide up and left until
// the screen's edge, another window or a title bar or last line stops it, so the corners
// made of the screen's edges and the edges beside each window and each such line hold one
// wherever there is one. All of them, whether the window may stand there or not.
std::vector<PlaceBox> Corners(const PlaceBox& screen, const std::vector<PlaceBox>& windows,
                                 const std::vector<PlaceBox>& kept, int w, int h) {
    std::vector<int> xs{screen.Left, screen.Right() - w};
    std::vector<int> ys{screen.Top, screen.Bottom() - h};
    for (const PlaceBox& o : windows) {
        xs.insert(xs.end(), {o.Right() + kBesideGap, o.Left - kBesideGap - w, o.Left});
        ys.insert(ys.end(), {o.Bottom() + kBesideGap, o.Top - kBesideGap - h, o.Top});
    }
    for (const PlaceBox& k : kept) ys.insert(ys.end(), {k.Bottom() + kBesideGap, k.Top - kBesideGap - h});
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    std::vector<PlaceBox> boxes;
    for (int y : ys)
        for (int x : xs) boxes.push_back({x, y, w, h});
    return boxes;
}

// The window shrunk, at those corners on the screen, to what fits on it covering no window:
// each window in the way cuts it at its left or top edge, whichever keeps more. Only what
// keeps at least the smallest size.
std::vector<PlaceBox> Shrunk(const PlaceBox& screen, const std::vector<PlaceBox>& windows,
                             const std::vector<PlaceBox>& corners, int minW, int minH) {
    std::vector<PlaceBox> boxes;
    for (PlaceBox b : corners) {
        if (b.Left < screen.Left || b.Top < screen.Top) continue;
        b.Width = std::min(b.Width, screen.Right() - b.Left);
        b.Height = std::min(b.Height, screen.Bottom() - b.Top);
        for (bool cut = true; cut && b.Width >= minW && b.Height >= minH;) {
            cut = false;
            for (const PlaceBox& o : windows) {
                if (!b.Intersects(o)) continue;
                const int w = o.Left - kBesideGap - b.Left, h = o.Top - kBesideGap - b.Top;
                if (w >= minW && (h < minH || int64_t{w} * b.Height >= int64_t{b.Width} * h)) {
                    b.Width = w;
                } else if (h >= minH) {
                    b.Height = h;
                } else {
                    b.Width = 0;
                }
                cut = true;
                break;
            }
        }
        if (b.Width >= minW && b.Height >= minH) boxes.push_back(b);
    }
    return boxes;
}

// Moves a box on by cascade steps, down and right or else up and left, to the nearest
// place on the screen with no corner another window has; as it was when there is none.
PlaceBox CascadeFrom(const PlaceBox& box, const PlaceBox& screen, const std::vector<PlaceBox>& windows) {
    if (!SharesCorner(box, windows)) return box;
    for (int step = 1; step <= static_cast<int>(windows.size()); ++step) {
        for (int sign : {1, -1}) {
            PlaceBox moved = box;
            moved.Left += sign * step * kCascadeStep;
            moved.Top += sign * step * kCascadeStep;
            if (Placeable(moved, screen) && !SharesCorner(moved, windows)) return moved;
        }
    }
    return box;
}

}  // namespace

PlaceBox FirstPlace(const FirstPlaceRequest& r) {
    const int w = std::min(r.Width, r.Screen.Width);
    const int h = std::min(r.Height, r.Screen.Height);
    const PlaceBox& main = r.Main.Frame;
    // What it must leave uncovered: every title bar and the other windows' last lines;
    // the main window's status line too, unless the window would otherwise open past the
    // screen's edge.
    std::vector<PlaceBox> windows, others, kept, status;
    const auto add = [&](const ShownWindow& s, bool isMain) {
        if (s.Frame.IsEmpty()) return;
        windows.push_back(s.Frame);
        if (!isMain) others.push_back(s.Frame);
        kept.push_back({s.Frame.Left, s.Frame.Top, s.Frame.Width, std::min(s.TitleRows, s.Frame.Height)});
        if (!s.LastLine.IsEmpty()) (isMain ? status : kept).push_back(s.LastLine);
    };
    add(r.Main, true);
    for (const ShownWindow& o : r.Others) add(o, false);

    std::vector<PlaceBox> lines = kept;
    lines.insert(lines.end(), status.begin(), status.end());
    const std::vector<PlaceBox> corners = Corners(r.Screen, windows, lines, w, h);
    std::vector<PlaceBox> candidates;
    std::copy_if(corners.begin(), corners.end(), std::back_inserter(candidates),
                 [&](const PlaceBox& b) { return Placeable(b, r.Screen); });
    // Shrunk into a place of its own, where it may be resized, to two thirds at least.
    const int minW = std::max(r.MinWidth, (2 * w + 2) / 3), minH = std::max(r.MinHeight, (2 * h + 2) / 3);
    if (minW < w || minH < h) {
        for (const PlaceBox& b : Shrunk(r.Screen, windows, corners, minW, minH))
            if (b.Width != w || b.Height != h) candidates.push_back(b);
    }
    if (candidates.empty()) return {r.Screen.Left, r.Screen.Top, w, h};
    // Every candidate lies wholly on the screen. The order of preference: no title bar or
    // last line covered, no corner shared, the main window's status line uncovered; then
    // covering no window; at its own size; then what it covers of the main window and of
    // the others; beside the main window before away from it, nearer before further; right
    // of it, below, left, above; then higher, its left edge nearer the main window's.
    const auto key = [&](const PlaceBox& b) {
        const int64_t overMain = OverlapArea(b, main), overOthers = Covered(b, others);
        return std::make_tuple(Covered(b, kept), SharesCorner(b, windows), Covered(b, status),
                               overMain + overOthers > 0, int64_t{w} * h - Area(b), overMain, overOthers,
                               Away(b, main), SideOf(b, main), b.Top, std::abs(b.Left - main.Left));
    };
    PlaceBox best = candidates.front();
    auto bestKey = key(best);
    for (const PlaceBox& b : candidates)
        if (const auto k = key(b); k < bestKey) best = b, bestKey = k;
    return CascadeFrom(best, r.Screen, windows);
}

const PlaceBox& ScreenOf(const PlaceBox& box, const std::vector<PlaceBox>& screens) {
    const PlaceBox* best = &screens.front();
    int64_t bestArea = -1, bestDistance = INT64_MAX;
    for (const PlaceBox& s : screens) {
        const int64_t area = OverlapArea(box, s), distance = DistanceSquared(box, s);
        if (area > bestArea || (area == 0 && bestArea == 0 && distance < bestDistance)) {
            best = &s;
            bestArea = area;
            bestDistance = distance;
        }
    }
    return *best;
}

PlaceBox OnScreen(const PlaceBox& frame, const std::vector<PlaceBox>& screens) {
    if (screens.empty()) return frame;
    // Available areas lie side by side: what they hold of the frame adds up to all of it
    // (or more, where screens mirror one another) only where it lies wholly on them.
    if (!frame.IsEmpty() && Covered(frame, screens) >= Area(frame)) return frame;
    const PlaceBox& s = ScreenOf(frame, screens);
    const int w = std::min(frame.Width, s.Width), h = std::min(frame.Height, s.Height);
    return {std::clamp(frame.Left, s.Left, s.Right() - w), std::clamp(frame.Top, s.Top, s.Bottom() - h), w, h};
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
