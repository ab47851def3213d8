#pragma once

// The converter's choices: the encoding of each file and the line-end rule.
// Enumerators are in the order of the window's option buttons.

namespace perin {

// Multi-byte units are little-endian; no byte-order mark is detected,
// skipped or written.
enum class TextEncoding {
    UCS2,  // 2-byte units, 0..65535; surrogates are not combined
    UCS4,  // 4-byte units, taken as signed 32-bit values
    UTF8,  // 1 to 6 byte sequences
    ANSI,  // 1 byte, no code page applied
};

enum class LineEndRule {
    NONE,      // CR and LF pass unchanged
    LFtoCRLF,  // a CR is written before every LF
    CRLFtoLF,  // a CR LF pair becomes LF; a lone CR is kept
};

// The three settings the window's option buttons set.
struct PerinSettings {
    TextEncoding InType = TextEncoding::UTF8;
    TextEncoding OutType = TextEncoding::ANSI;
    LineEndRule CRLFMode = LineEndRule::NONE;
};

}  // namespace perin
