#pragma once
// The board configuration dialog without its window: the text of every numeric field with
// its range check, the check boxes, the 16/64FDC switch bank's working copies, validation
// with the one error text, applying to the owners' values, and "Return To Defaults".
// The owners' values travel in BoardConfigValues, so the model needs no board object.

#include <array>
#include <cstdint>
#include <string>

#include "core/util/text_box_check.h"
#include "iobus/io_settings.h"

namespace navo {

// Everything the dialog reads and writes, as the owners hold it.
struct BoardConfigValues {
    BoardSettings Boards;                       // device numbers, WD options, switch bytes
    std::array<int16_t, 2> TUARTSerialDev = {1, 2};
    std::array<int16_t, 2> TUARTParDev = {9, 10};
    std::array<bool, 2> TUARTParUsesSens = {true, true};
    std::array<std::array<uint8_t, 4>, 2> IntelDrive = {{{1, 2, 3, 4}, {5, 6, 7, 8}}};
    std::array<bool, 2> IntelDoubleDensity = {true, false};
    uint8_t DSfdc1Options = 0;  // shown only; a box click changes the controller itself
};

// The numeric fields, by tab.
enum BoardField : int {
    Fdc16SerialDev,
    TUARTSerialA, TUARTSerialB, TUARTParA, TUARTParB, PRIdmDev,
    MIOSerialDev, MIOParOneIn, MIOParTwoIn, MIOParOneOut, MIOParTwoOut,
    PIO1A, PIO2A, PIO3A, PIO4A, PIO1B, PIO2B, PIO3B, PIO4B,
    Intel0Drive0, Intel0Drive1, Intel0Drive2, Intel0Drive3,
    Intel1Drive0, Intel1Drive1, Intel1Drive2, Intel1Drive3,
    BoardFieldCount
};

// "Return To Defaults" entries, in menu order.
enum BoardDefaults : int {
    DefaultsFDC1664, DefaultsIntellecFDC, DefaultsTUART, DefaultsPRI, DefaultsMIO, Defaults4PIO
};

// The switch bank: buttons 0 to 7 are bits of C16FDCDipSwitch, button 8 bit 0 of C64FDCDipSwitch.
inline constexpr int kBoardSwitchCount = 9;
extern const std::array<const char*, kBoardSwitchCount> kBoardSwitchTips;

// The four-line text of a failed validation.
extern const char* const kBoardConfigErrorText;

// DSfdc1 option bits behind the page 5 boxes.
enum DSfdc1OptionBox : uint8_t {
    BoxBootOnReset = 0, BoxReset126 = 1, BoxReset125 = 2, BoxMicroCodeEnable = 7
};

class BoardConfigModel {
public:
    // Fills every field from the owners' values; changes no value.
    void Load(const BoardConfigValues& v);

    std::array<std::string, BoardFieldCount> Text;
    bool UseWDsideSel = false;
    bool WDFlip = false;
    std::array<bool, 2> ParUsesSens{};
    std::array<bool, 2> DoubleDensity{};
    uint8_t PendingC16FDCDipSwitch = 0;
    uint8_t PendingC64FDCDipSwitch = 0;
    uint8_t DSfdc1Options = 0;  // as filled; Apply never writes it
    bool DSfdc1Box(DSfdc1OptionBox bit) const { return ((DSfdc1Options >> bit) & 1) != 0; }

    // The colours of a field's text, as the window shows them.
    TextBoxCheck Check(int field) const;
    bool IsValid(int field) const { return !Check(field).IsError; }

    // "off" when the button's bit is set, "on" when clear.
    const char* SwitchCaption(int button) const;
    void PressSwitch(int button);

    // True when every field is valid and no drive number 1 to 16 is used twice across both
    // Intellec controllers; otherwise false with the error text in message.
    bool Validate(std::string& message) const;
    // Writes the fields into v (not the DSfdc1 options); call only after Validate succeeded.
    void Apply(BoardConfigValues& v) const;

    // Sets the entry's fields only; gives the tab (1 to 5) to select, or 0 to keep the tab.
    int ReturnToDefaults(BoardDefaults entry);
};

// A DSfdc1 box click: the box's bit of the live options byte follows the box at once.
inline uint8_t ClickDSfdc1Box(uint8_t options, DSfdc1OptionBox bit, bool checked) {
    const uint8_t mask = static_cast<uint8_t>(1u << bit);
    return checked ? static_cast<uint8_t>(options | mask) : static_cast<uint8_t>(options & ~mask);
}

}  // namespace navo
