#pragma once
// The whole emulated machine in one object: registers, memory, interrupts, run state,
// debug points, trace history and timers, and the services it calls outward. The program
// has one; every test builds its own.

#include <cstdint>
#include <memory>
#include <string>

#include "core/banked_memory.h"
#include "core/cpu_state.h"
#include "core/front_panel.h"
#include "core/interrupts.h"
#include "core/machine_hooks.h"
#include "core/platform.h"
#include "core/port_bus.h"
#include "core/run_state.h"
#include "core/timers.h"
#include "core/trace_history.h"

namespace navo {

enum InstructionSets : int16_t { InstructionSetZ80 = 0, InstructionSet8080 = 1 };

// The go-to address and bank: the texts of the front panel's go-to fields as typed, each
// checked where it is used. GoTo and the debug console's go start there, the hex and
// S-record writers end with the address, and a load's execution address replaces it.
struct GotoTexts {
    std::string Address = "100";
    std::string Bank = "0";
};

struct Machine {
    explicit Machine(Platform& host);
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    CpuState Cpu;
    BankedMemory Mem;
    InterruptController Ints;
    RunState Run;
    DebugPoints Points;
    TsTimerBank Timers;
    TraceHistory Trace;

    // T-states of the instruction now executing.
    int32_t TStates = 0;
    // Counts the passes of a repeated HALT, SLP or HLT; yields when it wraps under HaltFactor.
    uint32_t HaltCounter = 0;
    // The halt that the current pass repeated: its address and length (1 for HALT and HLT,
    // 2 for SLP), set as it steps PC back onto itself; Length 0 when the pass repeated none.
    // The run loop serves the pass with it and clears it, so it never outlives its pass.
    struct RepeatedHalt {
        uint16_t At = 0;
        uint8_t Length = 0;
    } HaltRepeated;
    // When the guest last did what a user would see as work (the machine's clock, Run's
    // TStatesTotal): a byte a console device's window took, a disk command, a byte of the
    // transfer files, the drop zone or the tape. A headless run offers typed-ahead input
    // once the guest has done none for a while.
    uint64_t LastDeviceWork = 0;
    void NoteDeviceWork() { LastDeviceWork = Run.TStatesTotal(); }
    // Port accesses that nothing served: a read the open bus answered, a write dropped, a
    // byte written to a generic device (a lamp) that nothing takes. They change nothing, so
    // a headless run's watch of a waiting guest lets them pass between its looks.
    uint64_t AccessesLedNowhere = 0;
    // 0 Z80, 1 8080/8085.
    int16_t InstructionSet = InstructionSetZ80;
    // T-states per emulated microsecond and its multiples (the clock in MHz).
    int32_t TStatesPer1us = 4;
    int32_t TStatesPer10us = 40;
    int32_t TStatesPer100us = 400;
    int32_t TStatesPer1ms = 4000;

    GotoTexts Goto;

    // Lowest and highest address of the last memory image load.
    int32_t LoadedLowAddress = 0;
    int32_t LoadedHighAddress = 0xFFFF;

    std::string ProfileName;

    Platform& Host;
    // Outward services; never null. Replace with Attach...; the defaults do nothing.
    PortBus* Ports;
    DebuggerHooks* Debugger;
    DiskClock* Disk;
    FrontPanel* Panel;

    void AttachPorts(PortBus* bus) { Ports = bus != nullptr ? bus : defaultPorts_.get(); }
    void AttachDebugger(DebuggerHooks* hooks) { Debugger = hooks != nullptr ? hooks : &defaultDebugger_; }
    void AttachDiskClock(DiskClock* clock) { Disk = clock != nullptr ? clock : &defaultDisk_; }
    void AttachPanel(FrontPanel* panel) { Panel = panel != nullptr ? panel : &defaultPanel_; }

private:
    std::unique_ptr<PortBus> defaultPorts_;
    DebuggerHooks defaultDebugger_;
    DiskClock defaultDisk_;
    FrontPanel defaultPanel_;
};

// The machine's part of a go: PC, the lower bank and the bank select for `bank`, and the
// common area's addresses from its pages.
void PositionMachine(Machine& m, uint32_t address, uint8_t bank);

}  // namespace navo
