#include "core/util/ui/wm_frame.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <xcb/xcb.h>

namespace navo {

namespace {

// A window manager answers at once; this short wait only spares the window a visible move
// where it does. A later answer places the window all the same (FrameWatch).
constexpr auto kAnswerWait = std::chrono::milliseconds(100);
constexpr auto kAnswerPoll = std::chrono::milliseconds(2);

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_connection_t* Connection() {
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 != nullptr ? x11->connection() : nullptr;
}

// The window's native window where it has one (never creating it).
std::optional<xcb_window_t> NativeWindow(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    if (handle == nullptr || handle->handle() == nullptr) return std::nullopt;
    return static_cast<xcb_window_t>(handle->winId());
}

xcb_window_t Root(xcb_connection_t* c) { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    const ReplyPtr<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::char_traits<char>::length(name)), name),
                              nullptr),
        &std::free);
    return reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

ReplyPtr<xcb_get_property_reply_t> Property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type,
                                            uint32_t length) {
    return {xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, type, 0, length), nullptr), &std::free};
}

// The window a window property names; none where it names none (or the window is gone).
std::optional<xcb_window_t> NamedWindow(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property) {
    const auto named = Property(c, w, property, XCB_ATOM_WINDOW, 1);
    if (named == nullptr || named->format != 32 || xcb_get_property_value_length(named.get()) != 4) return std::nullopt;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(named.get()));
}

// Whether the running window manager says it answers the question (its _NET_SUPPORTED).
bool Answers(xcb_connection_t* c, xcb_window_t root, xcb_atom_t question) {
    const auto supported = Property(c, root, Atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 4096);
    if (supported == nullptr || supported->format != 32) return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(supported.get()));
    const int count = xcb_get_property_value_length(supported.get()) / 4;
    return std::find(atoms, atoms + count, question) != atoms + count;
}

}  // namespace

WindowManager RunningWindowManager() {
    xcb_connection_t* c = Connection();
    if (c == nullptr) return WindowManager::Unknown;
    const xcb_atom_t check = Atom(c, "_NET_SUPPORTING_WM_CHECK");
    const std::optional<xcb_window_t> named = NamedWindow(c, Root(c), check);
    // The manager's window names itself; a window left named by one that ended is gone (no
    // reply) or another's.
    return named && NamedWindow(c, *named, check) == named ? WindowManager::Running : WindowManager::None;
}

void AskFrame(const QWidget& window) {
    xcb_connection_t* c = Connection();
    const std::optional<xcb_window_t> w = NativeWindow(window);
    if (c == nullptr || !w) return;
    xcb_delete_property(c, *w, Atom(c, "_NET_FRAME_EXTENTS"));
    const xcb_atom_t question = Atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    if (question != XCB_ATOM_NONE && Answers(c, Root(c), question)) {
        xcb_client_message_event_t ask{};
        ask.response_type = XCB_CLIENT_MESSAGE;
        ask.format = 32;
        ask.window = *w;
        ask.type = question;
        xcb_send_event(c, 0, Root(c), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&ask));
    }
    xcb_flush(c);
}

std::optional<QMargins> ToldFrame(const QWidget& window) {
    xcb_connection_t* c = Connection();
    const std::optional<xcb_window_t> w = NativeWindow(window);
    if (c == nullptr || !w) return std::nullopt;
    const auto told = Property(c, *w, Atom(c, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 4);
    if (told == nullptr || told->format != 32 || xcb_get_property_value_length(told.get()) != 16) return std::nullopt;
    // left, right, top, bottom
    const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(told.get()));
    return QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]), static_cast<int>(v[3]));
}

std::optional<QMargins> WindowManagerFrame(const QWidget& window) {
    if (RunningWindowManager() != WindowManager::Running || !NativeWindow(window)) return std::nullopt;
    AskFrame(window);
    const auto limit = std::chrono::steady_clock::now() + kAnswerWait;
    do {
        if (std::optional<QMargins> told = ToldFrame(window)) return told;
        std::this_thread::sleep_for(kAnswerPoll);
    } while (std::chrono::steady_clock::now() < limit);
    return std::nullopt;
}

bool Mapped(const QWidget& window) {
    xcb_connection_t* c = Connection();
    const std::optional<xcb_window_t> w = NativeWindow(window);
    if (c == nullptr || !w) return false;
    const ReplyPtr<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, *w), nullptr), &std::free);
    return attributes != nullptr && attributes->map_state != XCB_MAP_STATE_UNMAPPED;
}

FrameWatch::FrameWatch(QWidget& window, std::function<void()> heard)
    : window_(window), heard_(std::move(heard)) {
    xcb_connection_t* c = Connection();
    if (c == nullptr) return;
    extents_ = Atom(c, "_NET_FRAME_EXTENTS");
    QCoreApplication::instance()->installNativeEventFilter(this);
}

FrameWatch::~FrameWatch() {
    if (extents_ != 0) QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool FrameWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) {
    if (pending_ || eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    std::optional<xcb_window_t> about;
    switch (event->response_type & 0x7f) {
    case XCB_PROPERTY_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (e->atom == extents_ && e->state == XCB_PROPERTY_NEW_VALUE) about = e->window;
        break;
    }
    case XCB_MAP_NOTIFY: about = reinterpret_cast<const xcb_map_notify_event_t*>(event)->window; break;
    case XCB_REPARENT_NOTIFY: about = reinterpret_cast<const xcb_reparent_notify_event_t*>(event)->window; break;
    default: break;
    }
    if (!about || about != NativeWindow(window_)) return false;
    // Heard once Qt has taken the event in (its own record of the window's place and frame).
    pending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            pending_ = false;
            heard_();
        },
        Qt::QueuedConnection);
    return false;
}

}  // namespace navo
