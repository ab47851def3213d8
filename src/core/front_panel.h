#pragma once
// The main window as the machine reaches it: the status line, the panel after the run
// loop stopped the machine or initialisation reset the run state, the lamps, the check
// marks of the port bus's selectors, the common-memory labels and the go-to fields. The
// core, the port bus and the memory image readers call it through Machine::Panel; the main
// window implements it. Every member does nothing by default, so the machine runs without
// a window. One lamp is one call.

#include <cstdint>
#include <string_view>

#include "core/run_state.h"

namespace navo {

class FrontPanel {
public:
    virtual ~FrontPanel() = default;

    virtual void SetStatusText(std::string_view text) {}
    // After the run loop stopped the machine: the run button shows `button`, the start
    // controls are usable again, the caption follows the status line, and the display
    // window is refreshed when it is shown.
    virtual void StopRefresh(RunButton button) {}
    // After machine initialisation changed the run state: switches, step count, run
    // button, lamps and status shown again.
    virtual void RefreshFrontPanel() {}

    // The 8085's serial output.
    virtual void SetSodLamp(bool on) {}
    // Red while a hand-operated panel waits for input, dark red otherwise.
    virtual void SetIOWaitLamp(bool on) {}
    // Red while a console or TUART parallel input waits, dark red otherwise.
    virtual void SetInputWaitLamp(bool on) {}

    // The port bus's selectors: the map item to check (0 to 6, or -1 for none), the
    // value of unused ports, the instruction set.
    virtual void ShowIOMap(int item) {}
    virtual void ShowPortValue(uint8_t unusedPortValue) {}
    virtual void ShowCPU(int instructionSet) {}
    // The common area's first and last page (labels in hexadecimal without leading zeros).
    virtual void ShowCommonStart(uint8_t page) {}
    virtual void ShowCommonEnd(uint8_t page) {}
    // The go-to texts (Machine::Goto) changed outside the panel, by a load: its fields
    // show them again.
    virtual void ShowGoto() {}
};

}  // namespace navo
