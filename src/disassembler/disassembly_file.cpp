// Disassembly source (.dasm) and listing (.dlst) files: the symbols no instruction start
// carries as equates, an org line, then one line per instruction.
#include "core/util/number_format.h"
#include "disassembler/file_texts.h"
#include "disassembler/memory_files.h"

namespace navo {

namespace t = filetexts;

namespace {

// Turns a memory range into one long text and passes it to WriteText only when complete. The
// sections of kSections each make a pass over the symbol table, with FormatEquateLine writing the
// equates; DisassembleInstruction then delivers the code line by line, and the hex field of each
// line sets the next address. Mode 1 keeps the address and hex columns, any other mode cuts them
// off.
constexpr const char* kCrLf = "\r\n";

struct EquateSection {
    const char* Heading;
    int16_t Kind;
};
// The order here is the order in the file. A symbol of a kind not listed, such as SymbolBlock,
// gets no equate.
constexpr EquateSection kSections[] = {
    {t::kByteReferences, SymbolByte},
    {t::kDisplacementReferences, SymbolDisplacement},
    {t::kWordReferences, SymbolWord},
    {t::kUnclassifiedSymbols, SymbolUnclassified},
    {t::kUndefinedLabels, SymbolLabel},
};

}  // namespace

bool MemoryFiles::SaveDisassemblyFile(const std::string& fileName, int32_t start, int32_t size, uint8_t bank,
                                      int mode) {
    const bool listing = mode == 1;
    const bool symbolsLoaded = dis_.Symbols.SymbolsLoaded;
    host_.ShowProgress(t::kDisassemblingTitle);
    host_.SetProgressRange(0, size / 4);
    host_.SetProgressValue(0);

    std::string text;
    const SymbolTable& symbols = dis_.Symbols;
    for (const EquateSection& section : kSections) {
        text += std::string(section.Heading) + kCrLf;
        for (int32_t i = 1; i <= symbols.SymbolCount(); ++i) {
            const SymbolRecord& r = symbols.Record(i);
            // Used is read as it stands on entry: marks set while the loop below disassembles come
            // too late for these lists.
            if (r.Bank == bank && r.Kind == section.Kind && !r.Used)
                text += symbols.FormatEquateLine(i, listing ? 1 : 0) + kCrLf;
        }
    }
    if (listing) {
        text += "      " + HexWord(start) + "\t\torg\t" + HexWord(start) + "h" + kCrLf;
    } else {
        text += std::string("\torg\t") + (start >= 0xA000 ? "0" : "") + HexWord(start) + "h" + kCrLf;
    }

    const int32_t last = SaveRangeLast(start, size);
    int32_t lines = 0;
    for (int32_t a = start; a <= last;) {
        const std::string line = dis_.DisassembleInstruction(a, -1, bank);
        if (listing) {
            text += HexWord(a) + "  " + line + kCrLf;
        } else {
            const std::size_t tab = line.find('\t');
            // With symbols loaded the line is hex, tab, label, tab, mnemonic, so cutting after the
            // first tab puts the label in column one. Without them there is no label column, and
            // the tab stays as the indent.
            text += line.substr(symbolsLoaded ? tab + 1 : tab) + kCrLf;
        }
        // The length is what the hex field holds: two digits per byte.
        int32_t digits = 0;
        for (std::size_t i = 0; i < line.size() && line[i] != '\t'; ++i) digits += line[i] != ' ';
        if (digits == 0) break;  // a bank the disassembler refuses
        // A field "21 3412" holds six digits, so the address moves on by three. Only the start of
        // an instruction is tested against last; its operands may lie beyond.
        a += digits / 2;
        if (++lines % 16 == 0) {
            host_.SetProgressValue((a - start) / 4);
            host_.Yield();
        }
    }
    host_.CloseProgress();
    return WriteText(fileName, text, t::kWritingDisassembled);
}

}  // namespace navo
