#pragma once
// When the next byte of standard input is there for the guest: asked at each of the guest's
// looks at its console's input (a status read, a board's ready test, a turn of an input wait).
//
// From a terminal, a typed key is there at the guest's next look, whatever the guest does
// between its looks: a key stops a listing, reaches a game's key loop or a program that also
// watches a modem, as on a terminal wired to the machine.
//
// From a pipe or a file (a script's input, there all at once) a byte is offered as a person
// would type it: once the guest has stopped showing work. The guest shows work while it does
// what reaches a device (Machine::DeviceWork: a byte a console, printer, spooler or serial
// port takes, a disk command, a transfer or tape byte), moves its console's screen
// (ScreenPosition) or takes a byte of the input (what the key starts is still to show).
// When none of these has happened for kQuietTStates of the guest's own clock, its next look
// is offered the byte. What the guest does besides - reads of other ports (a
// clock, a modem's status), counting in memory, output drawn over itself (a spinner), how
// many looks it takes and how far apart - has no part in it.
//
// What it lets through: every guest that waits for a key, however it waits (a tight loop, a
// count kept while it waits, a clock read, a spinner, a frame count). What it stops: a byte
// reaching a listing (DIR, TYPE) or a copy (PIP) that checks for a break key between the
// lines or records it shows; the byte waits for the next command's prompt. A turn of an input
// wait (an IN that holds its instruction until a byte comes) is always offered one: the guest
// can do nothing else meanwhile. A program whose silent steps of work each check for a break
// key may take typed-ahead input as a break, as it would from a fast typist; a script holds
// its input back with a pause in the pipe.

#include <cstdint>

#include "cpmrun/screen_position.h"

namespace navo {

class InputOffer {
public:
    // About 60 ms of a 4 MHz machine: well above the silent stretches between the lines a
    // listing shows or the records a copy writes, well below a person's pause.
    static constexpr uint64_t kQuietTStates = 250'000;

    // `terminal`: standard input is a terminal (a key is there at once).
    explicit InputOffer(bool terminal) : terminal_(terminal) {}

    // At a look: whether a byte may be offered. `now`: the guest's clock in T-states;
    // `work`: the count of its work (DeviceWork without the console's own bytes); `screen`:
    // where its console's output stands; `held`: the look is a turn of an input wait.
    bool Offers(uint64_t now, uint64_t work, const ScreenPosition& screen, bool held);

private:
    bool terminal_;
    uint64_t work_ = 0;
    ScreenPosition screen_;
    uint64_t quietSince_ = 0;  // the guest's clock at the first look after its last work
};

}  // namespace navo
