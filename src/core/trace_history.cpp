#include "core/trace_history.h"

#include "core/machine.h"

namespace navo {

void TraceSaveInstruction(Machine& m, uint32_t slot) {
    TraceRecord& t = m.Trace.TraceRecords[slot & kTraceSlotMask];
    const uint16_t pc = m.Cpu.RegPC;
    t.PCBefore = pc;
    t.Bank = static_cast<uint8_t>(m.Mem.BankOfAddress(pc));
    // The bytes the processor fetches: the same bank choice as its reads, without time.
    for (int k = 0; k < 4; ++k) t.Opcodes[k] = m.Mem.Read(static_cast<uint16_t>(pc + k));
}

void TraceSaveRegisters(Machine& m, uint32_t slot) {
    TraceRecord& t = m.Trace.TraceRecords[slot & kTraceSlotMask];
    const CpuState& c = m.Cpu;
    t.PCAfter = c.RegPC;
    t.SP = c.RegSP;
    t.F = c.RegF; t.A = c.RegA; t.B = c.RegB; t.C = c.RegC;
    t.D = c.RegD; t.E = c.RegE; t.H = c.RegH; t.L = c.RegL;
    t.IX = c.RegIX;
    t.IY = c.RegIY;
    t.AltF = c.RegAltF; t.AltA = c.RegAltA; t.AltB = c.RegAltB; t.AltC = c.RegAltC;
    t.AltD = c.RegAltD; t.AltE = c.RegAltE; t.AltH = c.RegAltH; t.AltL = c.RegAltL;
}

}  // namespace navo
