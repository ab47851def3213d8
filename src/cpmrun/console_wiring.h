#pragma once
// The console's rules wired into a run, in one place: what standard input's console offers
// the guest, when a wait or a halt can never go on, and when the host rests.
//
//   offering    the console owns its rule (InputOffer): at its looks, and at each yield for
//               the bytes that arrive without a look while its receive interrupt is on
//   waits       EndlessWaits watches every look at a device's input; a wait that can never
//               end ends the run (CpmRunEnd::WaitNeverEnds) and an input wait under way as
//               if cancelled
//   halts       a HALT that no interrupt can wake ends the run: as a wait that can never
//               end where it waits for a device's receive interrupt, else as HaltedForGood
//   rest        a guest that only waits for what the host's side can bring - at its looks,
//               or halted until an interrupt only the host can raise - lets the host rest
//
// What can still come is asked of Arrivals, from the machine and the console alone.

namespace navo::cpmrun {

struct Session;

// Called once by the run, after the console is given its device and before the options'
// attach steps.
void WireConsole(Session& s);

}  // namespace navo::cpmrun
