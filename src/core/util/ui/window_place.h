// Where a window opens, one rule for every window and dialog of the program:
// - every one opens with its whole frame on a screen's available area where it fits (a
//   window larger than the screen shrinks to it where it may be resized, else stands at
//   the screen's top edge, its whole title bar on it); covering other windows comes after
//   that (core/util/first_placement.h). Each window is kept so as it is shown, with the
//   frame the window system is expected to draw, and again once the window system has
//   told the frame it drew;
// - with a stored place it opens there, moved onto the screen only as far as needed;
// - with none it opens on the available area of the main window's screen, beside its
//   owner (the main window, or the window whose dialog it is) and the program's other
//   windows where there is room; else shrunk into such room where it may be resized, else
//   over other windows, covering as little of their title bars and last lines as may be
//   (core/util/first_placement.h); it is placed again when it is first shown, with its
//   laid-out size among the windows then shown;
// - the main window with none opens at the left of its screen, leaving room for the
//   console beside it.
// The rule itself is a function of rectangles; the Qt side collects them and applies it.
#pragma once

#include <QList>
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>
#include <optional>

#include "core/util/first_placement.h"

class QWidget;

namespace navo {

// Rows of a title bar taken for the frame above the inner area where the window system
// tells none.
inline constexpr int kTitleBarGrip = 8;

// A window shown now: its frame, the rows of its title bar, and its last line (null when
// it has none).
struct ShownFrame {
    ShownFrame(QRect frame = {}, int titleRows = kTitleRows, QRect lastLine = {})
        : Frame(frame), TitleRows(titleRows), LastLine(lastLine) {}
    QRect Frame;
    int TitleRows;
    QRect LastLine;
};

struct PlaceRequest {
    QRect Client;           // the inner area: at its stored place, or only its size when none is stored
    QMargins Frame;         // the frame around the inner area as far as known (zero when unknown)
    bool Stored = false;
    QList<QRect> Screens;   // the screens' available areas
    ShownFrame FrontPanel;  // the main window; a null frame when it is not shown
    QList<ShownFrame> Others;  // the other windows shown now
    QSize MinClient;        // the smallest inner area it may be resized to; empty: it keeps its size
};

// The inner area the window opens with, its frame wholly on a screen (its size shrunk to
// the screen when it is larger).
QRect PlaceWindowRect(const PlaceRequest& request);

// ---- Qt side --------------------------------------------------------------------------

// The main window, beside which new windows open (null: none). From then on every
// top-level window and dialog of the program is kept on the screen as it opens.
void SetFrontPanelWindow(QWidget* window);

// Moves a shown window whose frame is not wholly on the screens onto them (OnScreen of
// core/util/first_placement.h), with the frame the window system has told, else the one
// expected.
void KeepOnScreen(QWidget& window);

// Names where the window's last line lies, in global coordinates (asked each time another
// window is placed): a window that must open over others leaves it uncovered, as it does
// their title bars. The console's bottom text line, where its prompt is; the main
// window's status line.
void KeepLastLineUncovered(QWidget& window, std::function<QRect()> lastLine);

// What a stored place names: the top-left corner of the window's inner area or of its frame.
enum class PlaceCorner { Client, Frame };

// Puts a top-level window where it opens, before it is shown: at `stored` (in pixels, the
// corner its settings keep) by the rule above, or with nothing stored beside the front
// panel, and again so when it is first shown. A window placed before and shown again
// keeps its place as if it were stored.
void PlaceTopLevelWindow(QWidget& window, std::optional<QPoint> stored, PlaceCorner corner = PlaceCorner::Client);

// The top-left corner of the window's frame: where the window system has told it its frame,
// else its inner area's corner less the frame the program's windows of its kind have had.
// What a place stored as the frame's corner is saved from, so that it reads back as the
// same place.
QPoint FrameCorner(const QWidget& window);

// Puts the main window, with no stored place, at the left of the screen (before it is
// shown).
void PlaceMainWindowFirst(QWidget& window);

// Puts a dialog whose place is the middle of its screen there (its frame centred on the
// available area of its owner's screen), whatever windows lie there. Before it is shown,
// and again as it is first shown.
void PlaceCentredOnScreen(QWidget& dialog);

// While it lives, every dialog that opens with no place of its own (none stored, none set
// by the program) opens by the rule above beside its owner, instead of over it; message
// boxes and file dialogs keep their places over the window that asks.
class DialogFirstPlaces : public QObject {
public:
    DialogFirstPlaces();
    ~DialogFirstPlaces() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The available areas of the screens attached now.
QList<QRect> AvailableScreenAreas();

}  // namespace navo
