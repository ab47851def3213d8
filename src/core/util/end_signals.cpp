#include "core/util/end_signals.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>

namespace navo {

namespace {

volatile std::sig_atomic_t g_signal = 0;  // the first signal that came, 0 while none has
int g_noticeRead = -1;                    // the socket end the program watches
int g_noticeWrite = -1;                   // the socket end the handler writes
void (*g_atOnce)() = nullptr;             // the program's step before an at-once end

extern "C" void NoteEndSignal(int signal) {
    if (g_signal != 0) {  // the second one, of whatever kind: at once
        if (g_atOnce != nullptr) g_atOnce();
        ::_exit(128 + signal);
    }
    g_signal = signal;
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    // Non-blocking: a notice that finds the socket full is not needed, one is there.
    [[maybe_unused]] const ssize_t written = ::write(g_noticeWrite, &number, 1);
    errno = saved;
}

}  // namespace

EndSignals::EndSignals(void (*atOnce)()) {
    g_signal = 0;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, notice_) != 0) {
        notice_[0] = notice_[1] = -1;
        return;
    }
    g_noticeRead = notice_[0];
    g_noticeWrite = notice_[1];
    g_atOnce = atOnce;
    struct sigaction action {};
    action.sa_handler = NoteEndSignal;
    // One handler at a time: a second signal that comes while the first is noted waits,
    // then finds it noted.
    sigemptyset(&action.sa_mask);
    for (const int signal : kSignals) sigaddset(&action.sa_mask, signal);
    // A call the signal interrupts goes on, wherever the program or a library made it: a
    // wait that is to end on the signal watches the notice (the host's file waits do), and
    // poll() is never restarted.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        Watched& w = watched_[i];
        if (::sigaction(kSignals[i], nullptr, &w.Before) != 0 || w.Before.sa_handler == SIG_IGN) continue;
        w.Installed = ::sigaction(kSignals[i], &action, nullptr) == 0;
    }
}

EndSignals::~EndSignals() {
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        if (watched_[i].Installed) ::sigaction(kSignals[i], &watched_[i].Before, nullptr);
    g_noticeRead = g_noticeWrite = -1;
    g_atOnce = nullptr;
    g_signal = 0;
    for (const int fd : notice_)
        if (fd >= 0) ::close(fd);
}

int EndSignals::Take() {
    unsigned char drained[16];
    if (notice_[0] >= 0)
        while (::read(notice_[0], drained, sizeof drained) > 0) {
        }
    return static_cast<int>(g_signal);
}

const volatile std::sig_atomic_t* EndSignalFlag() { return &g_signal; }

int EndSignalNotice() { return g_noticeRead; }

}  // namespace navo
