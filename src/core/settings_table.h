// A settings section as a table. Each row names one key, the form its value is stored
// in, its default, and the variable it is read into and written from; a class lists its
// rows once and reads and writes the section through them. The section is given when the
// table is read or written, as it is often computed ("Console3"), and so is a prefix put
// before every key (the keys of one panel or one drive).
//
// Reading: a missing key, or a text the row's form cannot read, or a number outside the
// row's range (by default the variable type's range), gives the row's default; a row
// without a default keeps the variable's value. A hexadecimal text that is not 1 to 4
// digits reads as 0 (the store's rule for addresses). A row bound to a const variable can
// only be written. A row may be bound to a getter and a setter instead of a variable, for a
// live value that a part holds and acts on when it changes (a selector).
//
// Writing: the variable's value in the row's form. An optional variable that holds no
// value is not written.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/platform.h"

namespace navo {

enum class SettingForm : uint8_t {
    Text,      // as typed
    Bool,      // True or False
    BoolDigit, // 1 or 0; read as a Boolean
    Decimal,   // whole decimal number (a real variable is rounded)
    Hex,       // upper-case hexadecimal without leading zeros
    Float,     // the shortest text of the 32-bit float
    Double,    // 15 significant digits; read as a 32-bit float
};

// Reads a stored text as a number; none when the text is not one.
using SettingParser = std::optional<double> (*)(std::string_view text);
// Makes the stored text of a number.
using SettingFormatter = std::string (*)(double value);

template <typename T>
inline constexpr bool kIsOptionalSetting = false;
template <typename T>
inline constexpr bool kIsOptionalSetting<std::optional<T>> = true;

class SettingsField {
public:
    // A row that keeps the variable's value when the key is missing or unreadable.
    template <typename V>
    SettingsField(std::string_view key, SettingForm form, V& variable) : key_(key), form_(form) {
        Bind(variable);
    }
    // A row with a default.
    template <typename V, typename D>
    SettingsField(std::string_view key, SettingForm form, V& variable, const D& defaultValue)
        : key_(key), form_(form) {
        Bind(variable);
        static_assert(std::is_same_v<std::remove_const_t<V>, std::string> ==
                          std::is_convertible_v<const D&, std::string_view>,
                      "a text row takes a text default, a number row a number");
        if constexpr (std::is_convertible_v<const D&, std::string_view>) {
            defaultText_ = std::string(std::string_view(defaultValue));
        } else {
            defaultNumber_ = static_cast<double>(defaultValue);
        }
        hasDefault_ = true;
    }

    // A number row bound to a getter and a setter with a default; N is the value's type,
    // whose range is the row's unless Range says otherwise. Reading calls the setter with
    // the value read, writing stores what the getter gives.
    template <typename N, typename Get, typename Set>
    static SettingsField Accessor(std::string_view key, SettingForm form, Get get, Set set, N defaultValue) {
        SettingsField f(key, form);
        f.SetLimits<N>();
        f.liveGet_ = [get] { return ToDouble(static_cast<N>(get())); };
        f.liveSet_ = [set](double value) { set(FromDouble<N>(value)); };
        f.defaultNumber_ = ToDouble(defaultValue);
        f.hasDefault_ = true;
        return f;
    }

    // Numbers outside [min, max] read as unreadable.
    SettingsField& Range(double min, double max) {
        min_ = min;
        max_ = max;
        return *this;
    }
    // Reads the number with this parser instead of the form's.
    SettingsField& ReadWith(SettingParser parser) {
        parser_ = parser;
        return *this;
    }
    // Writes the number with this formatter instead of the form's.
    SettingsField& WriteWith(SettingFormatter formatter) {
        formatter_ = formatter;
        return *this;
    }
    // An empty text reads as a missing key.
    SettingsField& NonEmpty() {
        nonEmpty_ = true;
        return *this;
    }
    // Missing or unreadable, the key takes the value of another variable (one that an
    // earlier row of the table reads).
    template <typename V>
    SettingsField& DefaultFrom(const V& other) {
        defaultFrom_ = &other;
        defaultGet_ = [](const void* v) -> std::optional<double> { return ToDouble(*static_cast<const V*>(v)); };
        hasDefault_ = true;
        return *this;
    }
    // The group the row belongs to (0 to 31), for reading or writing a part of a table.
    SettingsField& Group(int group) {
        group_ = writeGroup_ = group;
        return *this;
    }
    // The group it is written with, when that is not the one it is read with.
    SettingsField& Written(int group) {
        writeGroup_ = group;
        return *this;
    }
    // The row's own section, for a table that spans sections; the section a table is read
    // or written with applies to the rows that have none.
    SettingsField& InSection(std::string_view section) {
        section_ = section;
        return *this;
    }

    std::string_view Key() const { return key_; }
    std::string_view Section() const { return section_; }
    int GroupNumber() const { return group_; }
    int WriteGroupNumber() const { return writeGroup_; }

    // The stored text, or none for an optional variable that holds no value.
    std::optional<std::string> StoredText() const;
    // Applies a stored text (none: the key is missing) to the variable.
    void Apply(const std::optional<std::string>& stored) const;

private:
    SettingsField(std::string_view key, SettingForm form) : key_(key), form_(form) {}

    template <typename V>
    void Bind(V& variable) {
        using T = std::remove_const_t<V>;
        variable_ = const_cast<T*>(&variable);
        readOnly_ = std::is_const_v<V>;
        if constexpr (std::is_same_v<T, std::string>) {
            text_ = true;
        } else {
            BindNumber(static_cast<T*>(nullptr));
        }
    }

    template <typename T>
    void BindNumber(T*) {
        if constexpr (kIsOptionalSetting<T>) {
            using N = typename T::value_type;
            SetLimits<N>();
            get_ = [](const void* v) -> std::optional<double> {
                const T& o = *static_cast<const T*>(v);
                return o ? std::optional<double>(ToDouble(*o)) : std::nullopt;
            };
            set_ = [](void* v, double value) { *static_cast<T*>(v) = FromDouble<N>(value); };
        } else {
            SetLimits<T>();
            get_ = [](const void* v) -> std::optional<double> { return ToDouble(*static_cast<const T*>(v)); };
            set_ = [](void* v, double value) { *static_cast<T*>(v) = FromDouble<T>(value); };
        }
    }

    template <typename N>
    void SetLimits() {
        if constexpr (std::is_enum_v<N>) {
            SetLimits<std::underlying_type_t<N>>();
        } else if constexpr (std::is_integral_v<N> && !std::is_same_v<N, bool>) {
            min_ = static_cast<double>(std::numeric_limits<N>::min());
            max_ = static_cast<double>(std::numeric_limits<N>::max());
        }
    }

    template <typename N>
    static double ToDouble(N value) {
        if constexpr (std::is_enum_v<N>) {
            return static_cast<double>(static_cast<std::underlying_type_t<N>>(value));
        } else {
            return static_cast<double>(value);
        }
    }

    // Whole numbers wrap into the variable's type as a cast would (a colour read as a
    // signed number).
    template <typename N>
    static N FromDouble(double value) {
        if constexpr (std::is_same_v<N, bool>) {
            return value != 0;
        } else if constexpr (std::is_floating_point_v<N>) {
            return static_cast<N>(value);
        } else {
            return static_cast<N>(static_cast<int64_t>(value));
        }
    }

    std::optional<double> ParseNumber(std::string_view text) const;

    std::string key_;
    std::string_view section_;
    SettingForm form_;
    bool text_ = false;
    bool readOnly_ = false;
    bool hasDefault_ = false;
    bool nonEmpty_ = false;
    int group_ = 0;
    int writeGroup_ = 0;
    void* variable_ = nullptr;
    std::optional<double> (*get_)(const void*) = nullptr;
    const void* defaultFrom_ = nullptr;
    std::optional<double> (*defaultGet_)(const void*) = nullptr;
    void (*set_)(void*, double) = nullptr;
    // An accessor row's getter and setter (the variable is then null).
    std::function<double()> liveGet_;
    std::function<void(double)> liveSet_;
    SettingParser parser_ = nullptr;
    SettingFormatter formatter_ = nullptr;
    double min_ = -std::numeric_limits<double>::infinity();
    double max_ = std::numeric_limits<double>::infinity();
    double defaultNumber_ = 0;
    std::string defaultText_;
};

// Where a table is kept: the section, and the prefix put before every key.
struct SettingsPlace {
    SettingsPlace(std::string_view section, std::string_view keyPrefix = {})
        : Section(section), KeyPrefix(keyPrefix) {}
    SettingsPlace(const std::string& section) : Section(section) {}
    SettingsPlace(const char* section) : Section(section) {}

    std::string_view Section;
    std::string_view KeyPrefix;
};

// The groups of rows to read or write: every row, one group, or a list of groups.
class SettingsGroups {
public:
    SettingsGroups() = default;
    SettingsGroups(int group) : mask_(1u << group) {}
    SettingsGroups(std::initializer_list<int> groups) : mask_(0) {
        for (int g : groups) mask_ |= 1u << g;
    }
    bool Has(int group) const { return (mask_ >> group & 1u) != 0; }

private:
    uint32_t mask_ = ~0u;
};

// Reads the rows of the groups in the table's order.
void ReadSection(Platform& host, const SettingsPlace& place, std::span<const SettingsField> fields,
                 SettingsGroups groups = {});
// Writes the rows of the groups in the table's order.
void WriteSection(Platform& host, const SettingsPlace& place, std::span<const SettingsField> fields,
                  SettingsGroups groups = {});
// Writes the one key; false when the table has no such key. A table that spans sections
// names the row's section too.
bool WriteSectionKey(Platform& host, const SettingsPlace& place, std::span<const SettingsField> fields,
                     std::string_view key, std::string_view rowSection = {});

// A window's font as the store keeps it: keys FontName, FontSize, FontBold and FontItalic,
// each the text the window wrote (a missing key reads as empty); the window reads them.
struct StoredFont {
    std::string Name;
    std::string Size;
    std::string Bold;
    std::string Italic;
};
std::array<SettingsField, 4> StoredFontFields(StoredFont& font);
StoredFont ReadStoredFont(Platform& host, std::string_view section);
// Writes the name and size, and the styles too when withStyles.
void WriteStoredFont(Platform& host, std::string_view section, StoredFont font, bool withStyles = true);

// A decimal number exactly as from_chars reads it: no blanks, no plus sign.
std::optional<double> ParseStrictDecimal(std::string_view text);

}  // namespace navo
