// The debug console without its window: the screen text, the key handling that turns the
// line after the last prompt "»" into a command word and its arguments, the two byte-edit
// modes, the command state (remembered banks, where list and dump go on, the find
// criteria) and the 45 command groups of the console's language. Output goes only to the
// screen; the machine is reached directly and through MachineControl.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/machine.h"
#include "debugger/console_args.h"
#include "debugger/machine_control.h"
#include "debugger/memory_search.h"
#include "debugger/rich_text.h"
#include "disassembler/disassembler.h"

namespace navo {

class DebugConsole {
public:
    DebugConsole(Machine& m, Disassembler& dis, MachineControl& control);
    DebugConsole(const DebugConsole&) = delete;
    DebugConsole& operator=(const DebugConsole&) = delete;

    // The window's load: the state set to its first values, the default banks 0, the first
    // prompt on the screen, the flags cleared.
    void Load();

    // What became of a character key.
    enum class KeyResult {
        Consumed,   // the console acted on it (or turned it into an abort request)
        Typed,      // the screen took it as typed, at the end of the text
        Clipboard,  // Ctrl+C, Ctrl+V or Ctrl+X: the window copies, pastes or cuts
    };
    // A key with a character code (0 to 255, the screen's code page).
    KeyResult KeyPress(int code);
    // Types each character of the line, then presses Enter.
    void TypeLine(std::string_view line);

    // A pasted text (screen code page), typed as the keys would type it: its characters go
    // to the end of the screen (control characters other than tab left out; an edit mode
    // takes them one by one), and each line end, CR LF, LF or CR, runs the line before it as
    // Enter does, in order; a last line without one waits for Enter. A paste still being
    // typed ends first (the window holds a new paste, as every key, until the one going in
    // is whole). TypePasted types it a piece at a time.
    void Paste(std::string text);
    // Types the next piece of the paste: up to `limit` characters of a line, or a line end
    // (its command run). False once all of it is typed; nothing while a command runs.
    bool TypePasted(std::size_t limit);
    bool Pasting() const { return pasteAt_ < paste_.size(); }
    // The rest of the paste is not typed.
    void EndPaste();

    // Output of the commands: the pieces, then CR LF (PrintLine) or nothing (PrintText).
    void PrintLine(std::initializer_list<std::string_view> pieces = {});
    void PrintText(std::initializer_list<std::string_view> pieces);
    // Drops the first 999 characters of a screen longer than 32000, then puts the caret
    // at the end.
    void TrimScreenText();
    void SetDefaultBanks(uint8_t bank);

    // A key typed while a command runs, or the window closed then: the command stops early.
    void RequestAbort() { AbortFlag() = true; }
    // "Dump MOD 16".
    void ToggleDumpMod16() { DumpMod16 = !DumpMod16; }

    RichText Screen;
    ConsoleArgs Args;
    std::string CommandLine;
    bool CommandRunning = false;
    bool EditModeActive = false;
    std::string EditMode;  // "hm" or "om"
    std::string SymbolSuffix;
    bool DumpMod16 = true;

    int32_t ListNextAddress = 0;
    int32_t ListCount = 16;
    int32_t DumpNextAddress = 0;
    int32_t DumpSize = 256;
    int32_t LastFoundAddress = -1;
    int32_t LastFindStart = 0;
    int32_t LastFindEnd = 0xFFFF;
    int32_t LastFindCriterion = 0;
    std::array<FindCriterion, 16> FindCriteria;

    uint8_t ListBank = 0, DumpBank = 0, ExamineBank = 0, MemoryBank = 0, FillBank = 0;
    uint8_t CompareSourceBank = 0, CompareDestinationBank = 0, MoveSourceBank = 0, MoveDestinationBank = 0;
    uint8_t FindBank = 0, SymbolBank = 0, DataBank = 0;

    // The byte-edit mode's digits and where it writes.
    int32_t HexDigitCount = 0, HexDigitValue = 0, OctDigitCount = 0, OctDigitValue = 0;
    int32_t EditAddress = 0;
    uint8_t EditBank = 0;

private:
    using Command = void (DebugConsole::*)();
    struct CommandGroup {
        std::string_view Words;  // blank-separated, in the order tested
        Command Run;
    };
    static const std::array<CommandGroup, 45> kCommands;

    bool& AbortFlag() { return dis_.ConsoleAbortFlag; }
    void PassOn(int code);
    // Characters typed at the end of the screen, as PassOn types them one by one.
    void TypeText(std::string_view text);
    void Enter();
    void Dispatch(const std::string& word);
    void EditKey(int code, KeyResult& result);
    void PrintEditLine();
    void RefreshDisplayIfOpen();
    void Prompt();
    std::string Word() const;  // the command word, lower case
    std::string_view Suffix() const { return SymbolSuffix; }
    // The usage line, then the pieces of the failed records, then a line end: the answer
    // of most commands to rejected arguments.
    struct Piece {
        bool Failed;
        const char* Text;
        bool WithSuffix = true;
    };
    void Refuse(std::string_view usage, std::initializer_list<Piece> pieces, bool usageLineEnd = true,
                bool closingLineEnd = true);

    // The commands: help, reset and forms here (debug_console.cpp); the others grouped by
    // what they act on, a file each (console_machine_commands.cpp, console_memory_commands.cpp, ...).
    void Help();
    void Reset();
    void Forms();
    void Go();
    void Rst();
    void Interrupt();
    void SetVector();
    void AckInterrupt();
    void EnableInterrupt();
    void DisableInterrupt();
    void Map();
    void RomRam();
    void Bank();
    void In();
    void Out();
    void Outs();
    void BankCompare();
    void List();
    void Memory();
    void Examine();
    void Find();
    void DefineFindCriteria();
    void BlockFill();
    void BlockCompare();
    void BlockMove();
    void Dump();
    void ShowZ80();
    void Show8080();
    void ShowZ80Alternate();
    void ShowZ80All();
    void Show8085();
    void ProgramRst();
    void SaveDataDefinitions();
    void LoadDataDefinitions();
    void AddDataDefinitions();
    void DataProgram();
    void Equates();
    void Equ();
    void Undefine();
    void Symbol();
    void AddSymbol();
    void DeleteSymbol();
    void FindSymbolReference();
    void CreateSymbols();
    void ClearSymbols();

    // A request (int, ai) or an enable (ei, di) of the stub in argument 1.
    void StubCommand(const char* usage, bool isRequest, bool on);
    void ListCriterion(int n);
    void ListDataAreasOfBank(uint8_t bank);
    void ListAllDataAreas(const char* heading);
    void ListRstCounts();
    void LoadDataFile(bool replace);
    void PrintValueList(int32_t value);
    std::string MainRegisterLine(bool withIndex);
    std::string AlternateRegisterLine();

    Machine& m_;
    Disassembler& dis_;
    MachineControl& control_;
    std::string paste_;        // the text being pasted
    std::size_t pasteAt_ = 0;  // how much of it is typed
};

}  // namespace navo
