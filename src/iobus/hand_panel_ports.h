#pragma once
// The hand-operated panel window, as the port router calls it for the ports bound to a
// panel. The implementation creates the window when it does not exist yet.

#include <cstdint>

namespace navo {

class HandPanelPorts {
public:
    virtual ~HandPanelPorts() = default;
    virtual uint8_t InputFromPanel(uint8_t panel) = 0;
    virtual void OutputToPanel(uint8_t panel, uint8_t value) = 0;
    // Show a byte passing through; return the byte to deliver (changed only by the user).
    virtual uint8_t DisplayInputOnPanel(uint8_t panel, uint8_t value) = 0;
    virtual uint8_t DisplayOutputOnPanel(uint8_t panel, uint8_t value) = 0;
    // Machine initialisation: unload the panel window.
    virtual void ClosePanelWindow() = 0;
};

}  // namespace navo
