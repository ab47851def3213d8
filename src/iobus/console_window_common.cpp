#include "iobus/console_window_common.h"

#include <bit>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "core/settings_values.h"
#include "iobus/device_layer.h"

namespace navo {

std::string ControlCharMarker(uint8_t b, bool inHex) {
    if (b == 0) return inHex ? "<00>" : "<NUL>";
    if (b == 127) return inHex ? "<7F>" : "<DEL>";
    if (b >= 32) return {};
    if (!inHex) return std::string("<^") + static_cast<char>(64 + b) + ">";
    static const char* hex = "0123456789ABCDEF";
    return std::string("<") + hex[b >> 4] + hex[b & 15] + ">";
}

uint8_t ApplyParity(uint8_t value, bool ascii, int parity) {
    if (!ascii) return value;
    const uint8_t v = value & 0x7F;
    const bool evenOnes = std::popcount(v) % 2 == 0;  // the 8080's parity flag
    switch (parity) {
        case 0: return v;
        case 1: return v | 0x80;
        case 2: return evenOnes ? v : static_cast<uint8_t>(v | 0x80);
        case 3: return evenOnes ? static_cast<uint8_t>(v | 0x80) : v;
        default: return 0;
    }
}

void ConsoleLineSettings::Load(Platform& host, std::string_view section) {
    SettingsAccess a(host);
    SetASCII(a.Bool(section, "Ascii", false));
    SetParity(a.Decimal<int16_t>(section, "Parity", 0));
}

void ConsoleLineSettings::Save(Platform& host, std::string_view section) const {
    SettingsAccess a(host);
    a.WriteBool(section, "Ascii", Ascii);
    a.WriteDecimal(section, "Parity", Parity);
}

std::string ConsoleSettingsSection(std::string_view kindWord, int device) {
    return std::string(kindWord) + std::to_string(device);
}

std::string ConsoleWindowCaption(std::string_view profile, int device, std::string_view kind) {
    return std::string(profile) + " DEV" + std::to_string(device) + " - " + std::string(kind);
}

void ReleaseConsoleDevice(DeviceLayer& devices, int device, int32_t type) {
    if (device < 0 || device >= kDeviceCount) return;
    if (devices.ConsoleTypes[device] == type) devices.ConsoleTypes[device] = ConsoleGeneric;
}

namespace {

// A number the store may hold as decimal text with a fraction; nothing when it is not one
// or does not fit.
std::optional<int32_t> ReadSingle(Platform& host, std::string_view section, std::string_view key) {
    const std::string text = host.ReadSetting(section, key, "");
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    while (end != nullptr && *end == ' ') ++end;
    if (end == text.c_str() || end == nullptr || *end != '\0' || !std::isfinite(v)) return std::nullopt;
    if (v < -2.0e9 || v > 2.0e9) return std::nullopt;
    return static_cast<int32_t>(std::lround(v));
}

}  // namespace

WindowPlacement ReadWindowPlacement(Platform& host, std::string_view section, const WindowPlacement& current,
                                    bool withSize) {
    WindowPlacement p = current;
    p.Top = ReadSingle(host, section, "Top").value_or(current.Top);
    p.Left = ReadSingle(host, section, "Left").value_or(current.Left);
    if (withSize) {
        p.Width = ReadSingle(host, section, "Width").value_or(current.Width);
        p.Height = ReadSingle(host, section, "Height").value_or(current.Height);
    }
    p.State = SettingsAccess(host).Decimal<int32_t>(section, "WindowState", current.State);
    return p;
}

bool PlaceStored(Platform& host, std::string_view section) {
    return ReadSingle(host, section, "Top").has_value() && ReadSingle(host, section, "Left").has_value();
}

void SaveWindowPlacement(Platform& host, std::string_view section, const WindowPlacement& placement,
                         bool withSize) {
    SettingsAccess a(host);
    a.WriteDecimal(section, "WindowState", placement.State);
    if (placement.State != 0) return;
    a.WriteDecimal(section, "Top", placement.Top);
    a.WriteDecimal(section, "Left", placement.Left);
    if (!withSize) return;
    a.WriteDecimal(section, "Width", placement.Width);
    a.WriteDecimal(section, "Height", placement.Height);
}

}  // namespace navo
