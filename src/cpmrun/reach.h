#pragma once
// Where what can still reach a waiting guest can come from (Arrivals answers it, EndlessWaits
// acts on it).

#include <cstdint>

namespace navo::cpmrun {

// Ordered: the larger of two answers is what can come at all, and the sooner.
//   Nothing  nothing can: a wait on it never ends
//   Host     only the host's side: a byte of standard input, a console window the user types
//            into, a serial or network line, a window timer's tick (the host may rest)
//   Clock    the machine on its own: a timer counting T-states, a controller or board that
//            answers what the guest asked of it, a request already raised (runs on at speed)
enum class Reach : uint8_t { Nothing, Host, Clock };

}  // namespace navo::cpmrun
