// What the output interpreters and the keyboard ask of their console beyond its screen,
// its definition and its device status: the host's beep and the menu bar's "Insert" item.
#pragma once

#include <cstdint>

namespace navo {

class CrtHooks {
public:
    virtual ~CrtHooks() = default;
    virtual void Beep() = 0;
    virtual void SetInsertItemVisible(bool visible) = 0;
    // A device status code for the console's device (DeviceSetStatus).
    virtual void SetStatus(int32_t code) = 0;
};

}  // namespace navo
