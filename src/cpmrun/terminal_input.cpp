#include "cpmrun/terminal_input.h"

#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

namespace navo::cpmrun {

namespace {

termios g_own{};  // the terminal's own mode
termios g_run{};  // the mode of the run
volatile std::sig_atomic_t g_taken = 0;

// Signals whose default action ends the program without its exit steps (SIGINT, SIGTERM
// and SIGHUP end it through them).
constexpr int kFatalSignals[] = {SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,  SIGFPE,    SIGSEGV, SIGSYS,
                                 SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF};
struct sigaction g_before[NSIG];  // each fatal signal's action before ours

bool InForeground() { return ::tcgetpgrp(STDIN_FILENO) == ::getpgrp(); }

// tcsetattr from a process the terminal no longer has in its foreground would stop it
// (SIGTTOU) unless that signal is blocked meanwhile.
void SetMode(const termios& mode) {
    sigset_t ttou, before;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    ::sigprocmask(SIG_BLOCK, &ttou, &before);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &mode);
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
}

extern "C" void OnFatal(int signal) {
    RestoreTerminalInput();
    ::sigaction(signal, &g_before[signal], nullptr);
    ::raise(signal);  // delivered as before once this handler returns
}

extern "C" void OnStop(int) {
    RestoreTerminalInput();
    ::raise(SIGSTOP);
}

extern "C" void OnContinue(int) {
    if (g_taken != 0 && InForeground()) SetMode(g_run);
}

void Handle(int signal, void (*handler)(int), struct sigaction* before) {
    struct sigaction now {};
    if (::sigaction(signal, nullptr, &now) != 0 || now.sa_handler == SIG_IGN) return;  // ignored stays ignored
    if (before != nullptr) *before = now;
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
}

}  // namespace

bool TakeTerminalInput() {
    if (g_taken != 0) return true;
    if (::isatty(STDIN_FILENO) == 0 || !InForeground() || ::tcgetattr(STDIN_FILENO, &g_own) != 0) return false;
    g_run = g_own;
    g_run.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
    g_run.c_lflag |= ISIG;  // Ctrl-C stays SIGINT
    g_run.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON);
    g_run.c_cc[VQUIT] = _POSIX_VDISABLE;
    g_run.c_cc[VSUSP] = _POSIX_VDISABLE;
    g_run.c_cc[VMIN] = 1;
    g_run.c_cc[VTIME] = 0;
    for (const int signal : kFatalSignals) Handle(signal, OnFatal, &g_before[signal]);
    Handle(SIGTSTP, OnStop, nullptr);
    Handle(SIGCONT, OnContinue, nullptr);
    g_taken = 1;
    std::atexit(RestoreTerminalInput);
    SetMode(g_run);
    return true;
}

void RestoreTerminalInput() {
    if (g_taken != 0) SetMode(g_own);
}

}  // namespace navo::cpmrun
