// SIGTERM, SIGHUP and SIGINT ask navo to end as File > Exit ends it. The handler does no more
// than note the signal and write its number into a socket pair, whose other end the event
// loop watches (NoticeFd): the program's end then runs there, never in the handler. A
// second of these signals, of any kind, ends the program at once with 128 + its number. A
// signal that was ignored when the program started (nohup, a shell's background job) stays
// ignored. While an EndSignals lives it is the only one; its end gives the three signals
// back their earlier actions.
#pragma once

#include <csignal>

namespace navo {

class EndSignals {
public:
    EndSignals();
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

}  // namespace navo
