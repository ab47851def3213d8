/*
 * Computes the built-in palettes at compile time, copies one out by its code, and converts a
 * palette with its cursor colour to and from the colour file. EncodeClrFile and ParseClrFile must
 * keep the same field order.
 */
#include "terminals/crt_color_schemes.h"

#include <algorithm>

#include "core/host/binary_io.h"

namespace navo {

namespace {

struct BuiltInScheme {
    CrtPalette Palette;
    uint32_t Cursor;
};

constexpr uint32_t Grey(uint32_t v) { return RgbColor(v, v, v); }

constexpr BuiltInScheme MakeScheme(int code) {
    BuiltInScheme s{};
    // Entry 0 stays black from the value initialisation unless a scheme sets it below. The grey
    // ramp runs from 31 at k = 1 to 255 at k = 15; the inverse one runs from 224 down to 0.
    for (uint32_t k = 1; k < kPaletteSize; ++k) {
        switch (code) {
            case 1: s.Palette[k] = Grey(15 + 16 * k); break;
            case 3: s.Palette[k] = Grey(240 - 16 * k); break;
            case 4: s.Palette[k] = RgbColor(0, 15 + 16 * k, 0); break;
            case 5: s.Palette[k] = RgbColor(15 + 16 * k, 15 + 12 * k, 0); break;
            default: break;
        }
    }
    switch (code) {
        case 1: s.Cursor = Grey(255); break;
        case 2:
            s.Palette = {RgbColor(0, 0, 0),       RgbColor(0, 0, 143),     RgbColor(0, 143, 0),
                         RgbColor(0, 143, 143),   RgbColor(143, 0, 0),     RgbColor(143, 0, 143),
                         RgbColor(143, 143, 0),   RgbColor(144, 144, 144), RgbColor(96, 96, 96),
                         RgbColor(0, 0, 240),     RgbColor(0, 240, 0),     RgbColor(0, 240, 240),
                         RgbColor(240, 0, 0),     RgbColor(240, 0, 240),   RgbColor(240, 240, 0),
                         RgbColor(255, 255, 255)};
            s.Cursor = RgbColor(255, 0, 0);
            break;
        case 3:
            s.Palette[0] = Grey(255);
            s.Cursor = Grey(0);
            break;
        case 4: s.Cursor = RgbColor(0, 255, 0); break;
        // Needs the ramp above to be filled already; the cursor becomes 255, 195, 0.
        case 5: s.Cursor = s.Palette[15]; break;
        default: break;
    }
    return s;
}

// The all-black entry 0 only keeps the index equal to the code; LoadColorScheme refuses it.
constexpr std::array<BuiltInScheme, kColorSchemeCount> kSchemes = {MakeScheme(0), MakeScheme(1), MakeScheme(2),
                                                                   MakeScheme(3), MakeScheme(4), MakeScheme(5)};

}  // namespace

bool LoadColorScheme(int code, CrtPalette& palette, uint32_t& cursor) {
    if (code < 1 || code >= kColorSchemeCount) return false;
    palette = kSchemes[static_cast<std::size_t>(code)].Palette;
    cursor = kSchemes[static_cast<std::size_t>(code)].Cursor;
    return true;
}

std::array<uint8_t, kClrFileSize> EncodeClrFile(const CrtPalette& palette, uint32_t cursor) {
    ByteWriter w;
    w.U32(kClrMagic);
    for (uint32_t c : palette) w.U32(c);
    w.U32(cursor);
    std::array<uint8_t, kClrFileSize> out{};
    // Magic, 16 colours and cursor make 4 + 64 + 4 = 72 bytes. The copy does not check the size of
    // out, so another field needs a larger kClrFileSize.
    std::copy(w.Data().begin(), w.Data().end(), out.begin());
    return out;
}

ClrFileStatus ParseClrFile(std::span<const uint8_t> data, CrtPalette& palette, uint32_t& cursor) {
    if (data.size() < 4) return ClrFileStatus::Short;
    ByteReader r(data);
    // Tested before the full length, so a short file with another magic reports NotColors. The
    // outputs are written only after both tests.
    if (r.U32() != kClrMagic) return ClrFileStatus::NotColors;
    if (data.size() < kClrFileSize) return ClrFileStatus::Short;
    for (uint32_t& c : palette) c = r.U32();
    cursor = r.U32();
    return ClrFileStatus::Ok;
}

}  // namespace navo
