#pragma once
// The D80IDE-compatible port map, as the port router reaches it. Null in the router: its
// inputs answer UnusedPortValue and its outputs are discarded.

#include <cstdint>

namespace navo {

class D80IdePorts {
public:
    virtual ~D80IdePorts() = default;
    virtual uint8_t D80IdeIn(uint8_t port) = 0;
    virtual void D80IdeOut(uint8_t port, uint8_t& value) = 0;
};

}  // namespace navo
