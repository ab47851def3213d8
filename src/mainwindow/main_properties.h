// The "Main Properties" dialog's model: the boot, reset and common-memory values as hex
// texts, their checks while the user types (the boot sector and length against the
// sectors of drive A:'s track 0), the "Error in Input" lines, and the values OK applies.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/util/text_box_check.h"
#include "core/main_settings.h"

namespace navo {

// The dialog's fields, in the order the dialog fills them.
enum class MainPropField : uint8_t {
    BootSector, BootLength, BootBank, BootLoadAddress, BootExecAddress, ResetAddress, ResetBank, CommonStart,
    CommonEnd,
};
inline constexpr int kMainPropFieldCount = 9;

// What the dialog edits: the boot and reset values of the main settings, and the
// common-memory pages, which the memory holds (BankedMemory::CommonStart, CommonEnd).
struct MainPropValues {
    MainSettings& Settings;
    uint8_t& CommonStart;
    uint8_t& CommonEnd;
};

class MainPropModel {
public:
    // maxBootSector: the sectors per track of drive A:'s track 0.
    MainPropModel(const MainPropValues& values, int32_t maxBootSector);

    const std::string& Text(MainPropField f) const { return texts_[Index(f)]; }
    // A change of a field: its text and the checks that follow it.
    void SetText(MainPropField f, std::string text);
    const TextBoxCheck& Check(MainPropField f) const { return checks_[Index(f)]; }

    int32_t MaxBootSector() const { return maxBootSector_; }
    int32_t MaxBootLength() const { return maxBootLength_; }
    // The decimal value shown beside the sector and length fields (0 when invalid).
    int32_t BootSectorDecimal() const { return sectorDecimal_; }
    int32_t BootLengthDecimal() const { return lengthDecimal_; }

    // Sets MaxBootLength from a boot sector and gives it.
    int32_t ComputeMaxBootLength(int32_t sector);
    // True when the sector and length fields are valid; recolours both.
    bool CheckBootFields();
    // True when no field is red; otherwise `message` holds one line per red field.
    bool ValidateMainProp(std::string& message) const;
    // The fields' values into the settings and the pages.
    void ApplyMainProp(const MainPropValues& values) const;

private:
    static int Index(MainPropField f) { return static_cast<int>(f); }
    bool IsRed(MainPropField f) const { return checks_[Index(f)].ForeColour == kColourRed; }

    std::array<std::string, kMainPropFieldCount> texts_;
    std::array<TextBoxCheck, kMainPropFieldCount> checks_{};
    int32_t maxBootSector_;
    int32_t maxBootLength_ = 0;
    int32_t sectorDecimal_ = 0;
    int32_t lengthDecimal_ = 0;
};

}  // namespace navo
