#include "core/main_settings.h"

namespace navo {

std::array<SettingsField, 5> BootSettingsFields(MainSettings& s) {
    using F = SettingForm;
    return {
        SettingsField{"BootSector", F::Hex, s.BootSector, 0x6},
        SettingsField{"BootLength", F::Hex, s.BootLength, 0x1},
        SettingsField{"BootLoadAddress", F::Hex, s.BootLoadAddress, 0x100},
        SettingsField{"BootExecAddress", F::Hex, s.BootExecAddress, 0x100},
        SettingsField{"BootBank", F::Hex, s.BootBank, 0},
    };
}

void SaveBootSettings(Platform& host, MainSettings& s) { WriteSection(host, "Main", BootSettingsFields(s)); }

}  // namespace navo
