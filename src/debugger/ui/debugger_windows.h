// The main window's four debugger items and their windows: "Break Points ...", "Trace
// Table ...", "Hex Display ..." and "Debug Console ...". Checking an item loads its window
// (when it is not loaded) and shows it in the normal state; unchecking it closes the
// window; a window that closes unchecks its item and is gone with its state. The run loop
// reaches the trace window here: a traced step loads it hidden when it is not loaded.
#pragma once

#include <QObject>
#include <QPointer>

#include "core/machine.h"
#include "debugger/machine_control.h"
#include "debugger/ui/breakpoint_window.h"
#include "debugger/ui/debug_console_window.h"
#include "debugger/ui/display_window.h"
#include "debugger/ui/trace_window.h"

class QAction;

namespace navo {

// The four menu items; they outlive the windows.
struct DebuggerItems {
    QAction& BreakPoints;
    QAction& Trace;
    QAction& Display;
    QAction& Console;
};

class DebuggerWindows : public QObject, public DebuggerHooks {
    Q_OBJECT
public:
    DebuggerWindows(Machine& m, Disassembler& dis, MachineControl& control, DebuggerItems items);
    ~DebuggerWindows() override;

    // The run loop, after an instruction of a step with trace capture on.
    void AddLine(int32_t& stepCounter) override;
    // After a stop, a go, a reset, a memory load or clear: the display window's memory and
    // registers, while "Hex Display ..." is checked.
    void RefreshDisplayIfShown();
    // The console's call after its memory edits: the memory view of an open display window.
    void RefreshMemoryView();

    BreakpointWindow* BreakPoints() const { return breakPoints_; }
    TraceWindow* Trace() const { return trace_; }
    DisplayWindow* Display() const { return display_; }
    DebugConsoleWindow* Console() const { return console_; }

    void ShowBreakPoints(bool shown);
    void ShowTrace(bool shown);
    void ShowDisplay(bool shown);
    void ShowConsole(bool shown);

private:
    TraceWindow* LoadTrace();

    Machine& m_;
    Disassembler& dis_;
    MachineControl& control_;
    DebuggerItems items_;
    QPointer<BreakpointWindow> breakPoints_;
    QPointer<TraceWindow> trace_;
    QPointer<DisplayWindow> display_;
    QPointer<DebugConsoleWindow> console_;
};

}  // namespace navo
