// The trace history: the ring's counts, QueueIndexBack, recording through the run loop,
// the bytes of an entry (read where the processor fetched them) and the registers after
// the step.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "core/interrupts.h"
#include "core/trace_history.h"
#include "testkit/machine_fixture.h"

namespace navo {
namespace {

TEST(TraceQueue, CountsAndIndexBack) {
    QueueIndices q{123, 456};
    QueueReset(q);
    EXPECT_EQ(QueueCount(q), 0u);
    for (int i = 0; i < 3; ++i) QueueAdvance(q);
    EXPECT_EQ(QueueCount(q), 3u);
    EXPECT_EQ(QueueIndexBack(q, 1), 2u);  // newest
    EXPECT_EQ(QueueIndexBack(q, 3), 0u);  // oldest
    EXPECT_EQ(QueueIndexBack(q, 0), 2u);
    EXPECT_EQ(QueueIndexBack(q, -7), 2u);
    EXPECT_EQ(QueueIndexBack(q, 4096 + 2), 1u);  // n is taken modulo the ring size
}

TEST(TraceQueue, FullRingKeepsTheNewest4095) {
    QueueIndices q;
    for (int i = 0; i < 4095; ++i) QueueAdvance(q);
    EXPECT_EQ(QueueCount(q), 4095u);
    EXPECT_EQ(q.Head, 0u);
    QueueAdvance(q);
    EXPECT_EQ(QueueCount(q), 4095u);
    EXPECT_EQ(q.Head, 1u);
    EXPECT_EQ(q.Tail, 0u);
    EXPECT_EQ(QueueIndexBack(q, 1), 4095u);  // wraps below slot 0
    EXPECT_EQ(QueueIndexBack(q, 4095), 1u);  // the oldest kept entry
}

class TraceTest : public testing::MachineTest {
protected:
    TraceTest() {
        m.Run.TraceOn = true;
        m.Run.Running = true;
    }
    const TraceRecord& Back(int n) { return m.Trace.TraceRecords[QueueIndexBack(m.Trace.TraceQueue, n)]; }
};

TEST_F(TraceTest, RunLoopRecordsEachInstructionBeforeAndAfter) {
    // LD A,42h; LD B,A; INC B
    Load(0x0100, {0x3E, 0x42, 0x47, 0x04});
    for (int i = 0; i < 3; ++i) RunPass(m);
    ASSERT_EQ(QueueCount(m.Trace.TraceQueue), 3u);
    EXPECT_EQ(QueueIndexBack(m.Trace.TraceQueue, 1), 2u);
    const TraceRecord& first = Back(3);
    EXPECT_EQ(first.PCBefore, 0x0100u);
    EXPECT_EQ(first.PCAfter, 0x0102u);
    EXPECT_EQ(first.A, 0x42);
    EXPECT_EQ((std::array<uint8_t, 4>{0x3E, 0x42, 0x47, 0x04}), first.Opcodes);
    const TraceRecord& newest = Back(1);
    EXPECT_EQ(newest.PCBefore, 0x0103u);
    EXPECT_EQ(newest.B, 0x43);

    // Off: nothing more is recorded, the entries stay; on again: recording continues.
    m.Run.TraceOn = false;
    RunPass(m);
    EXPECT_EQ(QueueCount(m.Trace.TraceQueue), 3u);
    m.Run.TraceOn = true;
    RunPass(m);
    EXPECT_EQ(QueueCount(m.Trace.TraceQueue), 4u);
    EXPECT_EQ(Back(1).PCBefore, 0x0105u);
}

TEST_F(TraceTest, The4096thInstructionDropsTheFirst) {
    // 4096 NOPs from 1000h.
    for (uint16_t a = 0x1000; a < 0x2000; ++a) m.Mem.At(a, 0) = 0x00;
    m.Cpu.RegPC = 0x1000;
    for (int i = 0; i < 4095; ++i) RunPass(m);
    EXPECT_EQ(QueueCount(m.Trace.TraceQueue), 4095u);
    EXPECT_EQ(Back(4095).PCBefore, 0x1000u);
    RunPass(m);
    EXPECT_EQ(QueueCount(m.Trace.TraceQueue), 4095u);
    EXPECT_EQ(m.Trace.TraceQueue.Head, 1u);
    EXPECT_EQ(Back(4095).PCBefore, 0x1001u);
    EXPECT_EQ(Back(1).PCBefore, 0x1FFFu);
}

TEST_F(TraceTest, BytesWrapAtTheTopOfMemory) {
    m.Mem.At(0xFFFE, 0) = 0x11;
    m.Mem.At(0xFFFF, 0) = 0x22;
    m.Mem.At(0x0000, 0) = 0x33;
    m.Mem.At(0x0001, 0) = 0x44;
    m.Cpu.RegPC = 0xFFFE;
    TraceSaveInstruction(m, 7);
    EXPECT_EQ(m.Trace.TraceRecords[7].PCBefore, 0xFFFEu);
    EXPECT_EQ((std::array<uint8_t, 4>{0x11, 0x22, 0x33, 0x44}), m.Trace.TraceRecords[7].Opcodes);
}

TEST_F(TraceTest, BytesComeFromTheBankTheProcessorFetches) {
    // Window mode: the upper window reads bank 3 while the shown bank is 0.
    m.Mem.SetCommonAddresses(0xC0, 0xFA);
    m.Mem.SetUpperBank(3);
    m.Mem.At(0xFA00, 0) = 0x76;
    m.Mem.At(0xFA00, 3) = 0x00;
    m.Mem.At(0xFA01, 3) = 0x3C;
    m.Cpu.RegPC = 0xFA00;
    RunPass(m);
    EXPECT_EQ(Back(1).Bank, 0);
    EXPECT_EQ(Back(1).Opcodes[0], 0x00);
    EXPECT_EQ(Back(1).Opcodes[1], 0x3C);
    EXPECT_EQ(Back(1).PCAfter, 0xFA01u);  // the NOP of bank 3 ran, not the HALT of bank 0

    // Mask mode with select 10h: the shown bank is 4, the read comes from bank 0.
    m.Mem.SetBankingMode(1);
    m.Mem.SetBankSelect(0x10);
    m.Mem.At(0x0200, 0) = 0x3C;
    m.Mem.At(0x0200, 4) = 0x76;
    m.Cpu.RegPC = 0x0200;
    RunPass(m);
    EXPECT_EQ(Back(1).Bank, 4);
    EXPECT_EQ(Back(1).Opcodes[0], 0x3C);
}

TEST_F(TraceTest, RegistersAfterTheStepIncludingTheAlternates) {
    m.Cpu.RegIX = 0x1234;
    m.Cpu.RegIY = 0x5678;
    m.Cpu.SetBC(0x0102);
    m.Cpu.SetDE(0x0304);
    m.Cpu.SetHL(0x0506);
    Load(0x0100, {0xD9, 0x08});  // EXX; EX AF,AF'
    RunPass(m);
    RunPass(m);
    const TraceRecord& t = Back(1);
    EXPECT_EQ(t.AltB, 0x01);
    EXPECT_EQ(t.AltC, 0x02);
    EXPECT_EQ(t.AltD, 0x03);
    EXPECT_EQ(t.AltE, 0x04);
    EXPECT_EQ(t.AltH, 0x05);
    EXPECT_EQ(t.AltL, 0x06);
    EXPECT_EQ(t.AltA, 0xFF);  // A and F after reset
    EXPECT_EQ(t.AltF, 0xFF);
    EXPECT_EQ(t.A, 0x00);
    EXPECT_EQ(t.B, 0x00);
    EXPECT_EQ(t.IX, 0x1234u);
    EXPECT_EQ(t.IY, 0x5678u);
    EXPECT_EQ(t.SP, 0xFFFFu);
    EXPECT_EQ(t.PCAfter, 0x0102u);
}

TEST_F(TraceTest, EntryBeforeAnAcceptedInterruptEndsAtTheNextInstruction) {
    Load(0x0100, {0x00, 0x00});
    m.Cpu.RegSP = 0x8000;
    m.Cpu.InterruptMode = 1;
    m.Ints.IFF1 = 1;
    SetInterruptEnable(m.Ints, 5, true);
    SetInterruptRequest(m.Ints, 5, true);
    RunPass(m);
    EXPECT_EQ(m.Cpu.RegPC, 0x0038);
    EXPECT_EQ(Back(1).PCBefore, 0x0100u);
    EXPECT_EQ(Back(1).PCAfter, 0x0101u);
    RunPass(m);
    EXPECT_EQ(Back(1).PCBefore, 0x0038u);
}

}  // namespace
}  // namespace navo
