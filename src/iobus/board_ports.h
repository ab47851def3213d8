#pragma once
// The real-hardware port map and its emulated boards, as the port router and machine
// initialisation reach them. Null in the router: its inputs answer UnusedPortValue, its
// outputs are discarded and its resets do nothing.

#include <cstdint>

namespace navo {

class BoardPorts {
public:
    virtual ~BoardPorts() = default;
    virtual uint8_t RealHardIn(uint8_t port) = 0;
    virtual void RealHardOut(uint8_t port, uint8_t& value) = 0;
    // Machine initialisation and reset; the saves of the configuration dialogs.
    virtual void LoadTUARTSettings() = 0;
    virtual void SaveTUARTSettings() = 0;
    virtual void LoadTUARTInterrupts() = 0;  // the TUART sense stubs of the interrupt assignments
    virtual void SaveTUARTInterrupts() = 0;
    virtual void ResetMIOBoard() = 0;
    virtual void ResetPIOBoards() = 0;
    virtual void ResetTUART() = 0;
};

}  // namespace navo
