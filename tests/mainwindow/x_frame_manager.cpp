// A window manager of the least kind, for window tests on a virtual X display: it frames
// each top-level window as it maps with a border of kBorder pixels, a title bar of kTitle
// rows and, under a window that may be resized, a grip of kHandle rows (under one of a
// fixed size the border), as a desktop's window manager does, and follows the program's
// moves and resizes. Frames that differ between windows of one kind are what a program
// guessing the frame of a window not yet shown from those of others gets wrong. The frame goes by the window's gravity (ICCCM): static keeps the inner area
// where the program asked for it; north-west, the default, puts the frame's corner there.
// The program learns its frame from the reparenting, as with many window managers.
// It starts the program given and ends with its exit code:
//   navo_x_frame_manager PROGRAM [ARGUMENTS...]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>

namespace {

constexpr int kBorder = 1;
constexpr int kTitle = 20;
constexpr int kHandle = 6;

struct Framed {
    Window Frame;
    bool KeepsInner;
    int Bottom;  // rows under the inner area
};

Display* display = nullptr;
Window root = 0;
std::map<Window, Framed> framed;
bool otherManager = false;

int OnError(Display*, XErrorEvent* e) {
    // Windows come and go while their events wait: those errors are no matter. A second
    // window manager is.
    if (e->error_code == BadAccess && e->request_code == 2 /* ChangeWindowAttributes */) otherManager = true;
    return 0;
}

bool StaticGravityOf(Window w) {
    XSizeHints hints{};
    long supplied = 0;
    return XGetWMNormalHints(display, w, &hints, &supplied) != 0 && (hints.flags & PWinGravity) != 0 &&
           hints.win_gravity == StaticGravity;
}

// Rows under the inner area: the grip where the window may be resized (its smallest and
// largest sizes differ), else the border.
int BottomOf(Window w) {
    XSizeHints hints{};
    long supplied = 0;
    const bool fixed = XGetWMNormalHints(display, w, &hints, &supplied) != 0 && (hints.flags & PMinSize) != 0 &&
                       (hints.flags & PMaxSize) != 0 && hints.min_width == hints.max_width &&
                       hints.min_height == hints.max_height;
    return fixed ? kBorder : kHandle;
}

// The frame's corner for an inner area asked for at (x, y).
void FrameCorner(bool staticGravity, int x, int y, int& fx, int& fy) {
    fx = staticGravity ? x - kBorder : x;
    fy = staticGravity ? y - kTitle : y;
}

// Tells the program where its inner area now lies on the root (ICCCM 4.1.5).
void TellPlace(Window client, int fx, int fy, unsigned w, unsigned h) {
    XEvent e{};
    e.xconfigure.type = ConfigureNotify;
    e.xconfigure.display = display;
    e.xconfigure.event = client;
    e.xconfigure.window = client;
    e.xconfigure.x = fx + kBorder;
    e.xconfigure.y = fy + kTitle;
    e.xconfigure.width = static_cast<int>(w);
    e.xconfigure.height = static_cast<int>(h);
    XSendEvent(display, client, False, StructureNotifyMask, &e);
}

void Manage(Window client) {
    if (framed.count(client) != 0) return;
    XWindowAttributes a{};
    if (XGetWindowAttributes(display, client, &a) == 0) return;
    const bool staticGravity = StaticGravityOf(client);
    const int bottom = BottomOf(client);
    int fx = 0, fy = 0;
    FrameCorner(staticGravity, a.x, a.y, fx, fy);
    const Window frame = XCreateSimpleWindow(display, root, fx, fy, static_cast<unsigned>(a.width + 2 * kBorder),
                                             static_cast<unsigned>(a.height + kTitle + bottom), 0, 0, 0x808080);
    XSelectInput(display, frame, SubstructureRedirectMask | SubstructureNotifyMask);
    XAddToSaveSet(display, client);
    XReparentWindow(display, client, frame, kBorder, kTitle);
    XMapWindow(display, frame);
    XMapWindow(display, client);
    framed[client] = {frame, staticGravity, bottom};
    TellPlace(client, fx, fy, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height));
}

// The window is withdrawn or gone: back to the root where its inner area stood, frame away.
void Unmanage(Window client, bool destroyed) {
    const auto it = framed.find(client);
    if (it == framed.end()) return;
    const Window frame = it->second.Frame;
    framed.erase(it);
    if (!destroyed) {
        XWindowAttributes f{};
        XGetWindowAttributes(display, frame, &f);
        XReparentWindow(display, client, root, f.x + kBorder, f.y + kTitle);
        XRemoveFromSaveSet(display, client);
    }
    XDestroyWindow(display, frame);
}

void Configure(const XConfigureRequestEvent& r) {
    const auto it = framed.find(r.window);
    if (it == framed.end()) {
        XWindowChanges c{r.x, r.y, r.width, r.height, r.border_width, r.above, r.detail};
        XConfigureWindow(display, r.window, static_cast<unsigned>(r.value_mask), &c);
        return;
    }
    const Window frame = it->second.Frame;
    XWindowAttributes f{}, a{};
    XGetWindowAttributes(display, frame, &f);
    XGetWindowAttributes(display, r.window, &a);
    int fx = f.x, fy = f.y;
    int x = fx + kBorder, y = fy + kTitle;
    if (r.value_mask & CWX) x = r.x;
    if (r.value_mask & CWY) y = r.y;
    if (r.value_mask & (CWX | CWY)) {
        // Gravity static: (x, y) is the inner area's corner; north-west: the frame's.
        if (!it->second.KeepsInner) {
            if (!(r.value_mask & CWX)) x = fx;
            if (!(r.value_mask & CWY)) y = fy;
        }
        FrameCorner(it->second.KeepsInner, x, y, fx, fy);
    }
    const unsigned w = (r.value_mask & CWWidth) ? static_cast<unsigned>(r.width) : static_cast<unsigned>(a.width);
    const unsigned h = (r.value_mask & CWHeight) ? static_cast<unsigned>(r.height) : static_cast<unsigned>(a.height);
    XMoveResizeWindow(display, frame, fx, fy, w + 2 * kBorder, h + kTitle + static_cast<unsigned>(it->second.Bottom));
    XResizeWindow(display, r.window, w, h);
    TellPlace(r.window, fx, fy, w, h);
}

void Handle(const XEvent& e) {
    switch (e.type) {
        case MapRequest: Manage(e.xmaprequest.window); break;
        case ConfigureRequest: Configure(e.xconfigurerequest); break;
        case UnmapNotify: Unmanage(e.xunmap.window, false); break;
        case DestroyNotify: Unmanage(e.xdestroywindow.window, true); break;
        default: break;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    root = DefaultRootWindow(display);
    XSetErrorHandler(OnError);
    XSelectInput(display, root, SubstructureRedirectMask | SubstructureNotifyMask);
    XSync(display, False);
    if (otherManager) {
        std::fprintf(stderr, "another window manager runs on this display\n");
        return 2;
    }
    const pid_t child = fork();
    if (child < 0) return 2;
    if (child == 0) {
        close(ConnectionNumber(display));
        execvp(argv[1], argv + 1);
        std::perror(argv[1]);
        _exit(127);
    }
    const int fd = ConnectionNumber(display);
    for (;;) {
        while (XPending(display) > 0) {
            XEvent e;
            XNextEvent(display, &e);
            Handle(e);
        }
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        fd_set read;
        FD_ZERO(&read);
        FD_SET(fd, &read);
        timeval wait{0, 50000};
        select(fd + 1, &read, nullptr, nullptr, &wait);
    }
}
