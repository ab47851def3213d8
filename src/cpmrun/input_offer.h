#pragma once
// When the next byte of standard input is there for the guest: asked at each of the guest's
// looks at its console's input (a status read, a board's ready test, a turn of an input wait),
// and, while the console's receive interrupt is on, without a look, where the byte goes into
// the device and raises its receive request, as a key typed into navo's console window does
// (StdioConsole::ArriveByInterrupt).
//
// From a terminal, a typed key is there at once: at the guest's next look, whatever the guest
// does between its looks, or at the next yield for a guest that takes its keys by interrupt.
// A key stops a listing, reaches a game's key loop or a program that also watches a modem,
// as on a terminal wired to the machine.
//
// From a pipe or a file (a script's input, there all at once) a byte goes to a guest that
// waits, as a person types at a prompt:
//  - at a look, once the guest has gone on looking, with no work between, for kQuietTStates
//    of its own clock, counted from its first look after its last work. The guest works when
//    it does what reaches a device (Machine::NoteDeviceWork: a byte a printer, spooler or
//    serial port takes, a disk command, a transfer or tape byte), moves its console's screen
//    (ScreenPosition: output that leaves the cursor elsewhere than at the look before) or
//    takes a byte of the input (what the key starts is still to show). What it does besides
//    - reads of other ports (a clock, a modem's status), counting in memory, output drawn over
//    itself (a spinner, a clock redrawn in place with any terminal's cursor codes), how many
//    looks it takes and how far apart - has no part in it;
//  - at each turn of an input wait (an IN that holds its instruction until a byte comes): the
//    guest can do nothing else meanwhile;
//  - by interrupt, while the guest is halted, or turns in a loop whose registers and memory
//    come back, R too where the loop reads it (GuestWaits finds it): an interrupt-driven BIOS
//    waiting for a key.
// Never at the first look after a silent stretch, however long the silence: a look made once
// before the guest works again is a break check, as CP/M's BDOS makes before each character it
// prints, and a byte it took there would be lost at the program's warm boot (the BDOS keeps it
// in a buffer the warm boot reloads). Never by interrupt during silent work either: an
// interrupt-driven BIOS would store it, for the BDOS's break check to take.
//
// What it lets through: every guest that waits for a key, however it waits (a tight loop, a
// count kept while it waits, a clock read, a spinner, a frame count, a halt until its receive
// interrupt, a loop polling the buffer its handler fills). What it stops: a byte reaching a
// listing (DIR, TYPE) or a copy (PIP) that checks for a break key between the lines or records
// it shows, or a program that prints after silent work and ends by a warm boot; the byte waits
// for the next command's prompt.
//
// What a pipe cannot tell apart: a job that checks for a key once after each silent stretch
// of work is offered none (its piped key waits for the next wait, the CCP's; from a terminal
// it comes at once); a program whose silent steps of work each check for a key, again and
// again with nothing shown between, may take typed-ahead input as a break, as it would from a
// fast typist; one that keeps its screen moving while it polls for a key (an animation, a
// progress display that stops at a key), or counts while it waits for a key by interrupt, is
// never offered one; a timed pause polled in memory beside an interrupt-driven BIOS is taken
// for a wait (between two ticks its loop comes back), so a piped byte can go in during it. A
// script holds its input back with a pause in the pipe, or runs on a terminal.

#include <cstdint>

namespace navo {

class InputOffer {
public:
    // About 60 ms of a 4 MHz machine: well above the silent stretches between the lines a
    // listing shows or the records a copy writes, well below a person's pause.
    static constexpr uint64_t kQuietTStates = 250'000;

    // `terminal`: standard input is a terminal (a key is there at once).
    explicit InputOffer(bool terminal) : terminal_(terminal) {}

    bool Terminal() const { return terminal_; }

    // At a look: whether a byte may be offered. `now`: the guest's clock in T-states;
    // `lastWork`: the clock when it last showed work; `held`: a turn of an input wait.
    bool AtLook(uint64_t now, uint64_t lastWork, bool held) {
        if (!looked_ || lastWork != workSeen_ || now < quietSince_) {
            looked_ = true;
            workSeen_ = lastWork;
            quietSince_ = now;  // the first look after the work
        }
        return terminal_ || held || now - quietSince_ >= kQuietTStates;
    }

    // Without a look, into the device by its receive interrupt; `waits`: the guest waits
    // (halted, held by an input wait, or in a loop whose state comes back).
    bool ByInterrupt(bool waits) const { return terminal_ || waits; }

private:
    bool terminal_;
    bool looked_ = false;
    uint64_t workSeen_ = 0;    // the last work a look saw
    uint64_t quietSince_ = 0;  // the guest's clock at the first look after it
};

}  // namespace navo
