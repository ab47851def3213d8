// The disk command of the native disk interface: one request checked, positioned and
// transferred between the drive's image and guest memory or a sector buffer.

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#include "core/interrupts.h"
#include "disks/disk_system.h"
#include "disks/disk_texts.h"
#include "disks/imd_file.h"
#include "disks/ndi_validation.h"
#include "disks/sector_addressing.h"

namespace navo {

namespace {

// Records of these types keep the sector's bytes in the image, so they can be read at the reported
// offset. The compressed types below keep a single fill byte instead.
bool IsDataRecord(uint8_t type) { return type == 1 || type == 3 || type == 5 || type == 7; }
bool IsCompressedRecord(uint8_t type) { return type == 2 || type == 4 || type == 6 || type == 8; }

HostError HostErrorOf(int number) { return {number, "Disk Image File", std::strerror(number)}; }

// Only a regular file counts, so a folder with the same name is not taken for a login file.
bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

// Runs one command on the shared Request and returns its Status0. The interrupt lines of the NDI
// stub are lowered first, so nothing from the previous command stays visible, and the geometry is
// loaded again because the checks in RunCommand work on Active. RunCommand is also what clears the
// status bytes: a command that maps to NoOperation returns the Status0 of the command before.
uint8_t DiskSystem::DiskCommand(uint8_t command, bool useDMA, bool raiseInterrupt) {
    m_.NoteDeviceWork();
    UseDMA = useDMA;
    Request.Command = command;
    if (command == kCommandLogin) {
        Request.Track = 0;
        Request.Sector = 5;
    }
    SetInterruptEnable(m_.Ints, NdiStub(), false);
    SetInterruptRequest(m_.Ints, NdiStub(), false);
    ChsMode = (command & kCommandChs) != 0;
    LoadActiveGeometry(Active, SelectedRecord());

    const NdiOperation op = OperationOfCommand(command);
    if (op != NdiOperation::NoOperation) RunCommand(op, raiseInterrupt);

    if (Options.DiskDebugMode)
        DisplayDiskError(std::string(texts::kCommandProcessed), texts::kTitleDebugMode, ReportNdi,
                         DiskReportUse::DebugMode, {.Drive = true, .Request = true});
    return Request.Status0;
}

void DiskSystem::ReportRequestError(const std::string& message, std::string_view title, bool isError) {
    DisplayDiskError(message, title, ReportNdi, isError ? DiskReportUse::Error : DiskReportUse::Notice,
                     {.Drive = true, .Request = true});
}

// An IMD image must hold the sector as a record of a known type that the whole transfer
// fits in; otherwise the request would read or overwrite some other sector. A raw image
// is written only inside the disk its geometry defines: a write there may extend a short
// image, a write beyond it (a translate table pointing past the track, say) is a sector
// the disk does not have and never grows the file.
bool DiskSystem::RequestPlaced(DriveRecord& r, NdiOperation op) {
    if (!r.IsIMD) {
        // Reads of a raw image pass here; one beyond the end of the file is left to fail in
        // ReadSector.
        if (op != NdiOperation::Write && op != NdiOperation::WriteFixedBank) return true;
        // The sum is made in double so that a huge offset cannot overflow an integer. A write that
        // ends exactly at the end of the disk is still allowed.
        return ImageOffset >= 0 && static_cast<double>(ImageOffset) + SectorLength <= DefinedDiskSize(Active);
    }
    if (!r.IMDFile || ImageOffset < 0) return false;
    const ImdFile& imd = *r.IMDFile;
    return imd.IMDSectorType() <= 8 && imd.LogSectorRoom() >= SectorLength;
}

// Checks the request in steps, from drive to definition, track, density and sector, then
// transfers. The first failing step sets Status0, reports and ends the command. The order matters:
// each step relies on values that the earlier ones have accepted or worked out.
void DiskSystem::RunCommand(NdiOperation op, bool raiseInterrupt) {
    NdiRequest& rq = Request;
    DriveRecord& r = SelectedRecord();
    rq.Status0 = rq.Status1 = rq.Status2 = rq.Status3 = 0;
    // Set for any operation on a read-only drive, reads included, so it tells of the drive and not
    // of a failed write.
    if (r.DriveReadOnly) rq.Status1 = kStatus1WriteProtected;

    // Failures end here too, so a guest waiting for the interrupt gets it whether or not the
    // command worked.
    auto finish = [&] {
        if (raiseInterrupt) SetInterruptRequest(m_.Ints, NdiStub(), true);
    };

    if (rq.Drive > rq.MaxDrives || rq.Drive == 0) {
        rq.Status0 = NdiIllegalDrive;
        DisplayDiskError(std::string(texts::kInvalidDrive) + std::to_string(rq.MaxDrives), texts::kTitleSelectError,
                         ReportNdi, DiskReportUse::Error, {});
        return finish();
    }
    // The command goes on without an image, so a bad track or sector is still reported with its
    // own status.
    if (r.ImagePath.empty()) rq.Status1 |= kStatus1NotReady;

    std::string message;
    // Status0 is assigned inside the condition, and the second check runs only if the first gave
    // NdiOk, so the status and message belong to the first failure.
    if ((rq.Status0 = CheckDiskDefinition(Active, rq, message)) != NdiOk ||
        (rq.Status0 = CheckSectorSizes(Active, rq, message)) != NdiOk) {
        ReportRequestError(message, texts::kTitleDefinitionError, false);
        return finish();
    }
    if ((rq.Status0 = CheckTrackCylinderHead(Active, r, rq, ChsMode, message)) != NdiOk) {
        ReportRequestError(message, texts::kTitleTchError, true);
        return finish();
    }
    // With 2 heads, cylinder 10 and head 1 give track 2 * 10 + 1 = 21. This has to come before the
    // density and sector checks and the offset, which all go by Track.
    if (ChsMode) rq.Track = Active.Heads * rq.Cylinder + (rq.Head & 0xFF);
    if ((rq.Status0 = CheckClockAndDensity(Active, r, rq, Options, message)) != NdiOk) {
        ReportRequestError(message, texts::kTitleRequestError, true);
        return finish();
    }
    // Unlike the checks above, this one returns true when the sector is bad, and the status bytes
    // are set here.
    if (CheckRequestedSector(Active, r, message, rq.Sector, rq.Track)) {
        rq.Status0 = NdiIllegalSector;
        rq.Status1 |= kStatus1RecordNotFound;
        rq.Status2 |= kStatus2SectorNotFound;
        ReportRequestError(message, texts::kTitleDiskError, true);
        return finish();
    }
    LoginSector = rq.Sector;

    // Login leaves before the offset is worked out and RequestPlaced is asked, because it sets its
    // own ImageOffset and SectorLength. ReadSector therefore has to catch an unplaced sector
    // itself.
    if (op == NdiOperation::Login) {
        Login();
        return finish();
    }
    // ImageOffset and SectorLength are members that RequestPlaced and the transfer methods read,
    // so they must be set before any of those run.
    ImageOffset = SectorImageOffset(Active, r, rq.Track, rq.Sector, ChsMode, false);
    SectorLength = SectorLengthOfTrack(Active, rq.Track);
    if (!RequestPlaced(r, op)) {
        rq.Status0 = NdiReadError;
        rq.Status1 |= kStatus1RecordNotFound;
        rq.Status2 |= kStatus2SectorNotFound;
        ReportRequestError("Requested Sector - " + std::to_string(rq.Sector) +
                               std::string(r.IsIMD ? texts::kNotInImage : texts::kBeyondDisk),
                           texts::kTitleDiskError, true);
        return finish();
    }

    // DiskCommand has switched the interrupt off; a transfer switches it on again if the command
    // asks for it, before finish raises the request.
    const bool interruptEnable = (rq.Command & kCommandInterrupt) != 0;
    switch (op) {
        case NdiOperation::CheckOnly: return;  // no transfer, no interrupt
        case NdiOperation::Read:
            SetInterruptEnable(m_.Ints, NdiStub(), interruptEnable);
            rq.Status0 = ReadSector(false);
            break;
        case NdiOperation::Write:
            SetInterruptEnable(m_.Ints, NdiStub(), interruptEnable);
            rq.Status0 = PrepareSectorWrite();
            // Without DMA the command ends with a zeroed buffer of the sector's length, and no
            // byte has reached the image yet.
            if (UseDMA && rq.Status0 == NdiOk) rq.Status0 = WriteSectorFromBuffer();
            break;
        case NdiOperation::ReadFixedBank:
            SetInterruptEnable(m_.Ints, NdiStub(), interruptEnable);
            rq.Status0 = ReadSector(true);
            break;
        case NdiOperation::WriteFixedBank:
            SetInterruptEnable(m_.Ints, NdiStub(), interruptEnable);
            rq.Status0 = WriteSectorFixedBank();
            break;
        default: rq.Status0 = NdiIllegalCommand; break;
    }
    finish();
}

// Reads the login sector from track 0. The old way treats it as an ordinary sector with the
// track's own length. The other way takes 128 bytes, first from a side file and then from the
// image.
void DiskSystem::Login() {
    NdiRequest& rq = Request;
    DriveRecord& r = SelectedRecord();
    rq.Track = 0;
    rq.Sector = LoginSector;
    if (Options.OldLogin) {
        SectorLength = SectorLengthOfTrack(Active, 0);
        ImageOffset = SectorImageOffset(Active, r, 0, LoginSector, ChsMode, false);
    } else {
        SectorLength = 128;
        ImageOffset = LoginImageOffset(Active, r, LoginSector);
    }
    if (r.ImagePath.empty()) {
        rq.Status0 = NdiReadError;
        rq.Status1 |= kStatus1NotReady;
        return;
    }
    if (Options.OldLogin) {
        rq.Status0 = ReadSector(false);
        return;
    }
    const std::string folder = GetPathPart(r.ImagePath);
    // For an image x.img the order is x.img.IDT, x.img.DD, then Default.IDT and Default.DD in the
    // same folder. The first one that can be read wins, so a file made for one image goes before
    // the folder's default.
    for (const std::string& side : {r.ImagePath + ".IDT", r.ImagePath + ".DD", folder + "Default.IDT",
                                    folder + "Default.DD"})
        if (ReadLoginFile(side) == 0) {
            rq.Status0 = NdiOk;
            return;
        }
    rq.Status0 = ReadSector(false);
}

// Returns 0 when the buffer was filled from the file and 1 otherwise. The buffer's size,
// SectorLength, decides how much is read.
uint8_t DiskSystem::ReadLoginFile(const std::string& path) {
    SectorReadBuffer.assign(static_cast<std::size_t>(std::max(SectorLength, 0)), 0);
    if (!FileExists(path)) return 1;
    ImageFile side;
    if (!side.Open(path, true) || !side.ReadAt(0, SectorReadBuffer)) {
        // A failed read may have left some bytes behind, so the buffer is zeroed again before the
        // next candidate is tried.
        SectorReadBuffer.assign(SectorReadBuffer.size(), 0);
        return 1;
    }
    if (UseDMA) CopyReadBufferToMemory();
    return 0;
}

void DiskSystem::FillReadBuffer(uint8_t value, int32_t n) {
    // The count is held between 0 and the buffer's size, so a negative or too large length cannot
    // write outside it.
    std::fill_n(SectorReadBuffer.begin(), std::min<std::size_t>(static_cast<std::size_t>(std::max(n, 0)),
                                                              SectorReadBuffer.size()),
                value);
}

// Fills SectorReadBuffer and copies it to guest memory only at the end, once the whole sector is
// there. A failed read thus leaves guest memory as it was.
uint8_t DiskSystem::ReadSector(bool fixedBank) {
    SectorReadBuffer.assign(static_cast<std::size_t>(std::max(SectorLength, 0)), 0);
    DriveRecord& r = SelectedRecord();
    ImageFile& file = Files[Request.Drive <= kLastDrive ? Request.Drive : 0];
    if (r.IsIMD && r.IMDFile) {
        const ImdFile& imd = *r.IMDFile;
        if (ImageOffset < 0) {
            // Set before the failure is reported, so that LastHostError is not one left by an
            // earlier command.
            LastHostError = HostErrorOf(EINVAL);
            return ReadFailed(fixedBank);
        }
        const uint8_t type = imd.IMDSectorType();
        // A record of type 0 has no data: it reads as zeros, or as an error when
        // ErrorOnMissingData is set.
        if (type == 0) {
            if (imd.ErrorOnMissingData) {
                LastHostError = {0, "IMD image", "The sector's record holds no data"};
                return ReadFailed(fixedBank);
            }
            FillReadBuffer(0, SectorLength);
        } else if (IsDataRecord(type)) {
            if (!file.ReadAt(ImageOffset, SectorReadBuffer)) return ImageReadFailed(file, fixedBank);
        } else if (IsCompressedRecord(type)) {
            // The record's one fill byte stands for the whole sector: with 0xE5 and a length of
            // 128, the guest gets 128 bytes of 0xE5.
            FillReadBuffer(imd.IMDSectorFill(), SectorLength);
        } else {
            LastHostError = {0, "IMD image", "Unknown record type"};
            return ReadFailed(fixedBank);
        }
    } else if (!file.ReadAt(ImageOffset, SectorReadBuffer)) {
        return ImageReadFailed(file, fixedBank);
    }
    if (UseDMA) {
        if (fixedBank) {
            CopyReadBufferToFixedBank();
        } else {
            CopyReadBufferToMemory();
        }
    }
    return NdiOk;
}

// Status0 is set before the report, which covers the request. LastHostError must already be set by
// the caller.
uint8_t DiskSystem::ReadFailed(bool fixedBank) {
    Request.Status0 = NdiReadError;
    DisplayDiskError(std::string(fixedBank ? texts::kWhileReading : texts::kUnableToRead), texts::kTitleImageFileError,
                     ReportNdi, DiskReportUse::Error, {.Drive = true, .Request = true, .File = true});
    // Drops any length left by BeginReadTransfer, so no bytes of the failed sector count as
    // waiting.
    if (!fixedBank) ReadLength = 0;
    Request.Status1 |= kStatus1RecordNotFound;
    return NdiReadError;
}

// After the report (which may be switched off): the guest gets its read error, and the host
// is told that an input was lost, whatever the report showed. A drive without an image has
// lost nothing of the host's.
uint8_t DiskSystem::ImageReadFailed(const ImageFile& file, bool fixedBank) {
    LastHostError = file.LastError();
    const uint8_t status = ReadFailed(fixedBank);
    if (file.IsOpen()) m_.Host.DeviceFailed({FailedWay::Input, ImageName(Request.Drive)});
    return status;
}

// The common way out of the three write methods on a read-only drive. The guest gets a write error
// and the protected bit, and WriteRefused decides whether the host hears of it.
uint8_t DiskSystem::WriteProtected() {
    Request.Status0 = NdiWriteError;
    DisplayDiskError(std::string(texts::kReadOnly), texts::kTitleWriteError, ReportNdi, DiskReportUse::Error,
                     {.Drive = true, .Request = true});
    Request.Status1 |= kStatus1WriteProtected;
    WriteRefused(Request.Drive);
    return NdiWriteError;
}

void DiskSystem::WriteRefused(int drive) {
    // The range test comes first because it guards the index into Drives. The host is not told
    // when ReadOnlyAsked is set or no image is mounted.
    if (drive < kFirstDrive || drive > kLastDrive || Drives[drive].ReadOnlyAsked || !IsMounted(drive)) return;
    m_.Host.DeviceFailed({FailedWay::Output, ImageName(drive) + std::string(texts::kMountedReadOnly)});
}

std::string DiskSystem::ImageName(int drive) const {
    // Drive 1 becomes A and drive 3 becomes C; a number outside the range is shown as it is.
    const std::string name = drive >= kFirstDrive && drive <= kLastDrive
                                 ? std::string(1, static_cast<char>('A' + drive - 1))
                                 : std::to_string(drive);
    return std::string(texts::kImageOfDrive) + name + ":";
}

// After the report (which may be switched off): the guest gets its write fault, and the
// host is told that an output was lost, whatever the report showed. A drive without an
// image has lost nothing of the host's.
uint8_t DiskSystem::ImageWriteFailed(const ImageFile& file) {
    // Both bits are set, so a caller that maps them separately, as ResultFromStatus does, reports
    // a write error together with a seek error.
    Request.Status1 |= kStatus1WriteFault | kStatus1RecordNotFound;
    if (file.IsOpen()) m_.Host.DeviceFailed({FailedWay::Output, ImageName(Request.Drive)});
    return NdiWriteError;
}

// Readies the buffer for a write without touching the image. Protection is tested before the
// buffer is cleared, so a refused write leaves the old contents in place.
uint8_t DiskSystem::PrepareSectorWrite() {
    if (SelectedRecord().DriveReadOnly) return WriteProtected();
    SectorWriteBuffer.assign(static_cast<std::size_t>(std::max(SectorLength, 0)), 0);
    if (UseDMA) CopyMemoryToWriteBuffer();
    Request.Status0 = NdiOk;
    return NdiOk;
}

// Writes the whole buffer at ImageOffset. Both must still belong to the request that
// PrepareSectorWrite prepared; another transfer command in between would replace them.
uint8_t DiskSystem::WriteSectorFromBuffer() {
    if (SelectedRecord().DriveReadOnly) return WriteProtected();
    ImageFile& file = Files[Request.Drive <= kLastDrive ? Request.Drive : 0];
    if (!file.WriteAt(ImageOffset, SectorWriteBuffer)) {
        LastHostError = file.LastError();
        Request.Status0 = NdiWriteError;
        DisplayDiskError(std::string(texts::kUnableToWrite), texts::kTitleImageFileError, ReportNdi,
                         DiskReportUse::Error, {.Drive = true, .Request = true, .File = true});
        return ImageWriteFailed(file);
    }
    Request.Status0 = NdiOk;
    return NdiOk;
}

// Does preparation and writing in one step, with the data taken by the fixed bank rule of
// FixedDmaBank.
uint8_t DiskSystem::WriteSectorFixedBank() {
    if (SelectedRecord().DriveReadOnly) return WriteProtected();
    SectorWriteBuffer.assign(static_cast<std::size_t>(std::max(SectorLength, 0)), 0);
    WriteLength = SectorLength;
    WriteIndex = 0;
    // Without DMA the buffer holds only zeros; such a write is refused, not made.
    if (!UseDMA) {
        Request.Status0 = NdiIllegalCommand;
        return NdiIllegalCommand;
    }
    CopyFixedBankToWriteBuffer();
    ImageFile& file = Files[Request.Drive <= kLastDrive ? Request.Drive : 0];
    if (!file.WriteAt(ImageOffset, SectorWriteBuffer)) {
        LastHostError = file.LastError();
        Request.Status0 = NdiWriteError;
        DisplayDiskError(std::string(texts::kUnableToWriteFixed), texts::kTitleImageFileError, ReportNdi,
                         DiskReportUse::Error, {.Drive = true, .Request = true, .File = true});
        return ImageWriteFailed(file);
    }
    return NdiOk;
}

void DiskSystem::BeginReadTransfer(int32_t n) {
    ReadLength = n;
    ReadIndex = 0;
    // Both poll counters start ten above the byte count: 138 for a 128-byte sector.
    WDStatusPollsLeft = WDFlagsPollsLeft = n + 10;
}

void DiskSystem::BeginWriteTransfer(int32_t n) {
    WriteLength = n;
    WriteIndex = 0;
    WDStatusPollsLeft = WDFlagsPollsLeft = n + 10;
}

// ---- DMA copies: straight into the memory array, without time, protection or watch points.

int DiskSystem::DmaBank(uint32_t a) const {
    const BankedMemory& mem = m_.Mem;
    // A DMABank of 255 follows the bank that reads currently see at the address. Otherwise the low
    // four bits choose the bank below the common area, and the common area is in bank 0. If common
    // memory starts at 0xC000, a DMABank of 0x12 gives bank 2 at 0x8000 and bank 0 at 0xC000.
    if (Request.DMABank == 255) return mem.ReadBankOfAddress(a);
    return a < mem.CommonStartAddress() ? (Request.DMABank & 15) : 0;
}

// Like DmaBank but without regard to the common area: a DMABank of 0x12 gives bank 2 at every
// address.
int DiskSystem::FixedDmaBank(uint32_t a) const {
    return Request.DMABank == 255 ? m_.Mem.ReadBankOfAddress(a) : (Request.DMABank & 15);
}

void DiskSystem::CopyReadBufferToMemory() { CopyBufferToMemory(false); }
void DiskSystem::CopyReadBufferToFixedBank() { CopyBufferToMemory(true); }
void DiskSystem::CopyMemoryToWriteBuffer() { CopyMemoryToBuffer(false); }
void DiskSystem::CopyFixedBankToWriteBuffer() { CopyMemoryToBuffer(true); }

void DiskSystem::CopyBufferToMemory(bool fixedBank) {
    for (std::size_t i = 0; i < SectorReadBuffer.size(); ++i) {
        // The address wraps at 64K: a 128-byte sector sent to 0xFFC0 puts 64 bytes at the top of
        // memory and the other 64 from address 0.
        const uint32_t a = (static_cast<uint32_t>(Request.DMAAddress) + static_cast<uint32_t>(i)) & 0xFFFF;
        // The bank is chosen anew for each byte, because a sector can cross the start of the
        // common area. A byte for which no bank answers is dropped.
        const int bank = fixedBank ? FixedDmaBank(a) : DmaBank(a);
        if (bank >= 0) m_.Mem.At(a, bank) = SectorReadBuffer[i];
    }
}

// The buffer's size sets the number of bytes taken, so the caller must have sized it to
// SectorLength first. Addresses wrap and banks are chosen as in CopyBufferToMemory.
void DiskSystem::CopyMemoryToBuffer(bool fixedBank) {
    for (std::size_t i = 0; i < SectorWriteBuffer.size(); ++i) {
        const uint32_t a = (static_cast<uint32_t>(Request.DMAAddress) + static_cast<uint32_t>(i)) & 0xFFFF;
        const int bank = fixedBank ? FixedDmaBank(a) : DmaBank(a);
        // A byte that no bank answers reads as the processor would read it.
        SectorWriteBuffer[i] = bank >= 0 ? m_.Mem.At(a, bank) : m_.Mem.UnusedPortValue();
    }
}

}  // namespace navo
