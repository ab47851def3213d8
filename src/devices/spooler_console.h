// The print spooler of one device number whose console type is 5: each byte the guest
// writes goes to a host printer as part of one raw document per open period (kept in a
// temporary file until "Close Printer" hands it over), to a spool file (appended or
// replacing it), or nowhere. Reads answer by the input option. The model
// behind the spooler window.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/settings_table.h"
#include "core/host/buffered_writer.h"
#include "core/host/output_claim.h"
#include "devices/spool_job_file.h"
#include "iobus/console_device.h"
#include "iobus/console_window_common.h"

namespace navo {

struct Machine;
class DeviceLayer;
class HostPrinters;
class Platform;

enum SpoolDestination : int { SpoolToPrinter = 0, SpoolToFile = 1, SpoolToBitBucket = 2 };
enum SpoolInputOption : int { SpoolInputEOF = 0, SpoolInputValue = 1, SpoolInputNotReady = 2 };

class SpoolerView {
public:
    virtual ~SpoolerView() = default;
    virtual void ShowWindow() = 0;
    virtual void ModelChanged() = 0;
};

class SpoolerConsole : public DeviceConsole {
public:
    SpoolerConsole(Machine& m, DeviceLayer& devices, int device, HostPrinters& printers);
    ~SpoolerConsole() override;
    SpoolerConsole(const SpoolerConsole&) = delete;
    SpoolerConsole& operator=(const SpoolerConsole&) = delete;

    void SetView(SpoolerView* view) { view_ = view; }
    Platform& Host();
    HostPrinters& Printers() { return printers_; }

    // ---- ConsoleDevice ----
    uint8_t InputByte() override;
    void OutPutByte(uint8_t& value) override;
    bool InputReady(bool) override { return InputOption == SpoolInputEOF || InputOption == SpoolInputValue; }
    bool IsOnLine() override { return false; }
    void Show() override;
    bool HostLineOpen() override { return FileOpen || PrinterOpen; }
    // The spool file's buffered bytes go to the file; a failure is a failed write.
    void FlushHostOutput() override;

    // ---- Life cycle ----
    bool Loaded() const { return loaded_; }
    void Load();
    void Unload();
    std::string Caption() const;
    std::string SettingsSection;

    // ---- State ----
    bool FileOpen = false;
    bool PrinterOpen = false;
    int Destination = SpoolToBitBucket;
    bool Append = false;
    std::string FileName;
    std::string PrinterName;
    std::string CommandCaption;  // "Open File", "Close Printer", ... or empty
    int InputOption = SpoolInputNotReady;
    uint8_t ReturnValue = 0;
    ConsoleLineSettings Line;
    // The open document's length, and how much of it is held in memory.
    int64_t JobBytes() const { return job_.Size(); }
    std::size_t JobBytesInMemory() const { return job_.BytesInMemory(); }
    // A spool file's write or close, or a printer job, that fails shows its message and
    // tells the host (Platform::DeviceFailed); a write or job that fails while open leaves
    // the spooler taking no more output until the user opens a file or printer again. A file
    // or printer that does not open is not told: HostLineOpen says so.
    std::string FailureName() const;

    // ---- Commands ----
    // The spool file (FileName) opened and locked with nothing of it emptied, for a run
    // that opens all its outputs before it empties any (output_claim.h): the next "Open
    // File" of that name takes it. False, with the box "Open File" shows, when it cannot
    // be opened; a file another opening holds (a mounted image, another program's output)
    // is refused so. Given back untouched by GiveBackFile or when the spooler goes.
    bool ClaimFile();
    void GiveBackFile() { claim_.GiveBack(); }
    void SelectDestination(int destination);
    // The command button: acts on its caption.
    void Command();
    // A new spool file name (empty: none); the caption follows it.
    void SetFileName(const std::string& name);
    void SetPrinterName(const std::string& name);
    void SelectInputOption(int option);
    void AskReturnValue();
    void IOPropertiesCommand();

private:
    // The destination flags of the store: the last one set wins.
    struct Destinations {
        bool Printer = false;
        bool File = false;
        bool BitBucket = false;
    };
    std::array<SettingsField, 6> SettingsFields(Destinations& to);
    bool OpenFile();
    void OpenFailed(int hostError, const char* cause);
    void CloseFile();
    void OpenPrinter();
    // Ends the document: false with the message shown when the host refused it.
    bool ClosePrinter();
    void FileFailed(const char* title, int hostError);
    // The boxes' texts: a failed write of the open file, and a failed printer job; each
    // names the file or the printer.
    std::string WriteErrorText(int hostError) const;
    std::string PrinterJobFailedText(const std::string& why) const;
    // Drops the document's file and closes the printer; a failure is shown.
    void EndJob(const std::string& failure);
    void Changed() {
        if (view_ != nullptr) view_->ModelChanged();
    }

    Machine& m_;
    HostPrinters& printers_;
    SpoolerView* view_ = nullptr;
    bool loaded_ = false;
    OutputClaim claim_;  // the spool file until it opens
    int claimAccess_ = 0;
    BufferedWriter file_;  // the open spool file
    std::string filePath_;  // of the open file
    SpoolJobFile job_;  // the open document
};

}  // namespace navo
