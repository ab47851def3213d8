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
// it may (wholly on the screen).
struct Faults {
    bool OffTheScreen = false;
    bool OverATitleBar = false;
    bool OverALastLine = false;
    bool AtACornerOfAnother = false;
};

Faults FaultsOf(const PlaceBox& placed, const PlaceBox& screen, const ShownWindow& main,
                const std::vector<ShownWindow>& others) {
    Faults f;
    f.OffTheScreen = !screen.Contains(placed);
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
        // Wholly on the screen it covers the window's title bar or its last line: the least
        // of them, never past the bottom edge.
        {"on the screen rather than past its bottom edge, over the least of a last line", {0, 0, 1000, 800}, {},
         {ShownWindow(PlaceBox{0, 0, 1000, 420}, 24, PlaceBox{0, 396, 1000, 24})}, 600, 400, 600, 400,
         {0, 400, 600, 400}, false},
        {"on the screen rather than past its bottom edge, over the least of the title bars", {0, 0, 1000, 800}, {},
         {PlaceBox{0, 0, 960, 760}, PlaceBox{40, 0, 960, 760}, PlaceBox{0, 40, 960, 760}, PlaceBox{40, 40, 960, 760}},
         960, 760, 960, 760, {0, 28, 960, 760}, false},
        // The console stands at the bottom of the screen: every place covers its title bar
        // or its last line; the least of them.
        {"where none is left uncovered, the least of them covered", small, smallMain, {console}, 640, 408, 640, 408,
         {0, 328, 640, 408}, false},
    };
    for (const auto& c : cases) {
        const PlaceBox placed =
            FirstPlace({c.Screen, c.Main, c.Others, c.Width, c.Height, c.MinWidth, c.MinHeight});
        EXPECT_EQ(placed, c.Expected) << c.What;
        EXPECT_TRUE(c.Screen.Contains(placed)) << c.What << ": wholly on the screen";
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
    // The console beside the main window and Trace Table shrunk into the room below it
    // cover nothing. Hex Display and I/O Devices, wholly on the screen, cannot miss every
    // title bar and the console's last line: they cover the least of them (at 1366 x 768
    // Hex Display four rows of the console's title bar and one of its last line, I/O
    // Devices the bottom right corner over the console's last line; at 1280 x 800 Hex
    // Display the right end of Trace Table's title bar, I/O Devices the main window's).
    const struct {
        PlaceBox Screen;
        PlaceBox Expected[4];
    } cases[] = {
        {{0, 0, 1366, 768}, {{612, 0, 642, 421}, {24, 424, 642, 344}, {608, 16, 758, 381}, {944, 363, 422, 405}}},
        {{0, 0, 1280, 800}, {{612, 0, 642, 421}, {24, 424, 642, 376}, {522, 419, 758, 381}, {0, 0, 422, 405}}},
        // Below a desktop panel of 27 rows.
        {{0, 27, 1366, 741}, {{612, 27, 642, 421}, {24, 451, 642, 317}, {608, 43, 758, 381}, {944, 363, 422, 405}}},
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
            EXPECT_TRUE(c.Screen.Contains(placed)) << what << ": wholly on the screen";
            if (o.MayShrink) {
                ExpectNoFaults(placed, c.Screen, main, open, what);
                EXPECT_FALSE(placed.Intersects(main.Frame)) << what << ": over the main window";
            }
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

// Every window opens with its whole frame on the screens: a place off them is moved on as
// far as needed, onto the screen that holds most of it (none: the nearest), shrunk where
// larger; a window that cannot shrink then has its title bar at the screen's top edge.
TEST(OnScreen, AFrameNotWhollyOnTheScreensIsMovedOnAsFarAsNeeded) {
    const std::vector<PlaceBox> one{kScreen};
    const std::vector<PlaceBox> two{kScreen, {1600, 0, 1280, 1024}};
    const std::vector<PlaceBox> belowAPanel{{0, 27, 1366, 741}};
    const struct {
        const char* What;
        PlaceBox Frame;
        const std::vector<PlaceBox>& Screens;
        PlaceBox Expected;
    } cases[] = {
        {"wholly on the screen", {100, 100, 640, 400}, one, {100, 100, 640, 400}},
        {"at the screen's edges", {960, 600, 640, 400}, one, {960, 600, 640, 400}},
        {"past the right edge", {1000, 100, 640, 400}, one, {960, 100, 640, 400}},
        {"past the left edge", {-30, 100, 640, 400}, one, {0, 100, 640, 400}},
        {"its title bar above the top edge", {100, -12, 640, 400}, one, {100, 0, 640, 400}},
        {"past the bottom edge", {100, 689, 640, 400}, one, {100, 600, 640, 400}},
        {"past the bottom right corner", {1300, 900, 640, 400}, one, {960, 600, 640, 400}},
        {"above a desktop panel", {100, 10, 640, 400}, belowAPanel, {100, 27, 640, 400}},
        {"Hex Display past a small screen's corner", {657, 448, 758, 409}, belowAPanel, {608, 359, 758, 409}},
        {"across two screens", {1400, 100, 400, 200}, two, {1400, 100, 400, 200}},
        {"across two screens, past the shorter one's bottom: onto the one holding most", {1400, 900, 400, 120}, two,
         {1600, 900, 400, 120}},
        {"mostly on the second screen, past its bottom", {1500, 950, 400, 200}, two, {1600, 824, 400, 200}},
        {"on a screen no longer attached", {5000, 3000, 640, 400}, two, {2240, 624, 640, 400}},
        {"left of every screen", {-3000, -3000, 640, 400}, two, {0, 0, 640, 400}},
        {"larger than the screen", {-50, -50, 2000, 1200}, one, kScreen},
        {"taller than the screen", {100, 300, 640, 1200}, one, {100, 0, 640, 1000}},
        {"no screens: as it is", {-50, -50, 640, 400}, {}, {-50, -50, 640, 400}},
    };
    for (const auto& c : cases) {
        const PlaceBox placed = OnScreen(c.Frame, c.Screens);
        EXPECT_EQ(placed, c.Expected) << c.What;
        EXPECT_EQ(OnScreen(placed, c.Screens), placed) << c.What << ": kept where it was put";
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
