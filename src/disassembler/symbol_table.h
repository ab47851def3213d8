#pragma once
// The symbol table: names for 16-bit values of the emulated machine, in the order they
// were added. The disassembler prints a name in place of a number and in front of an
// instruction; the hex loader fills the table from a file, the debug console edits it.
// Records are numbered 1 to SymbolCount(); of several records that match a lookup the one
// added first wins. Value lookups go through an index of the records by value, so a
// listing with a full table costs no scan per operand.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace navo {

enum SymbolKind : int16_t {
    SymbolUnclassified = 0,  // read from a file or added by hand; no use known yet
    SymbolByte = 1,          // an 8-bit immediate operand or port number
    SymbolWord = 2,          // a 16-bit data value or data address
    SymbolLabel = 3,         // the target of a jump, call or relative jump
    SymbolDisplacement = 4,  // an index-register displacement
    SymbolBlock = -2,        // the hex loader's "BLOCK01" record; never found by value
};

// A query kind that accepts every record of kind 0 or more.
inline constexpr int16_t kAnyKind = -1;
// A query bank that accepts every bank; the bank of an empty record.
inline constexpr uint8_t kAnyBank = 255;
inline constexpr int kMaxSymbols = 4000;
inline constexpr std::size_t kSymbolNameLength = 16;

struct SymbolRecord {
    int32_t Value = 0;
    uint8_t Bank = kAnyBank;
    std::string Name = std::string(kSymbolNameLength, ' ');  // padded on the right with blanks
    int16_t Kind = SymbolUnclassified;
    bool Used = false;

    // The name without leading and trailing blanks.
    std::string TrimmedName() const;
};

class SymbolTable {
public:
    SymbolTable();

    int32_t SymbolCount() const { return static_cast<int32_t>(records_.size()); }
    // While true every disassembled line gets a label column and operands without a
    // symbol get a new one.
    bool SymbolsLoaded = false;

    // Record 1 to SymbolCount().
    const SymbolRecord& Record(int32_t index) const { return records_[static_cast<std::size_t>(index - 1)]; }
    // Only the kind and the used flag may change in place; names and values would leave
    // the lookup index behind.
    void SetKind(int32_t index, int16_t kind) { records_[static_cast<std::size_t>(index - 1)].Kind = kind; }
    void SetUsed(int32_t index, bool used) { records_[static_cast<std::size_t>(index - 1)].Used = used; }

    // First record of the value, bank (255: any) and kind (-1: any of 0 or more); -1 when none.
    int32_t FindSymbolByValue(int32_t value, uint8_t bank, int16_t kind) const;
    // First record whose name equals the name, both trimmed and compared in any case.
    int32_t FindSymbolByName(std::string_view name, uint8_t bank, int16_t kind) const;
    int32_t SymbolValue(std::string_view name, uint8_t bank, int16_t kind) const;
    bool IsSymbolName(std::string_view name, uint8_t bank, int16_t kind) const;

    // Appends a record (name cut to 16 characters) and sets SymbolsLoaded; false and no
    // change for an empty name or a full table.
    bool AddSymbol(std::string_view name, int32_t value, uint8_t bank, int16_t kind);
    // Removes the first record of the name in the bank (255: any), whatever its kind.
    bool DeleteSymbol(std::string_view name, uint8_t bank);
    void UndefineAllSymbols();
    void ClearSymbols();

    // The equate line of a record: style 0 source form, style 1 listing form with the value
    // in front; "" for an index above SymbolCount() or another style.
    std::string FormatEquateLine(int32_t index, int16_t style) const;

private:
    static bool Matches(const SymbolRecord& r, uint8_t bank, int16_t kind) {
        return (bank == kAnyBank || r.Bank == bank) && (kind == kAnyKind ? r.Kind >= 0 : r.Kind == kind);
    }
    void IndexRecord(int32_t index);
    void RebuildIndex();

    std::vector<SymbolRecord> records_;
    std::vector<std::string> upperNames_;  // trimmed and upper-cased, for name lookups
    // Records chained by the low 16 bits of their value, in ascending order: head and tail
    // of each chain, and the next record of each (0 ends a chain).
    std::vector<int16_t> chainHead_;
    std::vector<int16_t> chainTail_;
    std::vector<int16_t> chainNext_;
};

}  // namespace navo
