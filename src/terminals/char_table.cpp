#include "terminals/char_table.h"

namespace navo {

namespace {

// 80h to 9Fh of Windows-1252; unassigned codes keep their own number.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

constexpr std::array<char16_t, 256> BuildTable() {
    std::array<char16_t, 256> t{};
    for (int c = 0; c < 256; ++c) t[c] = static_cast<char16_t>(c);  // ASCII and Latin-1
    for (int c = 0; c < 32; ++c) t[0x80 + c] = kHighControls[c];
    return t;
}

}  // namespace

const std::array<char16_t, 256> kCharTable = BuildTable();

int ByteOfChar(char32_t ch) {
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) return static_cast<int>(ch);
    for (int c = 0; c < 32; ++c)
        if (kHighControls[c] == ch) return 0x80 + c;
    return -1;
}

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
