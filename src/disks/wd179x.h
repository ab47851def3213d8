#pragma once
// The WD1771/WD179x floppy controller of the 16/64FDC board. It does not model the disk
// surface: every command runs against the drive table's images through the disk command,
// by cylinder, head and sector. Type I and IV commands finish at once, Type II and III as
// soon as the guest has moved the bytes through the data register; only the index pulse
// is timed, in 100 us ticks of emulated time fed by the run loop.
//
//   Wd179x wd(machine, io, disks);
//   machine.AttachDiskClock(&wd);   // WDTick while WDTicking
//   disks.WdReport = &wd;           // the report's WD lines

#include <array>
#include <cstdint>

#include "core/machine.h"
#include "core/machine_hooks.h"
#include "disks/disk_report.h"
#include "iobus/wd179x_bus.h"

namespace navo {

class DiskSystem;
class IoSystem;

// Status register bits.
inline constexpr uint8_t kWdBusy = 0x01;
inline constexpr uint8_t kWdIndexOrDrq = 0x02;
inline constexpr uint8_t kWdTrack0 = 0x04;
inline constexpr uint8_t kWdSeekErrorOrRnf = 0x10;
inline constexpr uint8_t kWdHeadLoadedOrWriteFault = 0x20;
inline constexpr uint8_t kWdWriteProtect = 0x40;
inline constexpr uint8_t kWdNotReady = 0x80;

struct WDRegisters {
    uint8_t Command = 0;
    uint8_t Status = 0;
    uint8_t Track = 0;
    uint8_t Sector = 1;
    uint8_t Data = 0;
    uint8_t Side = 0;
    uint8_t Density = 1;  // DiskDensity: 1 single, 2 double
    uint8_t Kind = 2;     // DiskKind: 2 8 inch, 3 5 inch
    int CurrentDrive = 1;
    bool StepOutward = true;
    uint8_t HeadLoadBit = 0;  // 20h while the head counts as loaded
    bool ReadActive = false;
    bool WriteActive = false;
    bool MultipleRecord = false;
    bool TrackCommandActive = false;
    bool ForceInterruptArmed = false;
    int ForceConditions = 0;
    int32_t IndexCounter = 0;      // 100 us ticks until the index pulse
    int32_t TStateAccumulator = 0;
    int32_t TrackBytesLeft = 0;
};

// The Write Track parser: what one command's stream has said so far. Each Write Track
// starts it afresh.
struct WDFormatState {
    bool IndexMarkSeen = false, IdMarkSeen = false, DataMarkSeen = false, CrcMarkSeen = false;
    int32_t IdByteCount = 0, DataByteCount = 0;
    uint8_t IdTrack = 0, IdSide = 0, IdSector = 0;
    int32_t IdSectorLength = 0;
    std::array<uint8_t, 1024> SectorData{};
};

// Bytes that pass under the head in one revolution; rpm -1 means the kind's own.
int32_t TrackByteBudget(int density, int kind, int rpm);

class Wd179x : public Wd179xBus, public DiskClock, public WdReportSource {
public:
    Wd179x(Machine& m, IoSystem& io, DiskSystem& disks);
    Wd179x(const Wd179x&) = delete;
    Wd179x& operator=(const Wd179x&) = delete;

    WDRegisters Regs;
    WDFormatState Format;
    std::array<int, 17> WDHeadPositions{};  // by drive 1 to 16: the cylinder under the head
    std::array<uint8_t, 8> FDC16Flags{};

    // Executes a command; 255 runs the one already in the command register. Gives Status.
    uint8_t WDCommand(uint8_t command);
    uint8_t WDReadDataByte();
    void WDWriteDataByte(uint8_t value);
    void WDWriteTrackByte(uint8_t value);
    void WDSetDriveReady(int drive, bool ready);
    void WDSetIntrq(bool on);
    void WDSetDrq(bool on);
    bool WDUpdateNotReady();
    void ResetFDC16Board();  // the controller and the flag bytes; the board's own registers are its own
    void ApplyFDC16DipSwitches();

    // ---- DiskClock
    void WDTick(int32_t tStates) override;

    // ---- Wd179xBus
    uint8_t ReadStatusRegister() override;
    void WriteCommandRegister(uint8_t command) override;
    uint8_t TrackRegister() const override { return Regs.Track; }
    void SetTrackRegister(uint8_t value) override { Regs.Track = value; }
    uint8_t SectorRegister() const override { return Regs.Sector; }
    void SetSectorRegister(uint8_t value) override { Regs.Sector = value; }
    uint8_t ReadDataRegister() override;
    void WriteDataRegister(uint8_t value) override;
    uint8_t ReadFlagsByte4() override;
    uint8_t FlagByte(int index) const override { return FDC16Flags[static_cast<std::size_t>(index & 7)]; }
    void SetFlagByte(int index, uint8_t value) override { FDC16Flags[static_cast<std::size_t>(index & 7)] = value; }
    void SelectSide(uint8_t side) override { Regs.Side = side & 1; }
    void SelectDensity(uint8_t density) override { Regs.Density = density; }
    void SelectKind(uint8_t kind) override { Regs.Kind = kind; }
    void SelectDrive(int drive) override;
    int SelectedDrive() const override { return Regs.CurrentDrive; }
    void HomeSelectedDrive() override { HeadPosition() = 0; }
    void WDReset() override;

    // ---- WdReportSource
    uint8_t WdCommandRegister() const override { return Regs.Command; }
    uint8_t WdStatusRegister() const override { return Regs.Status; }
    uint8_t WdSectorRegister() const override { return Regs.Sector; }
    uint8_t WdSide() const override { return Regs.Side; }
    int WdCurrentDrive() const override { return Regs.CurrentDrive; }
    uint8_t WdHeadPosition(int drive) const override;

private:
    void TypeI(uint8_t command);
    void TypeII(uint8_t command);
    void ReadAddress();
    void ForceInterrupt(uint8_t command);
    void ReadTrack();
    void WriteTrack();
    bool NextRecord(bool write);
    void EndTransfer();
    void StartTransfer();
    void PollStep(int32_t& pollsLeft);
    void CheckForceInterrupt(int condition);
    void SideFromCommand();
    void UpdateTrack0();
    bool UpdateWriteProtect();
    void VerifyTrack();
    void BuildIdField();
    void WriteFormattedSector();
    void IndexTick();
    int32_t RevolutionTicks() const;
    bool SelectedDriveReady() const;
    void LoadRequest(int cylinder, int head, int sector);
    int& HeadPosition();
    void SetStatusBit(uint8_t bit, bool on);
    void SetFlagBit(int byte, uint8_t bit, bool on);
    int Stub() const;

    Machine& m_;
    IoSystem& io_;
    DiskSystem& disks_;
};

}  // namespace navo
