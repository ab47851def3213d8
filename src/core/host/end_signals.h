// The host's signals as navo and navo-cpmrun take them, all in this one place.
//
// SIGINT, SIGTERM and SIGHUP ask the program to end. The handler does no more than note the
// first one (EndSignalFlag) and write its number into a socket pair whose other end the
// program may watch (NoticeFd): the program's end steps then run where the program looks
// (navo's event loop, navo-cpmrun's run loop), never in the handler. Every wait for the user
// or a device looks at the flag too (core/wait_turn.h, host_calls.h), and the event loop of a
// program with windows dismisses the dialogs that wait (core/util/ui/end_without_questions.h),
// so that whatever the program does, the end comes within a second.
//
// After the first, SIGTERM, SIGHUP and a SIGINT that another program sends (kill -INT,
// `timeout -s INT`), however many and from whichever senders, change nothing: the end under
// way goes on through its end steps. They come more than once for one request: a closed
// terminal sends SIGHUP from the shell and again from the kernel, a service manager signals
// the main process and then its whole group, `timeout` the program and then its group. Only
// Ctrl-C typed again at the terminal by an impatient user ends the program at once, with
// 128 + SIGINT, after the program's own at-once step: that SIGINT comes from the terminal's
// line discipline, which the handler tells by its sender (the kernel's own, SI_KERNEL, in the
// siginfo). The commands the program waits for run in groups of their own, which neither
// that SIGINT nor any other signal to the program's group reaches: the at-once end ends them
// itself (child_process.h). The end steps need no second signal to finish: from the first
// one on, the host's waits for a file (host_calls.h) give up instead of waiting for a reader
// that has stopped reading.
//
// A program that takes its terminal (navo-cpmrun's key-by-key input) hands its terminal steps
// to the EndSignals, which then also gives the terminal its own mode back on every way out a
// handler sees: before the at-once end; on a signal whose default action kills the program
// (SIGQUIT, SIGSEGV, SIGUSR1...), which then takes its earlier action; on a stop (SIGTSTP),
// taking the terminal again once continued (SIGCONT). The program's own exit restores it
// through the program (atexit). No other handlers are installed anywhere, so none races these.
//
// The handlers are safe in a program with several threads (navo's Qt starts some, and any of
// them may take a signal): what they keep is lock-free atomics, the first signal is claimed by
// one compare-and-swap so that two handlers running at once in two threads note one first,
// and every handler blocks all of these signals in its own thread while it runs.
//
// A signal that was ignored when the program started (nohup, a shell's background job) stays
// ignored. While an EndSignals lives it is the only one; its end gives every signal it took
// its earlier action back, but for the three end signals once one of them came: their late
// copies are dropped to the program's exit, so that none ends it with its signal after its
// end steps; only Ctrl-C typed at the terminal still ends it at once (130).
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <optional>

namespace navo {

// What a program that changed its terminal's mode does as it leaves it; both run in signal
// handlers, so they must be safe there.
struct TerminalSteps {
    void (*GiveBack)() = nullptr;   // the terminal's own mode back (when the program took it)
    void (*TakeAgain)() = nullptr;  // the program's mode again, once continued after a stop
};

class EndSignals {
public:
    // Without terminal steps only the three end signals are taken.
    explicit EndSignals(TerminalSteps terminal = {});
    ~EndSignals();
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

    // Readable once a signal came; -1 when no socket pair could be made (the signals then
    // keep their earlier actions).
    int NoticeFd() const { return notice_[0]; }
    // The number of the signal that asked the program to end (its notice read), 0 while
    // none has.
    int Take();

    static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
    // Signals whose default action ends the program without its exit steps: with terminal
    // steps, each gives the terminal back first.
    static constexpr int kKillingSignals[] = {SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,
                                              SIGSEGV, SIGSYS,  SIGPIPE, SIGALRM, SIGUSR1,   SIGUSR2,
                                              SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF};
    static constexpr int kStopSignals[] = {SIGTSTP, SIGCONT};

private:
    int notice_[2] = {-1, -1};
};

// The number of the first signal that asked the program to end, 0 while none has: the flag
// a run loop polls.
const std::atomic<int>* EndSignalFlag();
// The notice's readable end while an EndSignals lives, else -1: readable once a signal came
// (until the program takes it).
int EndSignalNotice();
// Reads the notice while an EndSignals lives (EndSignals::Take).
int TakeEndSignal();
// A write to a pipe whose reader has gone fails (EPIPE) instead of killing the program, so
// that it fails through the writer's own steps as any failed write does. Called before an
// EndSignals is made, which then leaves SIGPIPE ignored.
void IgnoreBrokenPipes();

// Whether an end signal asked the program to end: the one flag every wait of the program
// looks at (wait_turn.h, host_calls.h), whatever else the program does about the signal.
inline bool EndAsked() { return EndSignalFlag()->load(std::memory_order_relaxed) != 0; }
// Once the program was asked to end, the longest an end step that hands bytes to a peer (a
// network send, a serial port's drain) waits while none of them leaves: a peer that has
// stopped taking them does not hold the program's end.
inline constexpr int kEndStallMs = 200;

// The bound of an end step that waits while bytes leave for a peer: `limitMs` from its start
// at most, and, once an end signal came, no longer than kEndStallMs without a byte leaving.
class DrainBound {
public:
    explicit DrainBound(int64_t limitMs) : limit_(limitMs), start_(Clock::now()), moved_(start_) {}
    // Whether the wait is over, `left` the bytes still to leave now.
    bool Over(int64_t left) {
        const Clock::time_point now = Clock::now();
        if (left != left_) moved_ = now;
        left_ = left;
        return now - start_ >= std::chrono::milliseconds(limit_) ||
               (EndAsked() && now - moved_ > std::chrono::milliseconds(kEndStallMs));
    }
    // What is left of the limit.
    int64_t LeftMs() const {
        const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_).count();
        return std::max<int64_t>(0, limit_ - spent);
    }

private:
    using Clock = std::chrono::steady_clock;
    int64_t limit_;
    Clock::time_point start_, moved_;
    int64_t left_ = -1;
};

// A terminal the program reads has hung up. Where SIGHUP is taken (not ignored) the hang-up
// asks the program to end as SIGHUP does, noted as that signal now (the kernel sends it only
// to the session's leader, and to the foreground group once the leader has gone, so a read
// may find the hang-up before the signal comes); true then. False where SIGHUP is ignored:
// the hang-up is only the end of the input.
bool TakeHangUp();

// A span of work whose end steps must run however the program is ended, in a program that
// may not take the end signals itself (a tool's engine that another program drives). Where an
// EndSignals lives the span only watches it (EndAsked). Where none does, the span takes the
// end signals while it lasts, and at its end hands a signal that came during it back: the
// signal's earlier action again, and the signal raised once more, so that the program ends
// as it would have, but after the span's own end steps.
class EndSignalSpan {
public:
    EndSignalSpan();
    ~EndSignalSpan();
    EndSignalSpan(const EndSignalSpan&) = delete;
    EndSignalSpan& operator=(const EndSignalSpan&) = delete;

private:
    std::optional<EndSignals> own_;
};

}  // namespace navo
