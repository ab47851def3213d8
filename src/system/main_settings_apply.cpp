// The main settings' way into the machine and back, through the one table whose rows are
// bound to the live values: read and applied once at start-up, written from what the
// machine holds. navo and navo-cpmrun both start through ApplyMainSettings, so a stored
// value reaches the same part of the machine in either.
#include "iobus/io_settings.h"
#include "system/main_settings_table.h"
#include "system/navo_system.h"

namespace navo {

void NavoSystem::ReadMainSettings(SettingsRead group) {
    // A position not stored must read as unset, whatever the window held.
    if (group == SettingsRead::Position) Settings.WindowTop = Settings.WindowLeft = std::nullopt;
    ReadSection(Host, "", MainSettingsFields(*this), static_cast<int>(group));
}

void NavoSystem::WriteMainSettings(SettingsWrite group) {
    WriteSection(Host, "", MainSettingsFields(*this), static_cast<int>(group));
}

bool NavoSystem::WriteMainSetting(std::string_view section, std::string_view key) {
    return WriteSectionKey(Host, "", MainSettingsFields(*this), key, section);
}

void NavoSystem::ApplyMainSettings() {
    for (SettingsRead group : {SettingsRead::Main, SettingsRead::CoMem, SettingsRead::Goto, SettingsRead::Boot,
                               SettingsRead::Load, SettingsRead::Reset})
        ReadMainSettings(group);
    LoadIOMapSettings(Host, Io.Router);
}

void NavoSystem::ApplyConsoleTypes() { ReadMainSettings(SettingsRead::ConsoleTypes); }

void NavoSystem::SaveSettingsAtExit() {
    WriteMainSettings(SettingsWrite::Unload);
    SaveIOMapSettings(Host, Io.Router);
}

}  // namespace navo
