// The memory image readers: the file read whole, then stored item by item in file order by
// the rules every load follows, until the file, the bank or memory ends.
#include <filesystem>
#include <system_error>

#include "core/file_utils.h"
#include "core/host/binary_io.h"
#include "core/util/number_format.h"
#include "disassembler/file_texts.h"
#include "disassembler/memory_files.h"

namespace navo {

namespace t = filetexts;

LoadOutcome MemoryFiles::ReadFile(const std::string& fileName, std::vector<uint8_t>& bytes,
                                  std::optional<std::size_t> limit) {
    m_.LoadedLowAddress = 0xFFFF;
    m_.LoadedHighAddress = 0;
    std::error_code ec;
    if (!std::filesystem::exists(fileName, ec)) return LoadOutcome::Missing;
    std::string error;
    // A binary image is read up to its limit; a text image whole, to the bound of files read whole.
    if (!(limit ? ReadFileStart(fileName, *limit, bytes, error) : ReadWholeFile(fileName, bytes, error))) {
        host_.MessageBox(ErrorReportText(1, t::kSource, error), t::kLoadFileErrorTitle);
        return LoadOutcome::Failed;
    }
    return LoadOutcome::Loaded;
}

bool MemoryFiles::PassBankEnd(int32_t address, uint8_t bank, StoreState& state) {
    const auto commonStart = static_cast<int32_t>(m_.Mem.CommonStartAddress());
    if (bank == 0 || address < commonStart || state.Asked) return true;
    state.Asked = true;
    const std::string text = t::kBankEndText + HexPlain(commonStart - 1) + "\r\n\r\n" + t::kBankEndQuestion;
    return host_.MessageBox(text, t::kBankEndTitle, MsgButtons::YesNo) != MsgResult::No;
}

bool MemoryFiles::StoreRun(const ImageChunk& chunk, uint8_t bank, bool asROM, StoreState& state) {
    for (std::size_t k = 0; k < chunk.Bytes.size(); ++k) {
        const int32_t address = chunk.Address + static_cast<int32_t>(k);
        if (!PassBankEnd(address, bank, state)) return false;
        m_.Mem.At(static_cast<uint32_t>(address), bank) = chunk.Bytes[k];
        // The whole page follows the load; setting it again per byte would change nothing.
        if (address >> 8 != state.LastPage) {
            m_.Mem.SetMemoryAttribute(bank, static_cast<uint32_t>(address), asROM ? 1 : 0);
            state.LastPage = address >> 8;
        }
        m_.LoadedLowAddress = std::min(m_.LoadedLowAddress, address);
        m_.LoadedHighAddress = std::max(m_.LoadedHighAddress, address);
    }
    return true;
}

void MemoryFiles::ProposeLoadedRange() {
    values_.SaveAddress = m_.LoadedLowAddress;
    values_.SaveEnd = m_.LoadedHighAddress;
}

LoadOutcome MemoryFiles::LoadBinaryFile(const std::string& fileName, int32_t address, uint8_t bank, bool asROM,
                                        bool clearSymbols) {
    // The symbol table empties before the file is looked at, a missing one too.
    if (clearSymbols) dis_.Symbols.ClearSymbols();
    address &= 0xFFFF;
    // Bytes beyond FFFFh are left out without a message, and without being read.
    std::vector<uint8_t> bytes;
    const LoadOutcome read = ReadFile(fileName, bytes, static_cast<std::size_t>(0x10000 - address));
    if (read != LoadOutcome::Loaded) return read;
    StoreState state;
    StoreRun({address, std::move(bytes)}, bank, asROM, state);
    ProposeLoadedRange();
    return LoadOutcome::Loaded;
}

LoadOutcome MemoryFiles::LoadIntelHexFile(const std::string& fileName, uint8_t bank, bool asROM, bool clearSymbols) {
    return LoadTextImage(Format::IntelHex, fileName, bank, asROM, clearSymbols);
}
LoadOutcome MemoryFiles::LoadSRecordFile(const std::string& fileName, uint8_t bank, bool asROM, bool clearSymbols) {
    return LoadTextImage(Format::SRecord, fileName, bank, asROM, clearSymbols);
}
LoadOutcome MemoryFiles::LoadEntFile(const std::string& fileName, uint8_t bank, bool asROM, bool clearSymbols) {
    return LoadTextImage(Format::Ent, fileName, bank, asROM, clearSymbols);
}

LoadOutcome MemoryFiles::LoadTextImage(Format format, const std::string& fileName, uint8_t bank, bool asROM,
                                       bool clearSymbols) {
    // The symbol table empties before the file is looked at, a missing one too.
    if (clearSymbols) dis_.Symbols.ClearSymbols();
    std::vector<uint8_t> bytes;
    if (const LoadOutcome read = ReadFile(fileName, bytes); read != LoadOutcome::Loaded) return read;
    const ParsedImage image = format == Format::IntelHex ? ParseIntelHex(bytes, values_.LoadCode, values_.LoadSymbols)
                              : format == Format::SRecord ? ParseSRecords(bytes)
                                                          : ParseEntFile(bytes);
    StoreState state;
    bool stopped = false;  // No at the end of the bank
    bool symbolFailed = false;
    for (const ImageItem& item : image.Items) {
        if (const auto* chunk = std::get_if<ImageChunk>(&item)) {
            stopped = !StoreRun(*chunk, bank, asROM, state);
            if (stopped) break;
        } else if (const auto* execution = std::get_if<ImageExecution>(&item)) {
            m_.Goto.Address = execution->Text;
            m_.Panel->ShowGoto();
        } else if (!AddFileSymbol(std::get<ImageSymbol>(item), bank)) {
            symbolFailed = true;
        }
    }
    bool cut = false;
    if (!stopped && image.End == ImageEnd::PastEndOfMemory) {
        // The next byte would lie at 10000h: the bank's end comes first, as for any byte.
        cut = PassBankEnd(0x10000, bank, state);
        if (cut) host_.MessageBox(t::kPastEndOfMemory, t::kErrorTitle);
    } else if (!stopped && image.End == ImageEnd::Failure) {
        const std::string cause = t::kLineWord + std::to_string(image.FailureLine) + ": " + image.FailureReason;
        host_.MessageBox(ErrorReportText(t::kErrUnreadableLine, t::kSource, cause), t::kLoadFileErrorTitle);
        return LoadOutcome::Failed;
    }
    if (format != Format::IntelHex || values_.LoadCode) ProposeLoadedRange();
    // Symbols the table could not take are dropped with a message; the records are loaded.
    if (format == Format::IntelHex && values_.LoadSymbols) FinishFileSymbols(symbolFailed, bank);
    return cut ? LoadOutcome::Cut : LoadOutcome::Loaded;
}

bool MemoryFiles::AddFileSymbol(const ImageSymbol& symbol, uint8_t bank) {
    SymbolTable& symbols = dis_.Symbols;
    if (!symbols.AddSymbol(symbol.Name, symbol.Value, bank, SymbolUnclassified)) return false;
    const int32_t index = symbols.SymbolCount();
    std::string upper = symbols.Record(index).TrimmedName();
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper == "BLOCK01") symbols.SetKind(index, SymbolBlock);
    return true;
}

// The five passes over the range just loaded give the file's names their kinds and every
// operand a name.
void MemoryFiles::FinishFileSymbols(bool failed, uint8_t bank) {
    SymbolTable& symbols = dis_.Symbols;
    if (!symbols.SymbolsLoaded) return;
    if (failed) {
        symbols.ClearSymbols();
        host_.MessageBox(t::kSymbolLoadError, t::kSymbolLoadErrorTitle);
        return;
    }
    host_.ShowProgress(t::kLoadingSymbolsTitle);
    host_.SetProgressRange(0, 6);
    int32_t value = 1;
    host_.SetProgressValue(value);
    host_.Yield();
    dis_.CreateSymbolsSequence(m_.LoadedLowAddress, m_.LoadedHighAddress, bank, [&] {
        host_.SetProgressValue(++value);
        host_.Yield();
    });
    host_.CloseProgress();
}

}  // namespace navo
