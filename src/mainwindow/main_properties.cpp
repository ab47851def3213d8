#include "mainwindow/main_properties.h"

#include "core/util/number_format.h"
#include "core/util/number_parse.h"

namespace navo {

namespace {

constexpr TextBoxCheck kValid{kColourBlack, kColourWhite, false};

uint32_t HexValue(const std::string& text) { return static_cast<uint32_t>(HexTextToValue(text, 4)); }

// The digits each field takes.
constexpr std::array<int, kMainPropFieldCount> kDigits = {2, 2, 1, 4, 4, 4, 1, 2, 2};

}  // namespace

MainPropModel::MainPropModel(const MainPropValues& values, int32_t maxBootSector) : maxBootSector_(maxBootSector) {
    const MainSettings& s = values.Settings;
    checks_.fill(kValid);
    SetText(MainPropField::BootSector, HexPlain(static_cast<int32_t>(s.BootSector)));
    ComputeMaxBootLength(static_cast<int32_t>(s.BootSector));
    SetText(MainPropField::BootLength, HexPlain(static_cast<int32_t>(s.BootLength)));
    SetText(MainPropField::BootBank, HexPlain(s.BootBank));
    SetText(MainPropField::BootLoadAddress, HexPlain(static_cast<int32_t>(s.BootLoadAddress)));
    SetText(MainPropField::BootExecAddress, HexPlain(static_cast<int32_t>(s.BootExecAddress)));
    SetText(MainPropField::ResetAddress, HexPlain(static_cast<int32_t>(s.ResetAddress)));
    SetText(MainPropField::ResetBank, HexPlain(s.ResetBank));
    SetText(MainPropField::CommonStart, HexPlain(values.CommonStart));
    SetText(MainPropField::CommonEnd, HexPlain(values.CommonEnd));
}

void MainPropModel::SetText(MainPropField f, std::string text) {
    texts_[Index(f)] = std::move(text);
    if (f == MainPropField::BootSector || f == MainPropField::BootLength) {
        CheckBootFields();
        return;
    }
    checks_[Index(f)] = MarkTextBoxError(texts_[Index(f)], IsHexText(texts_[Index(f)], kDigits[Index(f)]));
}

int32_t MainPropModel::ComputeMaxBootLength(int32_t sector) {
    maxBootLength_ = maxBootSector_ - sector + 1;
    return maxBootLength_;
}

bool MainPropModel::CheckBootFields() {
    bool valid = true;
    // One field against 1 to `max`: the fore colour from its value, the back colour from
    // emptiness; the value or 0 for the label beside it.
    auto check = [&](MainPropField f, int32_t max, int32_t& decimal) {
        const std::string& text = texts_[Index(f)];
        TextBoxCheck& c = checks_[Index(f)];
        c = kValid;
        const auto value = static_cast<int32_t>(HexValue(text));
        const bool ok = IsHexText(text, 2) && value >= 1 && value <= max;
        if (!ok) {
            c.ForeColour = kColourRed;
            c.IsError = true;
            valid = false;
        }
        if (text.empty()) {
            c.BackColour = kColourRed;
            valid = false;
        }
        decimal = ok ? value : 0;
        return ok ? value : 0;
    };
    const int32_t sector = check(MainPropField::BootSector, maxBootSector_, sectorDecimal_);
    if (sector != 0) ComputeMaxBootLength(sector);
    check(MainPropField::BootLength, maxBootLength_, lengthDecimal_);
    return valid;
}

bool MainPropModel::ValidateMainProp(std::string& message) const {
    message.clear();
    auto line = [&](MainPropField f, const std::string& text) {
        if (IsRed(f)) message += text + "\r\n";
    };
    line(MainPropField::BootSector, "1 <= Boot Sector <= " + std::to_string(maxBootSector_));
    line(MainPropField::BootLength,
         "1 <= Boot Length <= " +
             std::to_string(IsRed(MainPropField::BootSector) ? maxBootSector_ : maxBootLength_));
    line(MainPropField::BootLoadAddress, "0 <= Boot Load Address <= 0xffff (65535)");
    line(MainPropField::BootBank, "1 <= Boot Bank <= 0xf (15)");
    line(MainPropField::BootExecAddress, "0 <= Boot Execute Address <= 0xffff (65535)");
    line(MainPropField::ResetBank, "1 <= Reset Bank <= 0xf (15)");
    line(MainPropField::ResetAddress, "0 <= Reset Address <= 0xffff (65535)");
    line(MainPropField::CommonStart, "1 <= Common Start <= 0xff (255)");
    line(MainPropField::CommonEnd, "1 <= Upper Bank Start <= 0xff (255)");
    return message.empty();
}

void MainPropModel::ApplyMainProp(const MainPropValues& values) const {
    MainSettings& s = values.Settings;
    s.BootSector = HexValue(Text(MainPropField::BootSector));
    s.BootBank = static_cast<uint8_t>(HexValue(Text(MainPropField::BootBank)));
    s.BootLength = HexValue(Text(MainPropField::BootLength));
    s.BootLoadAddress = HexValue(Text(MainPropField::BootLoadAddress));
    s.BootExecAddress = HexValue(Text(MainPropField::BootExecAddress));
    s.ResetAddress = HexValue(Text(MainPropField::ResetAddress));
    s.ResetBank = static_cast<uint8_t>(HexValue(Text(MainPropField::ResetBank)));
    values.CommonStart = static_cast<uint8_t>(HexValue(Text(MainPropField::CommonStart)));
    values.CommonEnd = static_cast<uint8_t>(HexValue(Text(MainPropField::CommonEnd)));
}

}  // namespace navo
