#pragma once
// A debug console on a fresh machine: a fake host, a port bus that records its cycles,
// the disassembler, and a machine control that records go and reset and answers file
// dialogs from a script (scripted_file_chooser.h). Answer(line) types a line and returns what the console wrote
// between the line's CR LF and the next prompt.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/cpu_reset.h"
#include "core/machine.h"
#include "core/port_bus.h"
#include "debugger/debug_console.h"
#include "disassembler/disassembler.h"
#include "testkit/fake_platform.h"
#include "testkit/scripted_file_chooser.h"

namespace navo::testing {

// Records every port cycle; an input answers from `InValues` (default 5Ah).
struct RecordingPorts : PortBus {
    uint8_t InPort(uint8_t port) override {
        Cycles.push_back({'I', port, InValue});
        return InValue;
    }
    void OutPort(uint8_t port, uint8_t value) override { Cycles.push_back({'O', port, value}); }
    struct Cycle {
        char Kind;
        uint8_t Port;
        uint8_t Value;
        bool operator==(const Cycle&) const = default;
    };
    std::vector<Cycle> Cycles;
    uint8_t InValue = 0x5A;
};

// The fake host, with the captions of the windows that count as open.
struct ConsolePlatform : FakePlatform {
    bool IsFormOpen(std::string_view caption) const override {
        for (const std::string& c : OpenForms)
            if (c == caption) return true;
        return false;
    }
    std::vector<std::string> OpenForms;
};

struct FakeControl : MachineControl, ScriptedFileChooser {
    explicit FakeControl(Machine& m) : m_(m) {}
    void GoExe(uint32_t address, uint8_t bank) override {
        Gos.push_back({address, bank});
        m_.Cpu.RegPC = static_cast<uint16_t>(address);
    }
    void ResetExe() override { ++Resets; }
    std::string GetFileName(std::string_view, std::string_view openSave, std::string_view extension,
                            std::string_view) override {
        return Choose(openSave, extension);
    }
    void RefreshDisplay() override { ++DisplayRefreshes; }
    void Yield() override {
        ++Yields;
        if (OnYield) OnYield();
    }
    std::vector<std::string> FormCaptions() override { return Captions; }

    std::vector<std::pair<uint32_t, uint8_t>> Gos;
    int Resets = 0;
    int DisplayRefreshes = 0;
    int Yields = 0;
    std::function<void()> OnYield;
    std::vector<std::string> Captions{"Navo", " Debug Console"};

private:
    Machine& m_;
};

class ConsoleTest : public ::testing::Test {
protected:
    ConsoleTest() : m(host), dis(m), control(m), console(m, dis, control) {
        ClearRegisters(m.Cpu);
        ResetCPU(m);
        m.AttachPorts(&ports);
        console.Load();
    }
    ~ConsoleTest() override { m.AttachPorts(nullptr); }

    // Types the line and Enter; returns the answer without the echoed line, its CR LF and
    // the closing CR LF and prompt.
    std::string Answer(const std::string& line) {
        const std::size_t before = console.Screen.Text().size();
        console.TypeLine(line);
        std::string added = console.Screen.Text().substr(before);
        const std::string head = line + "\r\n", tail = "\r\n\xBB";
        EXPECT_EQ(added.substr(0, head.size()), head) << line;
        EXPECT_GE(added.size(), head.size() + tail.size()) << line;
        if (added.size() < head.size() + tail.size()) return added;
        EXPECT_EQ(added.substr(added.size() - tail.size()), tail) << line;
        return added.substr(head.size(), added.size() - head.size() - tail.size());
    }
    // What typing the keys added to the screen.
    std::string Keys(const std::string& keys) {
        const std::size_t before = console.Screen.Text().size();
        for (char c : keys) console.KeyPress(static_cast<uint8_t>(c));
        const std::string& text = console.Screen.Text();
        return text.size() > before ? text.substr(before) : std::string();
    }
    void Poke(uint16_t address, std::initializer_list<uint8_t> bytes, int bank = 0) {
        for (uint8_t b : bytes) m.Mem.At(address++, bank) = b;
    }

    ConsolePlatform host;
    Machine m;
    RecordingPorts ports;
    Disassembler dis;
    FakeControl control;
    DebugConsole console;
};

}  // namespace navo::testing
