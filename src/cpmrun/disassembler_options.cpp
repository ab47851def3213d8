// The options of the disassembler and the memory image files: load and save memory images
// and definition files by extension, list and dump memory, create symbols. They act in
// command-line order after initialisation, before the program runs; messages go to
// standard error, listings and dumps to standard output. A file not loaded is reported with
// its cause and ends the run there (exit code 1), as a file that could not be written does
// (74); a file saved is reported once it is written.

#include <unistd.h>

#include <cstdio>
#include <string>

#include "core/file_kinds.h"
#include "core/host/input_opening.h"
#include "core/host/replacement_hold.h"
#include "core/memory_attributes_file.h"
#include "core/util/number_format.h"
#include "core/util/number_parse.h"
#include "core/util/text_filters.h"
#include "cpmrun/options.h"
#include "cpmrun/session.h"
#include "disassembler/data_definition_file.h"
#include "disassembler/disassembler.h"
#include "disassembler/memory_commands.h"
#include "disassembler/port_remap_file.h"

namespace navo::cpmrun {

namespace {

// Message boxes on standard error with their line breaks, answered Yes (treat as binary,
// load past the end of the bank); no progress window and no dialogs. The execution address
// is the machine's go-to address, as in navo. What a box says decides nothing: the loads and
// saves answer their outcome.
class StderrFileHost : public MemoryCommandHost {
public:
    MsgResult MessageBox(std::string_view text, std::string_view title, MsgButtons buttons, MsgIcon) override {
        const std::string lines = LineBreaksToNewlines(text);
        std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(title.size()), title.data(), lines.c_str());
        return buttons == MsgButtons::YesNo ? MsgResult::Yes : MsgResult::Ok;
    }
    void ShowProgress(std::string_view) override {}
    void SetProgressRange(int32_t, int32_t) override {}
    void SetProgressValue(int32_t) override {}
    void CloseProgress() override {}
    void Yield() override {}
    std::string GetFileName(std::string_view, std::string_view) override { return {}; }
    bool ShowLoadSave(bool, std::string_view, LoadSaveValues&) override { return true; }
    void RefreshDisplay() override {}
};

struct DisassemblerRun {
    explicit DisassemblerRun(Session& s)
        : Dis(s.System.Disasm), Values(s.System.LoadSave),
          Commands(s.M, Dis, s.Io.Router, Host, Values) {}
    Disassembler& Dis;  // the machine's
    LoadSaveValues& Values;  // the machine's, from the main settings
    StderrFileHost Host;
    MemoryCommands Commands;
    bool AsROM = false;
};

// An address of 1 to 4 hex digits with an optional "/B" bank of one hex digit.
bool ParseAddress(const std::string& text, int32_t& address, int& bank) {
    const std::size_t slash = text.find('/');
    const std::string a = text.substr(0, slash);
    if (!IsHexText(a, 4)) return false;
    address = static_cast<int32_t>(HexTextToValue(a, 4));
    if (slash == std::string::npos) return true;
    const std::string b = text.substr(slash + 1);
    if (!IsHexText(b, 1)) return false;
    bank = static_cast<int>(HexTextToValue(b, 1));
    return true;
}

enum class Kind { Memory, DataDefinition, PortRemap, Attributes };
Kind KindOf(const std::string& file) {
    if (KindEndings({"DAD"}).Accepts(file)) return Kind::DataDefinition;
    if (KindEndings({"IOREMAPFILES"}).Accepts(file)) return Kind::PortRemap;
    if (KindEndings({"RWE"}).Accepts(file)) return Kind::Attributes;
    return Kind::Memory;
}

// Why a file the memory image readers found missing cannot be read, as the host says it
// (": No such file or directory"), which they leave unsaid; "" once it can be.
std::string MissingCause(const std::string& file) {
    const OpenedInput in = OpenForReading(file, InputKinds::Regular);
    if (in.Fd >= 0) ::close(in.Fd);
    return in.Fd >= 0 ? "" : ": " + in.Cause;
}

bool Load(Session& s, DisassemblerRun& d, const std::string& file) {
    bool ok = true;
    std::string why;  // beside the message, where the reader told nothing
    switch (KindOf(file)) {
        case Kind::DataDefinition:
            ok = LoadDataAreaFile(d.Dis.Areas, d.Host, file, 0, true);
            break;
        case Kind::PortRemap:
            ok = ReadIORemapFile(s.Io.Router, d.Host, file);
            break;
        case Kind::Attributes:
            ok = LoadMemoryAttributes(s.M.Mem, s.Host, file);
            break;
        case Kind::Memory: {
            const LoadOutcome outcome = d.Commands.LoadMemoryFileNamed(file, d.AsROM);
            ok = outcome == LoadOutcome::Loaded;
            if (outcome == LoadOutcome::Missing) why = MissingCause(file);
            break;
        }
    }
    if (ok) {
        std::fprintf(stderr, "loaded %s\n", file.c_str());
    } else {
        std::fprintf(stderr, "%s was not loaded%s\n", file.c_str(), why.c_str());
        s.Outcome.StepFailed();  // the steps after it would work on what is not there
    }
    return true;
}

bool Save(Session& s, DisassemblerRun& d, const std::string& file) {
    bool ok = true;
    switch (KindOf(file)) {
        case Kind::DataDefinition:
            ok = SaveDataAreaFile(d.Dis.Areas, d.Host, file);
            break;
        case Kind::PortRemap:
            ok = WriteIORemapFile(s.Io.Router, s.M.InstructionSet, d.Host, file);
            break;
        case Kind::Attributes:
            ok = SaveMemoryAttributes(s.M.Mem, s.Host, file);
            break;
        case Kind::Memory:
            ok = d.Commands.SaveMemoryFileNamed(file);
            break;
    }
    if (ok) {
        // Before the guest starts the file is only made ready: "saved" once it is written,
        // never for a run refused before its guest starts.
        auto saved = [file] { std::fprintf(stderr, "saved %s\n", file.c_str()); };
        ReplacementHold* const hold = ReplacementHold::Active();
        if (hold == nullptr || !hold->WhenWritten(file, saved)) saved();
    } else {
        s.OutputFailed(file);  // the writer's message is on standard error
    }
    return true;
}

}  // namespace

void AddDisassemblerOptions(OptionTable& table, Session& session) {
    DisassemblerRun& d = session.Own<DisassemblerRun>(session);

    table.Add({"--no-run", "", kNoFile, "do not run a program",
               [](Session& s, const std::vector<std::string>&) {
                   s.RunGuest = false;
                   return std::string();
               }});
    table.Add({"--load-address", "A[/B]", kNoFile,
               "load address and bank (hex) of binary images (default: the stored ones, 100/0 in a fresh profile)",
               [&d](Session& s, const std::vector<std::string>& a) {
                   int32_t address = 0;
                   int bank = -1;  // none given: the bank stays the stored one
                   if (!ParseAddress(a[0], address, bank)) return std::string("hex address, optional /bank 0 to F");
                   s.InitSteps.push_back([&d, address, bank](Session&) {
                       d.Values.LoadAddress = address;
                       if (bank >= 0) d.Values.LoadBank = static_cast<uint8_t>(bank);
                       return true;
                   });
                   return std::string();
               }});
    table.Add({"--rom", "", kNoFile, "the loads that follow mark their pages write-protected",
               [&d](Session& s, const std::vector<std::string>&) {
                   s.InitSteps.push_back([&d](Session&) {
                       d.AsROM = true;
                       return true;
                   });
                   return std::string();
               }});
    table.Add({"--load", "FILE", InputFile(),
               "load by extension: .hex .ihx .mx .ent, .dad .iom .iomap .rwe, else binary",
               [&d](Session& s, const std::vector<std::string>& a) {
                   s.InitSteps.push_back([&d, file = a[0]](Session& s) { return Load(s, d, file); });
                   return std::string();
               }});
    table.Add({"--exec-address", "A[/B]", kNoFile,
               "the go-to address and bank (hex): the hex and S-record writers end with it, the console's go "
               "starts there (default: the stored ones; a loaded file's execution address replaces the address)",
               [](Session& s, const std::vector<std::string>& a) {
                   int32_t address = 0;
                   int bank = 0;
                   if (!ParseAddress(a[0], address, bank)) return std::string("hex address, optional /bank 0 to F");
                   // The texts as typed, as the front panel's fields take them; without "/B" the
                   // bank stays.
                   const std::size_t slash = a[0].find('/');
                   s.InitSteps.push_back([text = a[0], slash](Session& s) {
                       s.M.Goto.Address = text.substr(0, slash);
                       if (slash != std::string::npos) s.M.Goto.Bank = text.substr(slash + 1);
                       return true;
                   });
                   return std::string();
               }});
    table.Add({"--create-symbols", "", kNoFile, "run the five symbol passes over the range the last load wrote",
               [&d](Session& s, const std::vector<std::string>&) {
                   s.InitSteps.push_back([&d](Session& s) {
                       d.Dis.CreateSymbolsSequence(s.M.LoadedLowAddress, s.M.LoadedHighAddress, d.Values.LoadBank,
                                                   [] {});
                       std::fprintf(stderr, "%d symbols\n", d.Dis.Symbols.SymbolCount());
                       return true;
                   });
                   return std::string();
               }});
    table.Add({"--intel", "", kNoFile, "list Intel-style lines (default: the stored style, Zilog in a fresh profile)",
               [&d](Session& s, const std::vector<std::string>&) {
                   s.InitSteps.push_back([&d](Session&) {
                       d.Dis.UseZilogMnemonics = false;
                       return true;
                   });
                   return std::string();
               }});
    table.Add({"--save", "FILE [START[/B] END]", OutputFile(kAnyEnding),
               "save by extension (.hex .ihx .mx .bin .com .dasm .dlst .dump, .dad .iom .rwe); "
               "default range: the last load's",
               [&d](Session& s, const std::vector<std::string>& a) {
                   int32_t start = -1, end = -1;
                   int bank = -1;
                   if (a.size() == 3) {
                       int ignored = 0;
                       if (!ParseAddress(a[1], start, bank) || !ParseAddress(a[2], end, ignored) || end < start)
                           return std::string("START[/B] END: hex, END not below START");
                   }
                   s.InitSteps.push_back([&d, file = a[0], start, end, bank](Session& s) {
                       if (start >= 0) {
                           d.Values.SaveAddress = start;
                           d.Values.SaveEnd = end;
                       }
                       if (bank >= 0) d.Values.SaveBank = static_cast<uint8_t>(bank);
                       d.Values.SaveSize = d.Values.SaveEnd - d.Values.SaveAddress + 1;
                       if (KindOf(file) == Kind::Memory && d.Values.SaveSize < 1) {
                           std::fprintf(stderr, "%s: no range to save\n", file.c_str());
                           s.Outcome.StepFailed();
                           return true;
                       }
                       return Save(s, d, file);
                   });
                   return std::string();
               },
               [](const std::string& word) {
                   int32_t address = 0;
                   int bank = 0;
                   return ParseAddress(word, address, bank);
               }});
    table.Add({"--list", "START[/B] COUNT", kNoFile,
               "print COUNT disassembled lines from START: address, two blanks, line",
               [&d](Session& s, const std::vector<std::string>& a) {
                   int32_t start = 0;
                   int bank = 0;
                   uint64_t count = 0;
                   if (!ParseAddress(a[0], start, bank) || !ParseUnsigned(a[1], 65536, count))
                       return std::string("hex START[/B], decimal COUNT up to 65536");
                   s.InitSteps.push_back([&d, start, bank, count](Session& s) {
                       int32_t address = start;
                       for (uint64_t i = 0; i < count; ++i) {
                           const std::string line = d.Dis.DisassembleInstruction(address, -1, bank);
                           s.Out.Write(HexWord(address) + "  " + line + "\n");
                           address = d.Dis.NextAddress;
                       }
                       return true;
                   });
                   return std::string();
               }});
    table.Add({"--dump", "START[/B] END", kNoFile, "print the hex dump of START to END",
               [&d](Session& s, const std::vector<std::string>& a) {
                   int32_t start = 0, end = 0;
                   int bank = 0, ignored = 0;
                   if (!ParseAddress(a[0], start, bank) || !ParseAddress(a[1], end, ignored) || end < start)
                       return std::string("hex START[/B] END, END not below START");
                   s.InitSteps.push_back([start, end, bank](Session& s) {
                       for (int32_t address = start; address <= end; address += 16)
                           s.Out.Write(DumpLine(s.M.Mem, address, std::min(16, end - address + 1), bank) + "\n");
                       return true;
                   });
                   return std::string();
               }});
}

}  // namespace navo::cpmrun
