#pragma once
// What the board configuration dialog sets of the floppy controllers: the drive maps and
// density of the two Intellec controllers, the DSfdc1 option byte, the save of the Intellec
// keys, and bringing the 16/64FDC switch bytes to the board. FloppyControllers implements it.

#include <cstdint>

namespace navo {

class FloppyConfig {
public:
    virtual ~FloppyConfig() = default;

    // fdc: 0 or 1.
    virtual bool IntelDoubleDensity(int fdc) const = 0;
    virtual void SetIntelDoubleDensity(int fdc, bool on) = 0;
    // The machine drive (1 to 16, A: to P:) behind unit 0 to 3; a write of 0 or above 16 is ignored.
    virtual uint8_t IntelDrive(int fdc, int unit) const = 0;
    virtual void SetIntelDrive(int fdc, int unit, int drive) = 0;
    // "IntelFDC0DoubleDensity", "IntelFDC0Drive0".."IntelFDC0Drive3", then IntelFDC1's, in section "IO".
    virtual void SaveIntellecFDCSettings() = 0;

    // The DSfdc1 options (kDsfdc1BootOnReset...); never stored.
    virtual uint8_t DSfdc1Options() const = 0;
    virtual void SetDSfdc1Options(uint8_t options) = 0;

    // Copies the switch bytes of the board settings into the 16/64FDC board's flag registers.
    virtual void ApplyFDC16DipSwitches() = 0;
};

}  // namespace navo
