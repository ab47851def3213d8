/*
 * Maps a flat field number to a string in the caller's key definition and moves text between the
 * two in caret notation. ShowKeyStrings fills the fields, Edit changes and marks one, and Store
 * writes the edited ones back for Ok and Apply. Edits stay in the fields until then, so abandoning
 * the model leaves the definition as it was.
 */
#include "terminals/key_definitions_model.h"

#include "terminals/caret_notation.h"
#include "terminals/crt_dialog_texts.h"

namespace navo {

namespace {

constexpr int kEditBase = kNavigateKeyRows * kModifierCount;
constexpr int kFunctionBase = kEditBase + kEditKeyRows * kModifierCount;
// Rows count from 0, so F6 is row 5.
constexpr int kF6AltField = kFunctionBase + 5 * kModifierCount + kModAlt;

}  // namespace

int KeyDefinitionsModel::FieldIndex(KeyTable table, int row, int modifier) {
    if (modifier < 0 || modifier >= kModifierCount || row < 0) return -1;
    switch (table) {
        case KeyTable::Navigate: return row < kNavigateKeyRows ? row * kModifierCount + modifier : -1;
        case KeyTable::Edit: return row < kEditKeyRows ? kEditBase + row * kModifierCount + modifier : -1;
        case KeyTable::Function:
            return row < kShownFunctionRows ? kFunctionBase + row * kModifierCount + modifier : -1;
    }
    return -1;
}

bool KeyDefinitionsModel::FieldEnabled(int field) { return field != kF6AltField; }

// The inverse of FieldIndex, returning a reference into the definition that Store writes through.
// The field must lie in 0 to kFieldCount - 1, since nothing here checks it.
std::string& KeyDefinitionsModel::KeyString(int field) {
    const auto m = static_cast<std::size_t>(field % kModifierCount);
    if (field < kEditBase) return def_.NavigateKeys[static_cast<std::size_t>(field / kModifierCount)][m];
    if (field < kFunctionBase)
        return def_.EditKeys[static_cast<std::size_t>((field - kEditBase) / kModifierCount)][m];
    return def_.FunctionKeys[static_cast<std::size_t>((field - kFunctionBase) / kModifierCount)][m];
}

void KeyDefinitionsModel::ShowKeyStrings() {
    // Assigning a whole new Field also resets the mark to black and drops the edited flag.
    for (int f = 0; f < kFieldCount; ++f) fields_[static_cast<std::size_t>(f)] = {KeyStringToCaret(KeyString(f))};
}

void KeyDefinitionsModel::Edit(int field, std::string text) {
    if (field < 0 || field >= kFieldCount) return;
    Field& f = fields_[static_cast<std::size_t>(field)];
    // The mark must be set before the next line moves the text away.
    f.Mark = IsCaretTextValid(text) ? FieldMark::Green : FieldMark::Red;
    f.Text = std::move(text);
    f.Edited = true;
}

bool KeyDefinitionsModel::FieldsAreValid() const {
    for (const Field& f : fields_)
        if (f.Mark == FieldMark::Red) return false;
    return true;
}

bool KeyDefinitionsModel::Store(Platform& host) {
    // Checking all fields before the first write keeps a refused Store from changing part of the
    // definition.
    if (!FieldsAreValid()) {
        host.MessageBox(texts::kStringErrors, texts::kStringErrorsTitle);
        return false;
    }
    for (int i = 0; i < kFieldCount; ++i) {
        Field& f = fields_[static_cast<std::size_t>(i)];
        if (f.Edited) KeyString(i) = CaretToKeyString(f.Text);
    }
    return true;
}

bool KeyDefinitionsModel::Ok(Platform& host) { return Store(host); }

bool KeyDefinitionsModel::Apply(Platform& host) {
    if (!Store(host)) return false;
    // Without this reset the next Store would write these fields again. Ok leaves marks and flags
    // standing.
    for (Field& f : fields_) {
        f.Mark = FieldMark::Black;
        f.Edited = false;
    }
    return true;
}

}  // namespace navo
