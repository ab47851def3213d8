#pragma once
// Panel files (.iop, .iopanel): a whole set of hand-operated panels. Little-endian:
//   magic 2F36A015h, N (byte), window width and height (32-bit floats, twips),
//   256 input bindings, 256 output bindings (6 bytes each: panel, monitor-only flag,
//   wait flag), then the records of panels 0 to N (41 bytes plus the caption's).
// The older layout (magic 8EF72ACDh) has no binding tables: each record is followed by
// its output binding and its input binding. It is read, never written.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/file_kinds.h"
#include "iobus/hand_panel_record.h"
#include "iobus/port_remap.h"

namespace navo {

inline constexpr uint32_t kPanelsFileMagic = 0x2F36A015;
inline constexpr uint32_t kOldPanelsFileMagic = 0x8EF72ACD;
inline constexpr std::size_t kPanelsFileHeaderSize = 3085;  // up to the first record
inline constexpr std::size_t kPanelRecordFixedSize = 41;    // a record without its caption

struct PanelsFile {
    uint8_t Count = 0;  // N: records 0 to N follow
    float Width = 0;
    float Height = 0;
    // The bindings: from the tables, or for the older layout from the entries of the
    // records that have the role (the others unbound).
    std::array<PanelPortEntry, 256> InPortPanels{};
    std::array<PanelPortEntry, 256> OutPortPanels{};
    std::vector<IOPanelRecord> Records;
};

enum class PanelsFileResult { Read, WrongMagic, CutShort };

// Reads either layout; on anything but Read `file` is left as it was. Bytes after the
// last record are not looked at. Any non-zero flag is true.
PanelsFileResult ParsePanelsFile(std::span<const uint8_t> bytes, PanelsFile& file);

// The current layout; N is Records.size() - 1 (1 to 256 records).
std::vector<uint8_t> EncodePanelsFile(const PanelsFile& file);

// ".iop" or ".iopanel" in any case.
inline constexpr FileEndings kPanelsFileEndings = KindEndings({"IOPANELS"});

}  // namespace navo
