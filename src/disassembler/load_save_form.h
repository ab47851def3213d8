#pragma once
// The load/save dialog's rules without its window: which texts each box accepts, the size
// that follows the start and the end, the problems OK reports, and the values it stores.
// All values are hexadecimal.

#include <string>
#include <string_view>

#include "disassembler/load_save_values.h"

namespace navo {

enum class LoadSaveBox { LoadAddress, LoadBank, SaveAddress, SaveEnd, SaveSize, SaveBank };

// The texts of the boxes and the check boxes.
struct LoadSaveForm {
    std::string LoadAddress, LoadBank, SaveAddress, SaveEnd, SaveSize, SaveBank;
    bool SaveMod16 = false, LoadSymbols = false, LoadCode = false;

    std::string& Text(LoadSaveBox box);
    const std::string& Text(LoadSaveBox box) const;
    // Whether the box's text is valid: trimmed, leading zeros dropped, then 1 to 4 hex
    // digits (addresses), exactly 1 (banks), or 1 to 5 with a value of 1 to 10000h (size).
    bool IsValid(LoadSaveBox box) const;
    // After the start or the end changed and its own text is valid: the size box shows
    // end - start + 1 (an invalid box counts 0; a negative size shows as eight digits).
    void UpdateSize();
    // One line per invalid box: load bank, load address, save bank, save address, save
    // end, save size; empty when all are valid.
    std::string Problems() const;
    // Fill from the values (numbers as hex without leading zeros; the size follows).
    void Fill(const LoadSaveValues& values);
    // Store into the values; only when Problems() is empty.
    void Store(LoadSaveValues& values) const;
};

// The dialog's title: "Load/Save Properties" for both halves, else by the type.
std::string LoadSaveTitle(bool justProperties, std::string_view loadSaveType);

}  // namespace navo
