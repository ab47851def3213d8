#include "core/stop_status.h"

#include "core/core_texts.h"

namespace navo {

std::string PCText(const Machine& m) {
    const uint16_t pc = m.Cpu.RegPC;
    return BankAddressText(m.Mem.BankOfAddress(pc), pc);
}

void StopAtDebugPoint(Machine& m, std::string_view status) {
    m.Run.Running = false;
    m.Run.Button = BreakButton(m.Run);
    m.Panel->SetStatusText(status);
}

}  // namespace navo
