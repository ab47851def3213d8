#pragma once
// Data areas and RST parameters: what the disassembler shows as data bytes instead of
// decoding. A data area is an address range of one bank (or, with bank 255, of every
// bank); the areas of a bank are kept as its maximal runs of data addresses, disjoint and
// ascending. The RST parameter table gives, for each RST n, how many bytes after the
// instruction are data.

#include <array>
#include <cstdint>
#include <vector>

namespace navo {

struct DataAreaRecord {
    int32_t Start = 0;
    int32_t End = 0;  // inclusive
    uint8_t Bank = 255;  // 0 to 15; 255 = every bank
};

inline constexpr int kMaxDataAreas = 200;

class DataAreas {
public:
    DataAreas() { DataAreaTable.reserve(kMaxDataAreas); }

    int32_t DataAreaCount() const { return static_cast<int32_t>(DataAreaTable.size()); }
    // The areas in use, in table order (record 1 first).
    std::vector<DataAreaRecord> DataAreaTable;
    // Element n: the number of data bytes after an RST n.
    std::array<uint8_t, 8> RSTParameterTable{};

    // True when an area of this bank or of every bank holds the address.
    bool IsDataArea(int32_t address, uint8_t bank) const {
        for (const DataAreaRecord& a : DataAreaTable)
            if (address >= a.Start && address <= a.End && (a.Bank == bank || a.Bank == 255)) return true;
        return false;
    }
    void ClearDataAreas() { DataAreaTable.clear(); }
    // Appends an area as given; false when the table is full.
    bool AddDataArea(int32_t start, int32_t end, uint8_t bank);
    // Drops every area whose bank is exactly this one, keeping the others' order.
    void RemoveBankDataAreas(uint8_t bank);
    // Marks start to end of the bank as data (isData non-zero) or code and rebuilds the
    // bank's areas as its runs of data addresses. When the rebuilt areas would not fit in
    // the table nothing changes and the result is false.
    bool SetDataArea(uint8_t isData, uint16_t start, uint16_t end, uint8_t bank);
    void ClearRSTParameters() { RSTParameterTable.fill(0); }
};

}  // namespace navo
