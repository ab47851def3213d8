// Whether a program keeps answering, for the shell tests: pings its X window as a window
// manager asks whether a program hangs (_NET_WM_PING, which only the program's event loop
// answers), one ping every 50 ms, until the file STOP exists.
//   x_wm_ping WINDOW LIMIT-MS STOP
// WINDOW is the client window's id (as xdotool search prints it). Ends with 0, printing the
// pings and the slowest answer, once STOP exists and every ping was answered within
// LIMIT-MS milliseconds; with 1 at the first ping not answered in time; with 2 when the
// window takes no pings or the display cannot be reached. Each answer that took more than
// half the limit is printed as it comes, with when its ping was sent.
#include <poll.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

bool TakesPings(xcb_connection_t* c, xcb_window_t window, xcb_atom_t protocols, xcb_atom_t ping) {
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, protocols, XCB_ATOM_ATOM, 0, 64), nullptr),
        &std::free);
    if (!reply) return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int n = xcb_get_property_value_length(reply.get()) / static_cast<int>(sizeof(xcb_atom_t));
    for (int i = 0; i < n; ++i)
        if (atoms[i] == ping) return true;
    return false;
}

// Waits for the answer to the ping `stamp` until `deadline`; true when it came.
bool Answered(xcb_connection_t* c, xcb_atom_t protocols, xcb_atom_t ping, uint32_t stamp, Clock::time_point deadline) {
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            bool match = false;
            if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
                const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(event);
                match = m->type == protocols && m->format == 32 && m->data.data32[0] == ping && m->data.data32[1] == stamp;
            }
            std::free(event);
            if (match) return true;
        }
        if (xcb_connection_has_error(c) != 0) return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(left));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: x_wm_ping WINDOW LIMIT-MS STOP\n");
        return 2;
    }
    const auto window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
    const long limit = std::strtol(argv[2], nullptr, 10);
    const std::filesystem::path stop = argv[3];
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c) != 0) {
        std::fprintf(stderr, "x_wm_ping: no X display\n");
        return 2;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;
    const xcb_atom_t protocols = Atom(c, "WM_PROTOCOLS");
    const xcb_atom_t ping = Atom(c, "_NET_WM_PING");
    if (!TakesPings(c, window, protocols, ping)) {
        std::fprintf(stderr, "x_wm_ping: window %s takes no pings\n", argv[1]);
        return 2;
    }
    // The answer goes to the root window, to the clients that watch its structure (Qt's) or
    // its children's (as the specification of the ping has it).
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);

    long pings = 0;
    Clock::duration slowest{};
    const Clock::time_point start = Clock::now();
    for (uint32_t stamp = 1;; ++stamp) {
        const bool last = std::filesystem::exists(stop);
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = protocols;
        message.data.data32[0] = ping;
        message.data.data32[1] = stamp;
        message.data.data32[2] = window;
        xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
        xcb_flush(c);
        const Clock::time_point sent = Clock::now();
        if (!Answered(c, protocols, ping, stamp, sent + std::chrono::milliseconds(limit))) {
            std::printf("ping %ld not answered within %ld ms\n", pings + 1, limit);
            return 1;
        }
        ++pings;
        const Clock::duration took = Clock::now() - sent;
        slowest = std::max(slowest, took);
        if (took * 2 > std::chrono::milliseconds(limit))
            std::printf("ping %ld, %.1f s in, answered in %lld ms\n", pings,
                        std::chrono::duration<double>(sent - start).count(),
                        static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
        if (last) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::printf("%ld pings, each answered within %lld ms\n", pings,
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(slowest).count()));
    return 0;
}
