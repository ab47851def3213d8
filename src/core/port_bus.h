#pragma once
// How the executors reach the ports. The I/O bus implements it; a machine without one
// answers every input with FFh.

#include <cstdint>

namespace navo {

// T-states of one port access; the IN or OUT instruction charges them before the bus is
// called, whatever the bus does with the access.
inline constexpr int32_t kPortAccessTStates = 3;

class PortBus {
public:
    virtual ~PortBus() = default;
    // Each may add the port's wait states to the instruction's T-states (machine.TStates).
    virtual uint8_t InPort(uint8_t port) = 0;
    virtual void OutPort(uint8_t port, uint8_t value) = 0;
};

}  // namespace navo
