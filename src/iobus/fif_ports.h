#pragma once
// The FIF floppy controller's single register port as the real-hardware map reaches it
// (port 42). Null in the map: the input answers UnusedPortValue and the output is ignored.

#include <cstdint>

namespace navo {

class FifPorts {
public:
    virtual ~FifPorts() = default;
    virtual uint8_t Port0() = 0;
    virtual void SetPort0(uint8_t value) = 0;
};

}  // namespace navo
