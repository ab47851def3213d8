/*
 * Gives three signals one handler and one shared flag: the first signal leaves its number there,
 * and a second, finding it set, exits at once.
 */
#include "cpmrun/interrupt_signals.h"

#include <unistd.h>

#include <initializer_list>

#include "cpmrun/terminal_input.h"

namespace navo::cpmrun {

namespace {

volatile std::sig_atomic_t g_signal = 0;

constexpr int kInterruptSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void NoteInterrupt(int signal) {
    if (g_signal != 0) {  // the second one: at once
        // _exit runs no atexit handlers, so the terminal is restored by hand first; SIGINT, 2,
        // then exits with 130.
        RestoreTerminalInput();
        ::_exit(128 + signal);
    }
    g_signal = signal;
}

}  // namespace

void InstallInterruptHandlers() {
    struct sigaction action {};
    action.sa_handler = NoteInterrupt;
    sigemptyset(&action.sa_mask);
    for (const int signal : kInterruptSignals) sigaddset(&action.sa_mask, signal);  // one handler at a time
    action.sa_flags = 0;  // no SA_RESTART: a waiting read returns
    for (const int signal : kInterruptSignals) {
        struct sigaction before {};
        // The null action only queries, so an ignored signal is skipped before anything changes.
        if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        ::sigaction(signal, &action, nullptr);
    }
}

const volatile std::sig_atomic_t* InterruptFlag() { return &g_signal; }

}  // namespace navo::cpmrun
