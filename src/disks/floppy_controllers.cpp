#include "disks/floppy_controllers.h"

#include <string>

#include "core/settings_values.h"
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
    Platform& host = m_.Host;
    IntellecFdc* fdcs[2] = {&IntelFDC0, &IntelFDC1};
    for (int k = 0; k < 2; ++k) {
        const IntellecDefaults& d = kIntellec[k];
        const std::string name = d.Name;
        fdcs[k]->SetDoubleDensity(ReadBoolSetting(host, kIO, name + "DoubleDensity", d.DoubleDensity));
        for (int unit = 0; unit < 4; ++unit)
            fdcs[k]->SetDrive(unit, ReadNumberSetting(host, kIO, name + "Drive" + std::to_string(unit),
                                                      d.FirstDrive + unit, kFirstDrive, kLastDrive));
    }
    IntelFDC0.SetInterruptStub(io_.Assignments.IntelFDC0Interrupt);
    IntelFDC1.SetInterruptStub(io_.Assignments.IntelFDC1Interrupt);
    DSfdc1.SetInterruptStub(io_.Assignments.DSfdc1Interrupt);
}

void FloppyControllers::SaveIntellecFDCSettings() {
    Platform& host = m_.Host;
    const IntellecFdc* fdcs[2] = {&IntelFDC0, &IntelFDC1};
    for (int k = 0; k < 2; ++k) {
        const std::string name = kIntellec[k].Name;
        host.WriteSetting(kIO, name + "DoubleDensity", BoolSettingText(fdcs[k]->DoubleDensity()));
        for (int unit = 0; unit < 4; ++unit)
            host.WriteSetting(kIO, name + "Drive" + std::to_string(unit), std::to_string(fdcs[k]->Drive(unit)));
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
