// The text readers' parse step: each line read as its format says, tolerantly, into the
// items a load stores in file order.
#include <algorithm>
#include <cctype>
#include <string>

#include "core/util/number_parse.h"
#include "core/util/text_filters.h"
#include "disassembler/memory_image.h"
#include "disassembler/text_file_lines.h"

namespace navo {

namespace {

std::string_view TrimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Up to count characters from pos; empty when the line is shorter.
std::string_view Field(std::string_view line, std::size_t pos, std::size_t count) {
    return pos >= line.size() ? std::string_view{} : line.substr(pos, count);
}

// The hex value of a field of up to eight digits, 0 when it is missing or not hex.
int64_t HexFieldOrZero(std::string_view line, std::size_t pos, std::size_t digits) {
    const auto value = static_cast<int64_t>(HexTextToValue(Field(line, pos, digits), static_cast<int>(digits)));
    return value < 0 ? value + 0x100000000LL : value;  // eight digits from 80000000h read as negative
}

// count bytes of two hex digits each, step characters apart from pos; a pair that is
// missing or not hex gives 0.
std::vector<uint8_t> PairsOrZero(std::string_view line, std::size_t pos, std::size_t count, std::size_t step) {
    std::vector<uint8_t> bytes(count, 0);
    for (std::size_t k = 0; k < count; ++k)
        bytes[k] = static_cast<uint8_t>(std::max(HexPairAt(line, pos + step * k), 0));
    return bytes;
}

bool StartsWithNoCase(std::string_view line, std::string_view lowerPrefix) {
    if (line.size() < lowerPrefix.size()) return false;
    for (std::size_t i = 0; i < lowerPrefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(line[i])) != lowerPrefix[i]) return false;
    return true;
}

// Adds the bytes at address; what would lie above FFFFh is left out and ends the reading.
// False when the reading ends.
bool AddRun(ParsedImage& out, int64_t address, std::vector<uint8_t> bytes) {
    const auto size = static_cast<int64_t>(bytes.size());
    const auto fits = static_cast<std::size_t>(std::clamp<int64_t>(0x10000 - address, 0, size));
    const bool cut = fits < bytes.size();
    bytes.resize(fits);
    if (!bytes.empty()) out.Items.emplace_back(ImageChunk{static_cast<int32_t>(address), std::move(bytes)});
    if (cut) out.End = ImageEnd::PastEndOfMemory;
    return !cut;
}

// The Intel hex record types that are not data. The extended address records carry the
// upper part of the addresses of the records after them (segment: bits 4 to 19; linear:
// bits 16 to 31); the start address records carry a start no 16-bit processor has.
enum class HexRecordRole { Data, Segment, Linear, Start };
HexRecordRole HexRecordRoleOf(int type) {
    switch (type) {
        case 0x02: return HexRecordRole::Segment;
        case 0x04: return HexRecordRole::Linear;
        case 0x03:
        case 0x05: return HexRecordRole::Start;
        default: return HexRecordRole::Data;
    }
}

// The S-record types the reader takes: data at 16-, 24- and 32-bit addresses and the
// matching ends with the execution address.
struct SRecordKind {
    char Type;
    bool Data;
    uint8_t AddressDigits;
};
constexpr SRecordKind kSRecordKinds[] = {
    {'1', true, 4}, {'2', true, 6}, {'3', true, 8}, {'9', false, 4}, {'8', false, 6}, {'7', false, 8},
};

}  // namespace

ParsedImage ParseIntelHex(std::span<const uint8_t> file, bool loadCode, bool loadSymbols) {
    ParsedImage out;
    int64_t upper = 0;  // from the last extended address record
    for (const std::string_view raw : SplitTextLines(file)) {
        const std::string_view line = TrimBlanks(raw);
        if (!line.empty() && line[0] == ':') {
            if (!loadCode) continue;
            const int length = std::max(HexPairAt(line, 1), 0);
            if (length == 0) {
                out.Items.emplace_back(ImageExecution{std::string(Field(line, 3, 4))});
                continue;
            }
            const std::string_view addressField = Field(line, 3, 4);
            if (addressField.size() != 4 || HexFieldValue(addressField) < 0) continue;  // no record at all
            const int32_t address = HexFieldValue(addressField);
            std::vector<uint8_t> data = PairsOrZero(line, 9, static_cast<std::size_t>(length), 2);
            const int64_t value = data.size() >= 2 ? data[0] * 256 + data[1] : data[0];
            switch (HexRecordRoleOf(HexPairAt(line, 7))) {
                case HexRecordRole::Segment: upper = value << 4; break;
                case HexRecordRole::Linear: upper = value << 16; break;
                case HexRecordRole::Start: break;
                case HexRecordRole::Data:
                    if (!AddRun(out, upper + address, std::move(data))) return out;
                    break;
            }
            continue;
        }
        if (!loadSymbols || line == "$") continue;
        const std::string words = TabsToSpaces(CollapseSpaces(line));
        if (CountChar(words, " ") != 2) continue;
        const std::size_t first = words.find(' ');
        const std::size_t second = words.find(' ', first + 1);
        const std::string name = words.substr(first + 1, second - first - 1);
        const std::string value = StripLeadingChar(FilterHexDigits(words.substr(second + 1)), '0');
        out.Items.emplace_back(ImageSymbol{name, static_cast<int32_t>(HexTextToValue(value, 4))});
    }
    return out;
}

ParsedImage ParseSRecords(std::span<const uint8_t> file) {
    ParsedImage out;
    for (const std::string_view line : SplitTextLines(file)) {
        if (line.size() < 2 || (line[0] != 'S' && line[0] != 's')) continue;
        const auto kind = std::find_if(std::begin(kSRecordKinds), std::end(kSRecordKinds),
                                       [&](const SRecordKind& k) { return k.Type == line[1]; });
        if (kind == std::end(kSRecordKinds)) continue;
        const std::size_t digits = kind->AddressDigits;
        if (!kind->Data) {
            // The box takes the last four digits; a wider end gives them only when the
            // digits before are zeros (an address above FFFFh is no address here).
            const std::string_view field = Field(line, 4, digits);
            if (digits > 4 && (field.size() < digits || field.substr(0, digits - 4).find_first_not_of('0') !=
                                                            std::string_view::npos))
                continue;
            out.Items.emplace_back(ImageExecution{std::string(field.substr(digits - 4))});
            continue;
        }
        const int count = std::max(HexPairAt(line, 2), 0);
        const int dataCount = count - 1 - static_cast<int>(digits / 2);
        if (dataCount <= 0) continue;
        if (!AddRun(out, HexFieldOrZero(line, 4, digits),
                    PairsOrZero(line, 4 + digits, static_cast<std::size_t>(dataCount), 2)))
            return out;
    }
    return out;
}

ParsedImage ParseEntFile(std::span<const uint8_t> file) {
    ParsedImage out;
    const std::vector<std::string_view> lines = SplitTextLines(file);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (StartsWithNoCase(line, "en")) {
            const std::size_t blank = line.find(' ');
            if (blank == std::string_view::npos) {
                out.End = ImageEnd::Failure;
                out.FailureLine = static_cast<int>(i + 1);
                out.FailureReason = "the execution line holds no blank";
                return out;
            }
            out.Items.emplace_back(ImageExecution{std::string(line.substr(blank + 1, 4))});
            continue;
        }
        // A blank line would be 16 zeros at 0000h, over the system's page zero.
        if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
        if (!AddRun(out, HexFieldOrZero(line, 0, 4), PairsOrZero(line, 6, 16, 3))) return out;
    }
    return out;
}

}  // namespace navo
