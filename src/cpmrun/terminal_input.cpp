#include "cpmrun/terminal_input.h"

#include <pthread.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>

namespace navo::cpmrun {

namespace {

termios g_own{};  // the terminal's own mode
termios g_run{};  // the mode of the run
std::atomic<bool> g_taken{false};  // set once both modes above are known

bool InForeground() { return ::tcgetpgrp(STDIN_FILENO) == ::getpgrp(); }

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

}  // namespace

bool TakeTerminalInput() {
    if (g_taken) return true;
    if (::isatty(STDIN_FILENO) == 0 || !InForeground() || ::tcgetattr(STDIN_FILENO, &g_own) != 0) return false;
    g_run = g_own;
    g_run.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
    g_run.c_lflag |= ISIG;  // Ctrl-C stays SIGINT
    g_run.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON);
    g_run.c_cc[VQUIT] = _POSIX_VDISABLE;
    g_run.c_cc[VSUSP] = _POSIX_VDISABLE;
    g_run.c_cc[VMIN] = 1;
    g_run.c_cc[VTIME] = 0;
    g_taken = true;
    std::atexit(RestoreTerminalInput);
    SetMode(g_run);
    return true;
}

void RestoreTerminalInput() {
    if (g_taken) SetMode(g_own);
}

void ResumeTerminalInput() {
    if (g_taken && InForeground()) SetMode(g_run);
}

}  // namespace navo::cpmrun
