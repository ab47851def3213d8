#pragma once
// The console's rules wired into a run, in one place: what standard input's console offers
// the guest, when a wait, a halt or a loop can never go on, and when the host rests.
//
//   waits       GuestWaits follows how the guest waits - at its looks at a device's input,
//               halted, or turning in a loop whose state comes back - and asks what can still
//               reach the wait (Arrivals) in one place; both rules below ask it
//   offering    the console owns its rule (InputOffer): at its looks; without a look, where
//               its receive interrupt is on, at each yield while the guest is halted or held
//               by an input wait, and where GuestWaits finds it waiting in a loop
//   ending      a wait nothing can reach ends the run: at looks as a wait that can never end
//               (CpmRunEnd::WaitNeverEnds), an input wait under way as if cancelled; a halt or
//               loop so too where it waits for a device's receive interrupt, else as
//               HaltedForGood
//   rest        a guest that only waits for what the host's side can bring - at its looks, or
//               halted until an interrupt only the host can raise - lets the host rest
//
// What can still come is asked of Arrivals, from the machine and the console alone.

namespace navo::cpmrun {

struct Session;

// Called once by the run, after the console is given its device and before the options'
// attach steps.
void WireConsole(Session& s);

}  // namespace navo::cpmrun
