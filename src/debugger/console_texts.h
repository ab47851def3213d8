// The debug console's own texts: prompts, answers, usage lines and error pieces, word for
// word, so the commands, the runner and the tests share them.
#pragma once

#include <array>

namespace navo::console_texts {

// "»" in the screen's code page (Windows-1252).
inline constexpr char kPrompt = '\xBB';
// PrintLine puts this after its text and Prompt puts it before the prompt. PassOn looks for these
// same two characters to delete a line break with one backspace, so a change here needs a change
// there.
inline constexpr const char* kCrLf = "\r\n";
inline constexpr const char* kCaptionSuffix = " Debug Console";
// KeyPress makes this the current suffix while symbols are loaded, since an argument may then be a
// symbol name. Refuse adds it to the pieces that ask for it, giving for example " - Bad Value
// (0-FFFF) or Bad Symbol".
inline constexpr const char* kSymbolSuffix = " or Bad Symbol";
// Dispatch answers with this when the line is empty or its first word is in no command group.
inline constexpr const char* kUnknown = "?";
inline constexpr const char* kFinished = "Finished";
// Several commands end with this spelling.
inline constexpr const char* kFininshed = "Fininshed";
inline constexpr const char* kAborted = "Aborted";

// The size must equal the number of lines. Too many lines do not compile, but too few leave null
// pointers at the end, which Help would turn into string views. Empty strings are the blank lines
// between the groups.
inline constexpr std::array<const char*, 54> kHelpLines = {
    "Debug Console Commands",
    "",
    "  R (i8080)  85 (8085) Z (Z80) Z' (Z80 alternate) ZA (Z80 all)",
    "",
    "  Dump[ <start>[/<bank>][ <end>]]  OR  D<bank> <start> <end>",
    "  List[ <start>[/<bank>][ <count>]]  OR  L<bank> <start> <count>",
    "  Examine[ <hexaddress>[/<hexbank>]]  (space to skip)",
    "  Memory[ <octaladdress>[/<octalbank>]]  (space to skip)",
    "  BlockFill <start>[/<bank>] <end>[ <value>]  ",
    "  BlockMove <srcaddr>[/<srcbank>] <endaddr> <dstaddres>[/<dstbank>]  ",
    "  BlockCompare <srcaddr>[/<srcbank>] <endaddr> <dstaddres>[/<dstbank>]",
    "  BANK <bank> (sets default bank)",
    "  RAM|ROM <page>[/<bank>]",
    "  MAP <bank>",
    "",
    "  BANKCompare <bank> <bank>",
    "  Find <startaddr>[/<bank>] <endaddr> [<FCnum>]",
    "  DefineFindCriteria[ FCnum][ AmbiguousSpec[ AmbiguousSpec]...]",
    "   AmbiguousSpec= 0x<hex2>|0b<bin8>|<charstr> (Question marks match anything)",
    "   example ...",
    "     >>DFC 4 0x?4 0b11??0000 Te?t 0x20 it",
    "     >>Find 100 200 4",
    "",
    "  SYMbol[ <number>|<symbol>]",
    "  ADD[8|16|LBL|DISP] <symbol> <value>",
    "  DELete <symbol>",
    "  UNDEFine[ <symbol>]",
    "  CLEARSYMBOLS",
    "  CreateSymbols[ <Start>[/<Bank>][ <End>]]",
    "  FindSymbolReference <symbol>",
    "  EQU <symbol>",
    "  EQUATES",
    "",
    "  DATA[ <start>[/bank>] <end>]",
    "  PROGram[ <start>[/bank>] <end>]",
    "  SaveDAtaDefinitions",
    "  LoadDAtaDefinitions",
    "  AddDAtaDefinitions",
    "  ProgramRST[ <num> [<parameter byte count>]]",
    "",
    "  RESET",
    "  Go[ <address>[/<bank>]]",
    "  RST <0-7>",
    "",
    "  INTerrupt <interrupt stub>",
    "  EnableInterrupt <interrupt stub>",
    "  DisableInterrupt <interrupt stub>",
    "  SetInterruptVector <interrupt stub> [<vector>]",
    "",
    "  In <port>",
    "  Out <port> <value>[ <value>]...",
    "  OUTS <port> <charstring>",
    "",
    "   (you may omit the lower case letters)",
};

// Machine control and ports.
inline constexpr const char* kGoUsage = " usage goto [<address>[/<bank>]]";
// Error pieces begin with " - " so that several can follow one usage line, one after another. The
// ranges in them are plain text and do not follow a change in the limits that a command checks.
inline constexpr const char* kBadGotoAddress = " - Bad Goto Address (0-FFFF)";
// The upper limit is hex: F is bank 15, the last of sixteen.
inline constexpr const char* kBadBankNumber = " - Bad Bank Number (0-F)";
inline constexpr const char* kRstUsage = " usage RST <RST number> ";
// The 8080 and Z80 have eight restart instructions; RST n calls address 8 * n, so RST 7 goes to 38
// hex.
inline constexpr const char* kBadRstNumber = " - Bad RST number(0-7)";
inline constexpr const char* kIntUsage = " usage INTerrupt <stub> ";
inline constexpr const char* kAiUsage = " usage AI <stub> ";
inline constexpr const char* kEiUsage = " usage EI <stub> ";
inline constexpr const char* kDiUsage = " usage DI <stub> ";
// This range and the one for vectors are written in decimal, while the address, bank, page and
// port ranges are in hex.
inline constexpr const char* kBadStub = " - Bad interrupt stub (0-63)";
inline constexpr const char* kSvUsage = " usage SV <stub> <vector> ";
inline constexpr const char* kBadVector = " - Bad vector (0-255)";
inline constexpr const char* kMapUsage = " usage MAP <bank>";
inline constexpr const char* kRomUsage = " usage RAM|ROM <page>[/<bank>]";
inline constexpr const char* kBadPage = " - Bad Page (0-FF)";
inline constexpr const char* kInUsage = " - Usage - IN <port>";
// The port number in an 8080 IN or OUT instruction is one byte, hence FF as the upper limit.
inline constexpr const char* kBadPort = " - Bad Port Number (0-FF)";
inline constexpr const char* kOutUsage = " - Usage - out <port> <value>[ <value>...]";
// With position 3 the joined text reads " - Bad Output Value(3) (0-FF)".
inline constexpr const char* kBadOutputValue = " - Bad Output Value(";  // position, then kBadOutputValueEnd
inline constexpr const char* kBadOutputValueEnd = ") (0-FF)";
inline constexpr const char* kOutsUsage = " - Usage - OUTS <port> <string>";
inline constexpr const char* kBadOutputString = " - Bad output string";
inline constexpr const char* kBankcUsage = " - Usage - BANKC <bank> <bank>";
// The two banks have separate texts so that a refusal can name either one or both.
inline constexpr const char* kBadFirstBank = " - Bad bank(first) (0-F)";
inline constexpr const char* kBadSecondBank = " - Bad bank(second) (0-F)";

// Register displays.
inline constexpr const char* kZ80Heading = " PSW SZxHxONC A  B C  D E  H L  IX   IY   SP   PC ";
// Has no IX and IY labels because MainRegisterLine(false) leaves those two values out, which moves
// SP and PC to the left.
inline constexpr const char* k8080Heading = " PSW SZNHxOxC A  B C  D E  H L  SP   PC ";
// The primes take the place of blanks, so the columns are those of kZ80Heading. This is why
// ShowZ80All can print the alternate set below the main one without a second heading.
inline constexpr const char* kAltHeading = " PSW'SZxHxONC A' B'C' D'E' H'L' ";
// The single digits of SID and SOD fall under the middle letter of their labels, and the two hex
// digits of the mask under IM.
inline constexpr const char* k8085Heading = " SID SOD IM";

// Memory commands.
inline constexpr const char* kListUsage = " usage LIST [<address>[/<bank>][ <count>]]";
inline constexpr const char* kBadListStart = " - Bad Start Address (0-FFFF)";
inline constexpr const char* kBadListCount = " - Bad count (0-FFFF)";
inline constexpr const char* kBadListBank = " - Bad bank(0-F)";
inline constexpr const char* kMemoryUsage = " usage Memory[ <octal start>[/<octal bank>]]";
inline constexpr const char* kBadOctalAddress = " - Bad Octal Address";
// The limit is octal: 17 is 15 in decimal, the same last bank as F in the hex texts.
inline constexpr const char* kBadOctalBank = " - Bad Octal Bank(0-17)";
inline constexpr const char* kExamineUsage = " usage Examine[ <hex start>[/<hex bank>]]";
inline constexpr const char* kBadHexAddress = " - Bad Hex Address";
inline constexpr const char* kBadHexBank = " - Bad Hex Bank(0-F)";
// The bank is written with the start address alone; the end address takes none.
inline constexpr const char* kFillUsage = " usage BlockFill <start>[/<bank>] <end>[ <byte>]";
inline constexpr const char* kBadStartAddress = " - Bad Start Address";
inline constexpr const char* kBadEndAddress = " - Bad End Address";
inline constexpr const char* kBadByteValue = " - Bad Byte Value";
inline constexpr const char* kBadBank = " - Bad Bank";
inline constexpr const char* kCompareUsage =
    " usage BlockCompare <srcstart>[/<srcbank>] <end> <dststart>[/<dstbank>]";
// The source bank belongs to the start address and the end has no bank of its own, so the source
// range lies in one bank. The destination carries its own bank.
inline constexpr const char* kMoveUsage = " usage BlockMove <srcaddr>[/<srcbank>] <endaddr> <dstaddres>[/<dstbank>]";
inline constexpr const char* kBadSourceStart = " - Bad Source Start Address";
inline constexpr const char* kBadSourceEnd = " - Bad Source End Address";
inline constexpr const char* kBadDestinationStart = " - Bad Destination Start address";
inline constexpr const char* kBadSourceBank = " - Bad Source Bank";
inline constexpr const char* kBadDestinationBank = " - Bad Destination Bank";
inline constexpr const char* kDumpUsage = " usage DUMP [<start>[/<bank>] [<end>]]";

// Memory search.
inline constexpr const char* kFindUsage = " usage Find[ <startaddr> <endaddr>[ <criteria>]";
inline constexpr const char* kBadCriteria = " - Bad Criteria Number";
inline constexpr const char* kDfcUsage = " usage DefineFindCriteria[ FCnum][ AmbiguousSpec[ AmbiguousSpec]...]";
// Same wording as kDfcUsage without the leading blank. A change to one has to be made in the other
// as well.
inline constexpr const char* kDfcUsageNoBlank = "usage DefineFindCriteria[ FCnum][ AmbiguousSpec[ AmbiguousSpec]...]";
inline constexpr const char* kBadFcNum = " - Bad FCnum";
// The 18 is part of the text and is not tied to a constant.
inline constexpr const char* kMaxSpecs = "- (MAX specs=18)";
inline constexpr const char* kSpecError = "(Err)";
inline constexpr const char* kNotFound = "Not Found ";
// Ends with a blank so that what is found can be joined directly.
inline constexpr const char* kFoundAt = "Found at ";
inline constexpr const char* kNoPreviousFind = "No Previous Find";

// Symbols.
inline constexpr const char* kNoSymbolsLoaded = "NO Symbols Loaded";
inline constexpr const char* kSymUsage = " - Usage - SYMbol[ <symbol>|<value>]";
inline constexpr const char* kBadValue = " - Bad Value (0-FFFF)";
inline constexpr const char* kAddUsage = " - Usage - ADD[8|16|LBL|DISP|X] <symbol> <value> <bank>";
// AddSymbol prints this without the symbol suffix: the name was found, so "or Bad Symbol" would
// contradict it.
inline constexpr const char* kSymbolExists = " - Symbol Exists";
inline constexpr const char* kBadSymbolBank = " - Bad bank (0-F)";
inline constexpr const char* kAdded = "Added";
inline constexpr const char* kDeleteUsage = " - Usage - DELETE <symbol>[ <bank>]";
// DeleteSymbol leaves the suffix off here too, as the text already speaks of the symbol.
inline constexpr const char* kMissingSymbol = " - Missing Symbol or Non-Existant";
// This or kFailedToDelete opens the line, then come the name, kFromBank and the bank; the blanks
// at the ends of these pieces keep the words apart.
inline constexpr const char* kDeleted = "Deleted ";
inline constexpr const char* kFailedToDelete = "Failed to Delete ";
inline constexpr const char* kFromBank = " from bank ";
inline constexpr const char* kUndefinedAll = "Undefined all symbols";
inline constexpr const char* kUndefined = "Undefined ";
inline constexpr const char* kSymbolNotValid = "Symbol not valid";
inline constexpr const char* kClearSymbolsUsage = " - Usage - CLEARSYMBOLS";

// Data areas and RST parameters.
inline constexpr const char* kPrstUsage = " usage ProgramRST[ <number> [<value>]]";
inline constexpr const char* kBadRestart = " - Bad Restart number (0-7)";
// The help lines call this value the parameter byte count of the restart.
inline constexpr const char* kBadSkip = " - Bad skip value (0-FF)";
// One usage line serves the data and the code words, since kCommands sends both to DataProgram.
inline constexpr const char* kDataUsage = " usage DATA|CODE[ <start>[/<bank>] <end> ]";
inline constexpr const char* kDataChangeError = "Error changing Data Areas";
// The trailing blank leaves room for a bank number; the two headings for all banks need none.
inline constexpr const char* kBankHeading = "Data Areas for Bank ";
inline constexpr const char* kAllBanksHeading = "Data Areas for All Banks ";
inline constexpr const char* kSavedHeading = "Saved Data Areas for All Banks ";

// Symbol creation and listings.
inline constexpr const char* kCsUsage = " - Usage - CreateSymbols[ <Start>[/<Bank>][ <End>]]";
// These three have two blanks before the range where kBadFsrStart and kBadFsrEnd have one, so
// merging them would change the output.
inline constexpr const char* kBadCsStart = " - Bad Start  (0-FFFF)";
inline constexpr const char* kBadCsEnd = " - Bad End  (0-FFFF)";
inline constexpr const char* kBadCsBank = " - Bad Bank  (0-F)";
inline constexpr const char* kFsrUsage = " - Usage - SearchSymbols <Value>[ <Start>[ <End>]]";
inline constexpr const char* kBadFsrStart = " - Bad Start (0-FFFF)";
inline constexpr const char* kBadFsrEnd = " - Bad End (0-FFFF)";
inline constexpr const char* kFsrFinished = "Fininshed Searching for Reference to Symbol";
inline constexpr const char* kEquatesUsage = " usage EQUATES[ <bank>]";
inline constexpr const char* kEquUsage = " usage EQU[ <value> [<bank>]]";
// Differs from kBadValue in its small v and in giving no range.
inline constexpr const char* kBadLowerValue = " - Bad value";
inline constexpr const char* kNoSymbol = "No Symbol";

}  // namespace navo::console_texts
