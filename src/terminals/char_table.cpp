#include "terminals/char_table.h"

#include "core/util/windows1252.h"

namespace navo {

namespace {

std::array<char16_t, 256> BuildTable() {
    std::array<char16_t, 256> t{};
    for (int c = 0; c < 256; ++c) t[c] = CharOfWindows1252(static_cast<uint8_t>(c));
    return t;
}

}  // namespace

const std::array<char16_t, 256> kCharTable = BuildTable();

int ByteOfChar(char32_t ch) { return Windows1252OfChar(ch); }

std::string BytesOfText(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            ++i;  // a character outside the table's plane
            out.push_back('?');
            continue;
        }
        const int b = ByteOfChar(u);
        out.push_back(b < 0 ? '?' : static_cast<char>(b));
    }
    return out;
}

std::u16string TextOfBytes(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    for (char b : bytes) out.push_back(kCharTable[static_cast<uint8_t>(b)]);
    return out;
}

}  // namespace navo
