// The printer's byte tables: what each byte does as plain output and what it does after
// ESC, and the 16 colours of the ESC colour commands.
#pragma once

#include <array>
#include <compare>
#include <cstdint>

namespace navo {

enum PrinterAction : int32_t {
    ActPrint = 0,
    ActBell = 1,
    ActBackspace = 2,
    ActInsertAsIs = 3,
    ActNewLine = 5,
    ActEscape = 7,
    ActIgnore = 9,
    ActStrikeOn = 17, ActStrikeOff = 18, ActStrikeToggle = 19,
    ActUnderlineOn = 20, ActUnderlineOff = 21, ActUnderlineToggle = 22,
    ActBoldOn = 23, ActBoldOff = 24, ActBoldToggle = 25,
    ActItalicOn = 26, ActItalicOff = 27, ActItalicToggle = 28,
    ActSuperOn = 29, ActSuperOff = 30, ActSuperToggle = 31,
    ActSubOn = 32, ActSubOff = 33, ActSubToggle = 34,
    ActPitch10 = 35, ActPitch12 = 36, ActPitch17 = 37,
    ActBeginJob = 38,
    ActEndJob = 39,
    ActBrightOn = 40,
    ActBrightOff = 41,
    ActColor0 = 42,  // 43 to 48: colours 1 to 6
    ActColor7 = 49,
};

using PrinterActionTable = std::array<int32_t, 256>;

// Plain bytes; the CR and LF entries follow the newline choice (0 CR, 1 LF).
constexpr PrinterActionTable PlainPrinterActions(int newlineIs) {
    PrinterActionTable t{};
    t[7] = ActBell;
    t[8] = ActBackspace;
    t[9] = ActInsertAsIs;
    t[10] = newlineIs == 1 ? ActNewLine : ActIgnore;
    t[13] = newlineIs == 1 ? ActIgnore : ActNewLine;
    t[27] = ActEscape;
    t[127] = ActIgnore;
    return t;
}

// The byte after ESC.
constexpr PrinterActionTable EscPrinterActions() {
    PrinterActionTable t{};
    constexpr std::array<int32_t, 22> controls = {
        0,              ActBoldToggle,  ActBoldOn,       ActBoldOff,      ActUnderlineToggle, ActUnderlineOn,
        ActUnderlineOff, ActStrikeToggle, ActStrikeOn,    ActStrikeOff,    ActItalicToggle,    ActItalicOn,
        ActItalicOff,   ActSuperToggle, ActSuperOn,      ActSuperOff,     ActSubToggle,       ActSubOn,
        ActSubOff,      ActPitch10,     ActPitch12,      ActPitch17};
    for (std::size_t i = 1; i < controls.size(); ++i) t[i] = controls[i];
    t[0x19] = ActBeginJob;
    t[0x1C] = ActEndJob;
    t['H'] = ActBrightOn;
    t['L'] = ActBrightOff;
    for (int c = 0; c < 8; ++c) t[static_cast<std::size_t>('0' + c)] = ActColor0 + c;
    return t;
}

struct PrinterRgb {
    uint8_t R, G, B;
    constexpr auto operator<=>(const PrinterRgb&) const = default;
};

inline constexpr std::array<PrinterRgb, 16> kPrinterPalette = {{
    {0, 0, 0},     {0, 0, 143},   {0, 143, 0},   {0, 143, 143}, {143, 0, 0},   {143, 0, 143},
    {143, 143, 0}, {64, 64, 64},  {128, 128, 128}, {0, 0, 240}, {0, 240, 0},   {0, 240, 240},
    {240, 0, 0},   {240, 0, 240}, {240, 240, 0}, {255, 255, 255},
}};

// Colour 0 to 7 in its normal or bright form.
constexpr PrinterRgb PaletteColor(int index, bool bright) {
    return kPrinterPalette[static_cast<std::size_t>((index & 7) + (bright ? 8 : 0))];
}

// Font size in points of a pitch (characters per inch); none (0) for other pitches.
constexpr double PitchPointSize(double pitch) {
    return pitch == 10 ? 12.0 : pitch == 12 ? 10.0 : pitch == 17 ? 8.0 : 0.0;
}

}  // namespace navo
