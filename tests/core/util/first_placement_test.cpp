// Where a window with no stored place opens, as rectangles: beside the main window and the
// windows already open, covering none of them where the screen has room; else over as
// little of the main window as may be, at a corner of its own; and the main window's own
// first place, leaving room for the console.
#include "core/util/first_placement.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <tuple>

namespace navo {

void PrintTo(const PlaceBox& b, std::ostream* os) {
    *os << "{" << b.Left << "," << b.Top << " " << b.Width << "x" << b.Height << "}";
}

namespace {

const PlaceBox kScreen{0, 0, 1600, 1000};
const PlaceBox kMain{0, 0, 700, 500};
const PlaceBox kConsole{704, 0, 640, 400};
const PlaceBox kBelowConsole{704, 404, 640, 400};
const PlaceBox kBelowMain{0, 504, 640, 400};

struct PlaceCase {
    const char* What;
    PlaceBox Screen;
    PlaceBox Main;
    std::vector<PlaceBox> Others;
    int Width, Height;
    PlaceBox Expected;
};

TEST(FirstPlacement, ANewWindowOpensBesideTheOthersCoveringNoneWhereThereIsRoom) {
    const PlaceCase cases[] = {
        {"right of the main window", kScreen, kMain, {}, 640, 400, kConsole},
        {"then below the console, as near the main window", kScreen, kMain, {kConsole}, 640, 400, kBelowConsole},
        {"then below the main window", kScreen, kMain, {kConsole, kBelowConsole}, 640, 400, kBelowMain},
        {"the console's frame not told yet: below it all the same", kScreen, kMain, {{704, 24, 640, 400}}, 640, 400,
         {704, 428, 640, 400}},
        {"right of the main window before left of it", kScreen, {700, 100, 200, 500}, {}, 640, 400,
         {904, 0, 640, 400}},
        {"right of a main window at the bottom, not above it", kScreen, {0, 500, 700, 500}, {}, 640, 400,
         {704, 500, 640, 400}},
        {"left of a main window on the right", kScreen, {900, 0, 700, 1000}, {}, 640, 400, {256, 0, 640, 400}},
        {"a window elsewhere is no matter", kScreen, kMain, {{1000, 700, 300, 200}}, 640, 400, kConsole},
        {"no main window: the screen's corner", kScreen, {}, {}, 640, 400, {0, 0, 640, 400}},
        {"no main window, one there: beside it", kScreen, {}, {{0, 0, 640, 400}}, 640, 400, {644, 0, 640, 400}},
        {"a screen away from the origin, below and in line", {1600, 0, 1280, 1024}, {1700, 100, 700, 500}, {}, 640,
         400, {1700, 604, 640, 400}},
        {"larger than the screen: the whole screen", kScreen, {}, {}, 2000, 1200, kScreen},
    };
    for (const auto& c : cases) {
        const PlaceBox placed = FirstPlace({c.Screen, c.Main, c.Others, c.Width, c.Height});
        EXPECT_EQ(placed, c.Expected) << c.What;
        EXPECT_TRUE(c.Screen.Contains(placed)) << c.What << ": wholly on the screen";
        EXPECT_FALSE(placed.Intersects(c.Main)) << c.What;
        for (const PlaceBox& o : c.Others) EXPECT_FALSE(placed.Intersects(o)) << c.What;
    }
}

TEST(FirstPlacement, WithoutRoomItCoversTheLeastOfTheMainWindowAtACornerOfItsOwn) {
    const PlaceCase cases[] = {
        // Every place covers some of it; the screen's bottom-right corner covers least.
        {"over as little of the main window as may be", {0, 0, 1024, 768}, {0, 0, 1000, 700}, {}, 640, 400,
         {384, 368, 640, 400}},
        // The console took that corner; the next goes to a corner of its own, not a cascade
        // step off the screen's edge back over the main window.
        {"then at a corner of its own, over as little of it as may be", {0, 0, 1024, 768}, {24, 32, 582, 379},
         {{384, 360, 640, 408}}, 640, 408, {0, 360, 640, 408}},
        // Right of the main window, where the console and the trace stand: not over the
        // main window, at the corner that covers least of the two.
        {"beside the main window, over the others", kScreen, kMain, {kConsole, kBelowConsole}, 640, 600,
         {960, 400, 640, 600}},
        {"at a corner no window has, covering the least", {0, 0, 1000, 800}, {}, {{0, 0, 900, 700}}, 900, 700,
         {100, 100, 900, 700}},
        // Every place worth trying has a window at its corner: a cascade step on.
        {"cascading when every corner is taken", {0, 0, 1000, 800}, {},
         {{0, 0, 960, 760}, {40, 0, 960, 760}, {0, 40, 960, 760}, {40, 40, 960, 760}}, 960, 760,
         {24, 24, 960, 760}},
    };
    for (const auto& c : cases) {
        const PlaceBox placed = FirstPlace({c.Screen, c.Main, c.Others, c.Width, c.Height});
        EXPECT_EQ(placed, c.Expected) << c.What;
        EXPECT_TRUE(c.Screen.Contains(placed)) << c.What << ": wholly on the screen";
    }
}

TEST(FirstPlacement, WindowsOpenedOneAfterAnotherNeverShareAPlace) {
    // Ten windows of the console's size: on a screen with room for three beside the main
    // window, none over it; on a small one, over it where they must.
    for (const auto& [screen, main, besideIt] : {std::tuple{kScreen, kMain, true},
                                                 std::tuple{PlaceBox{0, 0, 1024, 768}, PlaceBox{24, 32, 582, 379}, false}}) {
        std::vector<PlaceBox> open;
        for (int i = 0; i < 10; ++i) {
            const PlaceBox placed = FirstPlace({screen, main, open, 640, 408});
            EXPECT_TRUE(screen.Contains(placed)) << i;
            if (besideIt) EXPECT_FALSE(placed.Intersects(main)) << i << ": over the main window";
            for (const PlaceBox& o : open)
                EXPECT_FALSE(std::abs(o.Left - placed.Left) < kCascadeStep / 2 &&
                             std::abs(o.Top - placed.Top) < kCascadeStep / 2)
                    << screen.Width << ": window " << i << " shares a place";
            open.push_back(placed);
        }
    }
}

TEST(FirstPlacement, TheMainWindowOpensLeftLeavingRoomForTheConsole) {
    const struct {
        const char* What;
        PlaceBox Screen;
        int Width, Height;
        PlaceBox Expected;
    } cases[] = {
        {"a margin from the corner", kScreen, 700, 560, {24, 24, 700, 560}},
        {"the margin given up for the console's room", {0, 0, 1380, 1000}, 700, 560, {16, 24, 700, 560}},
        {"too narrow for both: the margin kept", {0, 0, 1280, 1024}, 700, 560, {24, 24, 700, 560}},
        {"below a panel at the top", {0, 32, 1600, 968}, 700, 560, {24, 56, 700, 560}},
        {"on a second screen", {1600, 0, 1280, 1024}, 700, 560, {1624, 24, 700, 560}},
        {"larger than the screen: the whole screen", kScreen, 2000, 1200, kScreen},
    };
    for (const auto& c : cases) {
        const PlaceBox placed = MainWindowFirstPlace(c.Screen, c.Width, c.Height);
        EXPECT_EQ(placed, c.Expected) << c.What;
        if (c.Screen.Width >= c.Width + kBesideGap + kConsoleRoom)
            EXPECT_GE(c.Screen.Right() - placed.Right(), kBesideGap + kConsoleRoom) << c.What << ": room for the console";
    }
}

}  // namespace
}  // namespace navo
