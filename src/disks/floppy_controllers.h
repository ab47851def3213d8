#pragma once
// The floppy controllers behind the disk side: the 16/64FDC board with its WD179x, the two
// Intellec MDS controllers, the DSfdc1 and the FIF. They answer the disk side's resets,
// ready changes and boot, put themselves on the real-hardware map, the WD179x clock on
// the machine and its registers in the disk report.
//
//   FloppyControllers floppies(machine, io, disks);
//   floppies.Attach(boards.RealHard);   // detached again when it goes

#include "core/machine.h"
#include "disks/disk_hooks.h"
#include "disks/dsfdc1.h"
#include "disks/floppy_config.h"
#include "disks/fif.h"
#include "disks/intellec_fdc.h"
#include "disks/wd179x.h"
#include "iobus/fdc16_board.h"

namespace navo {

class DiskSystem;
class IoSystem;
class RealHardwareMap;

class FloppyControllers : public DiskControllers, public FloppyConfig {
public:
    FloppyControllers(Machine& m, IoSystem& io, DiskSystem& disks);
    ~FloppyControllers() override;
    FloppyControllers(const FloppyControllers&) = delete;
    FloppyControllers& operator=(const FloppyControllers&) = delete;

    void Attach(RealHardwareMap& map);

    Wd179x WD;
    Fdc16Board FDC16;
    IntellecFdc IntelFDC0;
    IntellecFdc IntelFDC1;
    DSfdc1Controller DSfdc1;
    FifController FIF0;

    // ---- FloppyConfig
    bool IntelDoubleDensity(int fdc) const override { return Intel(fdc).DoubleDensity(); }
    void SetIntelDoubleDensity(int fdc, bool on) override { Intel(fdc).SetDoubleDensity(on); }
    uint8_t IntelDrive(int fdc, int unit) const override { return Intel(fdc).Drive(unit); }
    void SetIntelDrive(int fdc, int unit, int drive) override { Intel(fdc).SetDrive(unit, drive); }
    void SaveIntellecFDCSettings() override;
    uint8_t DSfdc1Options() const override { return DSfdc1.FDCOptions; }
    void SetDSfdc1Options(uint8_t options) override { DSfdc1.FDCOptions = options; }
    void ApplyFDC16DipSwitches() override { WD.ApplyFDC16DipSwitches(); }

    // ---- Machine initialisation and reset
    void ResetControllers();  // Intellec, FIF and DSfdc1
    // The Intellec drive maps and densities from the settings, the stubs from the
    // interrupt assignments.
    void LoadIntellecFDCSettings();

    // ---- DiskControllers
    void ResetFDC16Board() override;
    void DriveReadyChanged(int drive, bool ready) override;
    void BootHomeDrives() override;

private:
    IntellecFdc& Intel(int fdc) { return fdc == 0 ? IntelFDC0 : IntelFDC1; }
    const IntellecFdc& Intel(int fdc) const { return fdc == 0 ? IntelFDC0 : IntelFDC1; }

    Machine& m_;
    IoSystem& io_;
    DiskSystem& disks_;
    RealHardwareMap* map_ = nullptr;
};

}  // namespace navo
