/*
 * Edits the table of data areas. SetDataArea paints a bank's areas onto a map of 64K flags,
 * applies the change there and reads the runs back, which merges, splits and trims areas without
 * separate cases.
 */
#include "disassembler/data_areas.h"

#include <algorithm>

namespace navo {

bool DataAreas::AddDataArea(int32_t start, int32_t end, uint8_t bank) {
    if (DataAreaCount() >= kMaxDataAreas) return false;
    DataAreaTable.push_back({start, end, bank});
    return true;
}

void DataAreas::RemoveBankDataAreas(uint8_t bank) {
    std::erase_if(DataAreaTable, [bank](const DataAreaRecord& a) { return a.Bank == bank; });
}

bool DataAreas::SetDataArea(uint8_t isData, uint16_t start, uint16_t end, uint8_t bank) {
    std::vector<uint8_t> map(0x10000, 0);
    int32_t others = 0;
    for (const DataAreaRecord& a : DataAreaTable) {
        if (a.Bank != bank) {
            ++others;
            continue;
        }
        const int32_t first = std::max<int32_t>(a.Start, 0);
        const int32_t last = std::min<int32_t>(a.End, 0xFFFF);
        for (int32_t address = first; address <= last; ++address) map[static_cast<std::size_t>(address)] = 1;
    }
    // Marking 15 to 17 as code inside an area 10 to 20 leaves 10 to 14 and 18 to 20. A start past
    // the end marks nothing, though the bank is still rebuilt.
    if (start <= end) std::fill(map.begin() + start, map.begin() + end + 1, isData != 0 ? 1 : 0);

    std::vector<DataAreaRecord> runs;
    for (int32_t address = 0; address <= 0xFFFF;) {
        if (map[static_cast<std::size_t>(address)] == 0) {
            ++address;
            continue;
        }
        const int32_t runStart = address;
        while (address <= 0xFFFF && map[static_cast<std::size_t>(address)] != 0) ++address;
        runs.push_back({runStart, address - 1, bank});
    }
    // Checked before the table is touched, counting the other banks' areas with the new runs. The
    // rebuilt bank then goes to the end of the table.
    if (others + static_cast<int32_t>(runs.size()) > kMaxDataAreas) return false;

    RemoveBankDataAreas(bank);
    for (const DataAreaRecord& run : runs) DataAreaTable.push_back(run);
    return true;
}

}  // namespace navo
