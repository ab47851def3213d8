#include "disks/transfer_files.h"

#include "core/file_utils.h"
#include "disks/disk_texts.h"
#include "disks/drop_zone_texts.h"

namespace navo {

std::string TransferItemCaption(int record, const DriveRecord& r, bool open, bool displayTitleOnly) {
    const bool download = record == kDownloadFile;
    if (!open) return std::string(download ? texts::kDloadCaption : texts::kUloadCaption);
    return std::string(download ? texts::kCloseDload : texts::kCloseUload) + (displayTitleOnly ? r.ImageTitle : r.ImagePath);
}

bool TransferFiles::Open(int record, const std::string& path, const std::string& title,
                         std::string_view errorTitle) {
    DriveRecord& r = disks_.Drives[record];
    ImageFile& file = disks_.Files[record];
    if (record == kUploadFile) FlushUpload();
    file.Close();
    r.ImagePath = path;
    r.ImageTitle = title;
    (record == kDownloadFile ? download_ : upload_).Rewind();
    if (path.empty()) {
        disks_.Window->DriveCaptionChanged(record);
        return false;
    }
    r.DriveReadOnly = record == kDownloadFile;
    // The upload file is emptied only once it is claimed, so a failure keeps the old one.
    const bool opened = record == kDownloadFile ? file.Open(path, true) : file.Claim(path);
    if (!opened) return OpenFailed(record, errorTitle);
    disks_.Window->DriveCaptionChanged(record);
    return true;
}

bool TransferFiles::OpenFailed(int record, std::string_view errorTitle) {
    const std::string path = disks_.Drives[record].ImagePath;
    const HostError e = disks_.Files[record].LastError();
    disks_.CloseDrive(record);
    host_.MessageBox(ErrorReportText(e.Number, e.Source, e.Description) + std::string(texts::kCrLf) + path, errorTitle);
    return false;
}

bool TransferFiles::OpenDownload(const std::string& path, const std::string& title) {
    return Open(kDownloadFile, path, title, texts::kTitleOpenDload);
}

bool TransferFiles::OpenUpload(const std::string& path, const std::string& title) {
    return ClaimUpload(path, title) && StartUpload();
}

bool TransferFiles::ClaimUpload(const std::string& path, const std::string& title) {
    return Open(kUploadFile, path, title, texts::kTitleError);
}

bool TransferFiles::StartUpload() {
    if (!disks_.Files[kUploadFile].Start()) return OpenFailed(kUploadFile, texts::kTitleError);
    disks_.Window->DriveCaptionChanged(kUploadFile);  // open now
    return true;
}

void TransferFiles::Report(int record, std::string_view message, std::string_view title, bool takesNoMore) {
    const ImageFile& file = disks_.Files[record];
    disks_.LastHostError = file.LastError();
    disks_.DisplayDiskError(std::string(message), title, ReportNdi, DiskReportUse::Notice, {.File = true});
    // A guest at the ports of a file nobody opened has lost nothing of the host's.
    if (!file.IsOpen()) return;
    // The guest's ports have no word for a failed read: it would take the bytes before the
    // failure (or from the wrong place, after a failed rewind) for the whole file. So every
    // download failure takes no more, as the report's "Stop" answers it.
    const bool upload = record == kUploadFile;
    host_.DeviceFailed({upload ? FailedWay::Output : FailedWay::Input,
                        std::string(upload ? texts::kUploadFileName : texts::kDownloadFileName),
                        takesNoMore || !upload});
}

void TransferFiles::UploadWriteFailed() { Report(kUploadFile, texts::kWriteUpload, texts::kTitleUploadError, true); }

uint8_t TransferFiles::ReadDownloadByte() {
    disks_.machine().NoteDeviceWork();
    uint8_t byte = kEndOfFileByte;
    if (download_.ReadByte(disks_.Files[kDownloadFile], byte) == ByteStream::Read::Failed)
        Report(kDownloadFile, texts::kReadDownload, texts::kTitleDownloadError);
    return byte;
}

uint8_t TransferFiles::DownloadNotAtEOF() {
    ImageFile& file = disks_.Files[kDownloadFile];
    if (!file.IsOpen()) {
        download_.BeforeEnd(file);  // notes the failure
        Report(kDownloadFile, texts::kStatusDownload, texts::kTitleDownloadError);
        return 0;  // a guest reading while more bytes come stops
    }
    return download_.PastEnd() ? 0 : 1;
}

void TransferFiles::RewindDownloadFile(uint8_t value) {
    if (value <= 254) return;
    ImageFile& file = disks_.Files[kDownloadFile];
    if (download_.BeforeEnd(file) < 0) {
        Report(kDownloadFile, texts::kRewindDownload, texts::kTitleDownloadError);
        return;
    }
    download_.Rewind();
}

void TransferFiles::WriteUploadByte(uint8_t value) {
    disks_.machine().NoteDeviceWork();
    if (!upload_.WriteByte(disks_.Files[kUploadFile], value)) UploadWriteFailed();
}

uint8_t TransferFiles::UploadNotAtEOF() {
    const int before = upload_.BeforeEnd(disks_.Files[kUploadFile]);
    if (before < 0) {
        Report(kUploadFile, texts::kStatusUpload, texts::kTitleUploadError);
        return 0;
    }
    return static_cast<uint8_t>(before);
}

bool TransferFiles::FlushUpload() {
    ImageFile& file = disks_.Files[kUploadFile];
    if (!file.IsOpen() || file.Flush()) return true;
    UploadWriteFailed();
    return false;
}

void TransferFiles::RewindUploadFile(uint8_t value) {
    if (value <= 254) return;
    ImageFile& file = disks_.Files[kUploadFile];
    if (upload_.BeforeEnd(file) < 0 || (file.IsOpen() && !file.Rewindable())) {
        Report(kUploadFile, texts::kRewindUpload, texts::kTitleUploadError);
        return;
    }
    // The guest ends a pass: what it wrote goes to the file now.
    FlushUpload();
    upload_.Rewind();
}

}  // namespace navo
