#include "system/navo_system.h"

#include "core/main_settings.h"
#include "iobus/bus_reset.h"

namespace navo {

BootValues BootValuesOf(const MainSettings& s) {
    BootValues b;
    b.BootSector = s.BootSector;
    b.BootLength = s.BootLength;
    b.BootLoadAddress = s.BootLoadAddress;
    b.BootExecAddress = s.BootExecAddress;
    b.BootBank = s.BootBank;
    return b;
}

NavoSystem::NavoSystem(Platform& host)
    : Host(host),
      M(host),
      Io(M),
      Boards(M, Io),
      Disks(M, Io),
      Drops(host, Disks),
      Transfers(host, Disks),
      Floppies(M, Io, Disks),
      Disasm(M),
      Panels(M, Io.Router),
      Tape(host),
      TapePorts(Tape),
      Listener(Io.Devices, NetPorts) {
    M.AttachPorts(&Io.Router);
    Boards.Attach();
    Io.Native.Ndi = &Disks;
    Io.Native.DropZone = &Drops;
    Io.Native.Transfers = &Transfers;
    Io.Router.Panels = &Panels;
    Floppies.Attach(Boards.RealHard);
    Boards.RealHard.Cassette = &TapePorts;
    // A DSfdc1 register read that resets the machine; the front panel puts its own reset here.
    Floppies.DSfdc1.MachineReset = [this] { ResetCpuAndIo(); };
}

NavoSystem::~NavoSystem() { M.AttachPorts(nullptr); }

void NavoSystem::InitMachine() {
    LoadBusSettings(M, Io);
    Floppies.LoadIntellecFDCSettings();
    Disks.ResetDisks();
    Io.Devices.LoadConsoleSettings();
    ResetCpuAndIo();
    Disasm.InitDisassembler();
    FinishInit(M);
    Drops.ResetDropZone();
}

void NavoSystem::FlushOutputs() {
    for (int device = 0; device < kDeviceCount; ++device)
        if (ConsoleDevice* console = Io.Devices.ConsoleWindowOf(device)) console->FlushHostOutput();
    Transfers.FlushUpload();
}

void NavoSystem::ResetCpuAndIo() {
    Disks.ResetDiskInterface();
    ResetBus(M, Io);
    Floppies.ResetControllers();
}

BootOutcome NavoSystem::BootDriveA(const BootValues& boot) {
    return navo::BootDriveA(M, Disks, boot, [this] { ResetCpuAndIo(); });
}

}  // namespace navo
