// SIGINT, SIGTERM and SIGHUP ask the program to end; navo and navo-cpmrun take them alike.
// The handler does no more than note the first one (EndSignalFlag) and write its number into
// a socket pair whose other end the program may watch (NoticeFd): the program's end then runs
// where the program looks (navo's event loop, navo-cpmrun's run loop), never in the handler.
// A second of these signals, of any kind, ends the program at once with 128 + its number
// (but for the same signal sent again by the same process within a moment, which asks once),
// after the program's own at-once step (navo-cpmrun gives the terminal its mode back), which
// must be safe in a signal handler. A signal that was ignored when the program started
// (nohup, a shell's background job) stays ignored. While an EndSignals lives it is the only
// one; its end gives the three signals back their earlier actions.
//
// The host's waits for a file (host_calls.h) watch the notice and the note too: once the
// program was asked to end, a write that cannot go on at once gives up instead of waiting
// for a reader that has stopped reading.
#pragma once

#include <csignal>

namespace navo {

class EndSignals {
public:
    // `atOnce` runs in the handler just before a second signal ends the program (null: nothing).
    explicit EndSignals(void (*atOnce)() = nullptr);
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

private:
    struct Watched {
        struct sigaction Before {};
        bool Installed = false;
    };
    Watched watched_[sizeof kSignals / sizeof kSignals[0]];
    int notice_[2] = {-1, -1};
};

// The number of the first signal that asked the program to end, 0 while none has: the flag
// a run loop polls.
const volatile std::sig_atomic_t* EndSignalFlag();
// The notice's readable end while an EndSignals lives, else -1: readable once a signal came
// (until the program takes it).
int EndSignalNotice();

}  // namespace navo
