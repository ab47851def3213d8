#pragma once
// A range of ports a map hands whole to a subsystem: the map passes the port number as it
// numbers it, the subsystem decodes the register behind it.

#include <cstdint>

namespace navo {

class PortRange {
public:
    virtual ~PortRange() = default;
    virtual uint8_t In(uint8_t port) = 0;
    virtual void Out(uint8_t port, uint8_t value) = 0;
};

}  // namespace navo
