#pragma once
// Sixteen banks of 64 KB with per-page write protection and two banking schemes.
//
//   window mode (BankingMode != 1)            mask mode (BankingMode == 1)
//   FFFF +-------------+                       each half (below / from 8000h) answers
//        | UpperBank   |                       to the BankSelect bits that the bank's
//   CEA  +-------------+  CommonEndAddress     BankMaskTable entry holds:
//        |  bank 0     |  (common area)          read:  lowest selected bit, lowest bank
//   CSA  +-------------+  CommonStartAddress     write: every answering writable bank
//        | LowerBank   |
//   0000 +-------------+
//
// The processor view is cached as a page table of 256 read and 256 write pointers,
// rebuilt whenever a banking register or a write-protection attribute changes. A write
// page that several banks answer (mask mode only) has no pointer and takes the slow path.
// Storage is bank-major: bank b holds addresses 0 to FFFFh contiguously.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace navo {

class BankedMemory {
public:
    static constexpr int kBankCount = 16;
    static constexpr uint32_t kBankSize = 0x10000;
    static constexpr int kPageCount = 256;

    // Bank masks that machine reset installs: entry bank x 2 + half (0 below 8000h).
    static constexpr std::array<uint8_t, 16> kResetBankMaskTable = {
        0xF1, 0xF1, 0x02, 0x82, 0x04, 0x84, 0x08, 0x88,
        0x10, 0x90, 0x20, 0xA0, 0x40, 0xC0, 0x00, 0x00};

    BankedMemory();
    BankedMemory(const BankedMemory&) = delete;
    BankedMemory& operator=(const BankedMemory&) = delete;

    // Direct access, without banking rules, protection or time (display, loaders, DMA,
    // trace capture). The bank is taken modulo 16.
    uint8_t& At(uint32_t address, int bank) {
        return data_[(static_cast<uint32_t>(bank & 15) << 16) | (address & 0xFFFF)];
    }
    uint8_t At(uint32_t address, int bank) const {
        return data_[(static_cast<uint32_t>(bank & 15) << 16) | (address & 0xFFFF)];
    }

    // The processor's view of an address, without time.
    uint8_t Read(uint16_t address) const { return readPage_[address >> 8][address & 0xFF]; }
    void Write(uint16_t address, uint8_t value) {
        uint8_t* page = writePage_[address >> 8];
        if (page != nullptr) {
            page[address & 0xFF] = value;
        } else {
            WriteToAnsweringBanks(address, value);
        }
    }

    // Banking registers.
    int BankingMode() const { return bankingMode_; }
    void SetBankingMode(int mode);
    uint8_t BankSelect() const { return bankSelect_; }
    void SetBankSelect(uint8_t value);
    const std::array<uint8_t, 16>& BankMaskTable() const { return bankMaskTable_; }
    void SetBankMaskTable(const std::array<uint8_t, 16>& table);
    int LowerBank() const { return lowerBank_; }
    int UpperBank() const { return upperBank_; }
    void SetLowerBank(int bank);  // taken modulo 16
    void SetUpperBank(int bank);  // taken modulo 16
    // CommonStartAddress = startPage x 256, CommonEndAddress = endPage x 256.
    void SetCommonAddresses(uint8_t startPage, uint8_t endPage);
    uint32_t CommonStartAddress() const { return commonStartPage_ * 256u; }
    uint32_t CommonEndAddress() const { return commonEndPage_ * 256u; }
    // What a mask-mode read gives when bits are selected but no bank answers.
    uint8_t UnusedPortValue() const { return unusedPortValue_; }
    void SetUnusedPortValue(uint8_t value);

    // The common-area pages of the settings; copied into the common addresses by reset
    // and by the go operation.
    uint8_t CommonStart = 0xC0;
    uint8_t CommonEnd = 0xFF;
    // Extra T-states of every counted memory read and write.
    int32_t WaitRead = 0;
    int32_t WaitWrite = 0;

    // Write protection: one byte per 256-byte page per bank, 0 = writable.
    uint8_t MemoryAttribute(int bank, uint32_t address) const {
        return attributes_[((bank & 15) << 8) | ((address >> 8) & 0xFF)];
    }
    void SetMemoryAttribute(int bank, uint32_t address, uint8_t value);
    bool IsPageWritable(int bank, uint32_t address) const { return MemoryAttribute(bank, address) == 0; }
    void ClearMemoryAttributes();
    // All 4096 attribute bytes, bank-major (bank 0 pages 0-255, then bank 1, ...).
    std::array<uint8_t, 4096> Attributes() const { return attributes_; }
    void SetAttributes(const std::array<uint8_t, 4096>& attributes);

    // Every byte of every bank = 0 and every page writable.
    void Clear();

    // The bank shown for an address: mask mode, the lowest set bit of BankSelect;
    // window mode, LowerBank below the common start and 0 from there on.
    int BankOfAddress(uint32_t address) const;

    // The bank that a processor read of the address uses, or -1 when none answers.
    int ReadBankOfAddress(uint32_t address) const;

private:
    void RebuildPageMap();
    void RebuildPage(int page);
    void WriteToAnsweringBanks(uint16_t address, uint8_t value);
    uint8_t* Page(int bank, int page) { return &data_[(static_cast<uint32_t>(bank) << 16) | (page << 8)]; }

    std::unique_ptr<uint8_t[]> data_;
    std::array<uint8_t, 4096> attributes_{};
    std::array<const uint8_t*, kPageCount> readPage_{};
    std::array<uint8_t*, kPageCount> writePage_{};
    std::array<uint8_t, 256> zeroPage_{};    // reads with BankSelect 0
    std::array<uint8_t, 256> unusedPage_{};  // reads that no selected bank answers
    std::array<uint8_t, 256> sinkPage_{};    // writes that change nothing

    int bankingMode_ = 0;
    uint8_t bankSelect_ = 1;
    std::array<uint8_t, 16> bankMaskTable_ = kResetBankMaskTable;
    int lowerBank_ = 0;
    int upperBank_ = 0;
    uint8_t commonStartPage_ = 0xC0;
    uint8_t commonEndPage_ = 0xFF;
    uint8_t unusedPortValue_ = 0xFF;
};

// Number 0 to 7 of the lowest 1 bit; 0 when the byte is 0.
constexpr int FirstSetBit(uint8_t value) {
    for (int bit = 0; bit < 8; ++bit)
        if (value & (1 << bit)) return bit;
    return 0;
}
// 1, 2, 4 ... 80h for bit numbers 0 to 7; 0 for any other number.
constexpr uint8_t BitMask(int bit) { return (bit >= 0 && bit < 8) ? static_cast<uint8_t>(1 << bit) : 0; }

}  // namespace navo
