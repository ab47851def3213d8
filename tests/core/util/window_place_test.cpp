// Where a window opens, as rectangles: a stored place kept or moved wholly onto a screen,
// a new window beside the front panel and the other windows, wholly on the screen.
#include <gtest/gtest.h>

#include "core/util/ui/window_place.h"

namespace navo {
namespace {

const QList<QRect> kOne{QRect(0, 0, 1600, 1000)};
const QList<QRect> kTwo{QRect(0, 0, 1600, 1000), QRect(1600, 0, 1280, 1024)};
const QList<QRect> kSmall{QRect(0, 0, 1280, 1024)};
const QList<QRect> kTiny{QRect(0, 0, 1024, 768)};
const QMargins kNoFrame;
const QMargins kFramed(4, 30, 4, 4);
const QRect kPanel(0, 0, 700, 500);

// The frame around the stored inner area is what must lie on the screen: the title bar
// the window system told, or the grip where it told none.
TEST(WindowPlace, AStoredPlaceIsKeptWhereTheWholeFrameIsOnAScreen) {
    const struct {
        const char* What;
        QRect Client;
        QMargins Frame;
        const QList<QRect>& Screens;
        QRect Expected;
    } cases[] = {
        {"on the screen", {100, 100, 640, 400}, kNoFrame, kOne, {100, 100, 640, 400}},
        {"title bar above the top edge", {0, 0, 640, 400}, kNoFrame, kOne, {0, 8, 640, 400}},
        {"a real title bar above the top edge", {100, 10, 640, 400}, kFramed, kOne, {100, 30, 640, 400}},
        {"more than half off the right edge", {1300, 100, 640, 400}, kNoFrame, kOne, {960, 100, 640, 400}},
        {"a little past the right edge", {1000, 100, 640, 400}, kNoFrame, kOne, {960, 100, 640, 400}},
        {"a main window left above the screen", {100, -36, 640, 400}, kFramed, kOne, {100, 30, 640, 400}},
        {"more than half below the bottom", {100, 900, 640, 400}, kNoFrame, kOne, {100, 600, 640, 400}},
        {"across two screens", {1260, 100, 400, 200}, kNoFrame, kTwo, {1260, 100, 400, 200}},
        {"on a screen no longer attached", {5000, 3000, 640, 400}, kNoFrame, kTwo, {2240, 624, 640, 400}},
        {"larger than the screen, half on it", {50, 50, 2000, 1200}, kNoFrame, kOne, {0, 8, 1600, 992}},
        {"larger than the screen, mostly off", {800, 500, 2000, 1200}, kNoFrame, kOne, {0, 8, 1600, 992}},
        {"the title bar's grip off the left edge", {-620, 100, 640, 400}, kNoFrame, kOne, {0, 100, 640, 400}},
    };
    for (const auto& c : cases) {
        PlaceRequest r;
        r.Client = c.Client;
        r.Frame = c.Frame;
        r.Stored = true;
        r.Screens = c.Screens;
        r.FrontPanel = kPanel;
        EXPECT_EQ(PlaceWindowRect(r), c.Expected) << c.What;
    }
}

// The rule for a new window itself is the first placement's (first_placement_test.cpp);
// here what the window's side hands it: frames around inner areas, the screen of the
// front panel, the frames of the other windows.
TEST(WindowPlace, ANewWindowOpensBesideTheFrontPanelAndTheOthersWhollyOnTheScreen) {
    const struct {
        const char* What;
        QSize Size;
        QMargins Frame;
        const QList<QRect>& Screens;
        QRect Panel;
        QList<ShownFrame> Others;
        QRect Expected;
    } cases[] = {
        {"right of the panel", {640, 400}, kNoFrame, kOne, kPanel, {}, {704, 8, 640, 400}},
        {"right of the panel, framed", {640, 400}, kFramed, kOne, kPanel, {}, {708, 30, 640, 400}},
        {"below a window beside it", {640, 400}, kNoFrame, kOne, kPanel, {QRect(704, 0, 640, 408)}, {704, 420, 640, 400}},
        {"a window elsewhere is no matter", {640, 400}, kNoFrame, kOne, kPanel, {QRect(1000, 700, 300, 200)},
         {704, 8, 640, 400}},
        {"below it when the right has no room", {640, 400}, kNoFrame, kSmall, kPanel, {}, {0, 512, 640, 400}},
        {"slid up along the right edge", {640, 400}, kNoFrame, kOne, {0, 700, 700, 300}, {}, {704, 600, 640, 400}},
        {"left of a panel on the right", {640, 400}, kNoFrame, kOne, {900, 0, 700, 1000}, {}, {256, 8, 640, 400}},
        {"no room beside: over as little of it as may be", {640, 400}, kNoFrame, kTiny, {0, 0, 1000, 700}, {},
         {384, 368, 640, 400}},
        {"larger than the screen: the whole screen", {2000, 1200}, kNoFrame, kOne, {}, {}, {0, 8, 1600, 992}},
        {"no panel: the screen's corner", {640, 400}, kNoFrame, kOne, {}, {}, {0, 8, 640, 400}},
        {"on the panel's screen", {640, 400}, kNoFrame, kTwo, {1700, 100, 700, 500}, {}, {1700, 612, 640, 400}},
    };
    for (const auto& c : cases) {
        PlaceRequest r;
        r.Client = QRect(QPoint(3000, 3000), c.Size);  // where it is does not count
        r.Frame = c.Frame;
        r.Screens = c.Screens;
        r.FrontPanel = c.Panel;
        r.Others = c.Others;
        const QRect placed = PlaceWindowRect(r);
        EXPECT_EQ(placed, c.Expected) << c.What;
        const QRect frame = placed.marginsAdded(QMargins(c.Frame.left(), std::max(c.Frame.top(), kTitleBarGrip),
                                                         c.Frame.right(), c.Frame.bottom()));
        EXPECT_TRUE(std::any_of(c.Screens.begin(), c.Screens.end(), [&](const QRect& s) { return s.contains(frame); }))
            << c.What << ": wholly on a screen";
    }
}

TEST(WindowPlace, WithoutScreensNothingMoves) {
    PlaceRequest r;
    r.Client = QRect(-500, -500, 300, 200);
    r.Stored = true;
    EXPECT_EQ(PlaceWindowRect(r), r.Client);
}

}  // namespace
}  // namespace navo
