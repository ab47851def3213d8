/*
 * Converts text between Windows-1252 bytes, UTF-16 and UTF-8, one character at a time by its
 * Unicode number. AppendUtf8 writes the UTF-8, and NextUtf8 reads it in loops that share a
 * position with it. Unreadable or unmappable input becomes a replacement character instead of
 * stopping the conversion, and nothing is kept between calls.
 */
#include "core/util/windows1252.h"

#include <array>

namespace navo {

namespace {

// 80h to 9Fh; unassigned codes keep their own number.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

// The value is not checked, so callers must pass no lone surrogate. Example: 20ACh takes the
// three-byte branch and gives E2h 82h ACh.
void AppendUtf8(std::string& out, char32_t ch) {
    if (ch < 0x80) {
        out.push_back(static_cast<char>(ch));
    } else if (ch < 0x800) {
        out.push_back(static_cast<char>(0xC0 | ch >> 6));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else if (ch < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | ch >> 12));
        out.push_back(static_cast<char>(0x80 | (ch >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | ch >> 18));
        out.push_back(static_cast<char>(0x80 | (ch >> 12 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (ch >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    }
}

}  // namespace

// `at` must be below text.size(), as the lead byte is read unchecked. Every path moves `at` on, so
// the loops over it end.
char32_t NextUtf8(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(at);
    int length = 0;
    char32_t ch = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, ch = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, ch = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, ch = lead & 0x07, minimum = 0x10000;
    } else {
        ++at;
        return 0xFFFD;
    }
    // Tested before the trailing bytes are read, which keeps the reads below within the text.
    if (at + length > text.size()) {
        ++at;
        return 0xFFFD;
    }
    for (int i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            ++at;
            return 0xFFFD;
        }
        ch = ch << 6 | (byte(at + i) & 0x3F);
    }
    // Refuses overlong forms, surrogates and numbers past 10FFFFh. C0h 80h decodes to 0, below the
    // minimum 80h, so each of its two bytes gives U+FFFD.
    if (ch < minimum || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) {
        ++at;
        return 0xFFFD;
    }
    at += length;
    return ch;
}

char16_t CharOfWindows1252(uint8_t code) {
    return code >= 0x80 && code < 0xA0 ? kHighControls[code - 0x80] : static_cast<char16_t>(code);
}

// U+20AC is found at index 0 and gives 80h; U+0080 is not in the table and gives -1.
int Windows1252OfChar(char32_t ch) {
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) return static_cast<int>(ch);
    for (int c = 0; c < 32; ++c)
        if (kHighControls[c] == ch) return 0x80 + c;
    return -1;
}

std::string Windows1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char b : bytes) AppendUtf8(out, CharOfWindows1252(static_cast<uint8_t>(b)));
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            // Example: D83Dh DE00h gives 10000h + F400h + 200h = 1F600h.
            AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            out.push_back('?');
        } else {
            AppendUtf8(out, c);
        }
    }
    return out;
}

std::string Utf8ToWindows1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        // U+FFFD has no byte here, so malformed input also ends as "?".
        const int b = Windows1252OfChar(NextUtf8(text, at));
        out.push_back(b < 0 ? '?' : static_cast<char>(b));
    }
    return out;
}

std::size_t Utf8Length(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); ++count) NextUtf8(text, at);
    return count;
}

}  // namespace navo
