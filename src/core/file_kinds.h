// The file kinds that the file dialog knows: for each its filter (pairs of a description
// and a pattern separated by "|", the first pair preselected), default extension, title
// word and the key of section "Paths" that remembers its last folder. The drives A: to
// P:, named "DRV01" to "DRV16", use the texts of "IMG" and remember one folder per drive
// under "DRIVE01" to "DRIVE16". The table is also where the names of each kind's files
// take their endings from (KindEndings).
#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/util/file_endings.h"

namespace navo {

struct FileKind {
    std::string_view Kind;  // as named by callers, upper case
    std::string_view Filter;
    std::string_view DefaultExt;
    std::string_view TitleWord;
    std::string_view PathsKey;
};

inline constexpr std::string_view kAllFilesFilter = "All Files (*.*)|*.*";

inline constexpr std::array<FileKind, 26> kFileKinds = {{
    {"", "All Files (*.*)|*.*", "", "", "ELSE"},
    {"BIN", "Binary File (*.bin)|*.bin|All Files (*.*)|*.*", "bin", "Binary", "BIN"},
    {"COM", "Command File (*.com)|*.com|All Files (*.*)|*.*", "com", "Command", "COM"},
    {"DEF", "Definition File (*.def)|*.def|All Files (*.*)|*.*", "def", "Definitions", "DEF"},
    {"DASM", "Disassembled Files (*.dasm;*.dlst)|*.dasm;*.dlst|All Files (*.*)|*.*", "dasm",
     "Disassembled Source", "DAS"},
    {"CLR", "Colors File (*.clr)|*.clr|All Files (*.*)|*.*", "clr", "Colors", "CLR"},
    {"RWE", "Memory Attributes File (*.rwe)|*.rwe|All Files (*.*)|*.*", "rwe", "Memory Attributes", "RWE"},
    {"LOADFILES",
     "All Memory Files (*.bin;*.hex;*.ihx;*.mx;*.ent;*.com)|*.bin;*.hex;*.ihx;*.mx;*.ent;*.com"
     "|Binary File (*.bin)|*.bin|i-Hex File (*.hex;*.ihx)|*.hex;*.ihx|S-rec File (*.mx)|*.mx"
     "|com File (*.com)|*.com|All Files (*.*)|*.*",
     "bin", "Load Memory", "Load"},
    {"SAVEFILES",
     "All Memory Files (*.bin;*.hex;*.ihx;*.mx;*.com;*.dasm;*.dlst;*.dump)"
     "|*.bin;*.hex;*.ihx;*.mx;*.com;*.dasm;*.dlst;*.dump"
     "|Disassembled Files (*.dasm;*.dlst)|*.dasm;*.dlst|Disassembled Source File (*.dasm)|*.dasm"
     "|Disassembled List File (*.dlst)|*.dlst|Binary File (*.bin)|*.bin|i-Hex File (*.hex;*.ihx)|*.hex;*.ihx"
     "|S-rec File (*.mx)|*.mx|com File (*.com)|*.com|dump File (*.dump)|*.dump|All Files (*.*)|*.*",
     "bin", "Save Memory", "Save"},
    {"ULOAD", "All Files (*.*)|*.*", "", "\"Upload to Host System\"", "ULoad"},
    {"DLOAD", "All Files (*.*)|*.*", "", "\"Download into Emulator\"", "DLoad"},
    {"IMG",
     "All Disk Image Files (*.img;*.dsk;*.imd)|*.img;*.dsk;*.imd|Image File (*.img)|*.img"
     "|Disk File (*.dsk)|*.dsk|IMD File (*.imd)|*.imd|All Files (*.*)|*.*",
     "img", "Disk Image", "IMG"},
    {"FMT", "Disk Format Files  (*.fmt)|*.fmt|All Files (*.*)|*.*", "fmt", "Disk Image Format", "FMT"},
    {"PRN", "Printer Spool File (*.prn)|*.prn|All Files (*.*)|*.*", "prn", "Printer", "PRN"},
    {"IOREMAPFILES", "IO map Files (*.iom;*.iomap)|*.iom;*.iomap", "iom", "I/O Remap Definition", "IOM"},
    {"IOPANELS", "IO Panel Files (*.iop;*.iopanel)|*.iop;*.iopanel", "iop", "I/O Panel Definition", "IOP"},
    {"PIO", "IO Properties Files  (*.pio)|*.pio|All Files (*.*)|*.*", "pio", "IO Properties", "PIO"},
    {"CASSETTE", "Cassette Tape(*.cas)|*.cas|All Files (*.*)|*.*", "cas", "Cassette", "CAS"},
    {"DAD", "Data Definition File (*.dad)|*.dad|All Files (*.*)|*.*", "dad", "Data Area Definition", "DAD"},
    {"TAB", "Terminal Abilities File (*.tab)|*.tab|All Files (*.*)|*.*", "tab", "Terminal Abilities", "TAB"},
    {"FKY", "Function Key Definition File (*.fky)|*.fky|All Files (*.*)|*.*", "fky", "Function Keys", "FKY"},
    {"KBD", "KeyBoard Definition File (*.kbd)|*.kbd|All Files (*.*)|*.*", "kbd", "Keyboard Definitions", "KBD"},
    {"TXT", "Text File (*.txt)|*.txt|All Files (*.*)|*.*", "txt", "Text", "TXT"},
    {"RTF", "Rich Text File (*.rtf)|*.rtf|All Files (*.*)|*.*", "rtf", "Rich Text", "RTF"},
    {"IRS", "Interrupt Reset Settings (*.irs)|*.irs|All Files (*.*)|*.*", "irs", "Interrupt Reset Settings",
     "IRS"},
    {"IDA", "Interrupt Device Assignments (*.ida)|*.ida|All Files (*.*)|*.*", "ida",
     "Interrupt Device Assignments", "IDA"},
}};

// The endings of the names of the files of `kinds`: the patterns of each kind's first filter
// pair, in order ("*.iop;*.iopanel" gives ".iop" and ".iopanel"). Worked out while compiling:
// a kind the table does not hold, a pattern that is not "*.ending" or more endings than
// FileEndings holds do not compile.
consteval FileEndings KindEndings(std::initializer_list<std::string_view> kinds) {
    FileEndings endings;
    std::size_t count = 0;
    for (const std::string_view kind : kinds) {
        // Found by index: GCC's -fsanitize=null makes a pointer into the table compared
        // with nullptr no constant expression.
        std::size_t found = kFileKinds.size();
        for (std::size_t i = 0; i < kFileKinds.size(); ++i)
            if (kFileKinds[i].Kind == kind) found = i;
        if (found == kFileKinds.size()) throw "not a file kind of the table";
        const std::string_view filter = kFileKinds[found].Filter;
        std::string_view patterns = filter.substr(filter.find('|') + 1);
        patterns = patterns.substr(0, patterns.find('|'));
        for (;;) {
            const std::size_t end = patterns.find(';');
            const std::string_view pattern = patterns.substr(0, end);
            if (pattern.size() < 3 || !pattern.starts_with("*.") || pattern.find('*', 1) != std::string_view::npos)
                throw "not a pattern of one ending";
            if (count == endings.Endings.size()) throw "more endings than FileEndings holds";
            endings.Endings[count++] = pattern.substr(1);
            if (end == std::string_view::npos) break;
            patterns = patterns.substr(end + 1);
        }
    }
    return endings;
}

// A kind as a caller names it, resolved: the table entry's texts (built from the
// extension for a kind the table does not hold), the drive number 1 to 16 of "DRV01" to
// "DRV16" (else 0) and the "Paths" key.
struct ResolvedFileKind {
    std::string Kind;  // upper case; "DRV" for the drive kinds
    std::string Filter;
    std::string DefaultExt;
    std::string TitleWord;
    std::string PathsKey;  // "DRIVE01" .. "DRIVE16" for the drive kinds
    int Drive = 0;
};

ResolvedFileKind ResolveFileKind(std::string_view extension);

// The filter as Qt's file dialog takes it: one entry per pair, the description followed
// by the pattern list in parentheses with blanks between the patterns ("*.*" as "*", every
// file). The dialog shows the description alone, as the kind words it.
std::vector<std::string> QtNameFilters(std::string_view filter);

}  // namespace navo
