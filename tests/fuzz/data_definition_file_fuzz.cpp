// The data definition reader: an accepted file gives areas inside 0 to FFFFh of banks 0
// to 15 or 255; merged into the tables and written again, the file reads back to the same
// areas and counts.

#include <vector>

#include "disassembler/data_definition_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    navo::DataDefinition definition;
    std::string reason;
    const auto parse = navo::ParseDataDefinition({data, size}, 0, definition, reason);
    if (parse != navo::DataDefinitionParse::Ok) {
        NAVO_FUZZ_CHECK(parse == navo::DataDefinitionParse::NoMagic || !reason.empty());
        return 0;
    }
    navo::DataAreas areas;
    for (const navo::DataAreaRecord& a : definition.Areas) {
        NAVO_FUZZ_CHECK(a.Start >= 0 && a.Start <= 0xFFFF && a.End >= 0 && a.End <= 0xFFFF);
        NAVO_FUZZ_CHECK(a.Bank <= 15 || a.Bank == 255);
        areas.SetDataArea(1, static_cast<uint16_t>(a.Start), static_cast<uint16_t>(a.End), a.Bank);
    }
    if (definition.RSTParameters) areas.RSTParameterTable = *definition.RSTParameters;
    NAVO_FUZZ_CHECK(areas.DataAreaCount() <= navo::kMaxDataAreas);

    const std::vector<uint8_t> bytes = navo::DataDefinitionBytes(areas);
    navo::DataDefinition again;
    NAVO_FUZZ_CHECK(navo::ParseDataDefinition(bytes, 0, again, reason) == navo::DataDefinitionParse::Ok);
    NAVO_FUZZ_CHECK(again.RSTParameters && *again.RSTParameters == areas.RSTParameterTable);
    NAVO_FUZZ_CHECK(again.Areas.size() == areas.DataAreaTable.size());
    for (std::size_t i = 0; i < again.Areas.size(); ++i) {
        NAVO_FUZZ_CHECK(again.Areas[i].Start == areas.DataAreaTable[i].Start);
        NAVO_FUZZ_CHECK(again.Areas[i].End == areas.DataAreaTable[i].End);
        NAVO_FUZZ_CHECK(again.Areas[i].Bank == areas.DataAreaTable[i].Bank);
    }
    return 0;
}
