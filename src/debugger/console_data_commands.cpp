// The console's data-area and RST commands: prst shows or sets the RST parameter counts,
// data and prog mark ranges of a bank or list its areas, sdad, ldad and adad save, load and
// add data definition files.

#include "core/util/number_format.h"
#include "debugger/console_texts.h"
#include "debugger/debug_console.h"
#include "disassembler/data_definition_file.h"

namespace navo {

namespace t = console_texts;

namespace {

// What the data definition reader and writer ask of the program: message boxes through
// the machine's host; no progress window.
class ConsoleFileHost : public MemoryFileHost {
public:
    ConsoleFileHost(Platform& host, MachineControl& control) : host_(host), control_(control) {}
    MsgResult MessageBox(std::string_view text, std::string_view title, MsgButtons buttons, MsgIcon icon) override {
        return host_.MessageBox(text, title, buttons, icon);
    }
    void ShowProgress(std::string_view) override {}
    void SetProgressRange(int32_t, int32_t) override {}
    void SetProgressValue(int32_t) override {}
    void CloseProgress() override {}
    void Yield() override { control_.Yield(); }

private:
    Platform& host_;
    MachineControl& control_;
};

std::string RstLine(int n, uint8_t count) {
    return "RST " + HexPlain(n) + " - Skip " + HexByte(count) + "h parameter bytes";
}

std::string AreaLine(const DataAreaRecord& a, bool withBank) {
    std::string line = "  Start=" + HexWord(a.Start) + "  End=" + HexWord(a.End);
    if (withBank) line += "  Bank=" + HexPlain(a.Bank);
    return line;
}

}  // namespace

void DebugConsole::ListRstCounts() {
    for (int n = 0; n < 8; ++n) PrintLine({RstLine(n, dis_.Areas.RSTParameterTable[static_cast<std::size_t>(n)])});
}

void DebugConsole::ListDataAreasOfBank(uint8_t bank) {
    PrintLine({t::kBankHeading, HexPlain(bank)});
    for (const DataAreaRecord& a : dis_.Areas.DataAreaTable)
        if (a.Bank == bank) PrintLine({AreaLine(a, false)});
    PrintLine();
}

void DebugConsole::ListAllDataAreas(const char* heading) {
    PrintLine({heading});
    for (const DataAreaRecord& a : dis_.Areas.DataAreaTable) PrintLine({AreaLine(a, true)});
    PrintLine();
}

void DebugConsole::ProgramRst() {
    Args[0].ValueOk = Args.ArgCount <= 2;
    Args.ParseHexValue(1, std::nullopt, 1, 0, 7, kAnySymbolBank);
    Args.ParseHexValue(2, "0", 2, 0, 0xFF, kAnySymbolBank);
    if (Args.ArgCount == 0) {
        ListRstCounts();
        return;
    }
    if (!Args.AllValuesValid(2)) {
        Refuse(t::kPrstUsage, {{!Args[1].ValueOk, t::kBadRestart}, {!Args[2].ValueOk, t::kBadSkip}});
        return;
    }
    const int n = Args.ValueOf(1);
    dis_.Areas.RSTParameterTable[static_cast<std::size_t>(n)] = static_cast<uint8_t>(Args.ValueOf(2));
    PrintLine({RstLine(n, dis_.Areas.RSTParameterTable[static_cast<std::size_t>(n)])});
}

void DebugConsole::SaveDataDefinitions() {
    const std::string name = control_.GetFileName("", "Save", "dad", "Default");
    if (!name.empty()) {
        ConsoleFileHost host(m_.Host, control_);
        SaveDataAreaFile(dis_.Areas, host, name);
    }
    ListAllDataAreas(t::kSavedHeading);
}

void DebugConsole::LoadDataFile(bool replace) {
    const std::string name = control_.GetFileName("", "open", "dad", "Default");
    if (!name.empty()) {
        // The file is read whole before the tables change; a refused one leaves them.
        ConsoleFileHost host(m_.Host, control_);
        LoadDataAreaFile(dis_.Areas, host, name, 0, replace);
    }
    ListRstCounts();
    PrintLine();
    ListAllDataAreas(t::kAllBanksHeading);
}

void DebugConsole::LoadDataDefinitions() { LoadDataFile(true); }
void DebugConsole::AddDataDefinitions() { LoadDataFile(false); }

void DebugConsole::DataProgram() {
    if (Args.ArgCount == 0) {
        ListDataAreasOfBank(DataBank);
        return;
    }
    Args[0].ValueOk = Args.ArgCount == 2;
    const std::string bank = HexPlain(DataBank);
    Args.ParseHexValue(1, std::nullopt, 4, 0, 0xFFFF, kAnySymbolBank);
    Args.ParseHexValue(2, std::nullopt, 4, 0, 0xFFFF, kAnySymbolBank);
    Args.ParseHexBank(1, bank, 1, 0, 0xF);
    if (!Args.AllValuesValid(2) || !Args[1].BankOk) {
        Refuse(t::kDataUsage, {{!Args[1].ValueOk, t::kBadStartAddress},
                               {!Args[2].ValueOk, t::kBadEndAddress},
                               {!Args[1].BankOk, t::kBadBank}});
        return;
    }
    const std::string word = Word();
    const uint8_t isData = word == "data" || word == "dat" ? 1 : 0;
    const auto b = static_cast<uint8_t>(Args.BankOf(1));
    if (!dis_.Areas.SetDataArea(isData, static_cast<uint16_t>(Args.ValueOf(1)), static_cast<uint16_t>(Args.ValueOf(2)),
                                b)) {
        // The table would overflow: nothing was changed.
        PrintLine({t::kDataChangeError});
        return;
    }
    ListDataAreasOfBank(b);
    DataBank = b;
}

}  // namespace navo
