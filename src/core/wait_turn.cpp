#include "core/wait_turn.h"

#include "core/host/end_signals.h"
#include "core/machine.h"

namespace navo {

bool WaitTurn(Machine& m) {
    m.Host.YieldWaiting();
    return !m.Run.QuitRequested && !EndAsked();
}

}  // namespace navo
