// Whether a program keeps answering, for the shell tests: pings its X window as a window
// manager asks whether a program hangs (_NET_WM_PING, which only the program's event loop
// answers), one ping every 50 ms, until the file STOP exists.
//   x_wm_ping WINDOW LIMIT-MS STOP [PID]
// WINDOW is the client window's id (as xdotool search prints it). Ends with 0, printing the
// pings and the slowest answer, once STOP exists and every ping was answered within
// LIMIT-MS milliseconds; with 1 at the first ping not answered in time; with 2 when the
// window takes no pings or the display cannot be reached. Each answer that took more than
// half the limit is printed as it comes, with when its ping was sent.
// With PID (the program's process), the limit is counted in that process's processor time:
// a program busy for LIMIT-MS without turning its event loop fails, while one that merely
// waits for the processor on a loaded machine does not; sixty times the limit of wall time
// still fails it, as a hang.
#include <poll.h>
#include <xcb/xcb.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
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

// The processor time the process `pid` has used, user and system, in milliseconds; -1
// when it cannot be read.
long long ProcessorMs(long pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t close = stat.rfind(')');  // the command name may hold spaces
    if (close == std::string::npos) return -1;
    // After the name: state is field 3, utime field 14 and stime field 15.
    const char* p = stat.c_str() + close + 1;
    unsigned long long utime = 0, stime = 0;
    if (std::sscanf(p, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime, &stime) != 2) return -1;
    return static_cast<long long>((utime + stime) * 1000 / static_cast<unsigned long long>(sysconf(_SC_CLK_TCK)));
}

// How long a ping has waited for its answer: wall time, or the processor time of `pid`.
struct Waited {
    long pid = 0;  // 0: wall time
    Clock::time_point sent{};
    long long processorAtSend = 0;
    long long Ms() const {
        if (pid == 0)
            return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent).count();
        const long long now = ProcessorMs(pid);
        return now < 0 ? 0 : now - processorAtSend;
    }
};

// Waits for the answer to the ping `stamp` while `waited` stays within `limit` ms and the
// wall time before `deadline`; true when it came.
bool Answered(xcb_connection_t* c, xcb_atom_t protocols, xcb_atom_t ping, uint32_t stamp, const Waited& waited,
              long limit, Clock::time_point deadline) {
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
        if (left <= 0 || waited.Ms() > limit) return false;
        pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
        // Processor time is read again every 10 ms while it is what counts.
        poll(&fd, 1, static_cast<int>(waited.pid == 0 ? left : std::min<long long>(left, 10)));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: x_wm_ping WINDOW LIMIT-MS STOP [PID]\n");
        return 2;
    }
    const auto window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
    const long limit = std::strtol(argv[2], nullptr, 10);
    const std::filesystem::path stop = argv[3];
    const long pid = argc == 5 ? std::strtol(argv[4], nullptr, 10) : 0;
    if (argc == 5 && (pid <= 0 || ProcessorMs(pid) < 0)) {
        std::fprintf(stderr, "x_wm_ping: no process %s\n", argv[4]);
        return 2;
    }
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
    // its children's (as the window manager hints standard has it).
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);

    long pings = 0;
    long long slowest = 0;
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
        const Waited waited{pid, Clock::now(), pid != 0 ? ProcessorMs(pid) : 0};
        const Clock::time_point deadline =
            waited.sent + std::chrono::milliseconds(pid != 0 ? 60 * limit : limit);
        if (!Answered(c, protocols, ping, stamp, waited, limit, deadline)) {
            std::printf("ping %ld not answered within %ld ms%s\n", pings + 1, limit,
                        pid != 0 ? " of its processor time" : "");
            return 1;
        }
        ++pings;
        const long long took = waited.Ms();
        slowest = std::max(slowest, took);
        if (took * 2 > limit)
            std::printf("ping %ld, %.1f s in, answered in %lld ms\n", pings,
                        std::chrono::duration<double>(waited.sent - start).count(), took);
        if (last) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::printf("%ld pings, each answered within %lld ms%s\n", pings, slowest, pid != 0 ? " of its processor time" : "");
    return 0;
}
