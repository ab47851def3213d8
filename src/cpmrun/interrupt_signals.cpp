#include "cpmrun/interrupt_signals.h"

#include <unistd.h>

#include <initializer_list>

namespace navo::cpmrun {

namespace {

volatile std::sig_atomic_t g_signal = 0;

extern "C" void NoteInterrupt(int signal) {
    if (g_signal == signal) ::_exit(128 + signal);  // the second one: at once
    g_signal = signal;
}

}  // namespace

void InstallInterruptHandlers() {
    struct sigaction action {};
    action.sa_handler = NoteInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a waiting read returns
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

const volatile std::sig_atomic_t* InterruptFlag() { return &g_signal; }

}  // namespace navo::cpmrun
