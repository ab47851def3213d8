#include "core/machine.h"

namespace navo {

namespace {
// Ports of a machine without an I/O bus: every input reads FFh, no wait states.
class AbsentPortBus final : public PortBus {
public:
    uint8_t InPort(uint8_t) override { return 0xFF; }
    void OutPort(uint8_t, uint8_t) override {}
};
}  // namespace

Machine::Machine(Platform& host)
    : Host(host),
      Ports(nullptr),
      Debugger(&defaultDebugger_),
      Disk(&defaultDisk_),
      Panel(&defaultPanel_),
      defaultPorts_(std::make_unique<AbsentPortBus>()) {
    Ports = defaultPorts_.get();
}

void PositionMachine(Machine& m, uint32_t address, uint8_t bank) {
    m.Cpu.RegPC = static_cast<uint16_t>(address);
    m.Mem.SetLowerBank(bank);
    m.Mem.SetBankSelect(BitMask(bank));
    m.Mem.SetCommonAddresses(m.Mem.CommonStart, m.Mem.CommonEnd);
}

}  // namespace navo
