// A stored place, as rectangles: kept where the whole frame lies on a screen, else moved
// onto the screen as far as needed; and so for a window before it is shown, its frame taken
// for one the window manager has not drawn yet, and again as it is shown.
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

#include "core/util/ui/window_place.h"

namespace navo {
namespace {

TEST(WindowPlace, AStoredFrameIsKeptWhollyOnAScreenElseMovedOnAsFarAsNeeded) {
    const QList<QRect> one{QRect(0, 0, 1600, 1000)};
    const QList<QRect> two{QRect(0, 0, 1600, 1000), QRect(1600, 0, 1280, 1024)};
    const QList<QRect> belowAPanel{QRect(0, 27, 1366, 741)};
    const struct {
        const char* What;
        QRect Frame;
        const QList<QRect>& Screens;
        QRect Expected;
    } cases[] = {
        {"wholly on the screen", {100, 100, 640, 400}, one, {100, 100, 640, 400}},
        {"at the screen's edges", {960, 600, 640, 400}, one, {960, 600, 640, 400}},
        {"past the right edge", {1000, 100, 640, 400}, one, {960, 100, 640, 400}},
        {"past the left edge", {-30, 100, 640, 400}, one, {0, 100, 640, 400}},
        {"its title bar above the top edge", {100, -12, 640, 400}, one, {100, 0, 640, 400}},
        {"past the bottom edge", {100, 689, 640, 400}, one, {100, 600, 640, 400}},
        {"past the bottom right corner", {1300, 900, 640, 400}, one, {960, 600, 640, 400}},
        {"above a desktop panel", {100, 10, 640, 400}, belowAPanel, {100, 27, 640, 400}},
        {"across two screens: onto the one holding most", {1400, 100, 400, 200}, two, {1200, 100, 400, 200}},
        {"on the second screen, past its bottom", {1700, 950, 400, 200}, two, {1700, 824, 400, 200}},
        {"on a screen no longer attached", {5000, 3000, 640, 400}, two, {2240, 624, 640, 400}},
        {"left of every screen", {-3000, -3000, 640, 400}, two, {0, 0, 640, 400}},
        {"larger than the screen", {-50, -50, 2000, 1200}, one, {0, 0, 1600, 1000}},
        {"taller than the screen", {100, 300, 640, 1200}, one, {100, 0, 640, 1000}},
        {"no screens: as it is", {-50, -50, 640, 400}, {}, {-50, -50, 640, 400}},
    };
    for (const auto& c : cases) {
        const QRect placed = OnScreen(c.Frame, c.Screens);
        EXPECT_EQ(placed, c.Expected) << c.What;
        EXPECT_EQ(OnScreen(placed, c.Screens), placed) << c.What << ": kept where it was put";
    }
}

// Before a window is shown no frame is drawn: the frame is taken as kLeastFrame. A place on
// the screen is set as stored, whichever corner it names (Qt has the window manager put
// that corner there); one off the screen brings the window back with that frame wholly on
// the screen, the corner set still the one the place names.
TEST(WindowPlace, AWindowOpensAtItsStoredPlaceOrBackOnTheScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QMargins m = kLeastFrame;
    const QSize size(300, 200);
    const struct {
        const char* What;
        QPoint Stored;
        PlaceCorner Corner;
        QPoint Set;  // the corner set on the window
    } cases[] = {
        {"inner corner on the screen", {100, 80}, PlaceCorner::Client, {100, 80}},
        {"frame corner on the screen", {100, 80}, PlaceCorner::Frame, {100, 80}},
        {"frame corner at the screen's corner", {0, 0}, PlaceCorner::Frame, {0, 0}},
        {"inner corner at the top edge: title bar above it", {100, 0}, PlaceCorner::Client, {100, m.top()}},
        {"frame corner above the screen", {100, -500}, PlaceCorner::Frame, {100, 0}},
        {"left of the screen", {-900, 80}, PlaceCorner::Client, {m.left(), 80}},
        {"past the right edge",
         {screen.right() - 100, 80},
         PlaceCorner::Frame,
         {screen.right() + 1 - m.right() - size.width() - m.left(), 80}},
        {"below the screen",
         {100, screen.bottom() + 300},
         PlaceCorner::Client,
         {100, screen.bottom() + 1 - m.bottom() - size.height()}},
    };
    for (const auto& c : cases) {
        QWidget window;
        window.resize(size);
        PlaceAtStored(window, c.Stored, c.Corner);
        EXPECT_EQ(window.pos(), c.Set) << c.What;
        EXPECT_EQ(window.size(), size) << c.What;
        EXPECT_TRUE(window.testAttribute(Qt::WA_Moved)) << c.What;
    }
}

// A window that grows after its place is read (a status line added to it) is placed again
// as it is shown, at the size it has then: a place below or right of the screen brings it
// back with its whole frame on the screen, a place on the screen is kept as stored. A
// place of the frame's corner stays where the window was moved to, the window manager's
// to keep.
TEST(WindowPlace, AWindowThatGrowsBeforeItIsShownIsPlacedWhole) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QMargins m = kLeastFrame;
    const QSize placed(300, 200), shown(300, 260);
    const struct {
        const char* What;
        QPoint Stored;
        PlaceCorner Corner;
        QPoint Set;  // the corner set on the window once shown
    } cases[] = {
        {"inner corner on the screen", {100, 80}, PlaceCorner::Client, {100, 80}},
        {"inner corner below the screen",
         {100, screen.bottom() + 300},
         PlaceCorner::Client,
         {100, screen.bottom() + 1 - m.bottom() - shown.height()}},
        {"inner corner near the bottom edge",
         {100, screen.bottom() + 1 - m.bottom() - placed.height()},
         PlaceCorner::Client,
         {100, screen.bottom() + 1 - m.bottom() - shown.height()}},
        {"frame corner on the screen", {100, 80}, PlaceCorner::Frame, {100, 80}},
    };
    for (const auto& c : cases) {
        QWidget window;
        window.resize(placed);
        PlaceAtStored(window, c.Stored, c.Corner);
        window.resize(shown);
        window.show();
        // Shown, a window's pos() is its frame's corner (the platform's frame drawn).
        const QPoint set = c.Corner == PlaceCorner::Client ? window.geometry().topLeft() : window.pos();
        EXPECT_EQ(set, c.Set) << c.What;
        EXPECT_EQ(window.size(), shown) << c.What;
    }
}

}  // namespace
}  // namespace navo
