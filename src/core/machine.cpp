#include "core/machine.h"

namespace navo {

namespace {
// Ports of a machine without an I/O bus: every input reads FFh; the port time is charged.
class AbsentPortBus final : public PortBus {
public:
    explicit AbsentPortBus(Machine& m) : m_(m) {}
    uint8_t InPort(uint8_t) override {
        m_.TStates += 3;
        return 0xFF;
    }
    void OutPort(uint8_t, uint8_t) override { m_.TStates += 3; }

private:
    Machine& m_;
};
}  // namespace

Machine::Machine(Platform& host)
    : Host(host),
      Ports(nullptr),
      Debugger(&defaultDebugger_),
      Disk(&defaultDisk_),
      defaultPorts_(std::make_unique<AbsentPortBus>(*this)) {
    Ports = defaultPorts_.get();
}

}  // namespace navo
