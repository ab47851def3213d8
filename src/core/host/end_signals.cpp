#include "core/host/end_signals.h"

#include <sys/socket.h>
#include <ucontext.h>
#include <unistd.h>

#include <cerrno>

#include "core/host/child_process.h"

namespace navo {

namespace {

// Everything a handler reads or writes: lock-free atomics, or the earlier actions, which are
// written before the handler that reads them is installed and not again while it is.
static_assert(std::atomic<int>::is_always_lock_free);
std::atomic<int> g_signal{0};         // the first end signal that came, 0 while none has
std::atomic<int> g_noticeRead{-1};    // the socket end the program watches
std::atomic<int> g_noticeWrite{-1};   // the socket end the handler writes
std::atomic<void (*)()> g_giveBack{nullptr};
std::atomic<void (*)()> g_takeAgain{nullptr};
static_assert(std::atomic<void (*)()>::is_always_lock_free);

// Each signal's action before ours; Installed: ours is in place.
struct Earlier {
    struct sigaction Action {};
    bool Installed = false;
};
Earlier g_earlier[NSIG];

void GiveTerminalBack() {
    if (void (*const giveBack)() = g_giveBack.load(); giveBack != nullptr) giveBack();
}

// Whether a SIGINT is Ctrl-C typed at the program's terminal: the terminal's line discipline
// sends it from the kernel itself (SI_KERNEL), where a program's kill(), sigqueue() or
// tgkill() says SI_USER, SI_QUEUE or SI_TKILL.
bool TypedAtTheTerminal(int signal, const siginfo_t* info) {
    return signal == SIGINT && info != nullptr && info->si_code == SI_KERNEL;
}

// Ctrl-C typed again: the terminal back, the commands the program waits for ended (they run
// in groups of their own, which the terminal's SIGINT did not reach), and out at once.
[[noreturn]] void EndAtOnce() {
    GiveTerminalBack();
    EndCommandsAtOnce();
    ::_exit(128 + SIGINT);
}

extern "C" void OnEndSignal(int signal, siginfo_t* info, void* context) {
    int none = 0;
    if (g_signal.compare_exchange_strong(none, signal)) {
        // From here on a write to a terminal that does not have the program in its foreground
        // goes through, as it does without `stty tostop`: with it, such a write stops the
        // program (SIGTTOU), and a run ended by timeout (SIGTERM, then SIGCONT) would stop
        // again at the write it restarts, or at its end steps' messages, for good. SIGTTOU
        // stays blocked in this thread once the handler returns.
        if (context != nullptr) sigaddset(&static_cast<ucontext_t*>(context)->uc_sigmask, SIGTTOU);
        const int saved = errno;
        const unsigned char number = static_cast<unsigned char>(signal);
        // Non-blocking: a notice that finds the socket full is not needed, one is there.
        [[maybe_unused]] const ssize_t written = ::write(g_noticeWrite.load(), &number, 1);
        errno = saved;
        return;
    }
    // Any other copy, from whichever program, is the same request again: the end under way
    // goes on.
    if (TypedAtTheTerminal(signal, info)) EndAtOnce();
}

// A late copy of an end signal once the program has ended on one and left its end steps
// behind: dropped, but for Ctrl-C typed at the terminal.
extern "C" void OnLateEndSignal(int signal, siginfo_t* info, void*) {
    if (TypedAtTheTerminal(signal, info)) EndAtOnce();
}

extern "C" void OnKillingSignal(int signal, siginfo_t*, void*) {
    GiveTerminalBack();
    ::sigaction(signal, &g_earlier[signal].Action, nullptr);
    ::raise(signal);  // blocked while this handler runs: taken as before once it returns
}

extern "C" void OnStop(int, siginfo_t*, void*) {
    GiveTerminalBack();
    ::raise(SIGSTOP);
}

extern "C" void OnContinue(int, siginfo_t*, void*) {
    if (void (*const takeAgain)() = g_takeAgain.load(); takeAgain != nullptr) takeAgain();
}

using Handler = void (*)(int, siginfo_t*, void*);

// Our action for a signal: `handler`, told who sent the signal, with every signal of ours
// blocked while it runs.
struct sigaction OurAction(Handler handler) {
    struct sigaction action {};
    action.sa_sigaction = handler;
    // One of these handlers at a time in a thread: a signal that comes while one runs waits
    // until it has returned.
    sigemptyset(&action.sa_mask);
    for (const int s : EndSignals::kSignals) sigaddset(&action.sa_mask, s);
    for (const int s : EndSignals::kStopSignals) sigaddset(&action.sa_mask, s);
    // A call the signal interrupts goes on, wherever the program or a library made it: a
    // wait that is to end on the signal watches the notice (the host's file waits do), and
    // poll() is never restarted.
    action.sa_flags = SA_RESTART | SA_SIGINFO;
    return action;
}

// Installs `handler` for `signal` unless the signal is ignored (it stays ignored).
void Install(int signal, Handler handler) {
    Earlier& e = g_earlier[signal];
    if (::sigaction(signal, nullptr, &e.Action) != 0 || e.Action.sa_handler == SIG_IGN) return;
    const struct sigaction action = OurAction(handler);
    e.Installed = ::sigaction(signal, &action, nullptr) == 0;
}

}  // namespace

EndSignals::EndSignals(TerminalSteps terminal) {
    g_signal = 0;
    g_giveBack = terminal.GiveBack;
    g_takeAgain = terminal.TakeAgain;
    if (terminal.GiveBack != nullptr) {
        for (const int signal : kKillingSignals) Install(signal, OnKillingSignal);
        Install(SIGTSTP, OnStop);
        Install(SIGCONT, OnContinue);
    }
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, notice_) != 0) {
        notice_[0] = notice_[1] = -1;
        return;
    }
    g_noticeRead = notice_[0];
    g_noticeWrite = notice_[1];
    for (const int signal : kSignals) Install(signal, OnEndSignal);
}

EndSignals::~EndSignals() {
    // A program that ends on an end signal keeps the end signals' late copies away to its
    // exit (the kernel's hangup after the shell's, the group's copy that `timeout` or a
    // service manager sends after the process's own): they would otherwise kill it after its
    // end steps, with their signal instead of its own exit code. Only Ctrl-C typed at the
    // terminal still ends it at once, so the terminal steps stay for that one.
    // The late copies go to a handler rather than to SIG_IGN, which a later EndSignals of the
    // same process (a test's next run) would take for a signal ignored at the start.
    const bool ending = g_signal != 0;
    for (int signal = 1; signal < NSIG; ++signal)
        if (g_earlier[signal].Installed) {
            const struct sigaction late = OurAction(OnLateEndSignal);
            const bool endSignal = signal == SIGINT || signal == SIGTERM || signal == SIGHUP;
            ::sigaction(signal, ending && endSignal ? &late : &g_earlier[signal].Action, nullptr);
            g_earlier[signal].Installed = false;
        }
    g_noticeRead = g_noticeWrite = -1;
    if (!ending) g_giveBack = nullptr;
    g_takeAgain = nullptr;
    g_signal = 0;
    for (const int fd : notice_)
        if (fd >= 0) ::close(fd);
}

int EndSignals::Take() { return TakeEndSignal(); }

int TakeEndSignal() {
    unsigned char drained[16];
    if (const int fd = g_noticeRead.load(); fd >= 0)
        while (::read(fd, drained, sizeof drained) > 0) {
        }
    return g_signal.load();
}

const std::atomic<int>* EndSignalFlag() { return &g_signal; }

int EndSignalNotice() { return g_noticeRead.load(); }

void IgnoreBrokenPipes() { std::signal(SIGPIPE, SIG_IGN); }

bool TakeHangUp() {
    if (!g_earlier[SIGHUP].Installed) return false;
    // Through the handler, as the signal itself would come: the first end signal is noted
    // once, a later copy changes nothing.
    ::raise(SIGHUP);
    return true;
}

EndSignalSpan::EndSignalSpan() {
    if (EndSignalNotice() < 0) own_.emplace();
}

EndSignalSpan::~EndSignalSpan() {
    if (!own_) return;
    const int signal = own_->Take();
    const struct sigaction earlier = g_earlier[signal].Action;
    const bool taken = signal != 0 && g_earlier[signal].Installed;
    own_.reset();
    if (!taken) return;
    ::sigaction(signal, &earlier, nullptr);
    ::raise(signal);
}

}  // namespace navo
