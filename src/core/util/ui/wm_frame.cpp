#include "core/util/ui/wm_frame.h"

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

// A window manager answers at once; this only bounds the wait for one that never does.
constexpr auto kAnswerLimit = std::chrono::milliseconds(500);
constexpr auto kAnswerPoll = std::chrono::milliseconds(2);

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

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

// Whether the running window manager says it answers the question (its _NET_SUPPORTED).
bool Answers(xcb_connection_t* c, xcb_window_t root, xcb_atom_t question) {
    const auto supported = Property(c, root, Atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 4096);
    if (supported == nullptr || supported->format != 32) return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(supported.get()));
    const int count = xcb_get_property_value_length(supported.get()) / 4;
    return std::find(atoms, atoms + count, question) != atoms + count;
}

}  // namespace

std::optional<QMargins> WindowManagerFrame(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (handle == nullptr || x11 == nullptr || x11->connection() == nullptr) return std::nullopt;
    xcb_connection_t* c = x11->connection();
    const auto w = static_cast<xcb_window_t>(handle->winId());
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_atom_t question = Atom(c, "_NET_REQUEST_FRAME_EXTENTS"), extents = Atom(c, "_NET_FRAME_EXTENTS");
    if (screen == nullptr || question == XCB_ATOM_NONE || !Answers(c, screen->root, question)) return std::nullopt;

    // An answer from before (the window shown once already) is no answer to this question.
    xcb_delete_property(c, w, extents);
    xcb_client_message_event_t ask{};
    ask.response_type = XCB_CLIENT_MESSAGE;
    ask.format = 32;
    ask.window = w;
    ask.type = question;
    xcb_send_event(c, 0, screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ask));
    xcb_flush(c);
    const auto limit = std::chrono::steady_clock::now() + kAnswerLimit;
    do {
        const auto answer = Property(c, w, extents, XCB_ATOM_CARDINAL, 4);
        if (answer != nullptr && answer->format == 32 && xcb_get_property_value_length(answer.get()) == 16) {
            // left, right, top, bottom
            const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(answer.get()));
            return QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]),
                            static_cast<int>(v[3]));
        }
        std::this_thread::sleep_for(kAnswerPoll);
    } while (std::chrono::steady_clock::now() < limit);
    return std::nullopt;
}

}  // namespace navo
