// Where a window with no stored place opens, as rectangles: beside the main window and the
// windows already open, covering none of them where the screen has room; else over as
// little of the main window as may be, at a corner of its own; and the main window's own
// first place, leaving room for the console.
#include "core/util/first_placement.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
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
    std::vector<ShownWindow> Others;
    int Width, Height;
    PlaceBox Expected;
};

TEST(FirstPlacement, ANewWindowOpensBesideTheOthersCoveringNoneWhereThereIsRoom) {
    const PlaceCase cases[] = {
        {"right of the main window", kScreen, kMain, {}, 640, 400, kConsole},
        {"then below the console, as near the main window", kScreen, kMain, {kConsole}, 640, 400, kBelowConsole},
        {"then below the main window", kScreen, kMain, {kConsole, kBelowConsole}, 640, 400, kBelowMain},
        {"the console's frame not told yet: below it all the same", kScreen, kMain, {PlaceBox{704, 24, 640, 400}}, 640, 400,
         {704, 428, 640, 400}},
        {"right of the main window before left of it", kScreen, {700, 100, 200, 500}, {}, 640, 400,
         {904, 0, 640, 400}},
        {"right of a main window at the bottom, not above it", kScreen, {0, 500, 700, 500}, {}, 640, 400,
         {704, 500, 640, 400}},
        {"left of a main window on the right", kScreen, {900, 0, 700, 1000}, {}, 640, 400, {256, 0, 640, 400}},
        {"a window elsewhere is no matter", kScreen, kMain, {PlaceBox{1000, 700, 300, 200}}, 640, 400, kConsole},
        {"no main window: the screen's corner", kScreen, {}, {}, 640, 400, {0, 0, 640, 400}},
        {"no main window, one there: beside it", kScreen, {}, {PlaceBox{0, 0, 640, 400}}, 640, 400, {644, 0, 640, 400}},
        {"a screen away from the origin, below and in line", {1600, 0, 1280, 1024}, {1700, 100, 700, 500}, {}, 640,
         400, {1700, 604, 640, 400}},
        {"larger than the screen: the whole screen", kScreen, {}, {}, 2000, 1200, kScreen},
    };
    for (const auto& c : cases) {
        const PlaceBox placed = FirstPlace({c.Screen, c.Main, c.Others, c.Width, c.Height});
        EXPECT_EQ(placed, c.Expected) << c.What;
        EXPECT_TRUE(c.Screen.Contains(placed)) << c.What << ": wholly on the screen";
        EXPECT_FALSE(placed.Intersects(c.Main)) << c.What;
        for (const ShownWindow& o : c.Others) EXPECT_FALSE(placed.Intersects(o.Frame)) << c.What;
    }
}

// What a new window must leave alone where it opens over others: their title bars, the
// last lines of all but the main window, and their corners; and whether it stands where
// it may (its title bar and half of it at least on the screen).
struct Faults {
    bool OffTheScreen = false;
    bool OverATitleBar = false;
    bool OverALastLine = false;
    bool AtACornerOfAnother = false;
};

Faults FaultsOf(const PlaceBox& placed, const PlaceBox& screen, const ShownWindow& main,
                const std::vector<ShownWindow>& others) {
    Faults f;
    const int visibleW = std::min(placed.Right(), screen.Right()) - std::max(placed.Left, screen.Left);
    const int visibleH = std::min(placed.Bottom(), screen.Bottom()) - std::max(placed.Top, screen.Top);
    f.OffTheScreen = placed.Left < screen.Left || placed.Top < screen.Top || visibleW <= 0 || visibleH < kTitleRows ||
                     2 * int64_t{visibleW} * visibleH < int64_t{placed.Width} * placed.Height;
    const auto near = [](int a, int b) { return std::abs(a - b) < kCascadeStep / 2; };
    std::vector<ShownWindow> all = others;
    if (!main.Frame.IsEmpty()) all.push_back(main);
    for (const ShownWindow& o : all) {
        const PlaceBox& w = o.Frame;
        f.OverATitleBar |= placed.Intersects({w.Left, w.Top, w.Width, o.TitleRows});
        f.AtACornerOfAnother |= (near(w.Left, placed.Left) || near(w.Right(), placed.Right())) &&
                                (near(w.Top, placed.Top) || near(w.Bottom(), placed.Bottom()));
    }
    for (const ShownWindow& o : others) f.OverALastLine |= placed.Intersects(o.LastLine);
    return f;
}

void ExpectNoFaults(const PlaceBox& placed, const PlaceBox& screen, const ShownWindow& main,
                    const std::vector<ShownWindow>& others, const std::string& what) {
    const Faults f = FaultsOf(placed, screen, main, others);
    EXPECT_FALSE(f.OffTheScreen) << what << ": not where it may stand";
    EXPECT_FALSE(f.OverATitleBar) << what << ": over a title bar";
    EXPECT_FALSE(f.OverALastLine) << what << ": over a last line";
    EXPECT_FALSE(f.AtACornerOfAnother) << what << ": at another window's corner";
}

TEST(FirstPlacement, WithoutRoomItShrinksThenLiesOverOthersLeavingTitleBarsAndLastLinesUncovered) {
    const PlaceBox small{0, 0, 1024, 768};
    const PlaceBox smallMain{24, 32, 582, 379};
    const ShownWindow console(PlaceBox{384, 360, 640, 408}, 20, PlaceBox{385, 740, 638, 24});
    const struct {
        const char* What;
        PlaceBox Screen;
        PlaceBox Main;
        std::vector<ShownWindow> Others;
        int Width, Height, MinWidth, MinHeight;
        PlaceBox Expected;
        bool Clean;  // a place with none of the faults exists
    } cases[] = {
        // Beside the main window the console and the trace stand; below the main window
        // the room is 96 rows short: a window that may be resized shrinks into it.
        {"shrunk into the room below the main window", kScreen, kMain, {kConsole, kBelowConsole}, 640, 600, 0, 0,
         {0, 504, 640, 496}, true},
        // Right of the main window it would cover the second window's title bar: over the
        // lower part of the main window instead.
        {"not shrunk below its smallest size: over the main window below its title bar", kScreen, kMain,
         {kConsole, kBelowConsole}, 640, 600, 0, 500, {0, 400, 640, 600}, true},
        {"not shrunk below two thirds of its size", kScreen, kMain, {kConsole, kBelowConsole}, 640, 760, 0, 0,
         {0, 240, 640, 760}, true},
        // Every place covers some of the main window; the bottom right covers least of it.
        {"over as little of the main window as may be", small, {0, 0, 1000, 700}, {}, 640, 400, 640, 400,
         {384, 368, 640, 400}, true},
        {"at a corner no window has, below its title bar, over the least", {0, 0, 1000, 800}, {},
         {PlaceBox{0, 0, 900, 700}}, 900, 700, 900, 700, {100, 100, 900, 700}, true},
        // Over the window it would cover its title bar or its last line: past the bottom.
        {"past the bottom edge rather than over a title bar or a last line", {0, 0, 1000, 800}, {},
         {ShownWindow(PlaceBox{0, 0, 1000, 420}, 24, PlaceBox{0, 396, 1000, 24})}, 600, 400, 600, 400,
         {0, 424, 600, 400}, true},
        {"every title bar uncovered, past the bottom edge", {0, 0, 1000, 800}, {},
         {PlaceBox{0, 0, 960, 760}, PlaceBox{40, 0, 960, 760}, PlaceBox{0, 40, 960, 760}, PlaceBox{40, 40, 960, 760}},
         960, 760, 960, 760, {0, 68, 960, 760}, true},
        // The console stands at the bottom of the screen: every place covers its title bar
        // or its last line; the least of them.
        {"where none is left uncovered, the least of them covered", small, smallMain, {console}, 640, 408, 640, 408,
         {0, 328, 640, 408}, false},
    };
    for (const auto& c : cases) {
        const PlaceBox placed =
            FirstPlace({c.Screen, c.Main, c.Others, c.Width, c.Height, c.MinWidth, c.MinHeight});
        EXPECT_EQ(placed, c.Expected) << c.What;
        if (c.Clean) ExpectNoFaults(placed, c.Screen, c.Main, c.Others, c.What);
    }
}

// The first boot's windows as a window manager frames them (a border of 1 pixel, a title
// bar of 20 rows), opened in turn: the main window, the console, Tools > Trace Table,
// Tools > Hex Display, Devices > Generic Devices ... .
TEST(FirstPlacement, TheFirstBootsWindowsOnSmallScreens) {
    struct Opening {
        const char* What;
        int Width, Height;
        bool MayShrink;
        bool HasLastLine;
    };
    const Opening openings[] = {{"console", 642, 421, true, true},
                                {"Trace Table", 642, 421, true, false},
                                {"Hex Display", 758, 381, false, false},
                                {"I/O Devices", 422, 405, false, false}};
    const struct {
        PlaceBox Screen;
        PlaceBox Expected[4];
    } cases[] = {
        // The console beside the main window; Trace Table shrunk into the room below the
        // main window; Hex Display and I/O Devices below Trace Table's title bar, past the
        // bottom edge (over anything else they would cover the console's title bar or last
        // line, or Trace Table's title bar).
        {{0, 0, 1366, 768}, {{612, 0, 642, 421}, {24, 424, 642, 344}, {608, 448, 758, 381}, {0, 448, 422, 405}}},
        {{0, 0, 1280, 800}, {{612, 0, 642, 421}, {24, 424, 642, 376}, {522, 448, 758, 381}, {0, 448, 422, 405}}},
        // Below a desktop panel of 27 rows.
        {{0, 27, 1366, 741}, {{612, 27, 642, 421}, {24, 451, 642, 317}, {608, 475, 758, 381}, {0, 475, 422, 405}}},
    };
    for (const auto& c : cases) {
        const PlaceBox mainFrame = MainWindowFirstPlace(c.Screen, 584, 400);
        const ShownWindow main(mainFrame, 20, {mainFrame.Left + 1, mainFrame.Bottom() - 23, 582, 22});
        std::vector<ShownWindow> open;
        for (std::size_t i = 0; i < std::size(openings); ++i) {
            const Opening& o = openings[i];
            const std::string what = std::to_string(c.Screen.Width) + "x" + std::to_string(c.Screen.Height) + " " + o.What;
            const PlaceBox placed = FirstPlace(
                {c.Screen, main, open, o.Width, o.Height, o.MayShrink ? 0 : o.Width, o.MayShrink ? 0 : o.Height});
            EXPECT_EQ(placed, c.Expected[i]) << what;
            ExpectNoFaults(placed, c.Screen, main, open, what);
            EXPECT_FALSE(placed.Intersects(main.Frame)) << what << ": over the main window";
            const PlaceBox lastLine{placed.Left + 1, placed.Bottom() - 25, placed.Width - 2, 24};
            open.push_back({placed, 20, o.HasLastLine ? lastLine : PlaceBox{}});
        }
    }
}

TEST(FirstPlacement, WindowsOpenedOneAfterAnotherNeverShareACorner) {
    // Ten windows of the console's size, each with a last line: on a screen with room for
    // three beside the main window those three cover nothing; on every screen each one
    // stands where it may, at a corner of its own.
    const struct {
        PlaceBox Screen, Main;
        int Free;
    } cases[] = {{kScreen, kMain, 3}, {{0, 0, 1024, 768}, {24, 32, 582, 379}, 0}};
    for (const auto& c : cases) {
        std::vector<ShownWindow> open;
        for (int i = 0; i < 10; ++i) {
            const PlaceBox placed = FirstPlace({c.Screen, c.Main, open, 640, 408});
            const std::string what = std::to_string(c.Screen.Width) + ": window " + std::to_string(i);
            const Faults f = FaultsOf(placed, c.Screen, c.Main, open);
            EXPECT_FALSE(f.OffTheScreen) << what;
            EXPECT_FALSE(f.AtACornerOfAnother) << what;
            if (i < c.Free) {
                EXPECT_FALSE(placed.Intersects(c.Main)) << what;
                for (const ShownWindow& o : open) EXPECT_FALSE(placed.Intersects(o.Frame)) << what;
            }
            open.push_back({placed, kTitleRows, {placed.Left, placed.Bottom() - 24, placed.Width, 24}});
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
        if (c.Screen.Width >= c.Width + kBesideGap + kConsoleRoom) {
            EXPECT_GE(c.Screen.Right() - placed.Right(), kBesideGap + kConsoleRoom) << c.What << ": room for the console";
        }
    }
}

}  // namespace
}  // namespace navo
