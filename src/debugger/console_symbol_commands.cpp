// The console's symbol table commands: SYMbol shows a number in four bases with its
// symbols or lists the table, ADD enters a symbol of a kind, DELete removes one, UNDEFine
// clears used marks, CLEARSYMBOLS empties the table.

#include <cctype>

#include "core/util/number_format.h"
#include "debugger/console_texts.h"
#include "debugger/debug_console.h"

namespace navo {

namespace t = console_texts;

namespace {

// Goes through unsigned char because toupper is undefined for negative values other than EOF, and
// a byte above 7F is negative where char is signed.
std::string Upper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// The kinds that the ADD words give.
int16_t KindOfAddWord(const std::string& word) {
    // Word() has already put the word in lower case, so plain comparison is enough. The spellings
    // must agree with the ADD group in kCommands: a word added there but not here falls through to
    // SymbolUnclassified, as plain "add" does.
    if (word == "add8") return SymbolByte;
    if (word == "add16") return SymbolWord;
    if (word == "addlbl") return SymbolLabel;
    if (word == "adddisp" || word == "addx") return SymbolDisplacement;
    return SymbolUnclassified;
}

}  // namespace

// Matches on the value alone, so symbols of different banks appear together, each as name/bank.
// Records are numbered from 1. The line break comes before the seventh and thirteenth match rather
// than after the sixth, so exactly six matches leave no blank line; no match prints just a line
// end.
void DebugConsole::PrintValueList(int32_t value) {
    const SymbolTable& s = dis_.Symbols;
    int matches = 0;
    for (int32_t i = 1; i <= s.SymbolCount(); ++i) {
        const SymbolRecord& r = s.Record(i);
        if (r.Value != value) continue;
        if (matches > 0 && matches % 6 == 0) PrintLine();
        PrintText({r.Name, "/", HexPlain(r.Bank), "  "});
        ++matches;
    }
    PrintLine();
}

// Without an argument the table is listed. Otherwise the same text is read in turn as symbol, hex,
// octal and decimal, and ValueOk is tested before the next reading replaces it. Typing 10 gives
// three number blocks: 16, 8 and 10 in decimal.
void DebugConsole::Symbol() {
    const SymbolTable& s = dis_.Symbols;
    if (Args.ArgCount == 0) {
        if (!s.SymbolsLoaded) {
            PrintLine({t::kNoSymbolsLoaded});
            return;
        }
        for (int32_t i = 1; i <= s.SymbolCount(); ++i) {
            // i - 1 symbols are already printed, so the break comes before the 5th, the 9th and so
            // on, four to a line.
            if (i - 1 != 0 && (i - 1) % 4 == 0) PrintLine();
            const SymbolRecord& r = s.Record(i);
            PrintText({r.Name, "="});
            PrintText({HexWord(r.Value), "/", HexPlain(r.Bank), "  "});
        }
        PrintLine();
        return;
    }
    // Every reading wants exactly one argument; each that succeeds prints its block.
    const bool one = Args.ArgCount == 1;
    const std::string& typed = Args[1].ValueText;
    if (s.SymbolsLoaded) {
        Args.ParseSymbolValue(1, std::nullopt, 4, kAnySymbolBank);
        if (one && Args[1].ValueOk) {
            const int32_t v = Args.ValueOf(1);
            std::string name = Upper(typed);
            // Short names are padded to 8 characters to line up the values; longer ones are kept
            // whole.
            if (name.size() < 8) name.resize(8, ' ');
            PrintText({"Symbol ", name});
            PrintText({"  =  ", std::to_string(v), " Decimal"});
            PrintText({"  ", HexWord(v), " Hex"});
            PrintText({"  ", OctWord(v), " Octal"});
            PrintText({"  ", BinWord(v), " Binary"});
            PrintLine();
            PrintLine({"  Symbols with the this value are:"});
            PrintValueList(v);
        }
    }
    Args.ParseHexValue(1, std::nullopt, 4);
    if (one && Args[1].ValueOk) {
        const int32_t v = Args.ValueOf(1);
        PrintText({typed, " Hex is"});
        PrintText({"  ", std::to_string(v), " Decimal"});
        PrintText({"  ", OctWord(v), " Octal"});
        PrintText({"  ", BinWord(v), " Binary"});
        PrintLine();
        if (s.SymbolsLoaded) {
            PrintLine({"  Symbols with this HEX value are :"});
            PrintValueList(v);
        }
    }
    Args.ParseOctValue(1, std::nullopt, 6);
    if (one && Args[1].ValueOk) {
        const int32_t v = Args.ValueOf(1);
        PrintText({typed, " Octal is"});
        PrintText({"  ", std::to_string(v), " Decimal"});
        PrintText({"  ", HexWord(v), " Hex"});
        PrintText({"  ", BinWord(v), " Binary"});
        PrintLine();
        if (s.SymbolsLoaded) {
            PrintLine({"  Symbols with this OCTAL value are :"});
            PrintValueList(v);
        }
    }
    Args.ParseDecValue(1, std::nullopt, 5);
    const bool decimal = Args[1].ValueOk;
    if (one && decimal) {
        const int32_t v = Args.ValueOf(1);
        PrintText({typed, " Decimal is"});
        PrintText({"  ", HexWord(v), " Hex"});
        PrintText({"  ", OctWord(v), " Octal"});
        PrintText({"  ", BinWord(v), " Binary"});
        PrintLine();
        if (s.SymbolsLoaded) {
            PrintLine({"  Symbols with this DECIMAL value are :"});
            PrintValueList(v);
        }
    }
    // The usage line follows unless there was one argument and it read as decimal. The error text
    // has its own test, AnyOk.
    if (!one || !decimal) {
        PrintLine({t::kSymUsage});
        if (!Args[1].AnyOk) PrintText({t::kBadValue, Suffix()});
        PrintLine();
    }
}

void DebugConsole::AddSymbol() {
    SymbolTable& s = dis_.Symbols;
    // The verdict on the argument count is kept in the command word's slot. Refuse has no piece
    // for it, so a wrong count alone shows the usage line without a reason.
    Args[0].ValueOk = Args.ArgCount == 2 || Args.ArgCount == 3;
    // A name is compared as the table would store it, cut to its 16 characters, so that
    // a stored name cannot be added twice.
    const std::string& name = Args[1].ValueText;
    // The lookup covers any bank and kind, so a name held in bank 0 also blocks the same name for
    // bank 1.
    const bool exists = s.IsSymbolName(name.substr(0, kSymbolNameLength), kAnyBank, kAnyKind);
    Args[1].ValueOk = !exists;
    Args.ParseHexValue(2, std::nullopt, 4, 0, 0xFFFF, kAnySymbolBank);
    // The current bank stands in for an omitted one. It is passed as hex text because the argument
    // is parsed as hex: bank 10 has to arrive as A.
    const std::string bank = HexPlain(SymbolBank);
    Args.ParseHexValue(3, bank, 1, 0, 0xF, kAnySymbolBank);
    if (!Args.AllValuesValid(3)) {
        Refuse(t::kAddUsage, {{exists, t::kSymbolExists, false},
                              {!Args[2].ValueOk, t::kBadValue},
                              {!Args[3].ValueOk, t::kBadSymbolBank}});
        return;
    }
    const auto b = static_cast<uint8_t>(Args.ValueOf(3));
    if (s.AddSymbol(name, Args.ValueOf(2), b, KindOfAddWord(Word()))) PrintLine({t::kAdded});
    // The bank becomes the default for the next ADD or DELete, even when the table did not take
    // the symbol.
    SymbolBank = b;
}

void DebugConsole::DeleteSymbol() {
    Args[0].ValueOk = Args.ArgCount == 1 || Args.ArgCount == 2;
    Args.ParseSymbolValue(1, std::nullopt, 4, kAnySymbolBank);
    const std::string bank = HexPlain(SymbolBank);
    Args.ParseHexValue(2, bank, 1, 0, 0xF, kAnySymbolBank);
    if (!Args.AllValuesValid(2)) {
        Refuse(t::kDeleteUsage,
               {{!Args[1].ValueOk, t::kMissingSymbol, false}, {!Args[2].ValueOk, t::kBadSymbolBank}});
        return;
    }
    const auto b = static_cast<uint8_t>(Args.ValueOf(2));
    const std::string& name = Args[1].ValueText;
    // Both outcomes share one line, such as "Deleted LOOP from bank 2".
    PrintText({dis_.Symbols.DeleteSymbol(name, b) ? t::kDeleted : t::kFailedToDelete});
    PrintLine({name, t::kFromBank, HexPlain(b)});
    SymbolBank = b;
}

void DebugConsole::Undefine() {
    SymbolTable& s = dis_.Symbols;
    if (!s.SymbolsLoaded) {
        PrintLine({t::kNoSymbolsLoaded});
        return;
    }
    if (Args.ArgCount == 0) {
        s.UndefineAllSymbols();
        PrintLine({t::kUndefinedAll});
        return;
    }
    Args.ParseSymbolValue(1, std::nullopt, 4, kAnySymbolBank);
    if (Args.ArgCount == 1 && Args[1].ValueOk) {
        // The name alone picks the record, whatever its bank or kind. Its used mark is cleared;
        // the symbol stays in the table.
        s.SetUsed(s.FindSymbolByName(Args[1].ValueText, kAnyBank, kAnyKind), false);
        PrintLine({t::kUndefined, Args[1].ValueText});
        return;
    }
    PrintLine({t::kSymbolNotValid});
}

// Any argument brings the usage text instead, so a stray word does not empty the table. That text
// has no line end because the prompt written by Enter starts with one.
void DebugConsole::ClearSymbols() {
    if (Args.ArgCount == 0) {
        dis_.Symbols.ClearSymbols();
        return;
    }
    PrintText({t::kClearSymbolsUsage});
}

}  // namespace navo
