#pragma once
// The DSfdc1 floppy controller as the real-hardware map reaches it (ports 124 to 127).
// Null in the map: its inputs answer UnusedPortValue and its outputs are ignored.

#include <cstdint>

namespace navo {

class DSfdc1Ports {
public:
    virtual ~DSfdc1Ports() = default;
    virtual uint8_t Status() = 0;
    virtual uint8_t DMAlow() = 0;
    virtual uint8_t DMAhigh() = 0;
    virtual void SetCommand(uint8_t value) = 0;
    virtual void SetDMAlow(uint8_t value) = 0;
    virtual void SetDMAhigh(uint8_t value) = 0;
    // Moves drives 0 to 3 to track 0 for every set bit 4 to 7.
    virtual void SetHomeDrive(uint8_t value) = 0;
    virtual void SetIreset(bool value) = 0;
    virtual void SetBootstrap(bool value) = 0;
    virtual void SetDZprot(bool value) = 0;
};

}  // namespace navo
