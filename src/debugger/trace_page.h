// The trace window without its window: the page of coloured text built from the machine's
// trace history, rebuilt on request ("Refresh", "Add Backtrace") or followed one entry at
// a time while the machine single-steps with trace capture on, the display type, the
// print direction, the step count and the mute, and their settings.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "core/machine.h"
#include "core/settings_table.h"
#include "debugger/rich_text.h"
#include "disassembler/disassembler.h"

namespace navo {

enum class TraceDisplay : int16_t { PCOnly = 0, Only8080 = 1, Z80 = 2 };
enum class TraceDirection : int16_t { Forward = 0, Backward = 1 };

class TracePage {
public:
    // `yield` lets pending window events run; a full entry calls it once when written.
    TracePage(Machine& m, Disassembler& dis, std::function<void()> yield);

    // The window's load: "Steps", "DisplayType", "PrintDirection" and "MultiStepMute" of the
    // "Trace" section (a value that does not parse keeps the first value), an empty page.
    void Load();
    // The window's unload: the same keys back.
    void Save();

    // After an instruction run in single-step mode: counts it, and prints the newest entry
    // unless the mute holds it back (`forcePrint` is the count of instructions left in the
    // step; 0 always prints).
    void AddLine(int32_t forcePrint);
    // "Refresh": the newest entries on a cleared page. Ignored during a rebuild.
    void Refresh();
    // "Add Backtrace": the next older block, added above (forward) or below (backward).
    void AddBacktrace();
    // "Clear Table": empties the history and the page; a rebuild in progress stops.
    void ClearTable();
    // A key or a mouse press in the window: a rebuild in progress stops before its next entry.
    void Cancel() { CancelPrint = true; }

    void SetDisplayType(TraceDisplay type) { Display = type; }
    void SetDirection(TraceDirection direction) { Direction = direction; }
    // "Add Backtrace" is offered only for the register displays.
    bool BacktraceOffered() const { return Display != TraceDisplay::PCOnly; }
    // "Steps ...": asks for a new count from 16 to 65535.
    void AskSteps();

    RichText Page;
    int32_t Steps = 32;
    TraceDisplay Display = TraceDisplay::PCOnly;
    TraceDirection Direction = TraceDirection::Forward;
    bool Mute = true;  // "Muti-Step Mute"
    int32_t BackOffset = 0;
    bool Backtrace = false;  // where new text goes: false normal, true backtrace
    bool RebuildBusy = false;
    bool CancelPrint = false;

private:
    std::array<SettingsField, 4> SettingsFields();
    void PositionCaret();
    void RebuildTable();
    void PrintPCList();
    void PrintEntries();
    void PrintEntry(uint32_t slot);
    void FormatEntry(uint32_t slot, bool z80Flags);
    void Put(std::string_view text, uint32_t colour);
    void Pair(std::string_view label, std::string_view value, uint32_t labelColour, uint32_t valueColour);

    Machine& m_;
    Disassembler& dis_;
    std::function<void()> yield_;
};

// The page as a rich text file: the characters in Courier New with their colours, line
// breaks as paragraphs, tab stops at the page's columns.
std::string RichTextFile(const RichText& page);

}  // namespace navo
