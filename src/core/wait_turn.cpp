/*
 * Runs one host turn of a wait, then tests both end conditions afresh.
 */
#include "core/wait_turn.h"

#include "core/host/end_signals.h"
#include "core/machine.h"

namespace navo {

bool WaitTurn(Machine& m) {
    m.Host.YieldWaiting();
    return WaitGoesOn(m);
}

bool WaitGoesOn(const Machine& m) { return !m.Run.QuitRequested && !EndAsked(); }

}  // namespace navo
