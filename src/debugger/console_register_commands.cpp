// The console's register views: z, r, z', za and 85. Each is a heading and value lines
// whose fields stand under the heading's labels; the main lines end with the instruction
// at PC. None reads an argument.

#include "core/util/join.h"
#include "core/util/number_format.h"
#include "debugger/console_texts.h"
#include "debugger/debug_console.h"

namespace navo {

namespace t = console_texts;

namespace {

// " F  flag bits A BC DE HL" of one register set. Joined, not summed: a sum that begins with
// " " draws a false -Wrestrict from GCC 12 at -O3.
std::string RegisterSetText(uint8_t f, uint8_t a, uint8_t b, uint8_t c, uint8_t d, uint8_t e, uint8_t h, uint8_t l) {
    return Join({" ", HexByte(f), "  ", BinByte(f), " ", HexByte(a), " ", HexByte(b), HexByte(c), " ", HexByte(d),
                 HexByte(e), " ", HexByte(h), HexByte(l)});
}

}  // namespace

std::string DebugConsole::MainRegisterLine(bool withIndex) {
    const CpuState& c = m_.Cpu;
    std::string line = RegisterSetText(c.RegF, c.RegA, c.RegB, c.RegC, c.RegD, c.RegE, c.RegH, c.RegL);
    if (withIndex) line += Join({" ", HexWord(c.RegIX), " ", HexWord(c.RegIY)});
    line += Join({" ", HexWord(c.RegSP), " ", HexWord(c.RegPC), " "});
    return line + dis_.DisassembleInstruction(c.RegPC, -1, m_.Mem.BankOfAddress(c.RegPC));
}

std::string DebugConsole::AlternateRegisterLine() {
    const CpuState& c = m_.Cpu;
    return RegisterSetText(c.RegAltF, c.RegAltA, c.RegAltB, c.RegAltC, c.RegAltD, c.RegAltE, c.RegAltH, c.RegAltL);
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
