/*
 * Turns key presses into console commands and their output into screen text. The screen is also
 * the input line: typed keys are inserted after the last prompt, and Enter takes the text from
 * there, splits it into Args and runs the first command group that holds its first word.
 * CommandRunning guards the whole path, so a key that arrives while a command yields just raises
 * the abort flag. A command may leave a byte-edit mode active; keys then go to EditKey, which
 * writes memory, until another key ends the mode. Pasted text is fed in by repeated calls and
 * waits while a command runs.
 */
#include "debugger/debug_console.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "core/util/join.h"
#include "core/util/number_format.h"
#include "core/util/text_filters.h"
#include "debugger/console_texts.h"

namespace navo {

namespace t = console_texts;

namespace {

// Text beyond this length is cut from the front in blocks of kScreenDrop characters. A screen of
// 32001 shrinks to 31002, so short prints do not cause a cut each time.
constexpr int kScreenLimit = 32000;
constexpr int kScreenDrop = 999;
// The codes that Ctrl+letter gives are the letter's place in the alphabet: C is 3, V is 22, X is
// 24.
constexpr int kCtrlC = 3, kBackspace = 8, kTab = 9, kLineFeed = 10, kEnter = 13, kCtrlV = 22, kCtrlX = 24;

bool IsClipboardKey(int code) { return code == kCtrlC || code == kCtrlV || code == kCtrlX; }

}  // namespace

// The command words in the order they are tested; the first group that holds the word runs.
const std::array<DebugConsole::CommandGroup, 45> DebugConsole::kCommands = {{
    {"h ? help", &DebugConsole::Help},
    {"reset", &DebugConsole::Reset},
    {"go g goto", &DebugConsole::Go},
    {"rst", &DebugConsole::Rst},
    {"int interrupt gi", &DebugConsole::Interrupt},
    {"sv siv setinterruptvector setintvec", &DebugConsole::SetVector},
    {"ai ack ackinterrupt", &DebugConsole::AckInterrupt},
    {"ei eint enableinterrupt", &DebugConsole::EnableInterrupt},
    {"di dint disableinterrupt", &DebugConsole::DisableInterrupt},
    {"map", &DebugConsole::Map},
    {"rom ram", &DebugConsole::RomRam},
    {"bank", &DebugConsole::Bank},
    {"i in", &DebugConsole::In},
    {"o out", &DebugConsole::Out},
    {"outs", &DebugConsole::Outs},
    {"bankc bankcompare", &DebugConsole::BankCompare},
    {"list l l0 l1 l2 l3 l4 l5 l6 l7 l8 l9 la lb lc ld le lf", &DebugConsole::List},
    {"m memory om oms", &DebugConsole::Memory},
    {"e examine hm hms", &DebugConsole::Examine},
    {"f find", &DebugConsole::Find},
    {"definefindcriteria dfc", &DebugConsole::DefineFindCriteria},
    {"bf bs blockfill blockset", &DebugConsole::BlockFill},
    {"bc blockcompare", &DebugConsole::BlockCompare},
    {"bm blockmove", &DebugConsole::BlockMove},
    {"dump d d0 d1 d2 d3 d4 d5 d6 d7 d8 d9 da db dc dd de df", &DebugConsole::Dump},
    {"z", &DebugConsole::ShowZ80},
    {"r", &DebugConsole::Show8080},
    {"z'", &DebugConsole::ShowZ80Alternate},
    {"za", &DebugConsole::ShowZ80All},
    {"85", &DebugConsole::Show8085},
    {"programrst prst", &DebugConsole::ProgramRst},
    {"sdad savedatadef savedatadefinitions", &DebugConsole::SaveDataDefinitions},
    {"ldad loaddatadef loaddd loaddatadefinitions", &DebugConsole::LoadDataDefinitions},
    {"adad adddatadef adddd adddatadefinitions", &DebugConsole::AddDataDefinitions},
    {"data prog program pgm dat code", &DebugConsole::DataProgram},
    {"equates", &DebugConsole::Equates},
    {"equ", &DebugConsole::Equ},
    {"undefine undef", &DebugConsole::Undefine},
    {"sym symbol symbols", &DebugConsole::Symbol},
    {"add add8 add16 addlbl adddisp addx", &DebugConsole::AddSymbol},
    {"delete del", &DebugConsole::DeleteSymbol},
    {"findsymbolreference fsr ss", &DebugConsole::FindSymbolReference},
    {"createsymbols cs", &DebugConsole::CreateSymbols},
    {"clearsymbols", &DebugConsole::ClearSymbols},
    {"forms", &DebugConsole::Forms},
}};

DebugConsole::DebugConsole(Machine& m, Disassembler& dis, MachineControl& control)
    : Args(dis.Symbols), m_(m), dis_(dis), control_(control) {}

// Resets the command defaults and writes the first prompt. The prompt is inserted directly because
// Prompt() would put a line break before it.
void DebugConsole::Load() {
    CommandLine.clear();
    CommandRunning = false;
    EditModeActive = false;
    EditMode.clear();
    DumpMod16 = true;
    ListNextAddress = 0;
    ListCount = 16;
    DumpNextAddress = 0;
    DumpSize = 256;
    // -1 stands for no find so far, because 0 is a valid address.
    LastFoundAddress = -1;
    LastFindStart = 0;
    LastFindEnd = 0xFFFF;
    LastFindCriterion = 0;
    FindCriteria = {};
    HexDigitCount = HexDigitValue = OctDigitCount = OctDigitValue = 0;
    SetDefaultBanks(0);
    Screen.CaretToEnd();
    Screen.Insert(std::string(1, t::kPrompt));
    EditModeActive = false;
    AbortFlag() = false;
    CommandRunning = false;
}

// The commands keep separate default banks, so one can move to another bank without taking the
// others along. This sets them all alike; a new default bank has to be added here.
void DebugConsole::SetDefaultBanks(uint8_t bank) {
    ListBank = DumpBank = ExamineBank = MemoryBank = FillBank = bank;
    CompareSourceBank = CompareDestinationBank = MoveSourceBank = MoveDestinationBank = bank;
    FindBank = SymbolBank = DataBank = bank;
}

// Runs before the insert, so the screen may exceed the limit by the text just printed until the
// next call. One call drops one block at most. The caret ends up behind the text, where the print
// methods insert.
void DebugConsole::TrimScreenText() {
    if (Screen.Length() > kScreenLimit) {
        Screen.Select(0, kScreenDrop);
        Screen.ReplaceSelection("");
    }
    Screen.CaretToEnd();
}

void DebugConsole::PrintText(std::initializer_list<std::string_view> pieces) {
    TrimScreenText();
    Screen.Insert(Join(pieces));
}

void DebugConsole::PrintLine(std::initializer_list<std::string_view> pieces) {
    TrimScreenText();
    Screen.Insert(Join(pieces) + t::kCrLf);
}

// The prompt character is more than decoration: Enter finds the command by searching back for it.
void DebugConsole::Prompt() {
    Screen.CaretToEnd();
    Screen.Insert(std::string(t::kCrLf) + t::kPrompt);
}

// CommandRunning is set for the whole handling of a key. A nested call therefore returns early and
// leaves the screen, Args and the edit state of the outer one alone. The result tells the caller
// whether the key was typed, consumed or is left to the clipboard.
DebugConsole::KeyResult DebugConsole::KeyPress(int code) {
    if (CommandRunning) {
        // A command waits in a yield: the key only asks it to stop.
        AbortFlag() = true;
        return KeyResult::Consumed;
    }
    CommandRunning = true;
    // Looked up again at each key, because symbols may have been loaded or cleared since the last
    // one.
    SymbolSuffix = dis_.Symbols.SymbolsLoaded ? t::kSymbolSuffix : "";
    // Clipboard keys leave the caret where it is, so that a selection survives for copy or cut.
    if (!IsClipboardKey(code)) Screen.CaretToEnd();
    KeyResult result = KeyResult::Consumed;
    if (code == kLineFeed) {
        EditModeActive = false;
        PassOn(code);
        result = KeyResult::Typed;
    } else if (code == kEnter) {
        Enter();
    } else if (EditModeActive) {
        EditKey(code, result);
    } else if (IsClipboardKey(code)) {
        result = KeyResult::Clipboard;
    } else {
        PassOn(code);
        result = KeyResult::Typed;
    }
    CommandRunning = false;
    return result;
}

void DebugConsole::TypeLine(std::string_view line) {
    // The cast keeps bytes above 7F positive; as negative codes PassOn would drop them.
    for (char c : line) KeyPress(static_cast<uint8_t>(c));
    KeyPress(kEnter);
}

// Replaces what is left of an earlier paste. Nothing is typed until TypePasted is called.
void DebugConsole::Paste(std::string text) {
    paste_ = std::move(text);
    pasteAt_ = 0;
}

void DebugConsole::EndPaste() {
    paste_.clear();
    paste_.shrink_to_fit();
    pasteAt_ = 0;
}

// One call handles either a line end or a piece of at most limit characters, and returns whether
// text remains. With limit 4, "dump 100" and CR LF and "z" becomes "dump", " 100", Enter and "z";
// the last is typed but not run. While a command runs nothing is taken, since a key would abort
// it.
bool DebugConsole::TypePasted(std::size_t limit) {
    if (!Pasting() || CommandRunning) return Pasting();
    const char first = paste_[pasteAt_];
    if (first == '\r' || first == '\n') {
        // CR LF counts as one line end, otherwise it would press Enter twice. The position moves
        // on before KeyPress because the command may run for long and yield.
        pasteAt_ += first == '\r' && pasteAt_ + 1 < paste_.size() && paste_[pasteAt_ + 1] == '\n' ? 2 : 1;
        KeyPress(kEnter);
    } else {
        // A missing line end gives npos, the largest value, so the other two bounds decide. A
        // limit of 0 is raised to 1 to keep the paste moving.
        const std::size_t end = std::min({paste_.find_first_of("\r\n", pasteAt_), paste_.size(),
                                          pasteAt_ + std::max<std::size_t>(limit, 1)});
        const std::string piece = paste_.substr(pasteAt_, end - pasteAt_);
        pasteAt_ = end;
        std::string typed;
        for (const char c : piece) {
            const auto code = static_cast<uint8_t>(c);
            if (code < 32 && code != kTab) continue;
            // In edit mode each character has to pass through EditKey. Outside it they are
            // gathered and inserted at once. If a character ends the mode midway, the rest is
            // gathered and still lands behind it.
            if (EditModeActive) {
                KeyPress(code);
            } else {
                typed.push_back(c);
            }
        }
        TypeText(typed);
    }
    if (Pasting()) return true;
    EndPaste();
    return false;
}

void DebugConsole::TypeText(std::string_view text) {
    if (text.empty()) return;
    Screen.CaretToEnd();
    Screen.Insert(text);
}

// Backspace removes the last character of the screen whatever it is, prompt included, and CR LF as
// a pair. Control codes other than backspace, line feed and tab are ignored.
void DebugConsole::PassOn(int code) {
    Screen.CaretToEnd();
    if (code == kBackspace) {
        const std::string& text = Screen.Text();
        const int n = Screen.Length();
        if (n == 0) return;
        // A line break goes as one.
        const int width = n >= 2 && text[static_cast<std::size_t>(n) - 2] == '\r' && text.back() == '\n' ? 2 : 1;
        Screen.Select(n - width, width);
        Screen.ReplaceSelection("");
    } else if (code == kLineFeed) {
        Screen.Insert(t::kCrLf);
    } else if (code == kTab || code >= 32) {
        Screen.Insert(std::string(1, static_cast<char>(code)));
    }
}

// Clears the abort flag first, so that a stop meant for an earlier command does not end this one.
// In edit mode Enter just leaves the mode.
void DebugConsole::Enter() {
    AbortFlag() = false;
    if (EditModeActive) {
        EditModeActive = false;
        Prompt();
        return;
    }
    const std::string& text = Screen.Text();
    const std::size_t prompt = text.rfind(t::kPrompt);
    // The line is copied before anything is inserted, since text refers to the screen's own
    // contents. Without a prompt the whole screen counts as the line.
    const std::string line = prompt == std::string::npos ? text : text.substr(prompt + 1);
    CommandLine = CollapseSpaces(TabsToSpaces(line));
    Args.Split(CommandLine);
    Screen.CaretToEnd();
    Screen.Insert(t::kCrLf);
    TrimScreenText();
    Dispatch(Word());
    // A command that started an edit mode has its edit line waiting for digits; the prompt follows
    // when the mode ends.
    if (!EditModeActive) Prompt();
}

std::string DebugConsole::Word() const {
    std::string word = Args[0].ValueText;
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return word;
}

// Compares whole words between blanks, so "d0" finds the dump group but "du" finds nothing. For
// the last word blank is npos and substr takes the rest. Commands that serve several words call
// Word() again to tell them apart.
void DebugConsole::Dispatch(const std::string& word) {
    if (!word.empty()) {
        for (const CommandGroup& g : kCommands) {
            std::string_view words = g.Words;
            while (!words.empty()) {
                const std::size_t blank = words.find(' ');
                if (words.substr(0, blank) == word) {
                    (this->*g.Run)();
                    return;
                }
                words = blank == std::string_view::npos ? std::string_view() : words.substr(blank + 1);
            }
        }
    }
    PrintLine({t::kUnknown});
}

// Prints the usage and then the text of each piece whose check failed, in the order given, so one
// refusal can name several bad arguments.
void DebugConsole::Refuse(std::string_view usage, std::initializer_list<Piece> pieces, bool usageLineEnd,
                          bool closingLineEnd) {
    if (usageLineEnd) {
        PrintLine({usage});
    } else {
        PrintText({usage});
    }
    for (const Piece& p : pieces)
        if (p.Failed) PrintText({p.Text, p.WithSuffix ? Suffix() : std::string_view()});
    if (closingLineEnd) PrintLine();
}

void DebugConsole::RefreshDisplayIfOpen() {
    if (m_.Host.IsFormOpen("Display")) control_.RefreshDisplay();
}

// ---- Byte-edit modes ----------------------------------------------------------------------

void DebugConsole::PrintEditLine() {
    const uint8_t cell = m_.Mem.At(static_cast<uint32_t>(EditAddress), EditBank);
    if (EditMode == "om") {
        PrintText({OctWord(EditAddress), " ", OctByte(cell), " "});
    } else {
        PrintText({HexWord(EditAddress), " ", HexByte(cell), " "});
    }
}

// Collects two hex or three octal digits, stores the byte and steps to the next address. Hex 3
// then F gives 3 * 16 + 15 = 63. A space skips the cell, and any other key ends the mode and
// begins a new command line.
void DebugConsole::EditKey(int code, KeyResult& result) {
    const bool hex = EditMode != "om";
    int digit = -1;
    if (hex && std::isxdigit(code)) {
        digit = std::isdigit(code) ? code - '0' : std::toupper(code) - 'A' + 10;
    } else if (!hex && code >= '0' && code <= '7') {
        digit = code - '0';
    }
    int32_t& count = hex ? HexDigitCount : OctDigitCount;
    int32_t& value = hex ? HexDigitValue : OctDigitValue;
    if (digit >= 0) {
        ++count;
        value = value * (hex ? 16 : 8) + digit;
        if (count < (hex ? 2 : 3)) {
            PassOn(code);
            result = KeyResult::Typed;
            return;
        }
        // The cast keeps the low 8 bits: octal 400 is 256 and is stored as 0.
        m_.Mem.At(static_cast<uint32_t>(EditAddress), EditBank) = static_cast<uint8_t>(value);
        RefreshDisplayIfOpen();
        // The mask wraps FFFF to 0 within the same bank.
        EditAddress = (EditAddress + 1) & 0xFFFF;
        // The last digit is echoed here because it did not go through PassOn like the ones before
        // it.
        PrintText({std::string(1, static_cast<char>(code)), t::kCrLf});
        PrintEditLine();
        count = value = 0;
        return;
    }
    // The cell keeps its value, and a digit already typed for it is discarded with the count.
    if (code == ' ') {
        EditAddress = (EditAddress + 1) & 0xFFFF;
        PrintText({" ", t::kCrLf});
        PrintEditLine();
        count = value = 0;
        return;
    }
    EditModeActive = false;
    // The prompt comes first, so that the key typed below becomes the first character of the next
    // command.
    PrintText({t::kCrLf, std::string(1, t::kPrompt)});
    if (IsClipboardKey(code)) {
        result = KeyResult::Clipboard;
    } else {
        PassOn(code);
        result = KeyResult::Typed;
    }
}

// ---- Help, reset, forms -------------------------------------------------------------------

void DebugConsole::Help() {
    for (const char* line : t::kHelpLines) PrintLine({line});
}

void DebugConsole::Reset() { control_.ResetExe(); }

void DebugConsole::Forms() {
    for (const std::string& caption : control_.FormCaptions()) PrintLine({caption});
}

}  // namespace navo
