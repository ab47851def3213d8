// The memory image readers: read and check the whole file, then store it by the rules
// every load follows.
#include <filesystem>
#include <system_error>

#include "core/file_utils.h"
#include "core/util/binary_io.h"
#include "core/util/number_format.h"
#include "disassembler/file_texts.h"
#include "disassembler/memory_files.h"

namespace navo {

namespace t = filetexts;

LoadOutcome MemoryFiles::ReadFile(const std::string& fileName, std::vector<uint8_t>& bytes) {
    std::error_code ec;
    if (!std::filesystem::exists(fileName, ec)) return LoadOutcome::Missing;
    std::string error;
    if (!ReadWholeFile(fileName, bytes, error)) {
        host_.MessageBox(ErrorReportText(1, t::kSource, error), t::kLoadFileErrorTitle);
        return LoadOutcome::Refused;
    }
    return LoadOutcome::Loaded;
}

void MemoryFiles::ReportRefusal(const std::string& fileName, const ImageRefusal& refusal) {
    std::string text = fileName + t::kNotLoaded + "\r\n";
    if (refusal.Line > 0) text += t::kLineWord + std::to_string(refusal.Line) + ": ";
    text += refusal.Reason + ".";
    host_.MessageBox(text, t::kLoadFileErrorTitle);
}

bool MemoryFiles::StoreImage(const ParsedImage& image, uint8_t bank, bool asROM) {
    m_.LoadedLowAddress = 0xFFFF;
    m_.LoadedHighAddress = 0;
    const int32_t commonStart = static_cast<int32_t>(m_.Mem.CommonStartAddress());
    bool asked = false;
    int32_t lastPage = -1;
    for (const ImageChunk& chunk : image.Chunks) {
        for (std::size_t k = 0; k < chunk.Bytes.size(); ++k) {
            const int32_t address = chunk.Address + static_cast<int32_t>(k);
            if (bank != 0 && address >= commonStart && !asked) {
                asked = true;
                const std::string text = t::kBankEndText + HexPlain(commonStart - 1) + "\r\n\r\n" + t::kBankEndQuestion;
                if (host_.MessageBox(text, t::kBankEndTitle, MsgButtons::YesNo) == MsgResult::No) return false;
            }
            m_.Mem.At(static_cast<uint32_t>(address), bank) = chunk.Bytes[k];
            // The whole page follows the load; setting it again per byte would change nothing.
            if (address >> 8 != lastPage) {
                m_.Mem.SetMemoryAttribute(bank, static_cast<uint32_t>(address), asROM ? 1 : 0);
                lastPage = address >> 8;
            }
            m_.LoadedLowAddress = std::min(m_.LoadedLowAddress, address);
            m_.LoadedHighAddress = std::max(m_.LoadedHighAddress, address);
        }
    }
    return true;
}

LoadOutcome MemoryFiles::LoadBinaryFile(const std::string& fileName, int32_t address, uint8_t bank, bool asROM,
                                        bool clearSymbols) {
    std::vector<uint8_t> bytes;
    if (const LoadOutcome read = ReadFile(fileName, bytes); read != LoadOutcome::Loaded) return read;
    if (clearSymbols) dis_.Symbols.ClearSymbols();
    ParsedImage image;
    address &= 0xFFFF;
    // Bytes beyond FFFFh are left out without a message.
    const std::size_t fits = std::min<std::size_t>(bytes.size(), static_cast<std::size_t>(0x10000 - address));
    image.Chunks.push_back({address, {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(fits)}});
    StoreImage(image, bank, asROM);
    values_.SaveAddress = m_.LoadedLowAddress;
    values_.SaveEnd = m_.LoadedHighAddress;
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
    std::vector<uint8_t> bytes;
    if (const LoadOutcome read = ReadFile(fileName, bytes); read != LoadOutcome::Loaded) return read;
    ParsedImage image;
    std::optional<ImageRefusal> refusal;
    switch (format) {
        case Format::IntelHex:
            refusal = ParseIntelHex(bytes, values_.LoadCode, values_.LoadSymbols, image);
            break;
        case Format::SRecord:
            refusal = ParseSRecords(bytes, image);
            break;
        case Format::Ent:
            refusal = ParseEntFile(bytes, image);
            break;
    }
    if (refusal) {
        ReportRefusal(fileName, *refusal);
        return LoadOutcome::Refused;
    }
    if (clearSymbols) dis_.Symbols.ClearSymbols();
    StoreImage(image, bank, asROM);
    if (image.ExecutionAddress) host_.SetExecutionAddressText(*image.ExecutionAddress);
    if (format != Format::IntelHex || values_.LoadCode) {
        values_.SaveAddress = m_.LoadedLowAddress;
        values_.SaveEnd = m_.LoadedHighAddress;
    }
    if (format == Format::IntelHex && values_.LoadSymbols) AddFileSymbols(image, bank);
    return LoadOutcome::Loaded;
}

// The symbols of a hex file, then the five passes over the range just loaded so that the
// file's names get their kinds and every operand a name.
void MemoryFiles::AddFileSymbols(const ParsedImage& image, uint8_t bank) {
    SymbolTable& symbols = dis_.Symbols;
    bool failed = false;
    for (const ImageSymbol& s : image.Symbols) {
        if (!symbols.AddSymbol(s.Name, s.Value, bank, SymbolUnclassified)) {
            failed = true;
            continue;
        }
        const int32_t index = symbols.SymbolCount();
        std::string upper = symbols.Record(index).TrimmedName();
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (upper == "BLOCK01") symbols.SetKind(index, SymbolBlock);
    }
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
