/*
 * Puts registers into a zeroed or a reset state. ResetCPU leaves the other registers as they are;
 * where both are wanted, ClearRegisters must run first, as it zeroes SP, A and F.
 */
#include "core/cpu_reset.h"

namespace navo {

void ClearRegisters(CpuState& cpu) {
    cpu.RegA = cpu.RegF = cpu.RegB = cpu.RegC = cpu.RegD = cpu.RegE = cpu.RegH = cpu.RegL = 0;
    cpu.RegAltA = cpu.RegAltF = cpu.RegAltB = cpu.RegAltC = 0;
    cpu.RegAltD = cpu.RegAltE = cpu.RegAltH = cpu.RegAltL = 0;
    cpu.RegIX = cpu.RegIY = cpu.RegSP = 0;
    cpu.RegI = cpu.RegR = 0;
}

void ResetCPU(Machine& m) {
    CpuState& c = m.Cpu;
    c.RegSP = 0xFFFF;
    c.RegA = 0xFF;
    c.RegF = 0xFF;
    c.RegPC = 0;
    m.Ints.IFF1 = 0;
    m.Ints.IFF2 = 0;
    c.InterruptMode = 0;
    c.RimSimMask = 7;
}

}  // namespace navo
