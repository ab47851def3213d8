// The console commands that work from the code in memory: CreateSymbols runs the symbol
// passes over a range, FindSymbolReference lists the instructions that refer to a value,
// EQUATES lists a bank's unused symbols as equates and EQU one symbol's equate.

#include <array>

#include "core/util/number_format.h"
#include "debugger/console_texts.h"
#include "debugger/debug_console.h"

namespace navo {

namespace t = console_texts;

namespace {

struct SymbolPass {
    const char* Line;
    int16_t Selector;
};
constexpr std::array<SymbolPass, 4> kClassifyingPasses = {{
    {"Creating Labels - Please Wait", PassLabels},
    {"Creating Word References - Please Wait", PassWords},
    {"Creating Byte Definitions - Please Wait", PassBytes},
    {"Creating Displacement Definitions - Please Wait", PassDisplacements},
}};

struct EquateGroup {
    const char* Heading;
    int16_t Kind;
};
constexpr std::array<EquateGroup, 5> kEquateGroups = {{
    {"; Byte References", SymbolByte},
    {"; Displacement References", SymbolDisplacement},
    {"; Word References", SymbolWord},
    {"; Unclassified Symbols", SymbolUnclassified},
    {"; Undefined Label References (probably to data or to outside program area)", SymbolLabel},
}};

}  // namespace

void DebugConsole::CreateSymbols() {
    Args[0].ValueOk = Args.ArgCount <= 2;
    const std::string low = HexWord(m_.LoadedLowAddress), high = HexWord(m_.LoadedHighAddress);
    Args.ParseHexValue(1, low, 4, 0, 0xFFFF, kAnySymbolBank);
    Args.ParseHexBank(1, "0", 1, 0, 15);
    Args.ParseHexValue(2, high, 4, 0, 0xFFFF, kAnySymbolBank);
    if (!Args.AllValuesValid(2) || !Args[1].BankOk) {
        Refuse(t::kCsUsage,
               {{!Args[1].ValueOk, t::kBadCsStart}, {!Args[2].ValueOk, t::kBadCsEnd}, {!Args[1].BankOk, t::kBadCsBank}},
               true, false);
        return;
    }
    const int32_t start = Args.ValueOf(1), end = Args.ValueOf(2);
    const int bank = Args.BankOf(1);
    PrintLine({"Processing Memory from ", HexWord(start), "h to ", HexWord(end), "h"});
    dis_.MarkUsedMode = false;
    dis_.ClassifySymbolsMode = true;
    for (const SymbolPass& pass : kClassifyingPasses) {
        control_.Yield();
        if (AbortFlag()) break;
        PrintLine({pass.Line});
        dis_.CreateSymbolsPass(pass.Selector, start, end, bank);
    }
    dis_.ClassifySymbolsMode = false;
    dis_.MarkUsedMode = true;
    control_.Yield();
    if (!AbortFlag()) {
        PrintLine({"Defining Used Labels - Please Wait"});
        dis_.CreateSymbolsPass(PassAllKinds, start, end, bank);
    }
    PrintLine({AbortFlag() ? t::kAborted : t::kFininshed});
}

void DebugConsole::FindSymbolReference() {
    Args[0].ValueOk = Args.ArgCount >= 1 && Args.ArgCount <= 3;
    const std::string low = HexWord(m_.LoadedLowAddress), high = HexWord(m_.LoadedHighAddress);
    Args.ParseHexValue(1, std::nullopt, 4, 0, 0xFFFF, kAnySymbolBank);
    Args.ParseHexValue(2, low, 4, 0, 0xFFFF, kAnySymbolBank);
    Args.ParseHexValue(3, high, 4, 0, 0xFFFF, kAnySymbolBank);
    if (!Args.AllValuesValid(3)) {
        Refuse(t::kFsrUsage,
               {{!Args[1].ValueOk, t::kBadValue}, {!Args[2].ValueOk, t::kBadFsrStart}, {!Args[3].ValueOk, t::kBadFsrEnd}},
               true, false);
        return;
    }
    const int32_t value = Args.ValueOf(1), end = Args.ValueOf(3);
    Disassembler& d = dis_;
    d.LabelSymbolsEnabled = d.WordSymbolsEnabled = d.ByteSymbolsEnabled = d.DisplacementSymbolsEnabled = false;
    d.SearchBytes = d.SearchDisplacements = d.SearchWords = d.SearchLabels = true;
    d.NextAddress = Args.ValueOf(2);
    while (d.NextAddress <= end) {
        control_.Yield();
        if (AbortFlag()) break;
        d.DataReferenceFound = d.LabelReferenceFound = false;
        d.DisassembleInstruction(d.NextAddress, -1, 0);
        if (d.LabelReferenceFound && d.FoundValue == value)
            PrintLine({"Value/Symbol ", Args[1].ValueText, " is referenced at ", HexWord(d.StartAddress)});
        if (d.DataReferenceFound && d.FoundValue == value)
            PrintLine({"Value/Symbol ", Args[1].ValueText, " is referenced at ", HexWord(d.StartAddress)});
        if (d.NextAddress == 0xFFFF || d.NextAddress < d.StartAddress) break;
    }
    d.SearchBytes = d.SearchDisplacements = d.SearchWords = d.SearchLabels = false;
    d.LabelSymbolsEnabled = d.WordSymbolsEnabled = d.ByteSymbolsEnabled = d.DisplacementSymbolsEnabled = true;
    PrintLine({AbortFlag() ? t::kAborted : t::kFsrFinished});
}

void DebugConsole::Equates() {
    Args[0].ValueOk = Args.ArgCount <= 1;
    Args.ParseHexValue(1, "0", 1, 0, 0xF, kAnySymbolBank);
    if (!Args.AllValuesValid(1)) {
        Refuse(t::kEquatesUsage, {{!Args[1].ValueOk, t::kBadBank}}, true, false);
        return;
    }
    const SymbolTable& s = dis_.Symbols;
    const auto bank = static_cast<uint8_t>(Args.ValueOf(1));
    for (const EquateGroup& g : kEquateGroups) {
        PrintLine({g.Heading});
        for (int32_t i = 1; i <= s.SymbolCount(); ++i) {
            const SymbolRecord& r = s.Record(i);
            if (r.Bank != bank || r.Kind != g.Kind || r.Used) continue;
            PrintLine({s.FormatEquateLine(i, 1)});
            control_.Yield();
            if (AbortFlag()) {
                PrintLine({t::kAborted});
                return;
            }
        }
    }
}

void DebugConsole::Equ() {
    Args[0].ValueOk = Args.ArgCount == 1 || Args.ArgCount == 2;
    Args.ParseHexValue(1, std::nullopt, 4, 0, 0xFFFF, kAnySymbolBank);
    Args.ParseHexValue(2, "0", 1, 0, 0xF, kAnySymbolBank);
    if (!Args.AllValuesValid(2)) {
        Refuse(t::kEquUsage, {{!Args[1].ValueOk, t::kBadLowerValue}, {!Args[2].ValueOk, t::kBadBank}});
        return;
    }
    const SymbolTable& s = dis_.Symbols;
    const int32_t index = s.FindSymbolByValue(Args.ValueOf(1), static_cast<uint8_t>(Args.ValueOf(2)), kAnyKind);
    PrintLine({index >= 0 ? s.FormatEquateLine(index, 1) : std::string(t::kNoSymbol)});
}

}  // namespace navo
