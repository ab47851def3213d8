#pragma once
// The floppy controllers as the board configuration sees them: plain values, with the
// controllers' rule that a drive outside 1 to 16 is ignored, and a record of the saves.

#include <array>
#include <cstdint>
#include <functional>

#include "disks/floppy_config.h"

namespace navo::testing {

class FakeFloppyConfig : public FloppyConfig {
public:
    bool IntelDoubleDensity(int fdc) const override { return Density[fdc]; }
    void SetIntelDoubleDensity(int fdc, bool on) override { Density[fdc] = on; }
    uint8_t IntelDrive(int fdc, int unit) const override { return Drives[fdc][unit]; }
    void SetIntelDrive(int fdc, int unit, int drive) override {
        if (drive >= 1 && drive <= 16) Drives[fdc][unit] = static_cast<uint8_t>(drive);
    }
    void SaveIntellecFDCSettings() override {
        ++Saves;
        if (OnSave) OnSave();
    }
    uint8_t DSfdc1Options() const override { return Options; }
    void SetDSfdc1Options(uint8_t options) override { Options = options; }
    void ApplyFDC16DipSwitches() override { ++SwitchApplies; }

    std::array<bool, 2> Density = {true, false};
    std::array<std::array<uint8_t, 4>, 2> Drives = {{{1, 2, 3, 4}, {5, 6, 7, 8}}};
    uint8_t Options = 0;
    int Saves = 0;
    int SwitchApplies = 0;
    std::function<void()> OnSave;
};

}  // namespace navo::testing
