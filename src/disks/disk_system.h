#pragma once
// The disk side of the machine: the drive table with one host file per drive, the native
// disk interface (NDI) with its request block, active geometry, sector buffers and
// registers, the disk command every controller ends in, the disk report, and the mount,
// unmount and reset of drives. The port maps reach it as the bus's DiskInterfacePorts.
//
//   DiskSystem disks(machine, io);   // io.Native.Ndi = &disks
//   disks.ResetDisks();              // part of machine initialisation
//   disks.MountDrive(1, "cpm.dsk", "cpm.dsk", false);

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/machine.h"
#include "disks/active_geometry.h"
#include "disks/disk_codes.h"
#include "disks/disk_hooks.h"
#include "disks/disk_report.h"
#include "disks/drive_record.h"
#include "disks/image_file.h"
#include "disks/ndi_request.h"
#include "iobus/io_system.h"

namespace navo {

// What a disk report is: a notice (Continue or Stop), an error (Yes, No or Stop; shown only
// while error reports are on, No turns them off) or a debug-mode report (Yes, No or Stop; No
// ends debug mode).
enum class DiskReportUse { Notice, Error, DebugMode };
// Which parts of the request a disk report lists besides its message.
struct DiskReportParts {
    bool Drive = false;
    bool Request = false;
    bool File = false;
};

class DiskSystem : public DiskInterfacePorts {
public:
    DiskSystem(Machine& m, IoSystem& io);
    DiskSystem(const DiskSystem&) = delete;
    DiskSystem& operator=(const DiskSystem&) = delete;

    // ---- Drives --------------------------------------------------------------------
    DriveTable Drives;
    std::array<ImageFile, kDriveTableSize> Files;  // the host file of each record

    void GetDriveSettings(int drive);
    void SaveDriveSettings(int drive);
    // "Save Drive Properties": drives 1 to 16.
    void SaveAllDriveSettings();

    // Opens the image for the drive (1 to 16) and mounts it: read-only when asked or when
    // the host refuses write access (then the "File has no write access" box), the sector
    // tables, the IMD reader and its prompt, and the ready notifications. False, with the
    // "Error" box and the drive left empty, when the file cannot be opened; with the "Disk
    // Image in Use" box when it would be a second writer of an image open elsewhere (on
    // another drive, or in another program), or read an image another writes.
    bool MountDrive(int drive, const std::string& path, const std::string& title, bool readOnly);
    // CloseDrive and the ready notifications.
    void UnmountDrive(int drive);
    // The record's path and title emptied, its host file closed and its IMD reader released.
    void CloseDrive(int drive);
    void CloseDloadFile();
    void CloseUloadFile();
    // Attaches an IMD reader when the mounted file is an IMD image, and asks how to use it.
    // Only an IMD image is read whole. False, after its message, when the drive must not
    // stay mounted: an IMD image larger than kMaxImdImageSize or one that cannot be read,
    // or one whose format the window refused to take over.
    bool OpenIMDImage(int drive);
    bool IsMounted(int drive) const;

    // The drives the interface accepts (0 to 16); the hidden drives are unmounted.
    void SetMaxDrives(int maxDrives);
    int MaxDrives() const { return Request.MaxDrives; }

    // ---- Resets (machine initialisation and reset) -----------------------------------
    // Drive settings reread, images and transfer files closed.
    void ResetDisks();
    // NDI registers to power-on values, 16/64FDC board reset.
    void ResetDiskInterface();

    // ---- Options ---------------------------------------------------------------------
    DiskOptions Options;
    void SelectDiskDebugMode(bool on);
    void SelectDisplayErrorMessages(bool on);

    // ---- The native disk interface ---------------------------------------------------
    NdiRequest Request;
    ActiveGeometry Active;
    uint8_t RegisterSelect = 0;

    // Working state of the current command.
    int32_t SectorLength = 0;
    int64_t ImageOffset = -1;
    int32_t LoginSector = 0;
    bool UseDMA = false;
    bool ChsMode = false;

    // The one-sector buffers of controllers without DMA.
    std::vector<uint8_t> SectorReadBuffer;
    std::vector<uint8_t> SectorWriteBuffer;
    int32_t ReadLength = 0, ReadIndex = 0, WriteLength = 0, WriteIndex = 0;
    // The WD179x status poll limits that a transfer sets.
    int32_t WDStatusPollsLeft = 0, WDFlagsPollsLeft = 0;

    // Runs one command on the request; the result is Status0.
    uint8_t DiskCommand(uint8_t command, bool useDMA, bool raiseInterrupt);
    void BeginReadTransfer(int32_t n);
    void BeginWriteTransfer(int32_t n);
    // Writes SectorWriteBuffer at ImageOffset of the request's drive.
    uint8_t WriteSectorFromBuffer();
    // A guest's write that the read-only drive did not take: unless the user mounted it
    // read-only (or it holds no image), the host is told that an output was lost
    // (Platform::DeviceFailed).
    void WriteRefused(int drive);

    // Fills and shows the disk report; gives the answer (0 when error reports are off).
    int16_t DisplayDiskError(const std::string& message, std::string_view title, int16_t reportKind,
                             DiskReportUse use, DiskReportParts parts);
    // The host failure of the last transfer.
    HostError LastHostError;

    DriveRecord& SelectedRecord();

    // ---- Services ----------------------------------------------------------------------
    DiskReportView* Reports;  // never null; the headless report by default
    DiskWindow* Window;       // never null
    DiskControllers* Controllers;  // never null
    const WdReportSource* WdReport = nullptr;  // null: no WD179x (its registers stay out of reports)
    void AttachReports(DiskReportView* view) { Reports = view != nullptr ? view : &stderrReport_; }
    void AttachWindow(DiskWindow* window) { Window = window != nullptr ? window : &noWindow_; }
    void AttachControllers(DiskControllers* c) { Controllers = c != nullptr ? c : &noControllers_; }

    // The register file: register `reg` read or written at byte 0 (low) or 1 (high).
    uint8_t DiskPortIn(uint8_t reg, int byteIndex);
    void DiskPortOut(uint8_t reg, int byteIndex, uint8_t value);

    // ---- DiskInterfacePorts ------------------------------------------------------------
    // The native map's disk ports.
    uint8_t In(uint8_t port) override;
    void Out(uint8_t port, uint8_t value) override;
    PortRange& D80IdeDiskPorts() override { return d80ideDisk_; }

    Machine& machine() { return m_; }

private:
    // The command's steps 6 to 16.
    void RunCommand(NdiOperation op, bool raiseInterrupt);
    bool RequestPlaced(DriveRecord& r, NdiOperation op);
    void Login();
    uint8_t ReadSector(bool fixedBank);
    uint8_t ReadFailed(bool fixedBank);
    // A read of the image that failed on the host: the guest's read error, and the host is
    // told that an input was lost.
    uint8_t ImageReadFailed(const ImageFile& file, bool fixedBank);
    // "the image of drive A:", as a failure names it.
    std::string ImageName(int drive) const;
    // The "Disk Image in Use" box's text for a path whose lock another opening holds:
    // this program's drive or upload file that has it open, else another program.
    std::string ImageInUseText(const std::string& path, bool heldByWriter) const;
    uint8_t PrepareSectorWrite();
    uint8_t WriteSectorFixedBank();
    uint8_t WriteProtected();
    // A write the host refused: the write fault for the guest, the failure for the host.
    uint8_t ImageWriteFailed(const ImageFile& file);
    uint8_t ReadLoginFile(const std::string& path);
    void FillReadBuffer(uint8_t value, int32_t n);
    void CopyReadBufferToMemory();
    void CopyMemoryToWriteBuffer();
    void CopyReadBufferToFixedBank();
    void CopyFixedBankToWriteBuffer();
    void CopyBufferToMemory(bool fixedBank);
    void CopyMemoryToBuffer(bool fixedBank);
    int DmaBank(uint32_t address) const;
    int FixedDmaBank(uint32_t address) const;
    void ReportRequestError(const std::string& message, std::string_view title, bool isError);
    int NdiStub() const { return io_.Assignments.NdiInterrupt; }
    // A guest's geometry write through the native map's ports: the field with its override
    // flag, and the pre/postamble switch off with its flag.
    void WriteGeometry(GeoField field, int32_t value);

    // The D80IDE map's disk ports 10 to 17.
    class D80IdeDisk : public PortRange {
    public:
        explicit D80IdeDisk(DiskSystem& disks) : disks_(disks) {}
        uint8_t In(uint8_t port) override;
        void Out(uint8_t port, uint8_t value) override;

    private:
        DiskSystem& disks_;
    };

    Machine& m_;
    IoSystem& io_;
    DriveRecord noDrive_;
    StderrDiskReport stderrReport_;
    DiskWindow noWindow_;
    DiskControllers noControllers_;
    D80IdeDisk d80ideDisk_{*this};
};

// The largest IMD image a drive mounts: far beyond any floppy's, small enough to read whole.
inline constexpr int64_t kMaxImdImageSize = int64_t{64} << 20;

// The "Error" box's text when a drive's image cannot be opened: the host error, its cause
// (a refused access points at the network share's rights) and the path.
std::string MountFailureText(const HostError& e, bool accessDenied, const std::string& path);

// The folder part of a path, up to and with its last "/"; empty when it has none.
std::string GetPathPart(const std::string& path);

}  // namespace navo
