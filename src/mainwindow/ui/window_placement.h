// Where a window may be put back when it opens again. The stored place is the top-left
// corner of the window's inner area, which is what is saved and what is restored: the
// frame around it is the window manager's and unknown before the window is shown.
#pragma once

#include <QList>
#include <QRect>

class QWidget;

namespace navo {

// Rows of the title bar above the inner area that must lie on a screen to grab it.
inline constexpr int kTitleBarGrip = 8;
// Width of the title bar that must lie on a screen.
inline constexpr int kTitleBarGripWidth = 40;

// True when the title bar above the inner area `client` lies, at least for a grip of
// it, on one of the screens' available areas.
bool TitleBarOnAScreen(const QRect& client, const QList<QRect>& screenAreas);

// The available areas of the screens attached now.
QList<QRect> AvailableScreenAreas();

// Puts the window's inner area at `topLeft` with the size its layout asks for, unless
// its title bar would then be on no screen; returns whether it did. A window that is
// not placed is left to the window manager.
bool PlaceWindow(QWidget& window, const QPoint& topLeft);

}  // namespace navo
