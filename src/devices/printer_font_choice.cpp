#include "devices/printer_font_choice.h"

#include <optional>


namespace navo {

namespace {

// The one value every format has for an attribute, none where two differ or none is given.
template <typename Value, typename Get>
std::optional<Value> Uniform(const std::vector<PrinterCharFormat>& formats, Get get) {
    std::optional<Value> value;
    for (const PrinterCharFormat& f : formats) {
        const Value v = get(f);
        if (value && *value != v) return std::nullopt;
        value = v;
    }
    return value;
}

PrinterFont SelectionPreset(const std::vector<PrinterCharFormat>& selection, const PrinterFont& pageFont) {
    PrinterFont p = pageFont;
    // A format without a font name or size has none to offer.
    if (auto v = Uniform<std::string>(selection, [](const PrinterCharFormat& f) { return f.Font; }); v && !v->empty())
        p.Name = *v;
    if (auto v = Uniform<double>(selection, [](const PrinterCharFormat& f) { return f.Size; }); v && *v > 0) p.Size = *v;
    if (auto v = Uniform<bool>(selection, [](const PrinterCharFormat& f) { return f.Bold; })) p.Bold = *v;
    if (auto v = Uniform<bool>(selection, [](const PrinterCharFormat& f) { return f.Italic; })) p.Italic = *v;
    if (auto v = Uniform<bool>(selection, [](const PrinterCharFormat& f) { return f.Underline; })) p.Underline = *v;
    if (auto v = Uniform<bool>(selection, [](const PrinterCharFormat& f) { return f.Strikeout; })) p.Strikeout = *v;
    p.Color = Uniform<PrinterRgb>(selection, [](const PrinterCharFormat& f) { return f.Colour; })
                   .value_or(PrinterRgb{0, 0, 0});
    return p;
}

}  // namespace

PrinterFontSetup PrinterFontSetupFor(PrinterFontTarget target, const PrinterConsole& console,
                                     const std::vector<PrinterCharFormat>& selection, const PrinterFont& pageFont) {
    PrinterFontSetup setup;
    setup.FixedPitchOnly = console.FixedFontsOnly;
    setup.Effects = target == PrinterFontTarget::NonJob || target == PrinterFontTarget::Selection;
    switch (target) {
        case PrinterFontTarget::NonJob: setup.Preset = console.WindowFont; break;
        case PrinterFontTarget::Selection: setup.Preset = SelectionPreset(selection, pageFont); break;
        case PrinterFontTarget::SelectionName:
            setup.Preset = pageFont;
            setup.Preset.Name = SelectionPreset(selection, pageFont).Name;
            break;
        case PrinterFontTarget::JobName:
            setup.Preset = pageFont;
            setup.Preset.Name = console.JobFontName;
            break;
    }
    return setup;
}

void ApplyFontChoice(PrinterConsole& console, PrinterFontTarget target, const PrinterFont& chosen) {
    if (target == PrinterFontTarget::NonJob) {
        console.SetWindowFont(chosen);
    } else if (target == PrinterFontTarget::JobName) {
        console.JobFontName = chosen.Name;
    }
}

PrinterCharFormat ChosenFormat(PrinterCharFormat format, const PrinterFont& chosen, PrinterFontTarget target) {
    if (target == PrinterFontTarget::Selection) {
        format.Font = chosen.Name;
        format.Size = chosen.Size;
        format.Bold = chosen.Bold;
        format.Italic = chosen.Italic;
        format.Underline = chosen.Underline;
        format.Strikeout = chosen.Strikeout;
        format.Colour = chosen.Color;
    } else if (target == PrinterFontTarget::SelectionName) {
        format.Font = chosen.Name;
    }
    return format;
}

}  // namespace navo
