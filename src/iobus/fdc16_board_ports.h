#pragma once
// The 16/64FDC disk controller board as the real-hardware map reaches it at ports 8 to 20
// and 26 (input) and 8 to 15 and 17 to 26 (output). Null in the map: those inputs answer
// UnusedPortValue and the outputs are ignored.

#include <cstdint>

namespace navo {

class Fdc16BoardPorts {
public:
    virtual ~Fdc16BoardPorts() = default;
    virtual uint8_t FDC16In(uint8_t port) = 0;
    virtual void FDC16Out(uint8_t port, uint8_t value) = 0;
};

}  // namespace navo
