// The colours dialog's state and commands, apart from its window: a palette of 16
// colours, a cursor colour, the scheme code and the name shown, and the cursor type and
// front flag carried through for the caller untouched. The caller fills it from its CRT
// console, the dialog edits it, and only an OK hands the values back.
#pragma once

#include <cstdint>
#include <string>

#include "core/platform.h"
#include "terminals/crt_color_schemes.h"
#include "terminals/crt_console.h"

namespace navo {

class CrtColorsModel {
public:
    explicit CrtColorsModel(Platform& host) : host_(host) {}

    // The console's current values (scheme, name, palette, cursor colour, cursor type and
    // front), and back after OK.
    void TakeFrom(const CrtConsole& console) {
        ColorsName = console.ColorsName;
        ColorsCode = console.ColorsCode;
        Palette = console.Palette;
        CursorType = console.Definition().CursorType;
        CursorFront = console.Definition().CursorFront ? -1 : 0;
        CursorColor = console.CursorColor;
    }
    void GiveTo(CrtConsole& console) const {
        console.ColorsName = ColorsName;
        console.ColorsCode = ColorsCode;
        console.Palette = Palette;
        console.Definition().CursorType = CursorType;
        console.Definition().CursorFront = CursorFront != 0;
        console.CursorColor = CursorColor;
    }

    // Read (pColor -1) or write a palette colour, as the caller uses it.
    int64_t ScreenColors(int index, int64_t color);

    // Opening: the list goes to ColorsCode (a code outside the list opens as Custom), which
    // reloads a built-in scheme's colours and keeps the colours and name of a custom one.
    void Prepare();
    // -2 after loading a file, -1 after editing a colour, 0 to 5 a list entry.
    void SelectScheme(int code);
    // Colour 0 to 15, or 16 for the cursor: the scheme becomes "Custom".
    void EditColor(int index, uint32_t color);
    // The colour of button 0 to 16 (16 is the cursor).
    uint32_t ButtonColor(int index) const;

    // The file commands with the file chooser's answer ("" when cancelled) and the chosen
    // file's name without its folder. A wrong extension is refused with a message.
    void SaveFile(const std::string& path);
    void LoadFile(const std::string& path, const std::string& fileTitle);

    int16_t ColorDialogResult = 0;
    int16_t CursorType = 0;
    int16_t CursorFront = 0;
    uint32_t CursorColor = 0;
    std::string ColorsName;
    int16_t ColorsCode = 0;
    CrtPalette Palette{};

private:
    bool ExtensionAccepted(const std::string& path);

    Platform& host_;
};

}  // namespace navo
