// The console's register views: z, r, z', za and 85. Each is a heading and value lines
// whose fields stand under the heading's labels; the main lines end with the instruction
// at PC. None reads an argument.

#include "core/util/number_format.h"
#include "debugger/console_texts.h"
#include "debugger/debug_console.h"

namespace navo {

namespace t = console_texts;

std::string DebugConsole::MainRegisterLine(bool withIndex) {
    const CpuState& c = m_.Cpu;
    std::string line = " " + HexByte(c.RegF) + "  " + BinByte(c.RegF) + " " + HexByte(c.RegA) + " " +
                       HexByte(c.RegB) + HexByte(c.RegC) + " " + HexByte(c.RegD) + HexByte(c.RegE) + " " +
                       HexByte(c.RegH) + HexByte(c.RegL);
    if (withIndex) line += " " + HexWord(c.RegIX) + " " + HexWord(c.RegIY);
    line += " " + HexWord(c.RegSP) + " " + HexWord(c.RegPC) + " ";
    return line + dis_.DisassembleInstruction(c.RegPC, -1, m_.Mem.BankOfAddress(c.RegPC));
}

std::string DebugConsole::AlternateRegisterLine() {
    const CpuState& c = m_.Cpu;
    return " " + HexByte(c.RegAltF) + "  " + BinByte(c.RegAltF) + " " + HexByte(c.RegAltA) + " " +
           HexByte(c.RegAltB) + HexByte(c.RegAltC) + " " + HexByte(c.RegAltD) + HexByte(c.RegAltE) + " " +
           HexByte(c.RegAltH) + HexByte(c.RegAltL);
}

void DebugConsole::ShowZ80() {
    PrintLine({t::kZ80Heading});
    PrintLine({MainRegisterLine(true)});
}

void DebugConsole::Show8080() {
    PrintLine({t::k8080Heading});
    PrintLine({MainRegisterLine(false)});
}

void DebugConsole::ShowZ80Alternate() {
    PrintLine({t::kAltHeading});
    PrintLine({AlternateRegisterLine()});
}

void DebugConsole::ShowZ80All() {
    PrintLine({t::kZ80Heading});
    PrintLine({MainRegisterLine(true)});
    PrintLine({AlternateRegisterLine()});
}

void DebugConsole::Show8085() {
    const CpuState& c = m_.Cpu;
    PrintLine({t::k8085Heading});
    PrintLine({"  ", c.SidState ? "1" : "0", "   ", c.SodState ? "1" : "0", "  ", HexByte(c.RimSimMask)});
}

}  // namespace navo
