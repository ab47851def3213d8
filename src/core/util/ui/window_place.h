// Where a window opens. A window or dialog with no stored place is shown with no place of
// the program's: the window manager places it (a dialog over its owner, as Qt and the
// window manager place it). A window with a stored place opens there, brought back onto
// the screen only when it lies off it; the few places the program itself gives (the middle
// of the screen) are set here too.
#pragma once

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>

class QWidget;

namespace navo {

// What a stored place names: the top-left corner of the window's inner area or of its frame.
enum class PlaceCorner { Client, Frame };

// The least frame a window is taken to get where a window manager runs (or none can be
// told to run) but has neither drawn it nor told it (as a window manager of the X window
// system tells it): a little wider than many draw (openbox: a 1-pixel border, a 20-row
// title bar and under a window that may be resized a 4-row grip), so that a stored place
// taken for on the screen is.
inline constexpr QMargins kLeastFrame(4, 24, 4, 8);

// The frame `window` is taken to get: the one the window manager has drawn around it; before
// that, the one it says it will draw (WindowManagerFrame, once the native window exists);
// none where no window manager runs; else on each side the widest it has drawn around the
// program's windows shown now, and no less than kLeastFrame.
QMargins ExpectedFrame(const QWidget& window);

// A stored place, as a frame on the screens' available areas: as it is where it lies
// wholly on one of them; else moved, no further than it takes, onto the one that holds
// most of it (the nearest where none holds any), and shrunk to it where larger.
QRect OnScreen(const QRect& frame, const QList<QRect>& screens);

// Puts a top-level window, before it is shown, at its stored place (pixels) by OnScreen,
// at the size it will open with; and again as it is first shown, before the window system
// maps it, at the size it has then (parts added meanwhile, a status line, included) and
// with the frame the window manager says it will draw, or none where no window manager
// runs. Without that frame a place of the frame's corner is left to the window manager,
// which puts the frame there. Whenever the window manager tells the frame later (an answer
// that comes late, a window manager started after the window was shown), the window is
// placed again with it, until the window manager has taken the window in.
void PlaceAtStored(QWidget& window, QPoint stored, PlaceCorner corner);

// The top-left corner of the window's frame: once the window has been shown, where the
// window manager drew it (its inner area's corner where none runs); before, its inner
// area's corner less the frame ExpectedFrame gives. What a place stored as the
// frame's corner is saved from, so that it reads back as the same place.
QPoint FrameCorner(const QWidget& window);

// Puts a dialog, before it is shown, with its frame in the middle of its owner's screen
// (the primary screen where it has no owner), its frame taken as the widest the window
// manager has drawn around the program's windows shown now (a window manager frames a
// program's windows alike), kLeastFrame where it has drawn none, none where no window
// manager runs.
void CentreOnScreen(QWidget& dialog);

}  // namespace navo
