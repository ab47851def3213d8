#pragma once
// A fresh machine on a fake host, with helpers to place code and run it instruction by
// instruction or through the run loop.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "core/cpu_reset.h"
#include "core/execute_step.h"
#include "core/machine.h"
#include "core/run_loop.h"
#include "testkit/fake_platform.h"

namespace navo::testing {

class MachineTest : public ::testing::Test {
protected:
    MachineTest() : m(host) {
        m.AttachPanel(&host);
        ClearRegisters(m.Cpu);
        ResetCPU(m);
        m.Run.SetYieldPeriod(65536);
    }

    // Places bytes in bank 0 at the address and sets PC there.
    void Load(uint16_t address, std::initializer_list<uint8_t> bytes) {
        uint16_t a = address;
        for (uint8_t b : bytes) m.Mem.At(a++, 0) = b;
        m.Cpu.RegPC = address;
    }
    // Executes one instruction; returns its T-states.
    int32_t Step() {
        ExecuteStep(m);
        return m.TStates;
    }

    FakePlatform host;
    Machine m;
};

}  // namespace navo::testing
