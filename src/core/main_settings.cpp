#include "core/main_settings.h"

#include <limits>
#include <type_traits>
#include <variant>

#include "core/settings_values.h"

namespace navo {

int NormalizedInstructionSet(int value) { return value == 1 ? 1 : 0; }
int NormalizedDropFor(int value) { return (value >= 0 && value <= 4) ? value : 2; }
int NormalizedClockCompare(int value) { return (value >= 0 && value <= 4) ? value : 1; }

namespace {

using ConsoleTypeArray = std::array<int32_t, kConsoleDeviceCount>;

// The variable a key is read into and written from.
using Field = std::variant<std::string MainSettings::*, bool MainSettings::*, uint8_t MainSettings::*,
                           int16_t MainSettings::*, int32_t MainSettings::*, uint32_t MainSettings::*,
                           std::optional<int32_t> MainSettings::*, ConsoleTypeArray MainSettings::*>;

// How the value is stored: the field's text as typed, upper-case hexadecimal, decimal,
// or the words True and False.
enum class Form : uint8_t { Text, Hex, Decimal, Bool };

struct Entry {
    SettingsRead Read;
    SettingsWrite Write;
    const char* Section;
    // For the console types: the key's stem, followed by the device number.
    const char* Key;
    Form Stored;
    // The default as the store would hold it; "" for a position that is not set.
    const char* Default;
    Field Variable;
    // Narrows a number read to the values its selector accepts.
    int (*Normalize)(int) = nullptr;
};

using R = SettingsRead;
using W = SettingsWrite;
using M = MainSettings;

// In the order the window reads them.
constexpr Entry kEntries[] = {
    {R::Main, W::Unload, "Main", "D80ideIOWaitEnabled", Form::Bool, "True", &M::D80ideIOWaitEnabled},
    {R::Main, W::Dialog, "Drives", "MaxDrives", Form::Decimal, "4", &M::MaxDrives},
    {R::Main, W::Dialog, "Devices", "MaxCRTs", Form::Decimal, "8", &M::MaxCRTs},
    {R::Main, W::Never, "Devices", "BaseListenPort", Form::Decimal, "30000", &M::BaseListenPort},
    {R::Main, W::Dialog, "Devices", "MainListenPort", Form::Decimal, "23", &M::MainListenPort},
    {R::Main, W::Unload, "Main", "UseZilogNmemonics", Form::Bool, "True", &M::UseZilogMnemonics},
    {R::Main, W::Unload, "Main", "DisplayTitleOnly", Form::Bool, "True", &M::DisplayTitleOnly},
    {R::Main, W::Unload, "Main", "DisplayDiskFormats", Form::Bool, "True", &M::DisplayDiskFormats},
    {R::Main, W::Unload, "Disk", "OldLogin", Form::Bool, "False", &M::OldLogin},
    {R::Main, W::Unload, "Disk", "UseRQDiskSecForLogin", Form::Bool, "False", &M::UseRQDiskSecForLogin},
    {R::Main, W::Unload, "Disk", "DiskClockCompare", Form::Decimal, "1", &M::DiskClockCompare,
     NormalizedClockCompare},
    {R::Main, W::Unload, "Disk", "Disk250eq300", Form::Bool, "True", &M::Disk250eq300},
    {R::Main, W::Unload, "Disk", "DiskAllow5inchHDClock", Form::Bool, "False", &M::DiskAllow5inchHDClock},
    {R::Main, W::Unload, "Main", "DisplayDiskErrMsg", Form::Bool, "True", &M::DisplayDiskErrMsg},
    {R::Main, W::Never, "Main", "DiskDebugMode", Form::Bool, "False", &M::DiskDebugMode},
    {R::Main, W::Unload, "Main", "InstructionSet", Form::Decimal, "0", &M::InstructionSet,
     NormalizedInstructionSet},
    {R::Main, W::Unload, "DropZone", "DropFor", Form::Decimal, "2", &M::DropFor, NormalizedDropFor},

    {R::CoMem, W::CoMem, "Main", "CommonStart", Form::Hex, "C0", &M::CommonStart},
    {R::CoMem, W::CoMem, "Main", "CommonEnd", Form::Hex, "FA", &M::CommonEnd},

    {R::Goto, W::Goto, "Main", "ExecutionAddress", Form::Text, "100", &M::ExecutionAddress},
    {R::Goto, W::Goto, "Main", "ExecutionBank", Form::Text, "0", &M::ExecutionBank},

    {R::Boot, W::Boot, "Main", "BootSector", Form::Hex, "6", &M::BootSector},
    {R::Boot, W::Boot, "Main", "BootLength", Form::Hex, "1", &M::BootLength},
    {R::Boot, W::Boot, "Main", "BootLoadAddress", Form::Hex, "100", &M::BootLoadAddress},
    {R::Boot, W::Boot, "Main", "BootExecAddress", Form::Hex, "100", &M::BootExecAddress},
    {R::Boot, W::Boot, "Main", "BootBank", Form::Hex, "0", &M::BootBank},

    {R::Load, W::Load, "Main", "LoadAddress", Form::Hex, "100", &M::LoadAddress},
    {R::Load, W::Load, "Main", "LoadBank", Form::Hex, "0", &M::LoadBank},
    {R::Load, W::Load, "Main", "SaveAddress", Form::Hex, "0", &M::SaveAddress},
    {R::Load, W::Load, "Main", "SaveBank", Form::Hex, "0", &M::SaveBank},
    {R::Load, W::Load, "Main", "SaveEnd", Form::Hex, "FFFF", &M::SaveEnd},
    {R::Load, W::Load, "Main", "SaveMod16", Form::Bool, "True", &M::SaveMod16},
    {R::Load, W::Load, "Main", "LoadSymbols", Form::Bool, "True", &M::LoadSymbols},
    {R::Load, W::Load, "Main", "LoadCode", Form::Bool, "True", &M::LoadCode},

    {R::Reset, W::Reset, "Main", "ResetAddress", Form::Hex, "000", &M::ResetAddress},
    {R::Reset, W::Reset, "Main", "ResetBank", Form::Hex, "0", &M::ResetBank},

    {R::ConsoleTypes, W::Unload, "Devices", "ConsoleType", Form::Decimal, "0", &M::ConsoleTypes},

    {R::Position, W::Unload, "Main", "Top", Form::Decimal, "", &M::WindowTop},
    {R::Position, W::Unload, "Main", "Left", Form::Decimal, "", &M::WindowLeft},

    {R::Never, W::Dialog, "Devices", "MHZ", Form::Decimal, "4", &M::Mhz},
};

std::string IndexedKey(const char* stem, int index) { return stem + std::to_string(index); }

// A whole number of type T from the store, or the default (itself read from its text)
// when the key is missing, unreadable or out of T's range.
template <typename T>
T ReadNumber(SettingsAccess& a, const Entry& e, std::string_view key) {
    if (e.Stored == Form::Hex) {
        constexpr uint32_t kMax = std::numeric_limits<T>::max() < 0xFFFF
                                      ? static_cast<uint32_t>(std::numeric_limits<T>::max())
                                      : 0xFFFFu;
        return static_cast<T>(a.Hex(e.Section, key, e.Default, kMax));
    }
    const T fallback = static_cast<T>(ParseDecimalSetting(e.Default).value_or(0));
    T value = a.Decimal<T>(e.Section, key, fallback);
    if (e.Normalize != nullptr) value = static_cast<T>(e.Normalize(value));
    return value;
}

void ReadEntry(SettingsAccess& a, MainSettings& s, const Entry& e) {
    std::visit(
        [&](auto member) {
            auto& variable = s.*member;
            using V = std::remove_reference_t<decltype(variable)>;
            if constexpr (std::is_same_v<V, std::string>) {
                variable = a.Text(e.Section, e.Key, e.Default);
            } else if constexpr (std::is_same_v<V, bool>) {
                variable = a.Bool(e.Section, e.Key, ParseBoolSetting(e.Default).value_or(false));
            } else if constexpr (std::is_same_v<V, std::optional<int32_t>>) {
                variable = a.OptionalDecimal<int32_t>(e.Section, e.Key);
            } else if constexpr (std::is_same_v<V, ConsoleTypeArray>) {
                for (int i = 0; i < kConsoleDeviceCount; ++i)
                    variable[static_cast<std::size_t>(i)] = ReadNumber<int32_t>(a, e, IndexedKey(e.Key, i));
            } else {
                variable = ReadNumber<V>(a, e, e.Key);
            }
        },
        e.Variable);
}

void WriteNumber(SettingsAccess& a, const Entry& e, std::string_view key, int64_t value) {
    if (e.Stored == Form::Hex) {
        a.WriteHex(e.Section, key, static_cast<uint32_t>(value));
    } else {
        a.WriteDecimal(e.Section, key, value);
    }
}

void WriteEntry(SettingsAccess& a, const MainSettings& s, const Entry& e) {
    std::visit(
        [&](auto member) {
            const auto& variable = s.*member;
            using V = std::remove_cvref_t<decltype(variable)>;
            if constexpr (std::is_same_v<V, std::string>) {
                a.WriteText(e.Section, e.Key, variable);
            } else if constexpr (std::is_same_v<V, bool>) {
                a.WriteBool(e.Section, e.Key, variable);
            } else if constexpr (std::is_same_v<V, std::optional<int32_t>>) {
                if (variable) WriteNumber(a, e, e.Key, *variable);
            } else if constexpr (std::is_same_v<V, ConsoleTypeArray>) {
                for (int i = 0; i < kConsoleDeviceCount; ++i)
                    WriteNumber(a, e, IndexedKey(e.Key, i), variable[static_cast<std::size_t>(i)]);
            } else {
                WriteNumber(a, e, e.Key, variable);
            }
        },
        e.Variable);
}

}  // namespace

void ReadSettings(Platform& host, MainSettings& s, SettingsRead group) {
    SettingsAccess a(host);
    for (const Entry& e : kEntries)
        if (e.Read == group) ReadEntry(a, s, e);
}

void WriteSettings(Platform& host, const MainSettings& s, SettingsWrite group) {
    SettingsAccess a(host);
    for (const Entry& e : kEntries)
        if (e.Write == group) WriteEntry(a, s, e);
}

bool WriteSetting(Platform& host, const MainSettings& s, std::string_view section, std::string_view key) {
    SettingsAccess a(host);
    for (const Entry& e : kEntries) {
        if (e.Section != section || e.Key != key) continue;
        WriteEntry(a, s, e);
        return true;
    }
    return false;
}

}  // namespace navo
