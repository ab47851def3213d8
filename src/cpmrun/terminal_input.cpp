#include "cpmrun/terminal_input.h"

#include <pthread.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace navo::cpmrun {

namespace {

// What the signal handlers read and write: the two modes, and two lock-free flags. The
// handlers block one another (EndSignals), and the one step outside them runs with the
// stop, continue and end signals blocked.
termios g_own{};                     // the terminal's own mode, as the run last found it
termios g_run{};                     // the run's mode made from it
std::atomic<bool> g_wanted{false};   // standard input is a terminal the run takes
std::atomic<bool> g_applied{false};  // the run put its mode on the terminal (g_own is known)

bool InForeground() { return ::tcgetpgrp(STDIN_FILENO) == ::getpgrp(); }

bool SameMode(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// tcsetattr from a process the terminal no longer has in its foreground would stop it
// (SIGTTOU) unless that signal is blocked meanwhile.
void SetMode(const termios& mode) {
    sigset_t ttou, before;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    ::pthread_sigmask(SIG_BLOCK, &ttou, &before);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &mode);
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

// Puts the run's mode on the terminal, made from the mode it finds there, which it notes as
// the terminal's own; only in the foreground, so that a background run never changes the
// mode of its shell or another job. A terminal that holds the run's mode already keeps it;
// one whose mode the shell has changed since (it gives the terminal its own mode back when a
// job stops, also by a SIGSTOP the program never sees) is taken again.
void Take() {
    if (!g_wanted || !InForeground()) return;
    termios now{};
    if (::tcgetattr(STDIN_FILENO, &now) != 0 || (g_applied && SameMode(now, g_run))) return;
    g_own = now;
    termios run = now;
    run.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
    run.c_lflag |= ISIG;  // Ctrl-C stays SIGINT
    run.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON);
    run.c_cc[VQUIT] = _POSIX_VDISABLE;
    run.c_cc[VSUSP] = _POSIX_VDISABLE;
    run.c_cc[VMIN] = 1;
    run.c_cc[VTIME] = 0;
    g_run = run;
    g_applied = true;  // before the change: a way out from here on gives the own mode back
    SetMode(run);
}

}  // namespace

bool TakeTerminalInput() {
    if (!g_wanted) {
        if (::isatty(STDIN_FILENO) == 0) return false;
        g_wanted = true;
        std::atexit(RestoreTerminalInput);
    }
    // As the terminal steps run in a handler: no stop, continuation or end signal meanwhile.
    sigset_t steps, before;
    sigemptyset(&steps);
    for (const int signal : {SIGTSTP, SIGCONT, SIGINT, SIGTERM, SIGHUP}) sigaddset(&steps, signal);
    ::pthread_sigmask(SIG_BLOCK, &steps, &before);
    Take();
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return true;
}

void RestoreTerminalInput() {
    // A run that left the foreground without a stop the program saw (SIGSTOP, then bg) finds
    // the terminal in the mode its shell gave it since: that one stays.
    if (g_applied.exchange(false) && InForeground()) SetMode(g_own);
}

void ResumeTerminalInput() { Take(); }

}  // namespace navo::cpmrun
