// The console's memory commands: list, dump, examine and memory (which start the byte-edit
// modes), block fill, compare and move. They address memory by bank and address directly:
// no mapping, no write protection, no time.

#include <cctype>

#include "core/util/number_format.h"
#include "debugger/console_texts.h"
#include "debugger/debug_console.h"
#include "disassembler/memory_files.h"

namespace navo {

namespace t = console_texts;

namespace {

// "l3", "da": the bank digit that follows the command letter, or -1.
int BankDigitOf(const std::string& word, char letter) {
    if (word.size() != 2 || word[0] != letter || !std::isxdigit(static_cast<unsigned char>(word[1]))) return -1;
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(word[1])));
    return c <= '9' ? c - '0' : c - 'A' + 10;
}

// The bytes of a disassembled line: its hex digits before the first tab, two a byte.
int32_t LineByteCount(const std::string& line) {
    int32_t digits = 0;
    for (char c : line) {
        if (c == '\t') break;
        if (c != ' ') ++digits;
    }
    return digits / 2;
}

}  // namespace

void DebugConsole::List() {
    if (const int digit = BankDigitOf(Word(), 'l'); digit >= 0) ListBank = static_cast<uint8_t>(digit);
    Args[0].ValueOk = Args.ArgCount <= 2;
    const std::string address = HexWord(ListNextAddress), count = HexByte(ListCount), bank = HexPlain(ListBank);
    Args.ParseHexValue(1, address, 4, 0, 0xFFFF, kAnySymbolBank);
    Args.ParseHexValue(2, count, 4, 0, 0xFFFF, kAnySymbolBank);
    Args.ParseHexBank(1, bank, 1, 0, 0xF);
    if (!Args.AllValuesValid(2) || !Args[1].BankOk) {
        Refuse(t::kListUsage, {{!Args[1].ValueOk, t::kBadListStart},
                               {!Args[2].ValueOk, t::kBadListCount},
                               {!Args[1].BankOk, t::kBadListBank}});
        return;
    }
    int32_t a = Args.ValueOf(1);
    const int32_t c = Args.ValueOf(2);
    const int b = Args.BankOf(1);
    for (int32_t i = 0; i < c; ++i) {
        const std::string line = dis_.DisassembleInstruction(a, -1, b);
        PrintLine({HexWord(a), "  ", line});
        a = (a + LineByteCount(line)) & 0xFFFF;
        control_.Yield();
        if (AbortFlag()) break;
    }
    ListNextAddress = a;
    ListCount = c;
    ListBank = static_cast<uint8_t>(b);
}

void DebugConsole::Dump() {
    if (const int digit = BankDigitOf(Word(), 'd'); digit >= 0) DumpBank = static_cast<uint8_t>(digit);
    Args[0].ValueOk = Args.ArgCount <= 2;
    const std::string start = HexWord(DumpNextAddress), bank = HexPlain(DumpBank);
    Args.ParseHexValue(1, start, 4, 0, 0xFFFF, kAnySymbolBank);
    const std::string end = HexWord((Args[1].Value.value_or(0) + DumpSize - 1) & 0xFFFF);
    Args.ParseHexValue(2, end, 4, 0, 0xFFFF, kAnySymbolBank);
    Args.ParseHexBank(1, bank, 1, 0, 0xF);
    if (!Args.AllValuesValid(2) || !Args[1].BankOk) {
        Refuse(t::kDumpUsage, {{!Args[1].ValueOk, t::kBadStartAddress},
                               {!Args[2].ValueOk, t::kBadEndAddress},
                               {!Args[1].BankOk, t::kBadBank}});
        return;
    }
    int32_t s = Args.ValueOf(1), e = Args.ValueOf(2);
    const int b = Args.BankOf(1);
    if (e < s) e = s + 255;
    if (e > 0xFFFF) e = 0xFFFF;
    const int32_t length = e - s + 1;
    if (DumpMod16) {
        s = s / 16 * 16;
        e = (e + 16) / 16 * 16 - 1;
    }
    int32_t row = s;
    while (row <= e) {
        PrintLine({DumpLine(m_.Mem, row, 16, b)});
        control_.Yield();
        if (AbortFlag()) break;
        row += 16;
    }
    DumpNextAddress = row & 0xFFFF;
    DumpSize = length;
    DumpBank = static_cast<uint8_t>(b);
}

void DebugConsole::Examine() {
    Args[0].ValueOk = Args.ArgCount <= 1;
    const std::string bank = HexPlain(ExamineBank);
    Args.ParseHexValue(1, "0", 4, 0, 0xFFFF, kAnySymbolBank);
    Args.ParseHexBank(1, bank, 1, 0, 0xF);
    if (!Args.AllValuesValid(1) || !Args[1].BankOk) {
        Refuse(t::kExamineUsage, {{!Args[1].ValueOk, t::kBadHexAddress}, {!Args[1].BankOk, t::kBadHexBank}});
        return;
    }
    EditModeActive = true;
    EditMode = "hm";
    HexDigitCount = HexDigitValue = 0;
    EditAddress = Args.ValueOf(1);
    EditBank = static_cast<uint8_t>(Args.BankOf(1));
    PrintEditLine();
    ExamineBank = EditBank;
}

void DebugConsole::Memory() {
    // A second argument is accepted and ignored.
    Args[0].ValueOk = Args.ArgCount <= 2;
    const std::string bank = OctSixBits(MemoryBank);
    Args.ParseOctValue(1, "0", 6, 0, 0177777, kAnySymbolBank);
    Args.ParseOctBank(1, bank, 2, 0, 017);
    if (!Args.AllValuesValid(1) || !Args[1].BankOk) {
        Refuse(t::kMemoryUsage, {{!Args[1].ValueOk, t::kBadOctalAddress}, {!Args[1].BankOk, t::kBadOctalBank}});
        return;
    }
    EditModeActive = true;
    EditMode = "om";
    OctDigitCount = OctDigitValue = 0;
    EditAddress = Args.ValueOf(1);
    EditBank = static_cast<uint8_t>(Args.BankOf(1));
    PrintEditLine();
    MemoryBank = EditBank;
}

void DebugConsole::BlockFill() {
    Args[0].ValueOk = Args.ArgCount == 2 || Args.ArgCount == 3;
    const std::string bank = HexPlain(FillBank);
    Args.ParseHexValue(1, std::nullopt, 4, 0, 0xFFFF, kAnySymbolBank);
    Args.ParseHexValue(2, std::nullopt, 4, 0, 0xFFFF, kAnySymbolBank);
    Args.ParseHexValue(3, "0", 2, 0, 0xFF, kAnySymbolBank);
    Args.ParseHexBank(1, bank, 1, 0, 0xF);
    if (!Args.AllValuesValid(3) || !Args[1].BankOk) {
        Refuse(t::kFillUsage, {{!Args[1].ValueOk, t::kBadStartAddress},
                               {!Args[2].ValueOk, t::kBadEndAddress},
                               {!Args[3].ValueOk, t::kBadByteValue},
                               {!Args[1].BankOk, t::kBadBank}});
        return;
    }
    const int b = Args.BankOf(1);
    const auto value = static_cast<uint8_t>(Args.ValueOf(3));
    for (int32_t a = Args.ValueOf(1); a <= Args.ValueOf(2); ++a) m_.Mem.At(static_cast<uint32_t>(a), b) = value;
    FillBank = static_cast<uint8_t>(b);
    PrintLine({t::kCrLf, t::kFinished});
    RefreshDisplayIfOpen();
}

void DebugConsole::BlockCompare() {
    Args[0].ValueOk = Args.ArgCount == 3;
    const std::string source = HexPlain(CompareSourceBank), destination = HexPlain(CompareDestinationBank);
    for (int i = 1; i <= 3; ++i) Args.ParseHexValue(i, std::nullopt, 4, 0, 0xFFFF, kAnySymbolBank);
    Args.ParseHexBank(1, source, 1, 0, 0xF);
    Args.ParseHexBank(3, destination, 1, 0, 0xF);
    if (!Args.AllValuesValid(3) || !Args[1].BankOk || !Args[3].BankOk) {
        Refuse(t::kCompareUsage, {{!Args[1].ValueOk, t::kBadSourceStart},
                                  {!Args[2].ValueOk, t::kBadSourceEnd},
                                  {!Args[3].ValueOk, t::kBadDestinationStart},
                                  {!Args[1].BankOk, t::kBadSourceBank},
                                  {!Args[3].BankOk, t::kBadDestinationBank}});
        return;
    }
    const int sb = Args.BankOf(1), db = Args.BankOf(3);
    int32_t y = Args.ValueOf(3);
    int mismatches = 0;
    for (int32_t x = Args.ValueOf(1); x <= Args.ValueOf(2); ++x) {
        const uint8_t a = m_.Mem.At(static_cast<uint32_t>(x), sb), b = m_.Mem.At(static_cast<uint32_t>(y), db);
        if (a != b) {
            ++mismatches;
            PrintText({HexWord(x), ":", HexWord(y), "-", HexByte(a), "<>", HexByte(b)});
            if (mismatches % 4 == 0) {
                PrintLine();
            } else {
                PrintText({" "});
            }
        }
        y = (y + 1) & 0xFFFF;
    }
    CompareSourceBank = static_cast<uint8_t>(sb);
    CompareDestinationBank = static_cast<uint8_t>(db);
    PrintLine({t::kCrLf, t::kFininshed});
}

void DebugConsole::BlockMove() {
    Args[0].ValueOk = Args.ArgCount == 3;
    const std::string source = HexPlain(MoveSourceBank), destination = HexPlain(MoveDestinationBank);
    for (int i = 1; i <= 3; ++i) Args.ParseHexValue(i, std::nullopt, 4, 0, 0xFFFF, kAnySymbolBank);
    Args.ParseHexBank(1, source, 1, 0, 0xF);
    Args.ParseHexBank(3, destination, 1, 0, 0xF);
    if (!Args.AllValuesValid(3) || !Args[1].BankOk || !Args[3].BankOk) {
        Refuse(t::kMoveUsage,
               {{!Args[1].ValueOk, t::kBadSourceStart},
                {!Args[2].ValueOk, t::kBadSourceEnd},
                {!Args[3].ValueOk, t::kBadDestinationStart},
                {!Args[1].BankOk, t::kBadSourceBank},
                {!Args[3].BankOk, t::kBadDestinationBank}},
               false);
        return;
    }
    const int sb = Args.BankOf(1), db = Args.BankOf(3);
    int32_t y = Args.ValueOf(3);
    // One byte at a time, upwards: an overlapping destination above the source repeats it.
    for (int32_t x = Args.ValueOf(1); x <= Args.ValueOf(2); ++x) {
        m_.Mem.At(static_cast<uint32_t>(y), db) = m_.Mem.At(static_cast<uint32_t>(x), sb);
        y = (y + 1) & 0xFFFF;
    }
    MoveSourceBank = static_cast<uint8_t>(sb);
    MoveDestinationBank = static_cast<uint8_t>(db);
    PrintLine({t::kCrLf, t::kFininshed});
    RefreshDisplayIfOpen();
}

}  // namespace navo
