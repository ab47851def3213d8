// Where a window opens, one rule for every window and dialog of the program:
// - with a stored place it opens there, unless its title bar or more than half of it
//   would then be off every screen; it is then pulled back wholly onto the nearest screen;
// - with none it opens wholly on the available area of the main window's screen, beside
//   the main window's front panel where there is room (right of it, below, left, above;
//   cascading past windows that already stand there), else wholly on that screen.
// The rule itself is a function of rectangles; the Qt side collects them and applies it.
#pragma once

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <optional>

class QWidget;

namespace navo {

// Rows of the title bar above the inner area that must lie on a screen to grab it (also
// where the window system tells no frame), and how much of its width.
inline constexpr int kTitleBarGrip = 8;
inline constexpr int kTitleBarGripWidth = 40;
// Offset of a window opened where another already stands.
inline constexpr int kCascadeStep = 24;
// Space left between the front panel and a window put beside it.
inline constexpr int kBesideGap = 4;

struct PlaceRequest {
    QRect Client;           // the inner area: at its stored place, or only its size when none is stored
    QMargins Frame;         // the frame around the inner area as far as known (zero when unknown)
    bool Stored = false;
    QList<QRect> Screens;   // the screens' available areas
    QRect FrontPanel;       // the main window's frame; null when it is not shown
    QList<QPoint> Taken;    // top-left corners of the frames of the other windows shown now
};

// The inner area the window opens with (its size shrunk to the screen when it is larger).
QRect PlaceWindowRect(const PlaceRequest& request);

// True when the title bar above the inner area `client` lies, at least for a grip of it,
// on one of the screens' available areas.
bool TitleBarOnAScreen(const QRect& client, const QList<QRect>& screenAreas);

// ---- Qt side --------------------------------------------------------------------------

// The main window, beside which new windows open (null: none).
void SetFrontPanelWindow(QWidget* window);

// What a stored place names: the top-left corner of the window's inner area or of its frame.
enum class PlaceCorner { Client, Frame };

// Puts a top-level window where it opens, before it is shown: at `stored` (in pixels, the
// corner its settings keep) by the rule above, or with nothing stored beside the front
// panel. A window placed before and shown again keeps its place as if it were stored.
void PlaceTopLevelWindow(QWidget& window, std::optional<QPoint> stored, PlaceCorner corner = PlaceCorner::Client);

// The available areas of the screens attached now.
QList<QRect> AvailableScreenAreas();

}  // namespace navo
