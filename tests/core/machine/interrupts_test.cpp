// The interrupt controller: requests, enables and masks, the summary flag, priority, the
// acknowledge modes, chaining, and reset; the summary through any sequence of changes.

#include <gtest/gtest.h>

#include <random>

#include "core/interrupts.h"

namespace navo {
namespace {

// Drives a bare interrupt controller, without a processor, and checks the flags of its stubs
// against the IntPending summary. SetInterruptRequest and SetInterruptEnable change a stub and
// then run its chain, while the controller's own setters change one stub and leave chains alone.
// The acknowledge picks a stub and returns its vector; what happens to the request then depends on
// the stub's acknowledge mode, with the source's drop or RETI ending the service in some modes.
// The random test at the end checks the summary after each such operation.
class InterruptControllerTest : public ::testing::Test {
protected:
    InterruptStub& Stub(int i) { return ic.InterruptStubs[i]; }
    // Uses only the direct setters, so arming a stub raises no request and runs no chain. The
    // vector is a bus byte for a normal stub and the number of the fed stub for a chained one.
    void Arm(int i, uint8_t vector, int16_t ackMode = AckNormal) {
        ic.SetEnabled(i, true);
        Stub(i).Vector = vector;
        ic.SetAckMode(i, ackMode);
    }
    InterruptController ic;
};

TEST_F(InterruptControllerTest, LowestRequestingStubWinsTheAcknowledge) {
    Arm(5, 0xD7);
    Arm(9, 0xEF);
    SetInterruptRequest(ic, 9, true);
    SetInterruptRequest(ic, 5, true);
    EXPECT_TRUE(ic.IntPending());
    bool accepted = false;
    // Stub 9 requested first, but the lower number wins, not the older request.
    EXPECT_EQ(InterruptAcknowledge(ic, 0, &accepted), 0xD7);
    EXPECT_TRUE(accepted);
    EXPECT_TRUE(Stub(9).Pending());
    EXPECT_FALSE(Stub(9).InService);
    // A stub in service does not block the next one.
    SetInterruptRequest(ic, 5, false);
    EXPECT_EQ(InterruptAcknowledge(ic, 2), 0xEF);
}

TEST_F(InterruptControllerTest, ModeOneAlwaysGives38h) {
    Arm(5, 0xD7);
    SetInterruptRequest(ic, 5, true);
    EXPECT_EQ(InterruptAcknowledge(ic, 1), 0x38);
    // The flag starts as true so that an acknowledge that leaves it untouched fails the test.
    bool accepted = true;
    InterruptController empty;
    // Mode 1 gives 38h even with no request, so only the accepted flag tells a caller whether an
    // interrupt was taken.
    EXPECT_EQ(InterruptAcknowledge(empty, 1, &accepted), 0x38);
    EXPECT_FALSE(accepted);
    EXPECT_EQ(InterruptAcknowledge(empty, 0, &accepted), 0x00);
    EXPECT_FALSE(accepted);
}

TEST_F(InterruptControllerTest, AckModeDuringAcknowledgeDropsTheRequest) {
    Arm(5, 0xD7, AckDuringIntAck);
    Arm(9, 0xEF, AckDuringIntAck);
    SetInterruptRequest(ic, 5, true);
    InterruptAcknowledge(ic, 0);
    // In this mode the acknowledge itself ends the request, and the stub does not stay in service.
    EXPECT_FALSE(Stub(5).Pending());
    EXPECT_FALSE(Stub(5).InService);
    EXPECT_FALSE(ic.IntPending());

    SetInterruptRequest(ic, 5, true);
    SetInterruptRequest(ic, 9, true);
    InterruptAcknowledge(ic, 0);
    EXPECT_TRUE(ic.IntPending());  // stub 9 remains
}

TEST_F(InterruptControllerTest, NormalAckModeWaitsForTheSource) {
    Arm(5, 0xD7, AckNormal);
    SetInterruptRequest(ic, 5, true);
    InterruptAcknowledge(ic, 0);
    EXPECT_TRUE(Stub(5).Pending());
    EXPECT_TRUE(Stub(5).InService);
    // Being in service does not take a stub out of the summary. It counts until its source drops
    // the request, which here ends the service too.
    EXPECT_TRUE(ic.IntPending());
    SetInterruptRequest(ic, 5, false);
    EXPECT_FALSE(Stub(5).Pending());
    EXPECT_FALSE(Stub(5).InService);
    EXPECT_FALSE(ic.IntPending());
}

TEST_F(InterruptControllerTest, RetiAckModeStaysInServiceUntilReti) {
    Arm(5, 0xD7, AckDuringReti);
    SetInterruptRequest(ic, 5, true);
    InterruptAcknowledge(ic, 0);
    SetInterruptRequest(ic, 5, false);
    // The source's drop clears only the request; the service lasts until RETI.
    EXPECT_FALSE(Stub(5).Pending());
    EXPECT_TRUE(Stub(5).InService);
    FinishInterruptOnReti(ic);
    EXPECT_FALSE(Stub(5).InService);
    EXPECT_FALSE(Stub(5).Pending());
}

TEST_F(InterruptControllerTest, EnableAndMaskGateTheRequest) {
    Stub(5).Vector = 0xD7;
    SetInterruptRequest(ic, 5, true);
    // A disabled stub still records its request, which is why enabling it later is enough to raise
    // the summary.
    EXPECT_TRUE(Stub(5).Pending());
    EXPECT_FALSE(ic.IntPending());
    SetInterruptEnable(ic, 5, true);  // no new request needed
    EXPECT_TRUE(ic.IntPending());
    SetInterruptEnable(ic, 5, false);
    EXPECT_FALSE(ic.IntPending());
    EXPECT_TRUE(Stub(5).Pending());

    SetInterruptEnable(ic, 5, true);
    // The mask holds back a stub that is both enabled and pending, so the acknowledge finds
    // nothing to take and puts nothing in service.
    ic.SetMasked(5, true);
    SetInterruptRequest(ic, 5, true);
    EXPECT_FALSE(ic.IntPending());
    bool accepted = true;
    InterruptAcknowledge(ic, 0, &accepted);
    EXPECT_FALSE(accepted);
    EXPECT_FALSE(Stub(5).InService);
}

TEST_F(InterruptControllerTest, StubZeroNeverCountsAndStaysEnabled) {
    // Stub 0 is the NMI's. It records the request, but the summary and the maskable acknowledge
    // pass over it, and an attempt to disable it has no effect.
    SetInterruptRequest(ic, 0, true);
    EXPECT_TRUE(Stub(0).Pending());
    EXPECT_FALSE(ic.IntPending());
    bool accepted = true;
    InterruptAcknowledge(ic, 0, &accepted);
    EXPECT_FALSE(accepted);
    SetInterruptEnable(ic, 0, false);
    EXPECT_TRUE(Stub(0).Enabled());
}

TEST_F(InterruptControllerTest, ChainedStubFeedsItsTarget) {
    // Stub 20 feeds stub 17. A chained stub is not acknowledged itself: the request appears at
    // stub 17, whose vector E7h is returned and which alone goes into service.
    Arm(20, 17, AckChained);
    Arm(17, 0xE7, AckNormal);
    SetInterruptRequest(ic, 20, true);
    EXPECT_TRUE(Stub(20).Pending());
    EXPECT_TRUE(Stub(17).Pending());
    EXPECT_TRUE(ic.IntPending());
    EXPECT_EQ(InterruptAcknowledge(ic, 2), 0xE7);
    EXPECT_TRUE(Stub(17).InService);
    EXPECT_FALSE(Stub(20).InService);

    // The target's own request does not outlive the feeder's drop.
    SetInterruptRequest(ic, 17, true);
    SetInterruptRequest(ic, 20, false);
    EXPECT_FALSE(Stub(17).Pending());
    // The feeder's drop ends the target's service, just as a drop by the target's own source does
    // in normal mode.
    EXPECT_FALSE(Stub(17).InService);
    EXPECT_FALSE(ic.IntPending());

    // While the feeder requests, the target stays pending even when its source drops.
    SetInterruptRequest(ic, 20, true);
    SetInterruptRequest(ic, 17, false);
    EXPECT_TRUE(Stub(17).Pending());
}

TEST_F(InterruptControllerTest, ADisabledOrMaskedFeederDoesNotReachItsTarget) {
    Arm(20, 17, AckChained);
    Arm(17, 0xE7, AckNormal);
    ic.SetEnabled(20, false);
    SetInterruptRequest(ic, 20, true);
    EXPECT_FALSE(Stub(17).Pending());
    EXPECT_FALSE(ic.IntPending());

    SetInterruptEnable(ic, 20, true);  // re-evaluates the chain
    EXPECT_TRUE(Stub(17).Pending());
    ic.SetMasked(20, true);
    // SetMasked changes only the flag of stub 20. The repeated request runs the chain again, and
    // that takes the request away from stub 17.
    SetInterruptRequest(ic, 20, true);
    EXPECT_FALSE(Stub(17).Pending());
}

TEST_F(InterruptControllerTest, ChainedAndEnabledStubIsForcedEnabled) {
    Arm(30, 17, AckChainedEnabled);
    Arm(17, 0xE7, AckNormal);
    SetInterruptEnable(ic, 30, false);
    EXPECT_TRUE(Stub(30).Enabled());  // the enable's own re-evaluation runs the chain
    ic.SetEnabled(30, false);       // cleared directly, as a board does
    // The request turns stub 30 back on before its enable is tested, so it reaches stub 17. A
    // plain AckChained stub would stay disabled and pass nothing on.
    SetInterruptRequest(ic, 30, true);
    EXPECT_TRUE(Stub(30).Enabled());
    EXPECT_TRUE(Stub(17).Pending());
    EXPECT_TRUE(ic.IntPending());
}

TEST_F(InterruptControllerTest, ChainedRequestStopsAtTheFirstFeeder) {
    Arm(10, 5, AckChained);
    // Set directly, the request is not passed on to stub 5, so the next call has to find it by
    // scanning the feeders.
    ic.SetPending(10, true);
    Arm(30, 5, AckChainedEnabled);
    ic.SetEnabled(30, false);
    EXPECT_TRUE(ChainedRequest(ic, 5));
    EXPECT_FALSE(Stub(30).Enabled());  // not visited
    // No stub feeds 6, so the scan runs through the table. It enables stub 30 on the way, although
    // that one feeds 5: the question itself can change enables.
    EXPECT_FALSE(ChainedRequest(ic, 6));
    EXPECT_TRUE(Stub(30).Enabled());  // visited this time
}

TEST_F(InterruptControllerTest, ChainsEndAtAStubBeyondTheTableOrAfterALoop) {
    Arm(20, 100, AckChained);  // feeds no stub
    SetInterruptRequest(ic, 20, true);
    EXPECT_TRUE(Stub(20).Pending());
    EXPECT_FALSE(ic.IntPending());
    // No other stub may have received the request, as would happen if the target number wrapped
    // round into the table.
    for (int i = 0; i < kInterruptStubCount; ++i) {
        if (i == 20) continue;
        EXPECT_FALSE(Stub(i).Pending()) << i;
    }

    Arm(40, 41, AckChained);  // 40 -> 41 -> 40
    Arm(41, 40, AckChained);
    // The call has to return although each stub feeds the other. Both become pending, but neither
    // counts in the summary, because both are chained.
    SetInterruptRequest(ic, 40, true);
    EXPECT_TRUE(Stub(40).Pending());
    EXPECT_TRUE(Stub(41).Pending());
    EXPECT_FALSE(ic.IntPending());
}

TEST_F(InterruptControllerTest, StubsOutsideTheTableAreIgnored) {
    SetInterruptRequest(ic, -1, true);
    SetInterruptRequest(ic, 64, true);
    SetInterruptEnable(ic, 64, true);
    EXPECT_FALSE(ic.IntPending());
}

// Any sequence of requests, gates, acknowledge modes, chains, acknowledges, RETI, RETN,
// resets and copies leaves IntPending as the stubs give it, and the acknowledge takes the
// lowest qualifying stub. A few stubs and short chains make the cases meet often.
TEST_F(InterruptControllerTest, TheSummaryFollowsEveryChange) {
    // Works out the expected answer afresh from the flags: the lowest qualifying stub from 1 up,
    // or -1. Chained stubs are left out, and InService plays no part.
    auto summary = [](const InterruptController& c) {
        for (int n = 1; n < kInterruptStubCount; ++n) {
            const InterruptStub& s = c.InterruptStubs[n];
            if (s.Pending() && s.Enabled() && !s.Masked() && s.AckMode() != AckChained &&
                s.AckMode() != AckChainedEnabled)
                return n;
        }
        return -1;
    };
    // The fixed seed repeats the same sequence in each run, so a reported step number can be
    // reached again.
    std::mt19937 rng(70);
    auto below = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    InterruptController saved;
    for (int step = 0; step < 20000; ++step) {
        const int stub = below(10);
        const bool on = below(2) == 1;
        const int op = below(14);
        switch (op) {
            case 0: case 1: SetInterruptRequest(ic, stub, on); break;
            case 2: SetInterruptEnable(ic, stub, on); break;
            case 3: ic.SetPending(stub, on); break;
            case 4: ic.SetEnabled(stub, on); break;
            case 5: ic.SetMasked(stub, on); break;
            case 6: ic.SetAckMode(stub, static_cast<int16_t>(below(5))); break;
            // Vectors run from 0 to 10, so when the stub is chained its target is nearly always
            // one of the ten stubs being changed.
            case 7: Stub(stub).Vector = static_cast<uint8_t>(below(11)); break;
            case 8: {
                // The expected stub is found before the acknowledge, which may drop that stub's
                // request. With none, mode 0 gives 0.
                const int first = summary(ic);
                const uint8_t vector = first < 0 ? 0 : Stub(first).Vector;
                bool accepted = false;
                EXPECT_EQ(InterruptAcknowledge(ic, 0, &accepted), vector) << step;
                EXPECT_EQ(accepted, first >= 0) << step;
                break;
            }
            case 9: FinishInterruptOnReti(ic); break;
            case 10: FinishInterruptOnRetn(ic); break;
            case 11: ChainedRequest(ic, stub); break;
            // A reset comes in about one step of 700 (14 x 50), or some 28 times in the run, so
            // state has time to build up between resets.
            case 12: if (below(50) == 0) ResetInterrupts(ic); break;
            // Saving and restoring the whole object shows that the summary travels with the stubs
            // it was made from.
            case 13: if (on) saved = ic; else ic = saved; break;
        }
        // Stops at the first difference, since later steps would start from a wrong state.
        ASSERT_EQ(ic.IntPending(), summary(ic) >= 0) << "step " << step << ", operation " << op;
    }
}

TEST_F(InterruptControllerTest, ResetRestoresTheResetValues) {
    // Reset values belong to each stub: a reset copies them into the vector and acknowledge mode,
    // and clears the request, mask and service.
    Stub(0).VectorResetValue = 0x70;
    Stub(7).VectorResetValue = 0xFF;
    Stub(7).AckModeResetValue = AckDuringReti;
    Arm(7, 0x12, AckChained);
    ic.SetPending(7, true);
    ic.SetMasked(7, true);
    Stub(7).InService = true;
    ic.SetPending(0, true);
    ResetInterrupts(ic);
    EXPECT_TRUE(Stub(0).Enabled());
    EXPECT_FALSE(Stub(0).Pending());
    EXPECT_EQ(Stub(0).Vector, 0x70);
    EXPECT_EQ(Stub(0).AckMode(), AckDuringIntAck);
    EXPECT_FALSE(Stub(7).Enabled());
    EXPECT_FALSE(Stub(7).Pending());
    EXPECT_FALSE(Stub(7).InService);
    EXPECT_FALSE(Stub(7).Masked());
    EXPECT_EQ(Stub(7).Vector, 0xFF);
    EXPECT_EQ(Stub(7).AckMode(), AckDuringReti);

    InterruptController fresh;
    EXPECT_EQ(fresh.InterruptStubs[0].Vector, 0x66);
    EXPECT_EQ(fresh.InterruptStubs[0].AckMode(), AckDuringIntAck);
    EXPECT_TRUE(fresh.InterruptStubs[0].Enabled());
}

TEST_F(InterruptControllerTest, RetnFinishesOnlyTheNmiStub) {
    Arm(5, 0xD7, AckDuringReti);
    Stub(5).InService = true;
    // Both stubs are in service in the same acknowledge mode, so only the stub number can explain
    // why RETN finishes stub 0 and leaves stub 5.
    ic.SetAckMode(0, AckDuringReti);
    Stub(0).InService = true;
    ic.SetPending(0, true);
    FinishInterruptOnRetn(ic);
    EXPECT_FALSE(Stub(0).InService);
    EXPECT_FALSE(Stub(0).Pending());
    EXPECT_TRUE(Stub(5).InService);
}

}  // namespace
}  // namespace navo
