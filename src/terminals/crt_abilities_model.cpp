#include "terminals/crt_abilities_model.h"

#include "core/util/number_parse.h"
#include "terminals/crt_ability_list.h"
#include "terminals/crt_dialog_texts.h"
#include "terminals/goto_layout_check.h"

namespace navo {

namespace {

// A stored value type outside 0 to 3 shows no option; its layout is judged by the widest
// coordinate any type allows, so the rest of the tab can still be applied.
constexpr int kDigitsOfUnknownType = 3;

int16_t WholeNumber(const std::string& text) { return static_cast<int16_t>(DecTextToValue(text, 6)); }

}  // namespace

CrtAbilitiesModel::CrtAbilitiesModel(CrtConsole& console) : console_(console) {
    const CrtDefinition& d = console_.Definition();
    scc_ = d.SCC;
    ecc_ = d.ECC;
    xyType_ = d.GotoValueType;
    xyDigits_ = kDigitsOfUnknownType;
    if (xyType_ >= 0 && xyType_ < 4) SelectValueType(xyType_);
    SetText(GotoSize, std::to_string(d.GotoSize));
    SetText(GotoSizeXY, std::to_string(d.GotoSizeXY));
    SetText(GotoOffsetX, std::to_string(d.GotoOffsetX));
    SetText(GotoOffsetY, std::to_string(d.GotoOffsetY));
    SetText(GotoValueOffsetX, std::to_string(d.GotoValueOffsetX));
    SetText(GotoValueOffsetY, std::to_string(d.GotoValueOffsetY));
    SetText(Columns, std::to_string(d.Columns));
    SetText(Lines, std::to_string(d.Lines));
    ScrollLock = d.ScrollLock;
    NoWrap = d.NoWrap;
}

std::string CrtAbilitiesModel::Line(CodeTable t, int code) const {
    return CodeLine(code, Codes(t)[static_cast<std::size_t>(code & 0xFF)]);
}

void CrtAbilitiesModel::Associate(CodeTable t, int line, int32_t ability) {
    if (line < 0 || line > 255) return;
    CodesOf(t)[static_cast<std::size_t>(line)] = ability;
}

void CrtAbilitiesModel::Remove(CodeTable t, int line) { Associate(t, line, 0); }

void CrtAbilitiesModel::ClearAll(CodeTable t) { CodesOf(t).fill(0); }

void CrtAbilitiesModel::SetText(Field f, std::string text) {
    fields_[f].Text = std::move(text);
    switch (f) {
        case GotoSize:
        case GotoSizeXY:
        case GotoOffsetX:
        case GotoOffsetY: CheckGotoFields(); break;
        case GotoValueOffsetX: fields_[f].Red = !RangeFieldValid(RangeField::ValueOffsetX, fields_[f].Text); break;
        case GotoValueOffsetY: fields_[f].Red = !RangeFieldValid(RangeField::ValueOffsetY, fields_[f].Text); break;
        case Columns: fields_[f].Red = !RangeFieldValid(RangeField::Columns, fields_[f].Text); break;
        case Lines: fields_[f].Red = !RangeFieldValid(RangeField::Lines, fields_[f].Text); break;
    }
}

void CrtAbilitiesModel::SelectValueType(int type) {
    if (type < 0 || type > 3) return;
    xyType_ = type;
    xyDigits_ = GotoDigitsOf(type);
    CheckGotoFields();
}

void CrtAbilitiesModel::CheckGotoFields() {
    const GotoLayoutMarks red = CheckGotoLayout(
        {fields_[GotoSize].Text, fields_[GotoSizeXY].Text, fields_[GotoOffsetX].Text, fields_[GotoOffsetY].Text},
        xyDigits_);
    fields_[GotoSize].Red = red.Size;
    fields_[GotoSizeXY].Red = red.SizeXY;
    fields_[GotoOffsetX].Red = red.OffsetX;
    fields_[GotoOffsetY].Red = red.OffsetY;
    if (!DefinitionsValid()) {
        example_ = texts::kGotoExampleError;
        return;
    }
    const int size = WholeNumber(fields_[GotoSize].Text);
    ruler_ = GotoRuler(size);
    example_ = GotoExample(size, WholeNumber(fields_[GotoSizeXY].Text), WholeNumber(fields_[GotoOffsetX].Text),
                           WholeNumber(fields_[GotoOffsetY].Text));
}

bool CrtAbilitiesModel::DefinitionsValid() const {
    for (const FieldState& f : fields_)
        if (f.Red) return false;
    return true;
}

bool CrtAbilitiesModel::Apply(Platform& host) {
    if (!DefinitionsValid()) {
        host.MessageBox(texts::kDefinitionErrors, texts::kDefinitionErrorsTitle);
        return false;
    }
    CrtDefinition& d = console_.Definition();
    d.SCC = scc_;
    d.ECC = ecc_;
    d.GotoSize = WholeNumber(fields_[GotoSize].Text);
    d.GotoSizeXY = WholeNumber(fields_[GotoSizeXY].Text);
    d.GotoOffsetX = WholeNumber(fields_[GotoOffsetX].Text);
    d.GotoOffsetY = WholeNumber(fields_[GotoOffsetY].Text);
    d.GotoValueType = static_cast<int16_t>(xyType_);
    d.GotoValueOffsetX = WholeNumber(fields_[GotoValueOffsetX].Text);
    d.GotoValueOffsetY = WholeNumber(fields_[GotoValueOffsetY].Text);
    console_.SetNoWrap(NoWrap);
    d.ScrollLock = ScrollLock;
    console_.ResizeScreen(WholeNumber(fields_[Columns].Text), WholeNumber(fields_[Lines].Text));
    return true;
}

}  // namespace navo
