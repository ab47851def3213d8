#include "core/wait_turn.h"

#include "core/host/end_signals.h"
#include "core/machine.h"

namespace navo {

bool WaitsEnd(const Machine& m) { return m.Run.QuitRequested || EndAsked(); }

bool WaitTurn(Machine& m) {
    m.Host.YieldWaiting();
    return !WaitsEnd(m);
}

}  // namespace navo
