#pragma once
// The main window's view of what the port bus and its maps change: the checked menu items,
// the common-memory labels and the input-wait lamp. The main window implements it; every
// member does nothing by default.

#include <cstdint>

namespace navo {

class IoFrontPanel {
public:
    virtual ~IoFrontPanel() = default;
    // The map item to check (0 to 6), or -1 for none.
    virtual void ShowIOMap(int item) {}
    virtual void ShowPortValue(uint8_t unusedPortValue) {}
    virtual void ShowCPU(int instructionSet) {}
    // lblCommonStart / lblCommonEnd: the page in hexadecimal without leading zeros.
    virtual void ShowCommonStart(uint8_t page) {}
    virtual void ShowCommonEnd(uint8_t page) {}
    // cmdZsimIOWaitCancel: red while a console or TUART parallel input waits, dark red otherwise.
    virtual void ShowInputWaitLight(bool waiting) {}
};

}  // namespace navo
