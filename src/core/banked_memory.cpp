/*
 * Keeps the cached read and write page pointers in step with the banking registers and the
 * protection attributes, so that an ordinary access needs no bank decision. Each setter stores its
 * value first and then rebuilds what depends on it, skipping the rebuild when the current mode
 * does not use that register. ReadBankOfAddress holds the read rules, and RebuildPage turns them
 * into pointers and adds the write rules.
 */
#include "core/banked_memory.h"

#include <algorithm>

namespace navo {

namespace {
constexpr int HalfOfPage(int page) { return page >= 0x80 ? 1 : 0; }
}  // namespace

// The trailing parentheses zero the 1 MiB of storage. The table must be built here, because its
// pointers start out null and Read does not test them.
BankedMemory::BankedMemory() : data_(new uint8_t[kBankCount * kBankSize]()) {
    unusedPage_.fill(unusedPortValue_);
    RebuildPageMap();
}

// Rebuilds unconditionally, which also picks up registers of the other scheme that were changed
// while it was inactive.
void BankedMemory::SetBankingMode(int mode) {
    bankingMode_ = mode;
    RebuildPageMap();
}

void BankedMemory::SetBankSelect(uint8_t value) {
    bankSelect_ = value;
    if (bankingMode_ == 1) RebuildPageMap();
}

void BankedMemory::SetBankMaskTable(const std::array<uint8_t, 16>& table) {
    bankMaskTable_ = table;
    if (bankingMode_ == 1) RebuildPageMap();
}

void BankedMemory::SetLowerBank(int bank) {
    lowerBank_ = bank & 15;
    if (bankingMode_ != 1) RebuildPageMap();
}

void BankedMemory::SetUpperBank(int bank) {
    upperBank_ = bank & 15;
    if (bankingMode_ != 1) RebuildPageMap();
}

void BankedMemory::SetCommonAddresses(uint8_t startPage, uint8_t endPage) {
    commonStartPage_ = startPage;
    commonEndPage_ = endPage;
    if (bankingMode_ != 1) RebuildPageMap();
}

void BankedMemory::SetUnusedPortValue(uint8_t value) {
    unusedPortValue_ = value;
    // The page is refilled in place, so pointers to it stay valid and no rebuild is needed.
    unusedPage_.fill(value);
}

void BankedMemory::SetMemoryAttribute(int bank, uint32_t address, uint8_t value) {
    const int page = (address >> 8) & 0xFF;
    attributes_[((bank & 15) << 8) | page] = value;
    // Protection is per page, so only this page's pointers can change.
    RebuildPage(page);
}

void BankedMemory::ClearMemoryAttributes() {
    attributes_.fill(0);
    RebuildPageMap();
}

void BankedMemory::SetAttributes(const std::array<uint8_t, 4096>& attributes) {
    attributes_ = attributes;
    RebuildPageMap();
}

void BankedMemory::Clear() {
    std::fill_n(data_.get(), kBankCount * kBankSize, uint8_t{0});
    ClearMemoryAttributes();
}

// In window mode this leaves the upper bank out, so from the common end on it can differ from the
// bank that a read uses.
int BankedMemory::BankOfAddress(uint32_t address) const {
    if (bankingMode_ == 1) return FirstSetBit(bankSelect_);
    return (address & 0xFFFF) < CommonStartAddress() ? lowerBank_ : 0;
}

int BankedMemory::ReadBankOfAddress(uint32_t address) const {
    const int page = (address >> 8) & 0xFF;
    if (bankingMode_ != 1) {
        // The start is tested first, so it wins if the two limits overlap. With C0h and FFh, pages
        // C0h to FEh are common and only page FFh uses the upper bank.
        if (page < commonStartPage_) return lowerBank_;
        if (page >= commonEndPage_) return upperBank_;
        return 0;
    }
    const int half = HalfOfPage(page);
    // The bit order outranks the bank order. With the reset masks and BankSelect 82h, bit 1 is
    // tried first and gives bank 1 below 8000h, although bank 0 answers bit 7.
    for (int bit = 0; bit < 8; ++bit) {
        const uint8_t mask = static_cast<uint8_t>(1 << bit);
        if (!(bankSelect_ & mask)) continue;
        for (int bank = 0; bank < 8; ++bank)
            if (bankMaskTable_[bank * 2 + half] & mask) return bank;
    }
    return -1;
}

void BankedMemory::RebuildPageMap() {
    for (int page = 0; page < kPageCount; ++page) RebuildPage(page);
}

void BankedMemory::RebuildPage(int page) {
    const int readBank = ReadBankOfAddress(static_cast<uint32_t>(page) << 8);
    if (readBank >= 0) {
        readPage_[page] = Page(readBank, page);
    } else {
        readPage_[page] = bankSelect_ == 0 ? zeroPage_.data() : unusedPage_.data();
    }

    if (bankingMode_ != 1) {
        // In window mode readBank is never -1, so it can be used directly. Protected pages write
        // to the sink, which no read pointer refers to.
        writePage_[page] = IsPageWritable(readBank, static_cast<uint32_t>(page) << 8)
                               ? Page(readBank, page)
                               : sinkPage_.data();
        return;
    }
    // Mask mode: every bank whose mask shares a bit with BankSelect answers a write.
    const int half = HalfOfPage(page);
    // Counts the answering banks, protected or not; onlyBank is meaningful only when the count is
    // 1.
    int answering = 0;
    int onlyBank = -1;
    for (int bank = 0; bank < 8; ++bank) {
        if (bankMaskTable_[bank * 2 + half] & bankSelect_) {
            ++answering;
            onlyBank = bank;
        }
    }
    if (answering == 0) {
        writePage_[page] = sinkPage_.data();
    } else if (answering == 1) {
        writePage_[page] = IsPageWritable(onlyBank, static_cast<uint32_t>(page) << 8)
                               ? Page(onlyBank, page)
                               : sinkPage_.data();
    } else {
        // The null pointer makes Write call WriteToAnsweringBanks. BankSelect 82h with the reset
        // masks leads here below 8000h, as banks 0 and 1 both answer.
        writePage_[page] = nullptr;
    }
}

void BankedMemory::WriteToAnsweringBanks(uint16_t address, uint8_t value) {
    const int half = address >= 0x8000 ? 1 : 0;
    for (int bank = 0; bank < 8; ++bank) {
        // Protection is tested bank by bank here, so a protected bank keeps its byte while the
        // others take the value.
        if ((bankMaskTable_[bank * 2 + half] & bankSelect_) && IsPageWritable(bank, address))
            At(address, bank) = value;
    }
}

}  // namespace navo
