#include "disassembler/symbol_table.h"

#include <algorithm>

namespace navo {

namespace {

constexpr std::size_t kChainCount = 0x10000;

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

std::string UpperTrimmed(std::string_view text) {
    std::string upper(Trim(text));
    for (char& ch : upper)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return upper;
}

std::size_t ChainOf(int32_t value) { return static_cast<uint32_t>(value) & 0xFFFF; }

}  // namespace

std::string SymbolRecord::TrimmedName() const { return std::string(Trim(Name)); }

SymbolTable::SymbolTable()
    : chainHead_(kChainCount, 0), chainTail_(kChainCount, 0), chainNext_(kMaxSymbols + 1, 0) {
    records_.reserve(kMaxSymbols);
    upperNames_.reserve(kMaxSymbols);
}

int32_t SymbolTable::FindSymbolByValue(int32_t value, uint8_t bank, int16_t kind) const {
    for (int32_t i = chainHead_[ChainOf(value)]; i != 0; i = chainNext_[static_cast<std::size_t>(i)]) {
        const SymbolRecord& r = records_[static_cast<std::size_t>(i - 1)];
        if (r.Value == value && r.Kind != SymbolBlock && Matches(r, bank, kind)) return i;
    }
    return -1;
}

int32_t SymbolTable::FindSymbolByName(std::string_view name, uint8_t bank, int16_t kind) const {
    const std::string wanted = UpperTrimmed(name);
    for (std::size_t i = 0; i < records_.size(); ++i) {
        if (upperNames_[i] == wanted && Matches(records_[i], bank, kind)) return static_cast<int32_t>(i + 1);
    }
    return -1;
}

int32_t SymbolTable::SymbolValue(std::string_view name, uint8_t bank, int16_t kind) const {
    const int32_t index = FindSymbolByName(name, bank, kind);
    return index < 0 ? 0 : Record(index).Value;
}

bool SymbolTable::IsSymbolName(std::string_view name, uint8_t bank, int16_t kind) const {
    return FindSymbolByName(name, bank, kind) >= 0;
}

bool SymbolTable::AddSymbol(std::string_view name, int32_t value, uint8_t bank, int16_t kind) {
    if (name.empty() || SymbolCount() >= kMaxSymbols) return false;
    SymbolRecord r;
    r.Value = value;
    r.Bank = bank;
    r.Name = std::string(name.substr(0, kSymbolNameLength));
    r.Name.resize(kSymbolNameLength, ' ');
    r.Kind = kind;
    upperNames_.push_back(UpperTrimmed(r.Name));
    records_.push_back(std::move(r));
    IndexRecord(SymbolCount());
    SymbolsLoaded = true;
    return true;
}

bool SymbolTable::DeleteSymbol(std::string_view name, uint8_t bank) {
    if (name.empty()) return false;
    const std::string wanted = UpperTrimmed(name);
    for (std::size_t i = 0; i < records_.size(); ++i) {
        if (upperNames_[i] != wanted || (bank != kAnyBank && records_[i].Bank != bank)) continue;
        records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(i));
        upperNames_.erase(upperNames_.begin() + static_cast<std::ptrdiff_t>(i));
        RebuildIndex();
        if (records_.empty()) SymbolsLoaded = false;
        return true;
    }
    return false;
}

void SymbolTable::UndefineAllSymbols() {
    for (SymbolRecord& r : records_) r.Used = false;
}

void SymbolTable::ClearSymbols() {
    records_.clear();
    upperNames_.clear();
    std::fill(chainHead_.begin(), chainHead_.end(), 0);
    std::fill(chainTail_.begin(), chainTail_.end(), 0);
    std::fill(chainNext_.begin(), chainNext_.end(), 0);
    SymbolsLoaded = false;
}

void SymbolTable::IndexRecord(int32_t index) {
    const std::size_t chain = ChainOf(Record(index).Value);
    const auto slot = static_cast<int16_t>(index);
    chainNext_[static_cast<std::size_t>(index)] = 0;
    if (chainHead_[chain] == 0) {
        chainHead_[chain] = slot;
    } else {
        chainNext_[static_cast<std::size_t>(chainTail_[chain])] = slot;
    }
    chainTail_[chain] = slot;
}

void SymbolTable::RebuildIndex() {
    std::fill(chainHead_.begin(), chainHead_.end(), 0);
    std::fill(chainTail_.begin(), chainTail_.end(), 0);
    for (int32_t i = 1; i <= SymbolCount(); ++i) IndexRecord(i);
}

}  // namespace navo
