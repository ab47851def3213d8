#include "core/util/end_signals.h"

#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <iterator>

namespace navo {

namespace {

volatile std::sig_atomic_t g_signal = 0;  // the first signal that came, 0 while none has
int g_noticeRead = -1;                    // the socket end the program watches
int g_noticeWrite = -1;                   // the socket end the handler writes
void (*g_atOnce)() = nullptr;             // the program's step before an at-once end

// Who sent the first signal, and when. A process that sends one signal twice in a moment asks
// once: `timeout` sends its signal to the program and then to the program's process group,
// a service manager to the main process and then to all of its group, and the second copy
// finds the first already noted when the program ran between the two. Only a signal that a
// process sent with kill() (SI_USER) is matched so: a key typed at a terminal (the kernel's
// SIGINT) always counts.
pid_t g_firstSender = 0;
int64_t g_firstNanoseconds = 0;
constexpr int64_t kRepeatNanoseconds = 200'000'000;

int64_t MonotonicNanoseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);  // safe in a signal handler
    return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

bool RepeatOfTheFirst(int signal, const siginfo_t* info) {
    return signal == g_signal && info != nullptr && info->si_code == SI_USER && g_firstSender != 0 &&
           info->si_pid == g_firstSender && MonotonicNanoseconds() - g_firstNanoseconds < kRepeatNanoseconds;
}

extern "C" void NoteEndSignal(int signal, siginfo_t* info, void*) {
    if (g_signal != 0) {  // the second one, of whatever kind: at once
        if (RepeatOfTheFirst(signal, info)) return;
        if (g_atOnce != nullptr) g_atOnce();
        ::_exit(128 + signal);
    }
    g_firstSender = info != nullptr && info->si_code == SI_USER ? info->si_pid : 0;
    g_firstNanoseconds = MonotonicNanoseconds();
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
    action.sa_sigaction = NoteEndSignal;
    // One handler at a time: a second signal that comes while the first is noted waits,
    // then finds it noted.
    sigemptyset(&action.sa_mask);
    for (const int signal : kSignals) sigaddset(&action.sa_mask, signal);
    // A call the signal interrupts goes on, wherever the program or a library made it: a
    // wait that is to end on the signal watches the notice (the host's file waits do), and
    // poll() is never restarted.
    action.sa_flags = SA_RESTART | SA_SIGINFO;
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
