/*
 * Takes the bytes a guest device outputs and drops them, writes them to a host file or gathers
 * them into a print job; input is answered with a chosen byte. SelectDestination picks the route
 * and sets CommandCaption, and Command reads that caption to decide what to open or close.
 * FileOpen and PrinterOpen gate OutPutByte: a closed destination takes no byte and reports
 * StatusTxFull. A failed write closes the destination, shows a box and tells the host. Unload
 * closes whatever is open before it saves.
 */
#include "devices/spooler_console.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "core/machine.h"
#include "core/settings_table.h"
#include "core/host/binary_io.h"
#include "core/host/file_error.h"
#include "devices/device_files.h"
#include "devices/device_texts.h"
#include "devices/host_printers.h"
#include "iobus/device_layer.h"

namespace navo {

namespace {

constexpr int kFileOpenError = 75;
constexpr int kFileWriteError = 57;  // "Device I/O error"

}  // namespace

SpoolerConsole::SpoolerConsole(Machine& m, DeviceLayer& devices, int device, HostPrinters& printers)
    : DeviceConsole(devices), m_(m), printers_(printers) {
    // The mask keeps the number within 0 to 15; 18 becomes 2.
    DeviceNumber = device & 15;
    SettingsSection = ConsoleSettingsSection(texts::kSplSectionWord, DeviceNumber);
}

SpoolerConsole::~SpoolerConsole() = default;

Platform& SpoolerConsole::Host() { return m_.Host; }

std::string SpoolerConsole::FailureName() const { return texts::kSpoolerOfDevice + std::to_string(DeviceNumber); }

std::string SpoolerConsole::Caption() const {
    return ConsoleWindowCaption(m_.ProfileName, DeviceNumber, texts::kSpoolerKind);
}

// ---- Data ------------------------------------------------------------------------------------

uint8_t SpoolerConsole::InputByte() {
    switch (InputOption) {
        case SpoolInputEOF: return Line.Apply(0x1A);
        case SpoolInputValue: return Line.Apply(ReturnValue);
        default: return 0;
    }
}

void SpoolerConsole::OutPutByte(uint8_t& value) {
    // The value is a reference, so the caller sees the stripped byte too: 0xC1 becomes 0x41.
    if (Line.Ascii) value &= 0x7F;
    const uint8_t b = value;
    if (Destination == SpoolToBitBucket) {
        SetStatus(StatusTxEmpty);
    } else if (Destination == SpoolToFile) {
        if (!FileOpen) {
            SetStatus(StatusTxFull);
            return;
        }
        if (!file_.Put(b)) {
            // errno is passed on right after the failed Put, before another call can change it.
            FileFailed(texts::kOutputPrnErrorTitle, errno);
            return;
        }
        SetStatus(StatusTxEmpty);
    } else {
        if (!PrinterOpen) {
            SetStatus(StatusTxFull);
            return;
        }
        std::string error;
        if (!job_.Put(b, error)) {
            // The failed Put has already deleted the job file; EndJob still has to reset the open
            // flag, caption and status and report the failure.
            EndJob(error);
            Changed();
            return;
        }
        SetStatus(StatusTxEmpty);
    }
}

// ---- Destinations ----------------------------------------------------------------------------

void SpoolerConsole::SelectDestination(int destination) {
    // Switching while open would leave a file or job that the new caption no longer offers to
    // close.
    if (FileOpen || PrinterOpen) return;  // the buttons are disabled while open
    Destination = destination;
    switch (destination) {
        case SpoolToBitBucket:
            CommandCaption.clear();
            SetStatus(StatusTxEmpty);
            break;
        case SpoolToFile:
            CommandCaption = FileName.empty() ? "Select File" : "Open File";
            // Output stays not ready after this choice until Command opens the file.
            SetStatus(FileOpen ? StatusTxEmpty : StatusTxFull);
            break;
        case SpoolToPrinter:
            CommandCaption = "Open Printer";
            SetStatus(PrinterOpen ? StatusTxEmpty : StatusTxFull);
            break;
        default: break;
    }
    Changed();
}

void SpoolerConsole::SetFileName(const std::string& name) {
    FileName = name;
    // The caption of an open file must stay "Close File", or Command could no longer close it.
    if (Destination == SpoolToFile && !FileOpen) CommandCaption = name.empty() ? "Select File" : "Open File";
    Changed();
}

void SpoolerConsole::SetPrinterName(const std::string& name) {
    PrinterName = name;
    const std::vector<std::string> names = printers_.Printers();
    // A name that is not listed is kept in PrinterName but not made current; OpenPrinter refuses
    // it later.
    if (std::find(names.begin(), names.end(), name) != names.end()) printers_.SetCurrentPrinter(name);
    Changed();
}

void SpoolerConsole::Command() {
    // The caption is the state that selects the action, so changing its wording means changing
    // these comparisons. "Select File" matches none of them and opens nothing.
    std::string c = CommandCaption;
    for (char& ch : c) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (c == "open file") {
        OpenFile();
    } else if (c == "close file") {
        CloseFile();
        CommandCaption = "Open File";
        // CloseFile leaves the status alone, so it is set here; on the printer's side EndJob does
        // it.
        SetStatus(StatusTxFull);
    } else if (c == "open printer") {
        OpenPrinter();
    } else if (c == "close printer") {
        ClosePrinter();
    }
    Changed();
}

bool SpoolerConsole::ClaimFile() {
    const int access = O_WRONLY | (Append ? O_APPEND : 0);
    // An existing claim is reused when both path and access mode match. Changing Append changes
    // the mode, so the file is claimed again.
    if (claim_.Claimed() && claim_.Path() == FileName && claimAccess_ == access) return true;
    claimAccess_ = access;
    if (claim_.Claim(FileName, access)) return true;
    OpenFailed(claim_.Error(), claim_.Cause());
    return false;
}

// "Append to file" keeps the content; otherwise the file is emptied as it opens, once its
// lock is held.
bool SpoolerConsole::OpenFile() {
    if (!ClaimFile()) return false;
    const int fd = claim_.Take(!Append);
    if (fd < 0) {
        OpenFailed(claim_.Error(), nullptr);
        return false;
    }
    file_.Attach(fd);
    // The name can be changed while the file is open, so write errors take their path from this
    // copy.
    filePath_ = FileName;
    CommandCaption = "Close File";
    FileOpen = true;
    SetStatus(StatusTxEmpty);
    return true;
}

void SpoolerConsole::OpenFailed(int hostError, const char* cause) {
    FileOpen = false;
    CommandCaption = "Open File";
    const std::string reason = FileErrorDescription(texts::kCannotOpenFile, FileName, hostError, cause);
    m_.Host.MessageBox(FileErrorText(kFileOpenError, reason), texts::kOpenPrnErrorTitle);
}

void SpoolerConsole::CloseFile() {
    if (file_.IsOpen()) {
        const bool failed = !file_.Close();
        // Saved at once, because the calls below may overwrite errno before the text is built.
        const int e = errno;
        FileOpen = false;
        if (failed) {
            m_.Host.MessageBox(WriteErrorText(e), texts::kOutputPrnErrorTitle);
            m_.Host.DeviceFailed({FailedWay::Output, FailureName(), false});
        }
    }
    FileOpen = false;
}

// The file is closed and the status set before the box is shown, so the guest already finds output
// not ready. The caption returns to "Open File", which lets the user try again.
void SpoolerConsole::FileFailed(const char* title, int hostError) {
    file_.Abandon();
    FileOpen = false;
    CommandCaption = "Open File";
    SetStatus(StatusTxFull);
    m_.Host.MessageBox(WriteErrorText(hostError), title);
    Changed();
    m_.Host.DeviceFailed({FailedWay::Output, FailureName(), true});
}

void SpoolerConsole::FlushHostOutput() {
    if (file_.IsOpen() && !file_.Flush()) FileFailed(texts::kOutputPrnErrorTitle, errno);
}

std::string SpoolerConsole::WriteErrorText(int hostError) const {
    return FileErrorText(kFileWriteError, FileErrorDescription(texts::kCannotWriteFile, filePath_, hostError));
}

std::string SpoolerConsole::PrinterJobFailedText(const std::string& why) const {
    return texts::kPrinterJobOn + ("\"" + PrinterName + "\"") + texts::kPrinterJobFailed + why;
}

void SpoolerConsole::OpenPrinter() {
    const std::vector<std::string> names = printers_.Printers();
    if (std::find(names.begin(), names.end(), PrinterName) == names.end()) {
        m_.Host.MessageBox(std::string(texts::kNoSuchPrinter) + "\r\n\"" + PrinterName + "\"", texts::kProgramName);
        return;
    }
    // The printer gets nothing yet: the bytes gather in the job's file until ClosePrinter hands it
    // over.
    std::string error;
    if (!job_.Create(error)) {
        m_.Host.MessageBox(PrinterJobFailedText(error), texts::kProgramName);
        return;
    }
    CommandCaption = "Close Printer";
    PrinterOpen = true;
    SetStatus(StatusTxEmpty);
}

bool SpoolerConsole::ClosePrinter() {
    if (!PrinterOpen) return true;
    std::string error;
    // Finish must come first so that the file holds the last buffered bytes. If it fails,
    // PrintFile is not called, and the error text is the one from Finish.
    const bool ok = job_.Finish(error) &&
                    printers_.PrintFile(PrinterName, std::string(texts::kProgramName) + m_.ProfileName, job_.Path(), error);
    // EndJob takes an empty text as success and anything else as a failure to report.
    EndJob(ok ? std::string() : error);
    return ok;
}

void SpoolerConsole::EndJob(const std::string& failure) {
    // The job file is deleted here, after a successful print as well as after a failure, so its
    // path is of no use from this point on.
    job_.Remove();
    PrinterOpen = false;
    CommandCaption = "Open Printer";
    SetStatus(StatusTxFull);
    if (!failure.empty()) {
        m_.Host.MessageBox(PrinterJobFailedText(failure), texts::kProgramName);
        m_.Host.DeviceFailed({FailedWay::Output, FailureName(), true});
    }
}

// ---- Input option ------------------------------------------------------------------------------

void SpoolerConsole::SelectInputOption(int option) {
    // The check relies on the option values running without gaps from SpoolInputEOF to
    // SpoolInputNotReady.
    if (option < SpoolInputEOF || option > SpoolInputNotReady) return;
    InputOption = option;
    Changed();
}

void SpoolerConsole::IOPropertiesCommand() { devices_.ShowDeviceProps(DeviceNumber); }

void SpoolerConsole::AskReturnValue() {
    if (auto v = AskByte(m_.Host, texts::kSpoolReturnPrompt, texts::kReturnOnInputTitle, ReturnValue)) {
        ReturnValue = *v;
        // SettingsFields needs somewhere to bind the destination flags; they are not written,
        // because just the "ReturnValue" key is named.
        Destinations flags;
        WriteSectionKey(m_.Host, SettingsSection, SettingsFields(flags), "ReturnValue");
    }
}

// ---- Life cycle ---------------------------------------------------------------------------------

void SpoolerConsole::Show() {
    if (!loaded_) Load();
    if (view_ != nullptr) view_->ShowWindow();
}

namespace {

// The keys written when the window unloads, and the one its prompt writes.
enum SpoolerGroup : int { kUnload, kPrompt };

}  // namespace

// Every key of the window's section, in the order they are saved; the three destination
// flags are read into and written from `to`.
std::array<SettingsField, 6> SpoolerConsole::SettingsFields(Destinations& to) {
    using F = SettingForm;
    // The group decides who writes a key: Unload saves the kUnload ones, while "ReturnValue" is
    // stored as soon as its prompt is answered.
    return {
        SettingsField{"UsePrinter", F::Bool, to.Printer, false}.Group(kUnload),
        SettingsField{"UseFile", F::Bool, to.File, false}.Group(kUnload),
        SettingsField{"FileName", F::Text, FileName, ""}.Group(kUnload),
        SettingsField{"UseBitBucket", F::Bool, to.BitBucket, true}.Group(kUnload),
        SettingsField{"AppendToFile", F::BoolDigit, Append, false}.Group(kUnload),
        SettingsField{"ReturnValue", F::Decimal, ReturnValue, 0}.Group(kPrompt),
    };
}

void SpoolerConsole::Load() {
    const std::string& sec = SettingsSection;
    Destinations stored;
    ReadSection(m_.Host, sec, SettingsFields(stored));
    int destination = -1;
    // Later tests override earlier ones when several flags are set: the bit bucket wins over the
    // file, and the file over the printer. With no keys stored, the defaults select the bit
    // bucket.
    if (stored.Printer) destination = SpoolToPrinter;
    if (stored.File) destination = SpoolToFile;
    if (stored.BitBucket) destination = SpoolToBitBucket;
    devices_.DeviceLoadHook(DeviceNumber);
    Line.Load(m_.Host, sec);
    // The input option has no key in the section, so each load starts from not ready.
    InputOption = SpoolInputNotReady;
    SetStatus(StatusTxFull);
    SetStatus(StatusRxEmpty);
    // The section has to be read before this call, since the file's caption depends on FileName.
    if (destination >= 0) SelectDestination(destination);
    // Covers the case where no flag was set and SelectDestination did not run.
    if (Destination != SpoolToBitBucket) SetStatus(StatusTxFull);
    PrinterName = printers_.CurrentPrinter();
    loaded_ = true;
    Changed();
}

void SpoolerConsole::Unload() {
    if (!loaded_) return;
    ReleaseConsoleDevice(devices_, DeviceNumber, ConsoleSpooler);
    // Both closes must come before SelectDestination, which returns without effect while a file or
    // printer is open. An open print job is sent to the printer here, not dropped.
    CloseFile();
    ClosePrinter();
    SelectDestination(SpoolToBitBucket);
    // The spooler always starts again sending to the bit bucket.
    Destinations saved{false, false, true};
    WriteSection(m_.Host, SettingsSection, SettingsFields(saved), kUnload);
    Line.Save(m_.Host, SettingsSection);
    loaded_ = false;
}

}  // namespace navo
