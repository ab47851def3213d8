#pragma once
// The download file (host to guest, drive record 17) and the upload file (guest to host,
// record 18) as the byte streams of the native ports A0h to A3h, with the opening that the
// Disks menu's "Dload to Emulator" and "Uload to Host" items do. Stream failures go to the
// disk report; a host failure of an open file is also told to the host as a failed input
// (download, which then takes no more: the guest could not tell a part from the whole) or
// output (upload). An upload into a pipe or device takes its bytes in order,
// and a guest's rewind of it is refused as a failed rewind.
//
//   TransferFiles transfers(host, disks);   // io.Native.Transfers = &transfers
//   transfers.OpenDownload("/tmp/in.bin", "in.bin");
//   transfers.OpenUpload("/tmp/out.bin", "out.bin");

#include <cstdint>
#include <string>

#include "core/platform.h"
#include "disks/byte_stream.h"
#include "disks/disk_system.h"
#include "iobus/transfer_file_ports.h"

namespace navo {

// The Disks menu caption of record 17 or 18: "Dload to Emulator" or "Uload to Host" while
// the file is closed, else "Close Dload=" or "Close Uload=" and its title (or full path).
std::string TransferItemCaption(int record, const DriveRecord& r, bool open, bool displayTitleOnly);

class TransferFiles : public TransferFilePorts {
public:
    TransferFiles(Platform& host, DiskSystem& disks) : host_(host), disks_(disks) {}

    // Opens the file for reading under record 17; an empty path opens nothing. False, with
    // the "Error Opening Dload File" box and the record emptied, when it cannot be opened.
    bool OpenDownload(const std::string& path, const std::string& title);
    // Creates (or truncates) the file for reading and writing under record 18; a file that
    // cannot be created keeps its old contents. False, with the "Error" box, on failure.
    bool OpenUpload(const std::string& path, const std::string& title);
    // OpenUpload in two halves, for a run that opens all its outputs before it empties any
    // (ImageFile::Claim): ClaimUpload opens and locks the file with nothing of it emptied,
    // StartUpload empties it for the guest; each false with the "Error" box. Closing the
    // upload file between them (DiskSystem::CloseUloadFile) leaves the file as it was.
    bool ClaimUpload(const std::string& path, const std::string& title);
    bool StartUpload();
    bool DownloadOpen() const { return disks_.IsMounted(kDownloadFile); }
    bool UploadOpen() const { return disks_.IsMounted(kUploadFile); }
    // Writes out what the guest wrote to the upload file and still sits in its buffer; a
    // failure is reported as a failed write. True when nothing is left unwritten.
    // Every failed write is reported and told to the host as an output that takes no more
    // (navo-cpmrun ends its run there; in navo the report's Continue goes on): the bytes
    // it held are lost, and the guest's later bytes keep the places it gave them.
    bool FlushUpload();

    // ---- TransferFilePorts -------------------------------------------------------------
    uint8_t ReadDownloadByte() override;
    uint8_t DownloadNotAtEOF() override;
    void RewindDownloadFile(uint8_t value) override;
    void WriteUploadByte(uint8_t value) override;
    uint8_t UploadNotAtEOF() override;
    void RewindUploadFile(uint8_t value) override;

private:
    bool Open(int record, const std::string& path, const std::string& title, std::string_view errorTitle);
    // The box of a file that did not open; the record emptied. False.
    bool OpenFailed(int record, std::string_view errorTitle);
    void Report(int record, std::string_view message, std::string_view title, bool takesNoMore = false);
    void UploadWriteFailed();

    Platform& host_;
    DiskSystem& disks_;
    ByteStream download_, upload_;
};

}  // namespace navo
