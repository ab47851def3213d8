#include "disassembler/load_save_form.h"

#include "core/util/number_format.h"
#include "core/util/number_parse.h"

namespace navo {

namespace {

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

int32_t HexValue(std::string_view text, int digits) {
    return static_cast<int32_t>(HexTextToValue(Trim(text), digits));
}

// The text of a box, in a form or a const form.
template <typename Form>
auto& FieldOf(Form& form, LoadSaveBox box) {
    switch (box) {
        case LoadSaveBox::LoadAddress: return form.LoadAddress;
        case LoadSaveBox::LoadBank: return form.LoadBank;
        case LoadSaveBox::SaveAddress: return form.SaveAddress;
        case LoadSaveBox::SaveEnd: return form.SaveEnd;
        case LoadSaveBox::SaveSize: return form.SaveSize;
        default: return form.SaveBank;
    }
}

}  // namespace

std::string& LoadSaveForm::Text(LoadSaveBox box) { return FieldOf(*this, box); }
const std::string& LoadSaveForm::Text(LoadSaveBox box) const { return FieldOf(*this, box); }

bool LoadSaveForm::IsValid(LoadSaveBox box) const {
    const std::string& text = Text(box);
    switch (box) {
        case LoadSaveBox::LoadBank:
        case LoadSaveBox::SaveBank: return IsHexText(Trim(text), 1);
        case LoadSaveBox::SaveSize: {
            if (!IsHexText(Trim(text), 5)) return false;
            const int32_t size = HexValue(text, 5);
            return size >= 1 && size <= 0x10000;
        }
        default: return IsHexText(Trim(text), 4);
    }
}

void LoadSaveForm::UpdateSize() {
    const int32_t start = IsValid(LoadSaveBox::SaveAddress) ? HexValue(SaveAddress, 4) : 0;
    const int32_t end = IsValid(LoadSaveBox::SaveEnd) ? HexValue(SaveEnd, 4) : 0;
    SaveSize = HexPlain(end - start + 1);
}

std::string LoadSaveForm::Problems() const {
    struct Line {
        LoadSaveBox Box;
        const char* Text;
    };
    static constexpr Line kLines[] = {
        {LoadSaveBox::LoadBank, "0 <= Load Bank <= F (15)"},
        {LoadSaveBox::LoadAddress, "0 <= Load Address <= ffff (65535)"},
        {LoadSaveBox::SaveBank, "0 <= Save Bank <= F (15)"},
        {LoadSaveBox::SaveAddress, "0 <= Save Address <= ffff (65535)"},
        {LoadSaveBox::SaveEnd, "0 <= Save End <= ffff (65535)"},
        {LoadSaveBox::SaveSize, "1 <= Save size <= 10000 (65536)"},
    };
    std::string problems;
    for (const Line& line : kLines)
        if (!IsValid(line.Box)) problems += std::string(line.Text) + "\r\n";
    return problems;
}

void LoadSaveForm::Fill(const LoadSaveValues& v) {
    SaveAddress = HexPlain(v.SaveAddress);
    UpdateSize();
    SaveBank = HexPlain(v.SaveBank);
    SaveEnd = HexPlain(v.SaveEnd);
    UpdateSize();
    SaveMod16 = v.SaveMod16;
    LoadSymbols = v.LoadSymbols;
    LoadCode = v.LoadCode;
    LoadAddress = HexPlain(v.LoadAddress);
    LoadBank = HexPlain(v.LoadBank);
}

void LoadSaveForm::Store(LoadSaveValues& v) const {
    v.LoadAddress = HexValue(LoadAddress, 4);
    v.LoadBank = static_cast<uint8_t>(HexValue(LoadBank, 1));
    v.SaveAddress = HexValue(SaveAddress, 4);
    v.SaveSize = HexValue(SaveSize, 5);
    v.SaveBank = static_cast<uint8_t>(HexValue(SaveBank, 1));
    v.SaveEnd = HexValue(SaveEnd, 4);
    v.SaveMod16 = SaveMod16;
    v.LoadSymbols = LoadSymbols;
    v.LoadCode = LoadCode;
}

std::string LoadSaveTitle(bool justProperties, std::string_view loadSaveType) {
    if (justProperties) return "Load/Save Properties";
    std::string upper(loadSaveType);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper == "LOAD" ? "Load File into Memory" : "Save Memory to File";
}

}  // namespace navo
