#pragma once
// The turns of a wait for the user or a device: a key, a panel's switch, a peer that takes a
// send, a connection that comes up. Every such wait takes its turns here, so that none
// outlives the program's end: a wait ends once the program closes or the run ends
// (RunState::QuitRequested) or an end signal asked the program to end (end_signals.h), also
// before the host has acted on the signal. A wait that blocks inside a turn blocks only for
// a bounded slice, so that it comes back here soon.

namespace navo {

struct Machine;

// One turn: the host's events run (Platform::YieldWaiting), then false once the wait is to
// end. A wait loops on it, `while (<still waiting> && WaitTurn(m)) ...`, and yields no other
// way.
bool WaitTurn(Machine& m);

// Whether a wait goes on, asked without a turn of the host's events: a wait whose host takes
// some turns without them (a held send between its rests) ends as soon as WaitTurn would.
bool WaitGoesOn(const Machine& m);

}  // namespace navo
