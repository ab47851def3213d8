/*
 * Emulates a WD179x floppy controller and the flag bytes of the board around it. WDCommand decodes
 * a command and either finishes it at once or opens a data phase, in which the guest moves each
 * byte through the data register and the last one ends the command or starts the next record.
 * Sector access goes through the DiskSystem: LoadRequest fills the shared request, DiskCommand
 * runs it, and the sector buffers and indexes there carry the data. Regs, FDC16Flags and the
 * interrupt line must agree, which is why WDSetIntrq and WDSetDrq change them together. WDTick
 * runs beside all this and produces the index pulse.
 */
#include "disks/wd179x.h"

#include <algorithm>
#include <cmath>

#include "core/interrupts.h"
#include "disks/disk_system.h"
#include "disks/disk_texts.h"
#include "disks/imd_file.h"
#include "iobus/io_system.h"

namespace navo {

namespace {

constexpr uint8_t kCommandReadChs = kCommandChs | kCommandRead;
constexpr uint8_t kCommandWriteChs = kCommandChs | kCommandWrite;
constexpr int kIdFieldLength = 6;
constexpr uint8_t kHeadLoaded = 0x20;
constexpr uint8_t kFlagDrq = 0x80;
constexpr uint8_t kFlagIntrq = 0x01;
constexpr uint8_t kFlagTypeIDone = 0x40;
constexpr std::string_view kWdCommandExecuted = "WD17xxx Command Executed";

// Data rate (kbit/s) and rpm of the drive kinds the board selects.
struct KindRate {
    int Kind;
    int Rate;
    int Rpm;
};
constexpr std::array<KindRate, 4> kKindRates = {{{2, 500, 360}, {8, 500, 360}, {3, 250, 300}, {6, 250, 300}}};

}  // namespace

// Bytes that pass the head in one turn. Kind 2 at a density other than 1 gives 500 / 8 * (60000 /
// 360) = 10416.67, so 10417; density 1 halves the rate and gives 5208. Kind 3 gives 6250 and 3125.
// An rpm of -1 takes the kind's own speed, and a speed of 0 or less gives 0 instead of a division
// by zero.
int32_t TrackByteBudget(int density, int kind, int rpm) {
    // Kinds the board never selects count as 5-inch drives.
    KindRate k = kKindRates[2];
    for (const KindRate& r : kKindRates)
        if (r.Kind == kind) k = r;
    const double rate = density == 1 ? k.Rate / 2.0 : k.Rate;
    const double turn = rpm == -1 ? k.Rpm : rpm;
    if (turn <= 0) return 0;
    return static_cast<int32_t>(std::nearbyint(rate / 8.0 * (60000.0 / turn)));  // ties to even
}

Wd179x::Wd179x(Machine& m, IoSystem& io, DiskSystem& disks) : m_(m), io_(io), disks_(disks) {}

int Wd179x::Stub() const { return io_.Assignments.WDInterrupt; }

// A reference, so the commands move the head in place. The position is kept per drive and apart
// from Regs.Track, which a step changes only when its update bit is set. The index is unchecked
// and relies on SelectDrive's clamp.
int& Wd179x::HeadPosition() { return WDHeadPositions[static_cast<std::size_t>(Regs.CurrentDrive)]; }

uint8_t Wd179x::WdHeadPosition(int drive) const {
    return drive >= kFirstDrive && drive <= kLastDrive ? static_cast<uint8_t>(WDHeadPositions[drive]) : 0;
}

void Wd179x::SelectDrive(int drive) { Regs.CurrentDrive = std::clamp(drive, kFirstDrive, kLastDrive); }

void Wd179x::SetStatusBit(uint8_t bit, bool on) {
    Regs.Status = on ? static_cast<uint8_t>(Regs.Status | bit) : static_cast<uint8_t>(Regs.Status & ~bit);
}

void Wd179x::SetFlagBit(int byte, uint8_t bit, bool on) {
    uint8_t& f = FDC16Flags[static_cast<std::size_t>(byte)];
    f = on ? static_cast<uint8_t>(f | bit) : static_cast<uint8_t>(f & ~bit);
}

// ---- Lines and status helpers --------------------------------------------------------------

void Wd179x::WDSetIntrq(bool on) {
    SetInterruptRequest(m_.Ints, Stub(), on);
    SetFlagBit(4, kFlagIntrq, on);
    SetStatusBit(kWdBusy, !on);
}

// The status bit is shared with the index pulse, while the three flag bytes carry DRQ alone.
void Wd179x::WDSetDrq(bool on) {
    SetStatusBit(kWdIndexOrDrq, on);
    for (int byte : {0, 4, 6}) SetFlagBit(byte, kFlagDrq, on);
}

// A drive counts as ready while it holds an image and was last reported ready.
bool Wd179x::SelectedDriveReady() const {
    const DriveRecord& r = disks_.Drives[static_cast<std::size_t>(Regs.CurrentDrive)];
    return r.DriveReady && !r.ImagePath.empty();
}

bool Wd179x::WDUpdateNotReady() {
    const bool ready = SelectedDriveReady();
    SetStatusBit(kWdNotReady, !ready);
    return ready;
}

void Wd179x::UpdateTrack0() { SetStatusBit(kWdTrack0, HeadPosition() == 0); }

bool Wd179x::UpdateWriteProtect() {
    const bool ro = disks_.Drives[static_cast<std::size_t>(Regs.CurrentDrive)].DriveReadOnly;
    SetStatusBit(kWdWriteProtect, ro);
    return ro;
}

// Bit 3 of the command names the side, so 88h selects side 1, but only when the board is set to
// take the side from the chip; otherwise Regs.Side stands.
void Wd179x::SideFromCommand() {
    if (io_.Boards.UseWDsideSel) Regs.Side = (Regs.Command >> 3) & 1;
}

void Wd179x::LoadRequest(int cylinder, int head, int sector) {
    NdiRequest& rq = disks_.Request;
    rq.Drive = static_cast<uint8_t>(Regs.CurrentDrive);
    rq.Cylinder = cylinder;
    rq.Head = head;
    rq.Sector = sector;
    rq.Clock = Regs.Kind;
    rq.Density = Regs.Density;
}

// Only a real change on the selected drive can raise an interrupt: condition 0 for becoming ready,
// 1 for becoming not ready. For another drive just its record changes, and the status picks that
// up once the drive is selected and read.
void Wd179x::WDSetDriveReady(int drive, bool ready) {
    if (drive < kFirstDrive || drive > kLastDrive) return;
    DriveRecord& r = disks_.Drives[static_cast<std::size_t>(drive)];
    const bool was = r.DriveReady;
    r.DriveReady = ready;
    if (drive != Regs.CurrentDrive || was == ready) return;
    WDUpdateNotReady();
    CheckForceInterrupt(ready ? 0 : 1);
}

// The condition is a bit number in ForceConditions: with 04h only condition 2, the index pulse,
// fires. It fires once, as the interrupt disarms itself.
void Wd179x::CheckForceInterrupt(int condition) {
    if (!Regs.ForceInterruptArmed || ((Regs.ForceConditions >> condition) & 1) == 0) return;
    Regs.ForceInterruptArmed = false;
    WDSetIntrq(true);
}

// ---- Commands -------------------------------------------------------------------------------

uint8_t Wd179x::WDCommand(uint8_t command) {
    // 255 means "run what the register holds". WriteCommandRegister stores the byte first and then
    // passes 255, so a guest's own FFh still runs, as a Write Track.
    if (command != 255) Regs.Command = command;
    const uint8_t c = Regs.Command;
    m_.Run.WDTicking = true;
    LoadRequest(disks_.Request.Cylinder, Regs.Side, Regs.Sector);
    // A new command abandons the transfer before it, with the bytes of an unfinished sector.
    // Regs.Status is left alone here because ForceInterrupt still has to see whether the chip was
    // busy.
    Regs.ReadActive = Regs.WriteActive = Regs.MultipleRecord = false;
    Regs.ForceInterruptArmed = Regs.TrackCommandActive = false;

    if (c < 0x80) {
        TypeI(c);
    } else if (c < 0xC0) {
        TypeII(c);
    } else {
        switch (c & 0xF0) {
            case 0xC0: ReadAddress(); break;
            case 0xD0: ForceInterrupt(c); break;
            case 0xE0: ReadTrack(); break;
            default: WriteTrack(); break;
        }
    }
    if (disks_.Options.DiskDebugMode)
        disks_.DisplayDiskError(std::string(kWdCommandExecuted), texts::kTitleDebugMode, ReportWd,
                                DiskReportUse::DebugMode, {.Drive = true, .Request = true});
    return Regs.Status;
}

// The whole command completes inside this call, without step delays. Command 54h, for example, is
// Step In (54h >> 4 is 5), copies the position to the track register (bit 10h) and verifies (bit
// 04h).
void Wd179x::TypeI(uint8_t c) {
    Regs.Status = 0;
    WDSetIntrq(false);
    WDUpdateNotReady();
    Regs.HeadLoadBit = (c & 0x08) != 0 ? kHeadLoaded : 0;
    int& pos = HeadPosition();
    switch (c >> 4) {
        case 0: pos = 0; Regs.Track = 0; break;                  // Restore
        case 1: pos = Regs.Data; Regs.Track = Regs.Data; break;  // Seek
        case 2: case 3:                                          // Step
            // A plain Step repeats the direction that the last Step In or Step Out left; WDReset
            // sets it to outward.
            if (Regs.StepOutward) {
                if (pos > 0) --pos;
            } else if (pos < 255) {
                ++pos;
            }
            break;
        case 4: case 5:  // Step In
            Regs.StepOutward = false;
            if (pos < 255) ++pos;
            break;
        default:  // Step Out
            Regs.StepOutward = true;
            if (pos > 0) --pos;
            break;
    }
    // Restore and Seek have set the track register already, and in Seek the 10h bit is part of the
    // command code, so only commands from 20h up read it as the update flag.
    if (c >= 0x20 && (c & 0x10) != 0) Regs.Track = static_cast<uint8_t>(pos);
    // Must come before the head-loaded bits are set below, because verifying loads the head even
    // if the command did not ask for it.
    if ((c & 0x04) != 0) VerifyTrack();
    UpdateTrack0();
    UpdateWriteProtect();
    SetStatusBit(kHeadLoaded, Regs.HeadLoadBit != 0);
    SetFlagBit(4, kHeadLoaded, Regs.HeadLoadBit != 0);
    WDSetIntrq(true);
    SetFlagBit(6, kFlagTypeIDone, true);
}

// Verification asks for head 0, sector 1 at the head's position; a failure becomes Seek Error. The
// track register is not compared with anything.
void Wd179x::VerifyTrack() {
    Regs.HeadLoadBit = kHeadLoaded;
    LoadRequest(HeadPosition(), 0, 1);
    if (disks_.DiskCommand(kCommandReadChs, false, false) != NdiOk) Regs.Status |= kWdSeekErrorOrRnf;
}

// Removes the head-loaded and write-protect bits that belong to the state before the transfer. A
// command that fails before this point keeps its write-protect bit.
void Wd179x::StartTransfer() {
    WDSetDrq(true);
    Regs.Status = static_cast<uint8_t>((Regs.Status | kWdBusy) & ~(kHeadLoaded | kWdWriteProtect));
}

void Wd179x::EndTransfer() {
    Regs.ReadActive = Regs.WriteActive = Regs.MultipleRecord = false;
    WDSetDrq(false);
    WDSetIntrq(true);
}

// Finds the sector and opens the data phase; 80h to 9Fh read, A0h to BFh write. The cylinder is
// the head's position, not the track register.
void Wd179x::TypeII(uint8_t c) {
    Regs.Status = 0;
    WDSetIntrq(false);
    Regs.MultipleRecord = (c & 0x10) != 0;
    if (!WDUpdateNotReady()) {
        Regs.MultipleRecord = false;
        WDSetIntrq(true);
        return;
    }
    Regs.HeadLoadBit = kHeadLoaded;
    SetFlagBit(4, kHeadLoaded, true);
    const bool write = c >= 0xA0;
    if (write) UpdateWriteProtect();
    SideFromCommand();
    LoadRequest(HeadPosition(), Regs.Side, Regs.Sector);
    if (!write) {
        if (disks_.DiskCommand(kCommandReadChs, false, false) == NdiOk) {
            Regs.ReadActive = true;
            disks_.BeginReadTransfer(disks_.SectorLength);
            StartTransfer();
        } else {
            Regs.MultipleRecord = false;
            WDSetDrq(false);
            Regs.Status |= kWdSeekErrorOrRnf;
            WDSetIntrq(true);
        }
        return;
    }
    // This only prepares the write: the data goes to the image in WDWriteDataByte, when the
    // sector's last byte has arrived.
    if (disks_.DiskCommand(kCommandWriteChs, false, false) == NdiOk) {
        Regs.WriteActive = true;
        disks_.BeginWriteTransfer(disks_.SectorLength);
        StartTransfer();
    } else {
        Regs.MultipleRecord = false;
        WDSetDrq(false);
        Regs.Status |= kWdSeekErrorOrRnf | kWdHeadLoadedOrWriteFault;
        WDSetIntrq(true);
    }
}

// The next record of a multiple-record command; false ends the command with Record Not
// Found (and Write Fault for a write).
bool Wd179x::NextRecord(bool write) {
    SideFromCommand();
    // No sector count is tested here: a multiple-record command runs until DiskCommand refuses a
    // sector. Started at 25 on a 26-sector track, it serves 25 and 26, and the refusal of 27 ends
    // it with Record Not Found.
    Regs.Sector = static_cast<uint8_t>(Regs.Sector + 1);
    LoadRequest(HeadPosition(), Regs.Side, Regs.Sector);
    if (disks_.DiskCommand(write ? kCommandWriteChs : kCommandReadChs, false, false) != NdiOk) {
        Regs.Status |= write ? kWdSeekErrorOrRnf | kWdHeadLoadedOrWriteFault : kWdSeekErrorOrRnf;
        EndTransfer();
        return false;
    }
    if (write) {
        disks_.BeginWriteTransfer(disks_.SectorLength);
    } else {
        disks_.BeginReadTransfer(disks_.SectorLength);
    }
    StartTransfer();
    return true;
}

uint8_t Wd179x::WDReadDataByte() {
    if (!Regs.ReadActive) return 0;
    const std::vector<uint8_t>& buffer = disks_.SectorReadBuffer;
    // An index outside the buffer reads as 0, so a transfer length larger than the buffer cannot
    // read past its end.
    auto at = [&buffer](int32_t i) {
        return i >= 0 && static_cast<std::size_t>(i) < buffer.size() ? buffer[static_cast<std::size_t>(i)] : uint8_t{0};
    };
    if (disks_.ReadIndex < disks_.ReadLength - 1) return at(disks_.ReadIndex++);
    // Fetched before NextRecord, which loads the next sector and starts the transfer again. With a
    // ReadLength of 128, indexes 0 to 126 return above and 127 arrives here.
    const uint8_t last = at(disks_.ReadIndex);
    if (Regs.MultipleRecord) {
        NextRecord(false);
    } else {
        EndTransfer();
    }
    return last;
}

void Wd179x::WDWriteDataByte(uint8_t value) {
    if (!Regs.WriteActive) return;
    std::vector<uint8_t>& buffer = disks_.SectorWriteBuffer;
    const int32_t i = disks_.WriteIndex;
    if (i >= 0 && static_cast<std::size_t>(i) < buffer.size()) buffer[static_cast<std::size_t>(i)] = value;
    if (i < disks_.WriteLength - 1) {
        ++disks_.WriteIndex;
        return;
    }
    // Reached only with the last byte: for 128 bytes, indexes 0 to 126 just advance and 127 writes
    // the whole sector.
    if (disks_.WriteSectorFromBuffer() != NdiOk) Regs.Status |= kWdSeekErrorOrRnf | kWdHeadLoadedOrWriteFault;
    if (Regs.MultipleRecord) {
        NextRecord(true);
    } else {
        EndTransfer();
    }
}

void Wd179x::BuildIdField() {
    std::vector<uint8_t>& buffer = disks_.SectorReadBuffer;
    // Only ever enlarged, as the same buffer also carries whole sectors.
    if (buffer.size() < kIdFieldLength) buffer.resize(kIdFieldLength);
    const DriveRecord& r = disks_.Drives[static_cast<std::size_t>(Regs.CurrentDrive)];
    const int cylinder = HeadPosition();
    // On a two-sided drive with this flag the ID comes from the controller's own position even for
    // an IMD image, and the side byte carries bit 7: side 1 reads as 81h.
    const bool sideFlag = r.Heads >= 2 && (r.Flag00 & 1) != 0;
    if (r.IsIMD && r.IMDFile && !sideFlag) {
        ImdFile& imd = *r.IMDFile;
        imd.SetRqCylinder(cylinder);
        imd.SetRqHead(Regs.Side);
        buffer[0] = imd.AMCylinder();
        buffer[1] = imd.AMHead();
        buffer[3] = imd.PhySectorSizeCode();
    } else {
        buffer[0] = static_cast<uint8_t>(cylinder);
        buffer[1] = static_cast<uint8_t>((Regs.Side & 1) | (sideFlag ? 0x80 : 0));
        buffer[3] = static_cast<uint8_t>(SectorSizeCode(disks_.SectorLength));
    }
    // The ID always names sector 1, the sector ReadAddress has just asked for, and the two CRC
    // bytes are 0.
    buffer[2] = 1;
    buffer[4] = buffer[5] = 0;
}

void Wd179x::ReadAddress() {
    Regs.Status = 0;
    WDSetIntrq(false);
    if (!WDUpdateNotReady()) {
        WDSetIntrq(true);
        return;
    }
    Regs.HeadLoadBit = kHeadLoaded;
    SetFlagBit(4, kHeadLoaded, true);
    LoadRequest(HeadPosition(), Regs.Side, 1);
    if (disks_.DiskCommand(kCommandReadChs, false, false) != NdiOk) {
        Regs.Status |= kWdSeekErrorOrRnf;
        WDSetIntrq(true);
        return;
    }
    Regs.ReadActive = true;
    // As on the chip, Read Address puts the track address into the sector register, so a guest
    // must set its sector again before the next read or write.
    Regs.Sector = static_cast<uint8_t>(HeadPosition());
    // Runs after DiskCommand, because it takes the size code from SectorLength and overwrites the
    // start of the read buffer with the ID.
    BuildIdField();
    disks_.BeginReadTransfer(kIdFieldLength);
    StartTransfer();
}

void Wd179x::ForceInterrupt(uint8_t c) {
    // Taken before WDSetIntrq(false), which sets Busy itself and would make every Force Interrupt
    // look like one that stopped a running command.
    const bool executing = (Regs.Status & kWdBusy) != 0;
    WDSetIntrq(false);
    Regs.ForceInterruptArmed = true;
    if (executing) {
        // DRQ and the other bits stay as the ended command left them.
        Regs.Status &= static_cast<uint8_t>(~kWdBusy);
    } else {
        Regs.Status = 0;
        WDUpdateNotReady();
        UpdateWriteProtect();
        UpdateTrack0();
        SetStatusBit(kHeadLoaded, Regs.HeadLoadBit != 0);
        SetFlagBit(4, kHeadLoaded, Regs.HeadLoadBit != 0);
    }
    // D0h arms no condition and so ends a command without an interrupt, D4h waits for the index
    // pulse, and D8h fires at once through the check of condition 3.
    Regs.ForceConditions = c & 0x0F;
    CheckForceInterrupt(3);
}

// Not emulated: the command ends at once with Not Ready ORed into the status the command
// before left. Each status read recomputes that bit from the drive, so a guest sees it only
// on a drive that is not ready. It takes no Write Track input.
void Wd179x::ReadTrack() {
    Regs.Status |= kWdNotReady;
    WDSetIntrq(true);
}

// Opens the byte stream; the sectors are written one by one as WDWriteTrackByte recognises them. A
// read-only drive is refused here, before any byte is taken.
void Wd179x::WriteTrack() {
    Regs.Status = 0;
    WDSetIntrq(false);
    if (!WDUpdateNotReady()) {
        WDSetIntrq(true);
        return;
    }
    Regs.HeadLoadBit = kHeadLoaded;
    if (UpdateWriteProtect()) {
        disks_.WriteRefused(Regs.CurrentDrive);
        WDSetIntrq(true);
        return;
    }
    Regs.TrackCommandActive = true;
    WDSetDrq(true);
    Regs.Status &= static_cast<uint8_t>(~kHeadLoaded);
    // The stream ends by count and not by content: kind 3 at a density other than 1 takes 6250
    // bytes, gaps and marks included.
    Regs.TrackBytesLeft = TrackByteBudget(Regs.Density, Regs.Kind, -1);
    // Each stream is parsed on its own: a field an earlier command left open, or its last
    // ID field, says nothing about this track.
    Format = WDFormatState{};
}

void Wd179x::WDWriteTrackByte(uint8_t value) {
    if (!Regs.TrackCommandActive) return;
    WDFormatState& f = Format;
    // Marks count only between fields, so an FEh or F7h inside a sector's data is stored as data
    // and starts nothing.
    if (!f.IdMarkSeen && !f.DataMarkSeen) {
        switch (value) {
            case 0xFC: f.IndexMarkSeen = true; break;
            case 0xFE: f.IdMarkSeen = true; f.IdByteCount = 0; break;
            case 0xFB: case 0xFA: case 0xF9: case 0xF8:
                f.DataMarkSeen = true;
                f.DataByteCount = 0;
                // A data field with no ID field before it in this stream has no sector to
                // go to and no length: it takes the rest of the stream, and the command
                // fails as Record Not Found rather than end as if the track were written.
                if (f.IdSectorLength == 0) Regs.Status |= kWdSeekErrorOrRnf;
                break;
            case 0xF7: f.CrcMarkSeen = true; break;
            default: break;
        }
    }
    f.IndexMarkSeen = f.CrcMarkSeen = false;
    // The mark byte itself falls through to here as byte 0 of its field. That is why the ID values
    // start at count 1 and the first data byte, n = 1, goes to SectorData[0].
    if (f.IdMarkSeen) {
        switch (f.IdByteCount) {
            case 1: f.IdTrack = value; break;
            case 2: f.IdSide = value; break;
            case 3: f.IdSector = value; break;
            case 4:
                // Codes 0 to 3 give 128 to 1024 bytes, so 2 means 512. A larger code leaves the
                // length of the ID field before it, or 0 if there was none in this stream.
                if (value <= 3) f.IdSectorLength = 128 << value;
                f.IdMarkSeen = false;
                break;
            default: break;
        }
        ++f.IdByteCount;
    } else if (f.DataMarkSeen) {
        const int32_t n = f.DataByteCount;
        if (n >= 1 && n <= f.IdSectorLength) f.SectorData[static_cast<std::size_t>(n - 1)] = value;
        // The sector is written as soon as its last byte arrives, so sectors completed before the
        // stream ends or is abandoned are already in the image.
        if (n >= 1 && n == f.IdSectorLength) {
            WriteFormattedSector();
            f.DataMarkSeen = false;
        }
        ++f.DataByteCount;
    }
    if (--Regs.TrackBytesLeft <= 0) {
        Regs.TrackCommandActive = false;
        WDSetDrq(false);
        WDSetIntrq(true);
    }
}

// Only the sector number and length come from the ID field; the cylinder and side are those of the
// head and the board.
void Wd179x::WriteFormattedSector() {
    LoadRequest(HeadPosition(), Regs.Side, Format.IdSector);
    if (disks_.DiskCommand(kCommandWriteChs, false, false) != NdiOk) {
        Regs.Status |= kWdHeadLoadedOrWriteFault;
        return;
    }
    std::vector<uint8_t>& buffer = disks_.SectorWriteBuffer;
    // The shorter of the ID field's length and the image's sector buffer limits the copy, so a
    // format with another sector size cannot run past either one.
    const std::size_t n = std::min(buffer.size(), static_cast<std::size_t>(Format.IdSectorLength));
    std::copy_n(Format.SectorData.begin(), n, buffer.begin());
    if (disks_.WriteSectorFromBuffer() != NdiOk) Regs.Status |= kWdHeadLoadedOrWriteFault;
}

// ---- Registers as the board's ports reach them ----------------------------------------------

void Wd179x::PollStep(int32_t& pollsLeft) {
    if (!Regs.ReadActive && !Regs.WriteActive) return;
    if (pollsLeft == 0) {
        Regs.ReadActive = Regs.WriteActive = false;
        WDSetDrq(false);
        WDSetIntrq(true);
    } else {
        --pollsLeft;
    }
}

uint8_t Wd179x::ReadStatusRegister() {
    PollStep(disks_.WDStatusPollsLeft);
    // Recomputed at each read, so an image mounted or removed since the last command shows at
    // once.
    WDUpdateNotReady();
    return Regs.Status;
}

uint8_t Wd179x::ReadFlagsByte4() {
    PollStep(disks_.WDFlagsPollsLeft);
    return FDC16Flags[4];
}

void Wd179x::WriteCommandRegister(uint8_t command) {
    Regs.Command = command;
    Regs.Status = WDCommand(255);
}

// Outside a read transfer the register returns the last byte the guest wrote to it.
uint8_t Wd179x::ReadDataRegister() { return Regs.ReadActive ? WDReadDataByte() : Regs.Data; }

void Wd179x::WriteDataRegister(uint8_t value) {
    // Stored whether or not a transfer runs, because Seek takes its target cylinder from here.
    Regs.Data = value;
    if (Regs.WriteActive) WDWriteDataByte(value);
    if (Regs.TrackCommandActive) WDWriteTrackByte(value);
}

// ---- Index pulse ----------------------------------------------------------------------------

int32_t Wd179x::RevolutionTicks() const {
    switch (disks_.Drives[static_cast<std::size_t>(Regs.CurrentDrive)].KindT0) {
        case 2: case 7: case 8: return 1666;  // 360 rpm
        default: return 2000;                 // 300 rpm
    }
}

void Wd179x::WDTick(int32_t tStates) {
    Regs.TStateAccumulator += tStates;
    // At least 1, because a period of 0 would keep the loop below from ever ending.
    const int32_t per = std::max(m_.TStatesPer100us, 1);
    // The remainder is carried over: with 200 T-states a tick, a call with 450 makes two ticks and
    // leaves 50. An exact multiple holds its last tick back until the next call.
    while (Regs.TStateAccumulator > per) {
        Regs.TStateAccumulator -= per;
        IndexTick();
    }
}

void Wd179x::IndexTick() {
    // In Type II and III the bit is DRQ; the index shows only beside a Type I command or
    // an armed Force Interrupt.
    const bool shown = Regs.ForceInterruptArmed || (Regs.Command & 0x80) == 0;
    // The pulse lasts one tick: it rises when the counter reaches 1, and the next tick clears it
    // and reloads the counter.
    if (--Regs.IndexCounter == 1) {
        // Written straight to the status, as WDSetDrq would also pulse the DRQ bits of the board's
        // flag bytes.
        if (shown) Regs.Status |= kWdIndexOrDrq;
        // Asked for even when the bit is hidden, but only a ready drive gives index interrupts.
        if (SelectedDriveReady()) CheckForceInterrupt(2);
    } else if (Regs.IndexCounter <= 0) {
        Regs.IndexCounter = RevolutionTicks();
        if (shown) Regs.Status &= static_cast<uint8_t>(~kWdIndexOrDrq);
    }
}

// ---- Resets -----------------------------------------------------------------------------------

void Wd179x::WDReset() {
    Regs.Command = 0;
    Regs.StepOutward = true;
    Regs.ReadActive = Regs.WriteActive = Regs.MultipleRecord = false;
    WDHeadPositions.fill(0);
    Regs.Side = 0;
    Regs.CurrentDrive = 1;
    Regs.Density = 1;
    Regs.Sector = 1;
    Regs.Kind = 2;
    Regs.Status = Regs.Track = Regs.Data = 0;
    disks_.ReadLength = disks_.ReadIndex = disks_.WriteLength = disks_.WriteIndex = 0;
}

void Wd179x::ResetFDC16Board() {
    WDReset();
    FDC16Flags[2] = 0x00;
    FDC16Flags[3] = 0x00;
    FDC16Flags[4] = 0x08;
    FDC16Flags[5] = 0x03;
    FDC16Flags[6] = 0x00;
    FDC16Flags[7] = 0xFF;
    // Comes last, because the switch bits lie in bytes 4 and 6, which the lines above overwrite
    // whole.
    ApplyFDC16DipSwitches();
}

// Changes only the switch bits, so the other flags in the two bytes survive a later call.
void Wd179x::ApplyFDC16DipSwitches() {
    const uint8_t c16 = io_.Boards.C16FDCDipSwitch;
    const uint8_t c64 = io_.Boards.C64FDCDipSwitch;
    auto bit = [](uint8_t v, int n) { return ((v >> n) & 1) != 0; };
    SetFlagBit(4, 0x10, bit(c16, 3));
    SetFlagBit(4, 0x40, bit(c16, 2));
    // The upper four switches go in reversed: bit 7 to bit 0, down to bit 4 to bit 3. A switch
    // byte of A0h therefore gives 05h in the low half of byte 6.
    for (int k = 0; k < 4; ++k) SetFlagBit(6, static_cast<uint8_t>(1 << k), bit(c16, 7 - k));
    SetFlagBit(6, 0x10, bit(c64, 0));
}

}  // namespace navo
