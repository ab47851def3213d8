// The console's memory search: dfc defines and lists the sixteen find criteria, f searches
// a range of one bank with one of them or goes on after the last hit.

#include "core/util/number_format.h"
#include "debugger/console_texts.h"
#include "debugger/debug_console.h"

namespace navo {

namespace t = console_texts;

void DebugConsole::Find() {
    const int n = Args.ArgCount;
    if (n == 0) {
        if (LastFoundAddress == -1) {
            PrintLine({t::kCrLf, t::kNoPreviousFind});
            return;
        }
        const int32_t from = LastFoundAddress + 1;
        const int32_t hit = FindPattern(m_.Mem, from, LastFindEnd, FindBank,
                                        FindCriteria[static_cast<std::size_t>(LastFindCriterion)]);
        if (hit == -1) {
            PrintLine({t::kCrLf, t::kNotFound, HexWord(from), "/", HexPlain(FindBank), "-", HexWord(LastFindEnd)});
        } else {
            PrintLine({t::kFoundAt, HexWord(hit), "/", HexPlain(FindBank)});
        }
        LastFoundAddress = hit;
        return;
    }
    Args[0].ValueOk = n == 2 || n == 3;
    const std::string start = HexWord(LastFindStart), end = HexWord(LastFindEnd),
                      criterion = HexPlain(LastFindCriterion), bank = HexWord(FindBank);
    Args.ParseHexValue(1, start, 4, 0, 0xFFFF, kAnySymbolBank);
    Args.ParseHexValue(2, end, 4, 0, 0xFFFF, kAnySymbolBank);
    Args.ParseHexValue(3, criterion, 1, 0, 0xF);
    Args.ParseHexBank(1, bank, 1, 0, 0xF);
    if (!Args.AllValuesValid(3) || !Args[1].BankOk) {
        Refuse(t::kFindUsage, {{!Args[1].ValueOk, t::kBadStartAddress},
                               {!Args[2].ValueOk, t::kBadEndAddress},
                               {!Args[3].ValueOk, t::kBadCriteria},
                               {!Args[1].BankOk, t::kBadBank}});
        return;
    }
    const int32_t s = Args.ValueOf(1), e = Args.ValueOf(2), c = Args.ValueOf(3);
    const auto b = static_cast<uint8_t>(Args.BankOf(1));
    const int32_t hit = FindPattern(m_.Mem, s, e, b, FindCriteria[static_cast<std::size_t>(c)]);
    if (hit == -1) {
        PrintLine({t::kCrLf, t::kNotFound, HexWord(s), "/", HexPlain(b), "-", HexWord(e)});
    } else {
        PrintLine({t::kCrLf, t::kFoundAt, HexWord(hit), "/", HexPlain(b)});
    }
    LastFoundAddress = hit;
    LastFindStart = s;
    LastFindEnd = e;
    LastFindCriterion = c;
    FindBank = b;
}

void DebugConsole::ListCriterion(int n) {
    const FindCriterion& c = FindCriteria[static_cast<std::size_t>(n)];
    PrintText({"FC#=", HexPlain(n), " Size=", HexPlain(c.Size)});
    for (const std::string& spec : c.SpecText) PrintText({" ", spec});
    PrintLine();
    if (c.Size == 0) return;
    std::string values, masks;
    // Appended, not " " + a text, which draws a false -Wrestrict from GCC 12 at -O3.
    for (int32_t i = 0; i < c.Size; ++i) {
        values.append(" ").append(HexByte(c.Value[static_cast<std::size_t>(i)]));
        masks.append(" ").append(HexByte(c.Mask[static_cast<std::size_t>(i)]));
    }
    PrintLine({values});
    PrintLine({masks});
}

void DebugConsole::DefineFindCriteria() {
    const int n = Args.ArgCount;
    if (n == 0) {
        for (int i = 0; i < 16; ++i) ListCriterion(i);
        return;
    }
    Args.ParseHexValue(1, std::nullopt, 1, 0, 0xF);
    if (n == 1) {
        if (Args[1].ValueOk) {
            ListCriterion(Args.ValueOf(1));
        } else {
            PrintLine({t::kDfcUsage});
            PrintText({t::kBadFcNum});
        }
        return;
    }
    const int specs = n - 1;
    if (!Args[1].ValueOk || specs > 18) {
        PrintLine({t::kDfcUsageNoBlank});
        if (!Args[1].ValueOk) PrintText({t::kBadFcNum});
        if (specs > 18) PrintText({t::kMaxSpecs});
        return;
    }
    FindCriterion& c = FindCriteria[static_cast<std::size_t>(Args.ValueOf(1))];
    c.SpecText.fill("");
    int32_t size = 0;
    auto add = [&c, &size](uint8_t value, uint8_t mask) {
        c.Value[static_cast<std::size_t>(size)] = value;
        c.Mask[static_cast<std::size_t>(size)] = mask;
        ++size;
    };
    for (int k = 1; k <= specs && size < kMaxPatternBytes; ++k) {
        const std::string& spec = Args[k + 1].ValueText;
        std::string& slot = c.SpecText[static_cast<std::size_t>(k + 1)];
        slot = spec;
        switch (ParseSearchNumber(spec)) {
            case SpecHexByte: add(HexPatternValue(spec), HexPatternMask(spec)); break;
            case SpecBinByte: add(BinPatternValue(spec), BinPatternMask(spec)); break;
            case SpecString:
                for (char ch : spec) {
                    if (size >= kMaxPatternBytes) break;
                    if (ch == '?') {
                        add(0, 0);
                    } else {
                        add(static_cast<uint8_t>(ch), 0xFF);
                    }
                }
                break;
            case SpecMalformed: slot += t::kSpecError; break;
        }
    }
    c.Size = size;
    ListCriterion(Args.ValueOf(1));
}

}  // namespace navo
