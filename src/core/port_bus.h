#pragma once
// How the executors reach the ports. The I/O bus implements it; a machine without one
// answers every input with FFh and still charges the port time.

#include <cstdint>

namespace navo {

class PortBus {
public:
    virtual ~PortBus() = default;
    // Each adds 3 plus the port wait states to the instruction's T-states.
    virtual uint8_t InPort(uint8_t port) = 0;
    virtual void OutPort(uint8_t port, uint8_t value) = 0;
};

}  // namespace navo
