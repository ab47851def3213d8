// The abilities dialog's working state apart from its window: working copies of the
// console's two ability tables (single codes and codes after the lead-in), the
// Definitions fields (custom goto layout, value offsets, screen size) with their marks,
// the goto value type, the wrap and scroll lock boxes, and the ruler and example of the
// goto layout. Nothing reaches the console until Apply.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/platform.h"
#include "terminals/crt_console.h"
#include "terminals/key_definitions_model.h"

namespace navo {

class CrtAbilitiesModel {
public:
    enum Field { GotoSize, GotoSizeXY, GotoOffsetX, GotoOffsetY, GotoValueOffsetX, GotoValueOffsetY, Columns, Lines };
    static constexpr int kFieldCount = 8;
    enum class CodeTable { Single, Escaped };
    using Table = std::array<int32_t, 256>;

    // Loads everything from the console's definition, validating every field.
    explicit CrtAbilitiesModel(CrtConsole& console);

    const Table& Codes(CodeTable t) const { return t == CodeTable::Single ? scc_ : ecc_; }
    std::string Line(CodeTable t, int code) const;
    // The ability of a selected line becomes the selected ability; without a selected
    // line (-1) nothing happens.
    void Associate(CodeTable t, int line, int32_t ability);
    void Remove(CodeTable t, int line);
    void ClearAll(CodeTable t);

    // A field's text changed: the goto fields run the layout check, the others their
    // range check.
    void SetText(Field f, std::string text);
    const std::string& Text(Field f) const { return fields_[f].Text; }
    FieldMark Mark(Field f) const { return fields_[f].Red ? FieldMark::Red : FieldMark::Black; }
    bool DefinitionsValid() const;

    // The goto value type as stored (outside 0 to 3: no option shows) and an option chosen.
    int ValueType() const { return xyType_; }
    void SelectValueType(int type);

    const std::string& Ruler() const { return ruler_; }
    const std::string& Example() const { return example_; }

    bool NoWrap = false;
    bool ScrollLock = false;

    // OK and Apply: with a red field the message and nothing applied (false); else the
    // tables, the layout and the switches into the definition, the wrap and size through
    // the console's window setters.
    bool Apply(Platform& host);

private:
    struct FieldState {
        std::string Text;
        bool Red = false;
    };
    Table& CodesOf(CodeTable t) { return t == CodeTable::Single ? scc_ : ecc_; }
    void CheckGotoFields();

    CrtConsole& console_;
    Table scc_{}, ecc_{};
    std::array<FieldState, kFieldCount> fields_;
    int xyType_ = 0;
    int xyDigits_ = 0;
    std::string ruler_;
    std::string example_;
};

}  // namespace navo
