#pragma once
// One of the two Intellec MDS floppy controllers as the real-hardware map reaches it
// (ports 48-55 and 56-63, and the interrupt mask of port 94). Null in the map: its inputs
// answer UnusedPortValue and its outputs are ignored.

#include <cstdint>

namespace navo {

class IntellecFdcPorts {
public:
    virtual ~IntellecFdcPorts() = default;
    virtual uint8_t Status() = 0;
    virtual uint8_t ResultType() = 0;
    virtual uint8_t ResultByte() = 0;
    virtual void SetIOPBlow(uint8_t value) = 0;
    // Starts an operation from the parameter block the two bytes address.
    virtual void SetIOPBhigh(uint8_t value) = 0;
    virtual void SetStopOperation(uint8_t value) = 0;
    virtual void SetReset(uint8_t value) = 0;
    virtual void SetInterruptsMasked(bool masked) = 0;
};

}  // namespace navo
