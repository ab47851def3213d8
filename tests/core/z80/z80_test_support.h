#pragma once
// Helpers for the executor tests: a port bus with its own wait states that records every
// access, and a fixture that attaches it to the test machine.

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "core/machine.h"
#include "core/port_bus.h"
#include "testkit/machine_fixture.h"

namespace navo::testing {

// Adds WaitIn per input and WaitOut per output, answers inputs from InValue and
// keeps a log of the accesses.
class RecordingPortBus final : public PortBus {
public:
    struct Output {
        uint8_t Port;
        uint8_t Value;
    };

    explicit RecordingPortBus(Machine& m) : m_(m) {}

    uint8_t InPort(uint8_t port) override {
        m_.TStates += WaitIn;
        Inputs.push_back(port);
        return InValue[port];
    }
    void OutPort(uint8_t port, uint8_t value) override {
        m_.TStates += WaitOut;
        Outputs.push_back({port, value});
    }

    int32_t WaitIn = 0;
    int32_t WaitOut = 0;
    std::array<uint8_t, 256> InValue{};
    std::vector<uint8_t> Inputs;
    std::vector<Output> Outputs;

private:
    Machine& m_;
};

class Z80Test : public MachineTest {
protected:
    Z80Test() : ports(m) { m.AttachPorts(&ports); }
    ~Z80Test() override { m.AttachPorts(nullptr); }

    // Runs n instructions; returns the T-states of each.
    std::vector<int32_t> Steps(int n) {
        std::vector<int32_t> t;
        for (int i = 0; i < n; ++i) t.push_back(Step());
        return t;
    }

    RecordingPortBus ports;
};

// S, Z and even parity of a byte, worked out here rather than taken from the core's tables.
constexpr uint8_t SzpOf(uint8_t v) {
    return static_cast<uint8_t>((v & 0x80) | (v == 0 ? 0x40 : 0) | (std::popcount(v) % 2 == 0 ? 0x04 : 0));
}

}  // namespace navo::testing
