#include "disks/floppy_controllers.h"

#include <array>
#include <string>

#include "core/settings_table.h"
#include "disks/disk_system.h"
#include "iobus/io_settings.h"
#include "iobus/io_system.h"
#include "iobus/real_hardware_map.h"

namespace navo {

namespace {

constexpr std::string_view kIO = "IO";

struct IntellecDefaults {
    const char* Name;
    bool DoubleDensity;
    int FirstDrive;
};
constexpr IntellecDefaults kIntellec[2] = {{"IntelFDC0", true, 1}, {"IntelFDC1", false, 5}};

// One controller's keys of section "IO" ("IntelFDC0DoubleDensity", "IntelFDC0Drive0" to
// "IntelFDC0Drive3").
struct IntellecKeys {
    bool DoubleDensity = false;
    std::array<int32_t, 4> Drives{};
};

std::array<SettingsField, 5> IntellecFields(IntellecKeys& k, const IntellecDefaults& d) {
    using F = SettingForm;
    const auto drive = [&](int unit) {
        return SettingsField{"Drive" + std::to_string(unit), F::Decimal, k.Drives[static_cast<std::size_t>(unit)],
                             d.FirstDrive + unit}
            .Range(kFirstDrive, kLastDrive);
    };
    return {SettingsField{"DoubleDensity", F::Bool, k.DoubleDensity, d.DoubleDensity}, drive(0), drive(1), drive(2),
            drive(3)};
}

}  // namespace

FloppyControllers::FloppyControllers(Machine& m, IoSystem& io, DiskSystem& disks)
    : WD(m, io, disks),
      FDC16(m, io.Devices, io.Boards, io.Assignments, WD),
      IntelFDC0(m, disks),
      IntelFDC1(m, disks),
      DSfdc1(m, disks),
      FIF0(m, disks),
      m_(m),
      io_(io),
      disks_(disks) {}

FloppyControllers::~FloppyControllers() {
    if (map_ != nullptr) {
        if (map_->FDC16 == &FDC16) map_->FDC16 = nullptr;
        if (map_->IntelFDC0 == &IntelFDC0) map_->IntelFDC0 = nullptr;
        if (map_->IntelFDC1 == &IntelFDC1) map_->IntelFDC1 = nullptr;
        if (map_->DSfdc1 == &DSfdc1) map_->DSfdc1 = nullptr;
        if (map_->FIF0 == &FIF0) map_->FIF0 = nullptr;
    }
    if (disks_.Controllers == this) disks_.AttachControllers(nullptr);
    if (disks_.WdReport == &WD) disks_.WdReport = nullptr;
    if (m_.Disk == &WD) m_.AttachDiskClock(nullptr);
}

void FloppyControllers::Attach(RealHardwareMap& map) {
    map_ = &map;
    map.FDC16 = &FDC16;
    map.IntelFDC0 = &IntelFDC0;
    map.IntelFDC1 = &IntelFDC1;
    map.DSfdc1 = &DSfdc1;
    map.FIF0 = &FIF0;
    disks_.AttachControllers(this);
    disks_.WdReport = &WD;
    m_.AttachDiskClock(&WD);
}

void FloppyControllers::ResetFDC16Board() {
    WD.ResetFDC16Board();
    FDC16.ResetBoardRegisters();
}

void FloppyControllers::ResetControllers() {
    IntelFDC0.Reset();
    IntelFDC1.Reset();
    FIF0.Reset();
    DSfdc1.SetIreset(true);
}

// Drive numbers outside 1 to 16 take the default; the stubs come from the interrupt
// assignments, read before.
void FloppyControllers::LoadIntellecFDCSettings() {
    IntellecFdc* fdcs[2] = {&IntelFDC0, &IntelFDC1};
    for (int k = 0; k < 2; ++k) {
        IntellecKeys keys;
        ReadSection(m_.Host, {kIO, kIntellec[k].Name}, IntellecFields(keys, kIntellec[k]));
        fdcs[k]->SetDoubleDensity(keys.DoubleDensity);
        for (int unit = 0; unit < 4; ++unit) fdcs[k]->SetDrive(unit, keys.Drives[static_cast<std::size_t>(unit)]);
    }
    IntelFDC0.SetInterruptStub(io_.Assignments.IntelFDC0Interrupt);
    IntelFDC1.SetInterruptStub(io_.Assignments.IntelFDC1Interrupt);
    DSfdc1.SetInterruptStub(io_.Assignments.DSfdc1Interrupt);
}

void FloppyControllers::SaveIntellecFDCSettings() {
    const IntellecFdc* fdcs[2] = {&IntelFDC0, &IntelFDC1};
    for (int k = 0; k < 2; ++k) {
        IntellecKeys keys;
        keys.DoubleDensity = fdcs[k]->DoubleDensity();
        for (int unit = 0; unit < 4; ++unit) keys.Drives[static_cast<std::size_t>(unit)] = fdcs[k]->Drive(unit);
        WriteSection(m_.Host, {kIO, kIntellec[k].Name}, IntellecFields(keys, kIntellec[k]));
    }
}

void FloppyControllers::DriveReadyChanged(int drive, bool ready) {
    WD.WDSetDriveReady(drive, ready);
    for (IntellecFdc* fdc : {&IntelFDC0, &IntelFDC1}) {
        if (ready) {
            fdc->SetNRDYtoRDY(drive);
        } else {
            fdc->SetRDYtoNRDY(drive);
        }
    }
}

void FloppyControllers::BootHomeDrives() { DSfdc1.SetHomeDrive(0xF0); }

}  // namespace navo
