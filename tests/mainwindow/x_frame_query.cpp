#include "x_frame_query.h"

#include <X11/Xlib.h>

namespace navo::testing {

QRect FrameOnServer(unsigned long window) {
    Display* x = XOpenDisplay(nullptr);
    if (x == nullptr) return {};
    // The window manager's outermost window above it: the child of the root that holds it
    // (a window manager may put the window in more than one window of its own). Not yet a
    // frame while it is smaller than the window: a window manager may make it small first.
    QRect frame;
    XWindowAttributes own{}, outer{};
    Window w = window;
    bool belowRoot = false;
    while (!belowRoot) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (XQueryTree(x, w, &root, &parent, &children, &count) == 0) break;
        if (children != nullptr) XFree(children);
        belowRoot = parent == root;
        if (!belowRoot) w = parent;
    }
    if (belowRoot && w != window && XGetWindowAttributes(x, window, &own) != 0 &&
        XGetWindowAttributes(x, w, &outer) != 0 && outer.width >= own.width && outer.height >= own.height)
        frame = QRect(outer.x, outer.y, outer.width, outer.height);
    XCloseDisplay(x);
    return frame;
}

}  // namespace navo::testing
