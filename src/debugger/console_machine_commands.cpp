// The console commands that act on the machine itself: go, rst, the interrupt stubs, the
// write-protection map, the default bank, the bank compare and the port cycles.

#include <string>

#include "core/cpu_access.h"
#include "core/interrupts.h"
#include "core/util/number_format.h"
#include "core/util/number_parse.h"
#include "debugger/console_texts.h"
#include "debugger/debug_console.h"

namespace navo {

namespace t = console_texts;

void DebugConsole::Go() {
    Args[0].ValueOk = Args.ArgCount <= 1;
    // Without an address or bank: the machine's go-to address and bank.
    Args.ParseHexValue(1, m_.Goto.Address, 4, 0, 0xFFFF, kAnySymbolBank);
    Args.ParseHexBank(1, m_.Goto.Bank, 1, 0, 0xF);
    if (Args.AllValuesValid(1) && Args[1].BankOk) {
        control_.GoExe(static_cast<uint32_t>(Args.ValueOf(1)), static_cast<uint8_t>(Args.BankOf(1)));
        return;
    }
    Refuse(t::kGoUsage, {{!Args[1].ValueOk, t::kBadGotoAddress}, {!Args[1].BankOk, t::kBadBankNumber}});
}

void DebugConsole::Rst() {
    Args[0].ValueOk = Args.ArgCount == 1;
    Args.ParseHexValue(1, "0", 2, 0, 7);
    if (!Args.AllValuesValid(1)) {
        Refuse(t::kRstUsage, {{!Args[1].ValueOk, t::kBadRstNumber}});
        return;
    }
    PushPC(m_);
    const std::string& bankText = m_.Goto.Bank;
    const int bank = IsHexText(bankText, 1) ? static_cast<int>(HexTextToValue(bankText, 1)) : 0;
    control_.GoExe(static_cast<uint32_t>(Args.ValueOf(1) * 8), static_cast<uint8_t>(bank));
}

// int, ai, ei, di: stub 0 is the NMI, whose request the console sets and clears directly
// and which is always enabled.
void DebugConsole::StubCommand(const char* usage, bool isRequest, bool on) {
    Args[0].ValueOk = Args.ArgCount == 1;
    Args.ParseHexValue(1, "0", 2, 0, 0x3F);
    if (!Args.AllValuesValid(1)) {
        Refuse(usage, {{!Args[1].ValueOk, t::kBadStub}});
        return;
    }
    const int stub = Args.ValueOf(1);
    if (isRequest) {
        if (stub == 0) {
            m_.Ints.SetPending(0, on);
        } else {
            SetInterruptRequest(m_.Ints, stub, on);
        }
    } else if (stub != 0) {
        SetInterruptEnable(m_.Ints, stub, on);
    }
}

void DebugConsole::Interrupt() { StubCommand(t::kIntUsage, true, true); }
void DebugConsole::AckInterrupt() { StubCommand(t::kAiUsage, true, false); }
void DebugConsole::EnableInterrupt() { StubCommand(t::kEiUsage, false, true); }
void DebugConsole::DisableInterrupt() { StubCommand(t::kDiUsage, false, false); }

void DebugConsole::SetVector() {
    Args[0].ValueOk = Args.ArgCount <= 2;
    Args.ParseHexValue(1, "0", 2, 0, 0x3F);
    // An omitted vector takes this text, which is no two-digit number: refused.
    Args.ParseHexValue(2, "0x66", 2, 0, 0xFF);
    if (!Args.AllValuesValid(2)) {
        Refuse(t::kSvUsage, {{!Args[1].ValueOk, t::kBadStub}, {!Args[2].ValueOk, t::kBadVector}});
        return;
    }
    m_.Ints.InterruptStubs[static_cast<std::size_t>(Args.ValueOf(1))].Vector = static_cast<uint8_t>(Args.ValueOf(2));
}

void DebugConsole::Map() {
    Args[0].ValueOk = Args.ArgCount == 1;
    Args.ParseHexValue(1, "0", 1, 0, 0xF, kAnySymbolBank);
    if (!Args.AllValuesValid(1)) {
        Refuse(t::kMapUsage, {{!Args[1].ValueOk, t::kBadBankNumber}});
        return;
    }
    const int bank = Args.ValueOf(1);
    PrintLine();
    std::string heading = "     ";
    // Appended, not " " + a text, which draws a false -Wrestrict from GCC 12 at -O3.
    for (int c = 0; c < 16; ++c) heading.append(" ").append(HexPlain(c)).append(" ");
    PrintLine({heading});
    for (int page = 0; page < 256; ++page) {
        if (page % 16 == 0) {
            PrintLine();
            PrintText({" ", HexPlain(page / 16), " - "});
        }
        PrintText({HexByte(m_.Mem.MemoryAttribute(bank, static_cast<uint32_t>(page) << 8)), " "});
    }
    PrintLine();
}

void DebugConsole::RomRam() {
    Args[0].ValueOk = Args.ArgCount == 1;
    Args.ParseHexValue(1, std::nullopt, 2, 0, 0xFF, kAnySymbolBank);
    Args.ParseHexBank(1, "0", 1, 0, 0xF);
    if (!Args.AllValuesValid(1) || !Args[1].BankOk) {
        Refuse(t::kRomUsage, {{!Args[1].ValueOk, t::kBadPage}, {!Args[1].BankOk, t::kBadBankNumber}});
        return;
    }
    const uint8_t attribute = Word() == "rom" ? 1 : 0;
    m_.Mem.SetMemoryAttribute(Args.BankOf(1), static_cast<uint32_t>(Args.ValueOf(1)) << 8, attribute);
}

void DebugConsole::Bank() {
    Args[0].ValueOk = Args.ArgCount <= 1;
    Args.ParseHexValue(1, "0", 1, 0, 0xF, kAnySymbolBank);
    if (!Args.AllValuesValid(1)) {
        PrintLine({t::kBadBankNumber});
        return;
    }
    SetDefaultBanks(static_cast<uint8_t>(Args.ValueOf(1)));
}

void DebugConsole::In() {
    Args[0].ValueOk = Args.ArgCount == 1;
    Args.ParseHexValue(1, std::nullopt, 2, 0, 0xFF, kAnySymbolBank);
    if (!Args.AllValuesValid(1)) {
        Refuse(t::kInUsage, {{!Args[1].ValueOk, t::kBadPort}});
        return;
    }
    const uint8_t value = InPort(m_, static_cast<uint8_t>(Args.ValueOf(1)));
    PrintLine({" ", HexByte(value)});
}

void DebugConsole::Out() {
    const int count = Args.ArgCount;
    Args[0].ValueOk = count >= 2 && count <= 20;
    Args.ParseHexValue(1, std::nullopt, 2, 0, 0xFF, kAnySymbolBank);
    for (int i = 2; i <= count; ++i) Args.ParseHexValue(i, std::nullopt, 2, 0, 0xFF, kAnySymbolBank);
    if (Args.AllValuesValid(std::max(count, 1))) {
        const auto port = static_cast<uint8_t>(Args.ValueOf(1));
        for (int i = 2; i <= count; ++i) OutPort(m_, port, static_cast<uint8_t>(Args.ValueOf(i)));
        return;
    }
    PrintLine({t::kOutUsage});
    if (!Args[1].ValueOk) PrintText({t::kBadPort, Suffix()});
    for (int i = 2; i <= count; ++i)
        if (!Args[i].ValueOk) PrintLine({t::kBadOutputValue, std::to_string(i), t::kBadOutputValueEnd, Suffix()});
}

void DebugConsole::Outs() {
    const int count = Args.ArgCount;
    Args[0].ValueOk = count >= 2 && count <= 20;
    Args.ParseHexValue(1, std::nullopt, 2, 0, 0xFF, kAnySymbolBank);
    Args[2].ValueOk = !Args[2].ValueText.empty();
    if (!Args.AllValuesValid(2)) {
        Refuse(t::kOutsUsage, {{!Args[1].ValueOk, t::kBadPort}, {!Args[2].ValueOk, t::kBadOutputString, false}});
        return;
    }
    const auto port = static_cast<uint8_t>(Args.ValueOf(1));
    for (int i = 2; i <= count; ++i) {
        if (i > 2) OutPort(m_, port, ' ');
        for (char c : Args[i].ValueText) OutPort(m_, port, static_cast<uint8_t>(c));
    }
}

void DebugConsole::BankCompare() {
    Args[0].ValueOk = Args.ArgCount == 2;
    Args.ParseHexValue(1, std::nullopt, 1, 0, 0xF, kAnySymbolBank);
    Args.ParseHexValue(2, std::nullopt, 1, 0, 0xF, kAnySymbolBank);
    if (!Args.AllValuesValid(2)) {
        Refuse(t::kBankcUsage, {{!Args[1].ValueOk, t::kBadFirstBank}, {!Args[2].ValueOk, t::kBadSecondBank}}, true,
               false);
        return;
    }
    const int b1 = Args.ValueOf(1), b2 = Args.ValueOf(2);
    int differences = 0;
    for (uint32_t a = 0; a <= 0xFFFF; ++a) {
        const uint8_t x = m_.Mem.At(a, b1), y = m_.Mem.At(a, b2);
        if (x == y) continue;
        ++differences;
        PrintText({HexWord(static_cast<int32_t>(a)), "-", HexByte(x), "<>", HexByte(y)});
        if (differences % 6 == 0) {
            PrintLine();
        } else {
            PrintText({" "});
        }
    }
    PrintLine();
    PrintLine({t::kFininshed});
}

}  // namespace navo
