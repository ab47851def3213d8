#pragma once
// Recording stand-ins for the services the run loop calls out to: the debugger's trace
// window, the floppy controller's clock, and a port bus that can stop the machine.

#include <cstdint>
#include <functional>
#include <vector>

#include "core/machine.h"
#include "core/machine_hooks.h"
#include "core/port_bus.h"

namespace navo::testing {

class RecordingDebugger final : public DebuggerHooks {
public:
    void AddLine(int32_t& stepCounter) override { StepCounters.push_back(stepCounter); }
    std::vector<int32_t> StepCounters;
};

class RecordingDiskClock final : public DiskClock {
public:
    void WDTick(int32_t tStates) override { Ticks.push_back(tStates); }
    std::vector<int32_t> Ticks;
};

// Inputs read FFh; OnOut runs for every output.
class ScriptedPortBus final : public PortBus {
public:
    uint8_t InPort(uint8_t) override { return 0xFF; }
    void OutPort(uint8_t port, uint8_t value) override {
        if (OnOut) OnOut(port, value);
    }
    std::function<void(uint8_t, uint8_t)> OnOut;
};

}  // namespace navo::testing
