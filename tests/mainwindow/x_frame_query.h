#pragma once
// Where the X server has a window's frame: the window manager's window that holds it. Kept
// apart so that Xlib's macros meet no other header.

#include <QRect>

namespace navo::testing {

// The frame around the X window `window` (the outermost window the window manager made),
// null while the window is not framed or on failure.
QRect FrameOnServer(unsigned long window);

}  // namespace navo::testing
