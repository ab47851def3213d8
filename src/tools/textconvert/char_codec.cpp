#include "char_codec.h"

#include <array>

namespace perin {

namespace {

// Lead bytes of UTF-8 sequences longer than one byte, tested in this order:
// (lead & mask) == marker announces `continuations` bytes of 6 bits each, and
// the lead contributes (lead & bits) << (6 * continuations).
struct Utf8Lead {
    std::uint8_t mask;
    std::uint8_t marker;
    std::uint8_t bits;
    int continuations;
};
constexpr std::array<Utf8Lead, 5> kUtf8Leads{{
    {0xE0, 0xC0, 0x1F, 1},
    {0xF0, 0xE0, 0x0F, 2},
    {0xF8, 0xF0, 0x07, 3},
    {0xFC, 0xF8, 0x03, 4},
    {0xFE, 0xFC, 0x01, 5},
}};

// UTF-8 forms longer than one byte: the first whose `last` is not below the
// code point is used; the lead is marker | ((c >> 6 * continuations) & bits).
struct Utf8Form {
    std::int32_t last;
    std::uint8_t marker;
    std::uint8_t bits;
    int continuations;
};
constexpr std::array<Utf8Form, 5> kUtf8Forms{{
    {0x7FF, 0xC0, 0x1F, 1},
    {0xFFFF, 0xE0, 0x0F, 2},
    {0x1FFFFF, 0xF0, 0x07, 3},
    {0x3FFFFFF, 0xF8, 0x03, 4},
    {0x7FFFFFFF, 0xFC, 0x01, 5},
}};

// Reads `size` bytes as a little-endian unit.
ReadStatus ReadUnit(InputFile& in, int size, std::uint32_t& unit)
{
    unit = 0;
    for (int i = 0; i < size; ++i) {
        const int byte = in.ReadByte();
        if (byte == InputFile::kFailed)
            return ReadStatus::Failed;
        if (byte == InputFile::kEnd)
            return ReadStatus::End;
        unit |= static_cast<std::uint32_t>(byte) << (8 * i);
    }
    return ReadStatus::Char;
}

ReadStatus ReadUtf8(InputFile& in, std::int32_t& CurChar, bool& encodingError)
{
    const int lead = in.ReadByte();
    if (lead == InputFile::kFailed)
        return ReadStatus::Failed;
    if (lead == InputFile::kEnd)
        return ReadStatus::End;
    if (lead < 0x80) {
        CurChar = lead;
        return ReadStatus::Char;
    }
    for (const Utf8Lead& form : kUtf8Leads) {
        if ((lead & form.mask) != form.marker)
            continue;
        std::uint32_t value = static_cast<std::uint32_t>(lead & form.bits) << (6 * form.continuations);
        for (int i = form.continuations - 1; i >= 0; --i) {
            const int next = in.ReadByte();
            if (next == InputFile::kFailed)
                return ReadStatus::Failed;
            if (next == InputFile::kEnd)
                return ReadStatus::End;
            // A byte that is no continuation byte is merged all the same.
            if ((next & 0xC0) != 0x80)
                encodingError = true;
            value |= static_cast<std::uint32_t>(next & 0x3F) << (6 * i);
        }
        CurChar = static_cast<std::int32_t>(value);
        return ReadStatus::Char;
    }
    // A byte that cannot begin a sequence (80h..BFh, FEh, FFh) stands for
    // itself, so stray Latin-1 text in UTF-8 input survives as its character.
    encodingError = true;
    CurChar = lead;
    return ReadStatus::Char;
}

bool WriteUnit(OutputFile& out, int size, std::uint32_t unit)
{
    for (int i = 0; i < size; ++i) {
        if (!out.WriteByte(static_cast<std::uint8_t>(unit >> (8 * i))))
            return false;
    }
    return true;
}

bool WriteUtf8(OutputFile& out, std::int32_t CurChar)
{
    // Negative values keep their low seven bits, like any value below 80h.
    if (CurChar < 0x80)
        return out.WriteByte(static_cast<std::uint8_t>(CurChar & 0x7F));
    const auto c = static_cast<std::uint32_t>(CurChar);
    for (const Utf8Form& form : kUtf8Forms) {
        if (CurChar > form.last)
            continue;
        if (!out.WriteByte(static_cast<std::uint8_t>(form.marker | ((c >> (6 * form.continuations)) & form.bits))))
            return false;
        for (int i = form.continuations - 1; i >= 0; --i) {
            if (!out.WriteByte(static_cast<std::uint8_t>(0x80 | ((c >> (6 * i)) & 0x3F))))
                return false;
        }
        break;
    }
    return true;
}

}  // namespace

ReadStatus ReadChar(InputFile& in, TextEncoding type, std::int32_t& CurChar, bool& encodingError)
{
    std::uint32_t unit = 0;
    ReadStatus status = ReadStatus::Char;
    switch (type) {
    case TextEncoding::ANSI:
        status = ReadUnit(in, 1, unit);
        break;
    case TextEncoding::UCS2:
        status = ReadUnit(in, 2, unit);
        break;
    case TextEncoding::UCS4:
        status = ReadUnit(in, 4, unit);
        break;
    case TextEncoding::UTF8:
        return ReadUtf8(in, CurChar, encodingError);
    }
    if (status == ReadStatus::Char)
        CurChar = static_cast<std::int32_t>(unit);
    return status;
}

bool WriteChar(OutputFile& out, TextEncoding type, std::int32_t CurChar)
{
    const auto unit = static_cast<std::uint32_t>(CurChar);
    switch (type) {
    case TextEncoding::ANSI:
        return WriteUnit(out, 1, unit);
    case TextEncoding::UCS2:
        return WriteUnit(out, 2, unit);
    case TextEncoding::UCS4:
        return WriteUnit(out, 4, unit);
    case TextEncoding::UTF8:
        return WriteUtf8(out, CurChar);
    }
    return true;
}

}  // namespace perin
