/*
 * Answers whether a stub can be raised by working backwards: it first collects the stubs whose
 * requests end up at the wanted one, then looks for a source wired to any of them.
 */
#include "cpmrun/interrupt_sources.h"

#include <algorithm>
#include <array>
#include <vector>

#include "cpmrun/session.h"
#include "ioconfig/interrupt_targets.h"

namespace navo::cpmrun {

bool SourceWiredTo(Session& s, int stub, int exceptRxOf) {
    if (!IsValidStub(stub)) return false;
    const InterruptController& ic = s.M.Ints;
    std::array<bool, kInterruptStubCount> feeds{};
    feeds[static_cast<std::size_t>(stub)] = true;
    // Repeats until a pass adds nothing, because a chain may run against the numbering: with 2
    // chained to 7 and 7 to 5, the first pass for stub 5 adds 7 and only the second adds 2.
    for (bool grew = true; grew;) {
        grew = false;
        for (int n = 1; n < kInterruptStubCount; ++n) {
            const InterruptStub& from = ic.InterruptStubs[n];
            const bool chained = from.AckMode == AckChained || from.AckMode == AckChainedEnabled;
            if (!feeds[n] && chained && IsValidStub(from.Vector) && feeds[from.Vector]) feeds[n] = grew = true;
        }
    }
    InterruptWiring w = InterruptTargets{s.M, s.Io, &s.System.Boards.RealHard.TUARTBoard}.ReadWiring();
    if (exceptRxOf >= 0 && exceptRxOf < kDeviceCount) w.Rx[static_cast<std::size_t>(exceptRxOf)] = -1;
    std::vector<int> sources = {w.WD,        w.Ndi,       w.SensA, w.SensB,
                                w.IntelFDC0, w.IntelFDC1, s.Io.Assignments.DSfdc1Interrupt};
    sources.insert(sources.end(), w.Rx.begin(), w.Rx.end());
    sources.insert(sources.end(), w.Tx.begin(), w.Tx.end());
    sources.insert(sources.end(), w.Timer.begin(), w.Timer.end());
    // IsValidStub comes first so that an unwired source's -1 never indexes feeds.
    return std::any_of(sources.begin(), sources.end(), [&](int n) { return IsValidStub(n) && feeds[n]; });
}

}  // namespace navo::cpmrun
