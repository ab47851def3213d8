/*
 * Reads and writes data definition files. The leading magic number picks a row of kLayouts, whose
 * flags steer one parser through the different record shapes. Loading parses into a separate
 * DataDefinition and merges it into the held areas after the parse succeeds, while saving turns
 * the table into bytes and replaces the file.
 */
#include "disassembler/data_definition_file.h"

#include <filesystem>

#include "core/file_utils.h"
#include "core/host/binary_io.h"
#include "disassembler/file_texts.h"

namespace navo {

namespace t = filetexts;

namespace {

constexpr uint32_t kOldWithSkip = 0x8237FEDC;
constexpr uint32_t kOldWithBank = 0xAFC53694;
constexpr uint32_t kOldPairs = 0x45DE4563;
constexpr uint32_t kOldPairsWithSkip = 0x901EFA94;

// Describes what follows the magic number: whether a count and RST bytes come first, and whether a
// record carries a bank byte or a 16-bit field to skip.
struct Layout {
    uint32_t Magic;
    bool Counted;
    bool HasRST;
    bool HasBank;
    bool HasSkip;
};
constexpr Layout kLayouts[] = {
    {kDataDefinitionMagic, true, true, true, false}, {kOldWithSkip, true, true, false, true},
    {kOldWithBank, true, false, true, false},        {kOldPairs, false, false, false, false},
    {kOldPairsWithSkip, false, false, false, true},
};

}  // namespace

DataDefinitionParse ParseDataDefinition(std::span<const uint8_t> file, uint8_t bank, DataDefinition& out,
                                        std::string& reason) {
    // Starts from an empty result. A damaged file can still leave the areas read before the fault
    // in it, so callers must use it only after Ok.
    out = {};
    ByteReader r(file);
    const uint32_t magic = r.U32();
    if (!r.Ok()) {
        reason = "the file is too short";
        return DataDefinitionParse::Damaged;
    }
    const Layout* layout = nullptr;
    for (const Layout& l : kLayouts)
        if (l.Magic == magic) layout = &l;
    if (layout == nullptr) return DataDefinitionParse::NoMagic;

    // Two 32-bit addresses, then the optional fields: 9 bytes with a bank, 10 with a skipped
    // field, 8 with neither.
    const std::size_t recordSize = 8u + (layout->HasBank ? 1u : 0u) + (layout->HasSkip ? 2u : 0u);
    // The limit for layouts without a count; a counted layout replaces it below.
    std::size_t count = kMaxDataAreas;
    if (layout->Counted) {
        const int32_t n = r.I32();
        if (layout->HasRST) {
            std::array<uint8_t, 8> rst{};
            // By index: GCC 12 at -O3 wrongly warns of an overflow (-Wstringop-overflow) in the
            // range-for form.
            for (std::size_t i = 0; i < rst.size(); ++i) rst[i] = r.U8();
            out.RSTParameters = rst;
        }
        // Dividing the remaining bytes avoids the overflow a multiplication by a huge count could
        // cause. With 20 bytes left and 9-byte records, a count of 2 passes and 3 is refused. The
        // sign is tested before the cast, which would turn a negative count into a huge one.
        if (!r.Ok() || n < 0 || static_cast<std::size_t>(n) > r.Remaining() / recordSize) {
            reason = "the count of areas runs past the end of the file";
            return DataDefinitionParse::Damaged;
        }
        count = static_cast<std::size_t>(n);
    }
    for (std::size_t k = 0; k < count; ++k) {
        // Without a count, the records run to the end; one cut short is dropped.
        if (!layout->Counted && r.Remaining() < recordSize) break;
        DataAreaRecord area;
        area.Start = r.I32();
        area.End = r.I32();
        area.Bank = layout->HasBank ? r.U8() : bank;
        // Read and discarded, to bring the reader to the next record.
        if (layout->HasSkip) r.U16();
        // The range check lets LoadDataAreaFile narrow both addresses to 16 bits without loss.
        if (area.Start < 0 || area.Start > 0xFFFF || area.End < 0 || area.End > 0xFFFF) {
            reason = "area " + std::to_string(k + 1) + " lies outside 0 to FFFFh";
            return DataDefinitionParse::Damaged;
        }
        if (area.Bank > 15 && area.Bank != 255) {
            reason = "area " + std::to_string(k + 1) + " names bank " + std::to_string(area.Bank);
            return DataDefinitionParse::Damaged;
        }
        out.Areas.push_back(area);
    }
    return DataDefinitionParse::Ok;
}

// Uses the current layout: a 16-byte header and 9 bytes an area, so two areas make 34 bytes. The
// field order must match what ParseDataDefinition reads.
std::vector<uint8_t> DataDefinitionBytes(const DataAreas& areas) {
    ByteWriter w;
    w.U32(kDataDefinitionMagic);
    w.I32(areas.DataAreaCount());
    w.Bytes(areas.RSTParameterTable);
    for (const DataAreaRecord& a : areas.DataAreaTable) {
        w.I32(a.Start);
        w.I32(a.End);
        w.U8(a.Bank);
    }
    return w.Data();
}

bool SaveDataAreaFile(const DataAreas& areas, MemoryFileHost& host, const std::string& fileName) {
    std::string error;
    if (WriteFileReplacing(fileName, DataDefinitionBytes(areas), error)) return true;
    host.MessageBox(ErrorReportText(1, t::kSource, error), t::kDadWriteErrorTitle);
    return false;
}

bool LoadDataAreaFile(DataAreas& areas, MemoryFileHost& host, const std::string& fileName, uint8_t bank,
                      bool replace) {
    std::vector<uint8_t> bytes;
    std::string reason;
    DataDefinition definition;
    // Starts as Damaged, so a file that cannot be read takes the same path as a malformed one,
    // with the read error as its reason.
    DataDefinitionParse parse = DataDefinitionParse::Damaged;
    if (ReadWholeFile(fileName, bytes, reason)) parse = ParseDataDefinition(bytes, bank, definition, reason);
    if (parse == DataDefinitionParse::NoMagic) {
        host.MessageBox(t::kNoMagic + fileName, t::kNoMagicTitle);
        return false;
    }
    if (parse == DataDefinitionParse::Damaged) {
        host.MessageBox(t::kNotAcquired + fileName + "\r\n" + reason, t::kNotAcquiredTitle);
        return false;
    }
    // Clearing waits until both refusals are past, so a refused file costs the user nothing.
    if (replace) {
        areas.ClearDataAreas();
        areas.ClearRSTParameters();
    }
    // Layouts without RST bytes leave the held counts alone, unless the replace step has just
    // zeroed them.
    if (definition.RSTParameters) areas.RSTParameterTable = *definition.RSTParameters;
    // Areas that no longer fit in the table are dropped, as the merge rules say.
    for (const DataAreaRecord& a : definition.Areas)
        areas.SetDataArea(1, static_cast<uint16_t>(a.Start), static_cast<uint16_t>(a.End), a.Bank);
    return true;
}

}  // namespace navo
