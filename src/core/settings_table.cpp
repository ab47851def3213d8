#include "core/settings_table.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/settings_values.h"

namespace navo {

namespace {

std::string DoubleSettingText(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

}  // namespace

std::optional<double> ParseStrictDecimal(std::string_view text) {
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || p != end) return std::nullopt;
    return value;
}

std::optional<double> SettingsField::ParseNumber(std::string_view text) const {
    if (parser_ != nullptr) return parser_(text);
    switch (form_) {
        case SettingForm::Bool:
        case SettingForm::BoolDigit:
            if (const std::optional<bool> b = ParseBoolSetting(text)) return *b ? 1.0 : 0.0;
            return std::nullopt;
        case SettingForm::Decimal:
            if (const std::optional<int64_t> n = ParseDecimalSetting(text)) return static_cast<double>(*n);
            return std::nullopt;
        case SettingForm::Hex: return static_cast<double>(ParseHexSetting(text));
        case SettingForm::Float:
        case SettingForm::Double:
            if (const std::optional<float> f = ParseFloatSetting(text)) return static_cast<double>(*f);
            return std::nullopt;
        case SettingForm::Text: break;
    }
    return std::nullopt;
}

void SettingsField::Apply(const std::optional<std::string>& stored) const {
    assert(!readOnly_);
    if (readOnly_) return;
    const bool missing = !stored || (nonEmpty_ && stored->empty());
    if (text_) {
        std::string& variable = *static_cast<std::string*>(variable_);
        if (!missing) {
            variable = *stored;
        } else if (hasDefault_) {
            variable = defaultText_;
        }
        return;
    }
    std::optional<double> value;
    if (!missing) value = ParseNumber(*stored);
    if (value && (*value < min_ || *value > max_)) value.reset();
    if (!value && defaultGet_ != nullptr) value = defaultGet_(defaultFrom_);
    if (!value && hasDefault_) value = defaultNumber_;
    if (!value) return;
    if (liveSet_) {
        liveSet_(*value);
    } else {
        set_(variable_, *value);
    }
}

std::optional<std::string> SettingsField::StoredText() const {
    if (text_) return *static_cast<const std::string*>(variable_);
    const std::optional<double> value = liveGet_ ? std::optional<double>(liveGet_()) : get_(variable_);
    if (!value) return std::nullopt;
    if (formatter_ != nullptr) return formatter_(*value);
    switch (form_) {
        case SettingForm::Bool: return BoolSettingText(*value != 0);
        case SettingForm::BoolDigit: return std::string(*value != 0 ? "1" : "0");
        case SettingForm::Hex: return HexSettingText(static_cast<uint32_t>(static_cast<int64_t>(*value)));
        case SettingForm::Float: return FloatSettingText(static_cast<float>(*value));
        case SettingForm::Double: return DoubleSettingText(*value);
        case SettingForm::Text:
        case SettingForm::Decimal: break;
    }
    return std::to_string(std::llround(*value));
}

namespace {

std::string_view SectionOf(const SettingsPlace& place, const SettingsField& f) {
    return f.Section().empty() ? place.Section : f.Section();
}

std::string FullKey(const SettingsPlace& place, std::string_view key) {
    std::string full(place.KeyPrefix);
    full += key;
    return full;
}

// A missing key is told apart from any stored text by a default no text can equal.
constexpr std::string_view kMissing = "\x01missing\x01";

}  // namespace

void ReadSection(Platform& host, const SettingsPlace& place, std::span<const SettingsField> fields,
                 SettingsGroups groups) {
    for (const SettingsField& f : fields) {
        if (!groups.Has(f.GroupNumber())) continue;
        std::string text = host.ReadSetting(SectionOf(place, f), FullKey(place, f.Key()), kMissing);
        f.Apply(text == kMissing ? std::nullopt : std::optional<std::string>(std::move(text)));
    }
}

void WriteSection(Platform& host, const SettingsPlace& place, std::span<const SettingsField> fields,
                  SettingsGroups groups) {
    for (const SettingsField& f : fields) {
        if (!groups.Has(f.WriteGroupNumber())) continue;
        if (const std::optional<std::string> text = f.StoredText())
            host.WriteSetting(SectionOf(place, f), FullKey(place, f.Key()), *text);
    }
}

bool WriteSectionKey(Platform& host, const SettingsPlace& place, std::span<const SettingsField> fields,
                     std::string_view key, std::string_view rowSection) {
    for (const SettingsField& f : fields) {
        if (f.Key() != key || f.Section() != rowSection) continue;
        if (const std::optional<std::string> text = f.StoredText())
            host.WriteSetting(SectionOf(place, f), FullKey(place, f.Key()), *text);
        return true;
    }
    return false;
}

std::array<SettingsField, 4> StoredFontFields(StoredFont& font) {
    using F = SettingForm;
    return {SettingsField{"FontName", F::Text, font.Name, ""}, SettingsField{"FontSize", F::Text, font.Size, ""},
            SettingsField{"FontBold", F::Text, font.Bold, ""}, SettingsField{"FontItalic", F::Text, font.Italic, ""}};
}

StoredFont ReadStoredFont(Platform& host, std::string_view section) {
    StoredFont font;
    ReadSection(host, section, StoredFontFields(font));
    return font;
}

void WriteStoredFont(Platform& host, std::string_view section, StoredFont font, bool withStyles) {
    const std::array<SettingsField, 4> rows = StoredFontFields(font);
    WriteSection(host, section, std::span(rows).first(withStyles ? 4 : 2));
}

}  // namespace navo
