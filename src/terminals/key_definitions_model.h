// The key definitions dialog's fields apart from its window: 192 caret-notation texts,
// one per shown key row and modifier index (navigation keys, edit keys, F1 to F12), each
// with its mark: black as filled or last applied, dark green edited and valid, red edited
// and not valid. OK and Apply read the marks; they store only the fields edited since the
// dialog opened or the last Apply, so a string the notation cannot show (a literal caret)
// keeps its bytes unless the user edits it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/platform.h"
#include "terminals/crt_definition.h"

namespace navo {

enum class FieldMark : uint8_t { Black, Green, Red };

inline constexpr uint32_t kMarkRed = 0xFF0000;    // RGB 255, 0, 0
inline constexpr uint32_t kMarkGreen = 0x008000;  // RGB 0, 128, 0
inline constexpr uint32_t kMarkBlack = 0x000000;
inline constexpr uint32_t RgbOfMark(FieldMark m) {
    return m == FieldMark::Red ? kMarkRed : m == FieldMark::Green ? kMarkGreen : kMarkBlack;
}

enum class KeyTable : uint8_t { Navigate, Edit, Function };

class KeyDefinitionsModel {
public:
    static constexpr int kShownFunctionRows = 12;  // F1 to F12; the last row is not shown
    static constexpr int kFieldCount = (kNavigateKeyRows + kEditKeyRows + kShownFunctionRows) * kModifierCount;

    // Field index of a table row and modifier index; -1 for a row not shown.
    static int FieldIndex(KeyTable table, int row, int modifier);
    // The Alt field of F6 shows its string but cannot be edited.
    static bool FieldEnabled(int field);

    explicit KeyDefinitionsModel(CrtDefinition& definition) : def_(definition) {}

    // Fills every field from the definition, all black.
    void ShowKeyStrings();
    // The user changed a field's text: dark green when valid, red when not.
    void Edit(int field, std::string text);

    const std::string& Text(int field) const { return fields_[static_cast<std::size_t>(field)].Text; }
    FieldMark Mark(int field) const { return fields_[static_cast<std::size_t>(field)].Mark; }
    bool FieldsAreValid() const;

    // OK and Apply: with a red field the message and nothing stored (false); else the
    // edited fields stored, and Apply turns every field black.
    bool Ok(Platform& host);
    bool Apply(Platform& host);

private:
    struct Field {
        std::string Text;
        FieldMark Mark = FieldMark::Black;
        bool Edited = false;
    };
    std::string& KeyString(int field);
    bool Store(Platform& host);

    CrtDefinition& def_;
    std::array<Field, kFieldCount> fields_;
};

}  // namespace navo
