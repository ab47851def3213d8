#pragma once
// When the next byte of standard input is there for the guest: asked at each of the guest's
// looks at its console's input (a status read, a board's ready test, a turn of an input
// wait), and, while the console's receive interrupt is on, at each yield and rest of the run,
// where the byte goes into the device without a look and raises its receive request, as a
// key typed into navo's console window does (StdioConsole::ArriveByInterrupt).
//
// From a terminal, a typed key is there at once: at the guest's next look, whatever the guest
// does between its looks, or at the next yield for a guest that takes its keys by interrupt.
// A key stops a listing, reaches a game's key loop or a program that also watches a modem,
// as on a terminal wired to the machine.
//
// From a pipe or a file (a script's input, there all at once) a byte is offered as a person
// would type it: once the guest has stopped showing work. The guest shows work when it does
// what reaches a device (Machine::NoteDeviceWork: a byte a printer, spooler or serial port
// takes, a disk command, a transfer or tape byte), moves its console's screen
// (ScreenPosition: output that leaves the cursor elsewhere) or takes a byte of the input
// (what the key starts is still to show). Once kQuietTStates of the guest's own clock have
// passed since it last did, a byte is offered. What the guest does besides - reads of other
// ports (a clock, a modem's status), counting in memory, output drawn over itself (a spinner,
// a clock redrawn in place with any terminal's cursor codes), how many looks it takes and how
// far apart - has no part in it.
//
// What it lets through: every guest that waits for a key, however it waits (a tight loop, a
// count kept while it waits, a clock read, a spinner, a frame count, one look after each
// silent stretch of work, a halt until its receive interrupt). What it stops: a byte reaching
// a listing (DIR, TYPE) or a copy (PIP) that checks for a break key between the lines or
// records it shows; the byte waits for the next command's prompt. A turn of an input wait (an
// IN that holds its instruction until a byte comes) is always offered one: the guest can do
// nothing else meanwhile.
//
// What a pipe cannot tell apart: a program whose silent steps of work each check for a break
// key may take typed-ahead input as a break, as it would from a fast typist; one that keeps
// its screen moving while it polls for a key (an animation, a progress display that stops at
// a key) is never offered one. A script holds its input back with a pause in the pipe, or
// runs on a terminal.

#include <cstdint>

namespace navo {

class InputOffer {
public:
    // About 60 ms of a 4 MHz machine: well above the silent stretches between the lines a
    // listing shows or the records a copy writes, well below a person's pause.
    static constexpr uint64_t kQuietTStates = 250'000;

    // `terminal`: standard input is a terminal (a key is there at once).
    explicit InputOffer(bool terminal) : terminal_(terminal) {}

    // Whether a byte may be offered: `now` is the guest's clock in T-states, `lastWork` the
    // clock when it last showed work; `held`: a turn of an input wait.
    bool Offers(uint64_t now, uint64_t lastWork, bool held) const {
        return terminal_ || held || (now >= lastWork && now - lastWork >= kQuietTStates);
    }

private:
    bool terminal_;
};

}  // namespace navo
