// The readers' parse step: every line of the file checked before anything is stored.
#include <string>

#include "core/util/number_parse.h"
#include "core/util/text_filters.h"
#include "disassembler/memory_image.h"
#include "disassembler/text_file_lines.h"

namespace navo {

namespace {

constexpr const char* kTooLong = "the line is longer than 4096 characters";
constexpr const char* kNotHex = "a field holds a character that is not a hex digit";
constexpr const char* kCountMismatch = "the length does not match the count";
constexpr const char* kBadChecksum = "the checksum is wrong";
constexpr const char* kPastEnd = "the data run past address FFFFh";

std::optional<ImageRefusal> Refuse(std::size_t index, std::string reason) {
    return ImageRefusal{static_cast<int>(index + 1), std::move(reason)};
}

std::string_view TrimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string_view TrimRightWhite(std::string_view text) {
    const auto last = text.find_last_not_of(" \t");
    return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

// The bytes of a run of hex digit pairs; false when a character is not hex or one is left over.
bool DecodeHex(std::string_view digits, std::vector<uint8_t>& bytes, const char*& reason) {
    bytes.clear();
    for (char c : digits) {
        if (HexDigitOf(c) < 0) {
            reason = kNotHex;
            return false;
        }
    }
    if (digits.size() % 2 != 0) {
        reason = kCountMismatch;
        return false;
    }
    for (std::size_t i = 0; i < digits.size(); i += 2) bytes.push_back(static_cast<uint8_t>(HexPairAt(digits, i)));
    return true;
}

std::string TypeName(int type) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return {kDigits[(type >> 4) & 15], kDigits[type & 15]};
}

// What each S-record type is to the reader: S1, S2 and S3 carry data at 16-, 24- and
// 32-bit addresses, S9, S8 and S7 end the file with the execution address, S0 (header)
// and S5, S6 (record counts) are skipped. Every address must lie below 10000h.
enum class SRecordRole { Unknown, Skipped, Data, End };
struct SRecordKind {
    SRecordRole Role;
    uint8_t AddressBytes;
};
constexpr SRecordKind kSRecordKinds[10] = {
    {SRecordRole::Skipped, 2}, {SRecordRole::Data, 2}, {SRecordRole::Data, 3},    {SRecordRole::Data, 4},
    {SRecordRole::Unknown, 0}, {SRecordRole::Skipped, 2}, {SRecordRole::Skipped, 3}, {SRecordRole::End, 4},
    {SRecordRole::End, 3},     {SRecordRole::End, 2},
};

}  // namespace

std::optional<ImageRefusal> ParseIntelHex(std::span<const uint8_t> file, bool loadCode, bool loadSymbols,
                                          ParsedImage& out) {
    out = {};
    const std::vector<std::string_view> lines = SplitTextLines(file);
    std::vector<uint8_t> bytes;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = TrimBlanks(lines[i]);
        const bool record = !line.empty() && line[0] == ':';
        // Without Load Code only the symbols are wanted: records are neither checked nor read.
        if (record ? !loadCode : (!loadSymbols || line == "$")) continue;
        if (lines[i].size() > kMaxImageLine) return Refuse(i, kTooLong);
        if (record) {
            const char* reason = nullptr;
            if (!DecodeHex(line.substr(1), bytes, reason)) return Refuse(i, reason);
            if (bytes.size() < 5 || bytes.size() != static_cast<std::size_t>(bytes[0]) + 5u)
                return Refuse(i, kCountMismatch);
            unsigned sum = 0;
            for (uint8_t b : bytes) sum += b;
            if ((sum & 0xFF) != 0) return Refuse(i, kBadChecksum);
            const int length = bytes[0];
            const int32_t address = bytes[1] * 256 + bytes[2];
            const int type = bytes[3];
            switch (type) {
                case 0x00:
                    if (length == 0) {
                        out.ExecutionAddress = std::string(line.substr(3, 4));
                    } else {
                        if (address + length - 1 > 0xFFFF) return Refuse(i, kPastEnd);
                        out.Chunks.push_back({address, {bytes.begin() + 4, bytes.end() - 1}});
                    }
                    break;
                case 0x01:
                    out.ExecutionAddress = std::string(line.substr(3, 4));
                    return std::nullopt;
                case 0x02:
                case 0x04:
                    if (length != 2) return Refuse(i, kCountMismatch);
                    if (bytes[4] != 0 || bytes[5] != 0)
                        return Refuse(i, "record type " + TypeName(type) + " sets an address above FFFFh");
                    break;
                case 0x03:
                case 0x05:
                    break;
                default:
                    return Refuse(i, "record type " + TypeName(type) + " is not known");
            }
            continue;
        }
        const std::string words = TabsToSpaces(CollapseSpaces(line));
        if (CountChar(words, " ") != 2) continue;
        const std::size_t first = words.find(' ');
        const std::size_t second = words.find(' ', first + 1);
        const std::string name = words.substr(first + 1, second - first - 1);
        const std::string value = StripLeadingChar(FilterHexDigits(words.substr(second + 1)), '0');
        out.Symbols.push_back({name, static_cast<int32_t>(HexTextToValue(value, 4))});
    }
    return std::nullopt;
}

std::optional<ImageRefusal> ParseSRecords(std::span<const uint8_t> file, ParsedImage& out) {
    out = {};
    const std::vector<std::string_view> lines = SplitTextLines(file);
    std::vector<uint8_t> bytes;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].size() > kMaxImageLine) return Refuse(i, kTooLong);
        const std::string_view line = TrimRightWhite(lines[i]);
        if (line.size() < 2 || (line[0] != 'S' && line[0] != 's') || line[1] < '0' || line[1] > '9') continue;
        const SRecordKind& kind = kSRecordKinds[line[1] - '0'];
        if (kind.Role == SRecordRole::Unknown) return Refuse(i, "S" + std::string(1, line[1]) + " records are not known");
        const char* reason = nullptr;
        if (!DecodeHex(line.substr(2), bytes, reason)) return Refuse(i, reason);
        if (bytes.empty() || bytes.size() != static_cast<std::size_t>(bytes[0]) + 1u)
            return Refuse(i, kCountMismatch);
        unsigned sum = 0;
        for (uint8_t b : bytes) sum += b;
        if ((sum & 0xFF) != 0xFF) return Refuse(i, kBadChecksum);
        if (kind.Role == SRecordRole::Skipped) continue;

        // Count byte, address, data, checksum.
        const std::size_t addressBytes = kind.AddressBytes;
        if (bytes.size() < addressBytes + 2) return Refuse(i, kCountMismatch);
        int64_t address = 0;
        for (std::size_t k = 1; k <= addressBytes; ++k) address = address * 256 + bytes[k];
        // Checked as hex digits above; the messages show them upper-cased (CleanAlphaNum).
        const std::string_view addressDigits = line.substr(4, 2 * addressBytes);
        const auto dataCount = static_cast<int64_t>(bytes.size() - addressBytes - 2);
        if (kind.Role == SRecordRole::End) {
            if (dataCount != 0) return Refuse(i, kCountMismatch);
            if (address > 0xFFFF) return Refuse(i, "the execution address " + CleanAlphaNum(addressDigits) + "h is above FFFFh");
            out.ExecutionAddress = std::string(addressDigits.substr(addressDigits.size() - 4));
            continue;
        }
        if (dataCount == 0) continue;
        if (address > 0xFFFF) return Refuse(i, "the address " + CleanAlphaNum(addressDigits) + "h is above FFFFh");
        if (address + dataCount - 1 > 0xFFFF) return Refuse(i, kPastEnd);
        out.Chunks.push_back({static_cast<int32_t>(address),
                              {bytes.begin() + 1 + static_cast<std::ptrdiff_t>(addressBytes), bytes.end() - 1}});
    }
    return std::nullopt;
}

std::optional<ImageRefusal> ParseEntFile(std::span<const uint8_t> file, ParsedImage& out) {
    out = {};
    const std::vector<std::string_view> lines = SplitTextLines(file);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (line.size() > kMaxImageLine) return Refuse(i, kTooLong);
        if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
        if (line.size() >= 2 && (line[0] == 'e' || line[0] == 'E') && (line[1] == 'n' || line[1] == 'N')) {
            const std::size_t blank = line.find(' ');
            if (blank == std::string_view::npos) return Refuse(i, "the execution line holds no blank");
            const std::string_view text = TrimRightWhite(line.substr(blank + 1, 4));
            if (HexFieldValue(text) < 0) return Refuse(i, kNotHex);
            out.ExecutionAddress = std::string(text);
            continue;
        }
        const int32_t address = HexFieldValue(line.substr(0, 4));
        if (address < 0) return Refuse(i, kNotHex);
        if (address + 15 > 0xFFFF) return Refuse(i, kPastEnd);
        ImageChunk chunk{address, std::vector<uint8_t>(16, 0)};
        for (std::size_t k = 0; k < 16; ++k) {
            const std::size_t pos = 6 + 3 * k;
            if (pos >= line.size()) break;
            const std::string_view field = line.substr(pos, 2);
            const int value = HexPairAt(line, pos);
            if (value >= 0) {
                chunk.Bytes[k] = static_cast<uint8_t>(value);
            } else if (field.find_first_not_of(" \t") != std::string_view::npos) {
                return Refuse(i, kNotHex);
            }
        }
        out.Chunks.push_back(std::move(chunk));
    }
    return std::nullopt;
}

}  // namespace navo
