#include "x_frame_query.h"

#include <X11/Xlib.h>

namespace navo::testing {

QRect FrameOnServer(unsigned long window) {
    Display* x = XOpenDisplay(nullptr);
    if (x == nullptr) return {};
    QRect frame;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(x, window, &root, &parent, &children, &count) != 0) {
        if (children != nullptr) XFree(children);
        XWindowAttributes a{};
        if (parent != root && XGetWindowAttributes(x, parent, &a) != 0) frame = QRect(a.x, a.y, a.width, a.height);
    }
    XCloseDisplay(x);
    return frame;
}

}  // namespace navo::testing
