/*
 * Supplies the pieces that console windows have in common: marking control characters, setting
 * parity, naming sections and captions, and storing settings. Each group of settings is described
 * once as a table of rows bound to its variables, and the same table serves reading and writing.
 * Placement rows also carry a group number, so that position, size and state can be read or
 * written separately.
 */
#include "iobus/console_window_common.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "core/settings_table.h"
#include "iobus/device_layer.h"

namespace navo {

std::string ControlCharMarker(uint8_t b, bool inHex) {
    if (b == 0) return inHex ? "<00>" : "<NUL>";
    if (b == 127) return inHex ? "<7F>" : "<DEL>";
    if (b >= 32) return {};
    // Adding 64 gives the letter typed with Ctrl: 1 shows as "<^A>", 27 as "<^[>".
    if (!inHex) return std::string("<^") + static_cast<char>(64 + b) + ">";
    static const char* hex = "0123456789ABCDEF";
    return std::string("<") + hex[b >> 4] + hex[b & 15] + ">";
}

uint8_t ApplyParity(uint8_t value, bool ascii, int parity) {
    if (!ascii) return value;
    // Bit 7 is dropped before the ones are counted, so whatever the sender put there cannot affect
    // the parity.
    const uint8_t v = value & 0x7F;
    const bool evenOnes = std::popcount(v) % 2 == 0;  // the 8080's parity flag
    switch (parity) {
        case 0: return v;
        case 1: return v | 0x80;
        // Even parity sets bit 7 only when the count of ones is odd: 41h has two ones and stays
        // 41h, 43h has three and becomes C3h. Odd parity is the reverse.
        case 2: return evenOnes ? v : static_cast<uint8_t>(v | 0x80);
        case 3: return evenOnes ? static_cast<uint8_t>(v | 0x80) : v;
        default: return 0;
    }
}

namespace {

// A template so that Load can bind the rows to writable members and Save, which is const, to
// read-only ones.
template <typename Line>
std::array<SettingsField, 2> LineFields(Line& line) {
    return {SettingsField{"Ascii", SettingForm::Bool, line.Ascii, false},
            SettingsField{"Parity", SettingForm::Decimal, line.Parity, 0}};
}

}  // namespace

void ConsoleLineSettings::Load(Platform& host, std::string_view section) { ReadSection(host, section, LineFields(*this)); }

void ConsoleLineSettings::Save(Platform& host, std::string_view section) const {
    WriteSection(host, section, LineFields(*this));
}

std::string ConsoleSettingsSection(std::string_view kindWord, int device) {
    return std::string(kindWord) + std::to_string(device);
}

std::string ConsoleWindowCaption(std::string_view profile, int device, std::string_view kind) {
    return std::string(profile) + " DEV" + std::to_string(device) + " - " + std::string(kind);
}

void ReleaseConsoleDevice(DeviceLayer& devices, int device, int32_t type) {
    if (device < 0 || device >= kDeviceCount) return;
    // The type is compared first so that a window closing late does not disturb a device number
    // already given to another kind.
    if (devices.ConsoleTypes[device] == type) devices.ConsoleTypes[device] = ConsoleGeneric;
}

namespace {

// A number the store may hold as decimal text with a fraction, rounded; nothing when it
// is not one or does not fit.
std::optional<double> ParseSingle(std::string_view stored) {
    // strtod needs a terminated string, which a string_view does not promise.
    const std::string text(stored);
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    while (end != nullptr && *end == ' ') ++end;
    if (end == text.c_str() || end == nullptr || *end != '\0' || !std::isfinite(v)) return std::nullopt;
    // Keeps the result within int32_t, the type of the placement fields, before it is rounded;
    // "1234.5" becomes 1235.
    if (v < -2.0e9 || v > 2.0e9) return std::nullopt;
    return static_cast<double>(std::lround(v));
}

// Passed to ReadSection and WriteSection to pick the rows they handle.
enum PlacementGroup : int { kState, kPosition, kSize };

// A missing or unreadable key keeps the value.
template <typename Top, typename State>
std::array<SettingsField, 5> PlacementFields(Top& top, Top& left, Top& width, Top& height, State& state) {
    using F = SettingForm;
    return {
        SettingsField{"WindowState", F::Decimal, state}.Group(kState),
        SettingsField{"Top", F::Decimal, top}.ReadWith(ParseSingle).Group(kPosition),
        SettingsField{"Left", F::Decimal, left}.ReadWith(ParseSingle).Group(kPosition),
        SettingsField{"Width", F::Decimal, width}.ReadWith(ParseSingle).Group(kSize),
        SettingsField{"Height", F::Decimal, height}.ReadWith(ParseSingle).Group(kSize),
    };
}

template <typename P>
std::array<SettingsField, 5> PlacementFields(P& p) {
    return PlacementFields(p.Top, p.Left, p.Width, p.Height, p.State);
}

}  // namespace

WindowPlacement ReadWindowPlacement(Platform& host, std::string_view section, const WindowPlacement& current,
                                    bool withSize) {
    // The rows refer to this copy, so a key that cannot be read leaves the value of `current` in
    // place.
    WindowPlacement p = current;
    const std::array<SettingsField, 5> rows = PlacementFields(p);
    ReadSection(host, section, rows, kPosition);
    if (withSize) ReadSection(host, section, rows, kSize);
    ReadSection(host, section, rows, kState);
    return p;
}

bool PlaceStored(Platform& host, std::string_view section) {
    // Empty optionals show which keys were really read; a plain number could not tell a stored 0
    // from a missing key.
    std::optional<int32_t> top, left, width, height, state;
    ReadSection(host, section, PlacementFields(top, left, width, height, state), kPosition);
    return top.has_value() && left.has_value();
}

void SaveWindowPlacement(Platform& host, std::string_view section, const WindowPlacement& placement,
                         bool withSize) {
    const std::array<SettingsField, 5> rows = PlacementFields(placement);
    WriteSection(host, section, rows, kState);
    // A minimised or maximised window's coordinates are not its normal ones, so the stored
    // position and size stay as they were.
    if (placement.State != 0) return;
    WriteSection(host, section, rows, kPosition);
    if (withSize) WriteSection(host, section, rows, kSize);
}

void SaveWindowPosition(Platform& host, std::string_view section, const WindowPlacement& placement) {
    WriteSection(host, section, PlacementFields(placement), kPosition);
}

}  // namespace navo
