/*
 * Mounts, closes and resets the images behind the drives, and runs the disk report with its
 * answers. A drive is a record in Drives and a host file in Files at the same index, so both
 * change together. MountDrive opens the file, resets the sector tables, lets OpenIMDImage look for
 * an IMD image, and tells the controllers last. Failed mounts go back through CloseDrive, so no
 * half-mounted drive remains. The two transfer files sit in the same tables and share that close.
 */
#include "disks/disk_system.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "core/file_utils.h"
#include "disks/disk_texts.h"
#include "disks/imd_file.h"

namespace navo {

DiskSystem::DiskSystem(Machine& m, IoSystem& io)
    : Reports(&stderrReport_), Window(&noWindow_), Controllers(&noControllers_), m_(m), io_(io) {
    // Gives every record tables that map each sector to itself, so a record is usable before its
    // first mount.
    for (DriveRecord& r : Drives) InitSectorTables(r);
}

std::string MountFailureText(const HostError& e, bool accessDenied, const std::string& path) {
    const std::string crlf(texts::kCrLf);
    const std::string cause = accessDenied ? std::string(texts::kNetworkShareFault) + crlf +
                                                 std::string(texts::kNetworkShareFullControl)
                                           : std::string(texts::kHiddenOrSystem);
    return ErrorReportText(e.Number, e.Source, e.Description) + crlf + cause + crlf + path;
}

// Only "/" separates: "disks/cpm.dsk" gives "disks/", and "cpm.dsk" gives an empty text.
std::string GetPathPart(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A request can name a drive above 16. It then gets the spare noDrive_, so callers hold a valid
// record and writes to it touch no real drive.
DriveRecord& DiskSystem::SelectedRecord() {
    return Request.Drive <= kLastDrive ? Drives[Request.Drive] : noDrive_;
}

void DiskSystem::GetDriveSettings(int drive) { navo::GetDriveSettings(m_.Host, drive, Drives.at(drive)); }

void DiskSystem::SaveDriveSettings(int drive) { navo::SaveDriveSettings(m_.Host, drive, Drives.at(drive)); }

void DiskSystem::SaveAllDriveSettings() {
    for (int d = kFirstDrive; d <= kLastDrive; ++d) SaveDriveSettings(d);
}

// Accepts any number, since the range is checked before Files is indexed. An open file counts, not
// a path in the record.
bool DiskSystem::IsMounted(int drive) const {
    return drive >= 0 && drive < kDriveTableSize && Files[drive].IsOpen();
}

// Leaves the format fields and the read-only flags alone; ResetDisks clears those flags itself.
// The caption is announced last, when the record is already empty. The controllers are not told
// here: that is UnmountDrive's addition.
void DiskSystem::CloseDrive(int drive) {
    DriveRecord& r = Drives.at(drive);
    r.ImagePath.clear();
    r.ImageTitle.clear();
    r.IMDFile.reset();
    r.IsIMD = false;
    Files[drive].Close();
    Window->DriveCaptionChanged(drive);
}

void DiskSystem::UnmountDrive(int drive) {
    CloseDrive(drive);
    Controllers->DriveReadyChanged(drive, false);
}

void DiskSystem::CloseDloadFile() { CloseDrive(kDownloadFile); }
void DiskSystem::CloseUloadFile() { CloseDrive(kUploadFile); }

// The old image is let go before the new one is tried, so a failed mount leaves the drive empty
// and does not bring the old image back. An empty path just closes the drive and gives false
// without a box.
bool DiskSystem::MountDrive(int drive, const std::string& path, const std::string& title, bool readOnly) {
    DriveRecord& r = Drives.at(drive);
    ImageFile& file = Files[drive];
    r.IMDFile.reset();
    r.IsIMD = false;
    file.Close();
    r.ImagePath = path;
    r.ImageTitle = title;
    if (path.empty()) {
        Window->DriveCaptionChanged(drive);
        return false;
    }
    r.DriveReadOnly = readOnly;
    // Keeps the user's wish apart from the drive's state: DriveReadOnly can still turn true below
    // or through the IMD image, while this stays as asked.
    r.ReadOnlyAsked = readOnly;
    bool opened = file.Open(path, readOnly, ImageFile::Lock::Held);
    // Only a read-write open that was refused access is tried again, this time read-only.
    if (!opened && !readOnly && file.AccessDenied()) {
        r.DriveReadOnly = true;
        opened = file.Open(path, true, ImageFile::Lock::Held);
        if (opened)
            m_.Host.MessageBox(std::string(texts::kOpenedReadOnly) + path, texts::kNoWriteAccess);
    }
    if (!opened && file.InUse()) {
        // Asked before CloseDrive, because closing acts on the same ImageFile that holds the
        // answer. The error and the refusal below are fetched early for the same reason.
        const bool byWriter = file.InUseByWriter();
        CloseDrive(drive);
        m_.Host.MessageBox(ImageInUseText(path, byWriter), texts::kTitleImageInUse);
        return false;
    }
    if (!opened) {
        const HostError e = file.LastError();
        const bool denied = file.AccessDenied();
        CloseDrive(drive);
        m_.Host.MessageBox(MountFailureText(e, denied, path), texts::kTitleError);
        return false;
    }
    InitSectorTables(r);
    Window->DriveCaptionChanged(drive);
    if (!OpenIMDImage(drive)) {
        CloseDrive(drive);
        return false;
    }
    // Comes after the IMD prompt, so the controllers hear of the drive only when its format is
    // settled and the mount can no longer fail.
    Controllers->DriveReadyChanged(drive, true);
    return true;
}

// Searches this program's own open files; the first match names the place, and without one the
// holder must be another program. Drive 3 becomes 'A' + 3 - 1, so "on drive C:".
std::string DiskSystem::ImageInUseText(const std::string& path, bool heldByWriter) const {
    std::string where(texts::kInAnotherProgram);
    for (int d = kFirstDrive; d <= kUploadFile; ++d) {
        if (d == kDownloadFile || !Files[d].IsFile(path)) continue;
        where = d == kUploadFile ? std::string(texts::kAsUploadFile)
                                 : std::string(texts::kOnDrive) + static_cast<char>('A' + d - 1) + ":";
        break;
    }
    const std::string crlf(texts::kCrLf);
    return path + crlf + std::string(heldByWriter ? texts::kOpenForWriting : texts::kOpenReadOnly) + where + crlf +
           std::string(texts::kOneWriter);
}

// True means that the drive may stay mounted, not that an IMD image was found: a raw image gives
// true with IsIMD false, and so does a header that could not be read, after its message.
bool DiskSystem::OpenIMDImage(int drive) {
    DriveRecord& r = Drives.at(drive);
    ImageFile& file = Files[drive];
    r.IMDFile.reset();
    r.IsIMD = false;
    auto report = [this](int number, std::string_view title) {
        m_.Host.MessageBox("Error=" + std::to_string(number) + "\r\n" + std::strerror(number), title);
    };
    // Only the header is read to recognise the image: a raw image of any size costs one
    // small read. A file shorter than the magic (an empty image) is a raw image.
    std::array<uint8_t, 4> magic{};
    if (!file.ReadAt(0, magic)) {
        report(file.LastError().Number, texts::kImdTestError);
        return true;
    }
    if (!ImdFile::IsIMDfile(magic)) return true;

    const int64_t size = file.Size();
    // Checked before the buffer is allocated. A negative size is a host failure; the limit is 64
    // MiB, and a file of exactly 67108864 bytes still passes.
    if (size < 0 || size > kMaxImdImageSize) {
        report(size < 0 ? file.LastError().Number : EFBIG, texts::kImdInfoError);
        return false;
    }
    auto imd = std::make_shared<ImdFile>();
    // Covers both the image buffer and what the reader allocates. The record gets the reader only
    // after this block, so a failure here leaves IsIMD false.
    try {
        std::vector<uint8_t> image(static_cast<std::size_t>(size));
        if (!file.ReadAt(0, image)) {
            report(file.LastError().Number, texts::kImdProcessError);
            return false;
        }
        imd->ProcessIMDfile(image);
    } catch (const std::bad_alloc&) {
        report(ENOMEM, texts::kImdProcessError);
        return false;
    }
    // Must precede the prompt: ShowDriveProps gets only the drive number and finds the image
    // through the record. Cancel keeps the reader attached too.
    r.IMDFile = imd;
    r.IsIMD = true;
    const std::string preamble = imd->DiskPreamble();
    // The image can make the drive read-only but never writable again. Done before the title,
    // which names the mode.
    if (imd->RO()) r.DriveReadOnly = true;

    const std::string title =
        std::string(texts::kImdTitle) + std::string(r.DriveReadOnly ? texts::kImdReadOnly : texts::kImdReadWrite);
    const std::string crlf(texts::kCrLf);
    const std::string text = imd->Comments() + crlf + crlf + std::string(texts::kImdNoBootInfo) + crlf +
                             std::string(texts::kImdCompressed) + crlf + crlf + std::string(texts::kImdYes) + crlf +
                             std::string(texts::kImdNo) + preamble + crlf + std::string(texts::kImdCancel) + crlf;
    switch (m_.Host.MessageBox(text, title, MsgButtons::YesNoCancel)) {
        case MsgResult::Yes: {
            // The drive properties dialog takes the format from the image; without it,
            // Yes does what Cancel does.
            const int result = Window->ShowDriveProps(drive);
            if (result == DiskWindow::kImdFormatRefused) return false;
            if (result == 1) Window->SetBootLabels();
            break;
        }
        case MsgResult::No: r.DiskPreAmble = static_cast<int32_t>(imd->Comments().size()); break;
        default: break;
    }
    return true;
}

// Clamping keeps the cast in range: 40 becomes 16 and -5 becomes 0. With a limit of 4, drives 5 to
// 16 are unmounted, including one that has only a path and no open file.
void DiskSystem::SetMaxDrives(int maxDrives) {
    Request.MaxDrives = static_cast<uint8_t>(std::clamp(maxDrives, 0, kLastDrive));
    for (int d = Request.MaxDrives + 1; d <= kLastDrive; ++d)
        if (IsMounted(d) || !Drives[d].ImagePath.empty()) UnmountDrive(d);
}

// The stored settings replace property changes that were not saved. The read-only flags are
// cleared here because CloseDrive keeps them.
void DiskSystem::ResetDisks() {
    ResetDiskInterface();
    for (int d = kFirstDrive; d <= kLastDrive; ++d) {
        GetDriveSettings(d);
        CloseDrive(d);
        Drives[d].ImagePath.clear();
        Drives[d].DriveReadOnly = false;
        Drives[d].ReadOnlyAsked = false;
    }
    CloseDloadFile();
    CloseUloadFile();
}

void DiskSystem::SelectDiskDebugMode(bool on) {
    Options.DiskDebugMode = on;
    Window->ShowDiskDebugMode(on);
}

void DiskSystem::SelectDisplayErrorMessages(bool on) {
    Options.DisplayDiskErrMsg = on;
    Window->ShowDisplayDiskErrMsg(on);
}

// Only the Error use obeys DisplayDiskErrMsg: switched off, it gives AnswerNone and shows nothing.
// Notices and debug reports are shown regardless.
int16_t DiskSystem::DisplayDiskError(const std::string& message, std::string_view title, int16_t reportKind,
                                     DiskReportUse use, DiskReportParts parts) {
    const bool isDebug = use == DiskReportUse::DebugMode;
    DiskReport report;
    if (isDebug) {
        report.ButtonSet = ButtonsYesNoStop;
    } else if (use == DiskReportUse::Error) {
        if (!Options.DisplayDiskErrMsg) return AnswerNone;
        report.ButtonSet = ButtonsYesNoStop;
    } else {
        report.ButtonSet = ButtonsContinueStop;
    }
    report.ReportKind = reportKind;
    report.DebugReport = isDebug;
    report.ReportMessage = message;
    report.ReportTitle = std::string(title);
    report.ShowFileInfo = parts.File;
    report.ShowRequestInfo = parts.Request;
    report.ShowDriveInfo = parts.Drive;
    // Refers to the live request and host error instead of copying them, so it is valid only
    // during this call.
    const DiskReportState state{Request, WdReport, &LastHostError, Options.DiskDebugMode, m_.ProfileName};
    const int16_t answer = Reports->ShowDiskReport(BuildDiskReport(report, state));
    if (answer == AnswerStop) {
        Window->StopExe();
        // Set as well as calling the window, whose default StopExe does nothing; this way Stop
        // also works without a window.
        m_.Run.Running = false;
    }
    if (answer == AnswerNo) {
        // A notice has no "No" button, so the other branch means an error report. Each kind
        // switches off only its own option.
        if (isDebug) {
            SelectDiskDebugMode(false);
        } else {
            SelectDisplayErrorMessages(false);
        }
    }
    return answer;
}

}  // namespace navo
