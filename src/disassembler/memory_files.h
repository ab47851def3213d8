#pragma once
// The memory image readers and writers: Intel hex with symbol lines (.hex, .ihx), binary
// images (.bin, .com), S-records (.mx), .ent files (read), hex dumps (.dump, written) and
// disassembly source and listing (.dasm, .dlst, written).
//
// Readers store straight into a bank (no protection, no wait states), make every page
// they touch write-protected (as ROM) or writable, and record the range they loaded,
// which the next save proposes. Before a store at or above the common start in a bank
// other than 0 they ask once whether to go on. Writers build the whole file and replace
// the old one only when it was written completely; a save range is cut at FFFFh.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/machine.h"
#include "disassembler/disassembler.h"
#include "disassembler/load_save_values.h"
#include "disassembler/memory_file_host.h"
#include "disassembler/memory_image.h"

namespace navo {

enum class LoadOutcome {
    Loaded,   // read to its end, or stopped at the end of the bank as the user chose
    Cut,      // stored up to the end of memory (reported); what was stored stays
    Missing,  // no such file; only the loaded range was reset
    Failed,   // the file or one of its lines could not be read (reported); what was
              // stored before stays, the save range is kept
};

// One data record, one S1 record and one dump line of the bytes start to end (at most 16).
std::string IntelHexRecord(const BankedMemory& mem, int32_t start, int32_t end, int bank);
std::string SRecordLine(const BankedMemory& mem, int32_t start, int32_t end, int bank);
// Count bytes (at most 16, never past FFFFh) from the address: the address, the bytes in
// hex and their printable characters.
std::string DumpLine(const BankedMemory& mem, int32_t address, int32_t count, int bank);

class MemoryFiles {
public:
    MemoryFiles(Machine& m, Disassembler& dis, MemoryFileHost& host, LoadSaveValues& values)
        : m_(m), dis_(dis), host_(host), values_(values) {}

    // Each load first resets the loaded range (LoadedLowAddress FFFFh, LoadedHighAddress 0).
    // clearSymbols empties the symbol table before that, a missing file too. The Intel hex
    // reader takes LoadCode and LoadSymbols from the values. A text image stores as it
    // reads: data past FFFFh is stored up to FFFFh, then the load ends with a message.
    LoadOutcome LoadIntelHexFile(const std::string& fileName, uint8_t bank, bool asROM, bool clearSymbols);
    LoadOutcome LoadBinaryFile(const std::string& fileName, int32_t address, uint8_t bank, bool asROM,
                               bool clearSymbols);
    LoadOutcome LoadSRecordFile(const std::string& fileName, uint8_t bank, bool asROM, bool clearSymbols);
    LoadOutcome LoadEntFile(const std::string& fileName, uint8_t bank, bool asROM, bool clearSymbols);

    // False after a reported failure.
    bool SaveIntelHexFile(const std::string& fileName, int32_t start, int32_t size, uint8_t bank, bool mod16);
    bool SaveBinaryFile(const std::string& fileName, int32_t start, int32_t size, uint8_t bank);
    bool SaveSRecordFile(const std::string& fileName, int32_t start, int32_t size, uint8_t bank, bool mod16);
    bool SaveDumpFile(const std::string& fileName, int32_t start, int32_t size, uint8_t bank, bool mod16);
    // mode 0: source with equates and org; 1: listing with addresses.
    bool SaveDisassemblyFile(const std::string& fileName, int32_t start, int32_t size, uint8_t bank, int mode);

private:
    enum class Format { IntelHex, SRecord, Ent };
    LoadOutcome LoadTextImage(Format format, const std::string& fileName, uint8_t bank, bool asROM,
                              bool clearSymbols);
    // Resets the loaded range, then reads the whole file (refused past kMaxWholeFile bytes),
    // or its first `limit` bytes; Missing is silent, a read failure is reported.
    LoadOutcome ReadFile(const std::string& fileName, std::vector<uint8_t>& bytes,
                         std::optional<std::size_t> limit = {});
    // The rules of every stored byte, with what one load remembers: whether the end of the
    // bank was asked about, and the page last protected.
    struct StoreState {
        bool Asked = false;
        int32_t LastPage = -1;
    };
    // The question at the end of a bank, asked once per load; false after No.
    bool PassBankEnd(int32_t address, uint8_t bank, StoreState& state);
    // Stores a run of bytes below 10000h; false when the user stopped at the end of the bank.
    bool StoreRun(const ImageChunk& chunk, uint8_t bank, bool asROM, StoreState& state);
    // The save range proposes what was just loaded.
    void ProposeLoadedRange();
    // A symbol of a hex file, with its kind; false when the table takes no more.
    bool AddFileSymbol(const ImageSymbol& symbol, uint8_t bank);
    // After a hex file's symbols: the table emptied when one failed (reported; the records
    // stay loaded), else the five passes.
    void FinishFileSymbols(bool failed, uint8_t bank);
    bool WriteText(const std::string& fileName, const std::string& text, const char* failurePrefix);
    // Address of the end record: the go-to address read as 1 to 4 hex digits (else 0).
    int32_t ExecutionAddress();

    Machine& m_;
    Disassembler& dis_;
    MemoryFileHost& host_;
    LoadSaveValues& values_;
};

// The last address of a save range, cut at FFFFh; below start when the range is empty.
inline int32_t SaveRangeLast(int32_t start, int32_t size) {
    const int64_t last = static_cast<int64_t>(start) + size - 1;
    return static_cast<int32_t>(last > 0xFFFF ? 0xFFFF : last);
}

}  // namespace navo
