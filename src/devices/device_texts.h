// The texts of the printer, spooler, serial, network and tape devices: settings sections,
// captions, messages and prompts, shared by the models, the windows and the tests.
#pragma once

namespace navo::texts {

inline constexpr const char* kProgramName = "Navo";

// Printer.
inline constexpr const char* kLptSectionWord = "LPT";
inline constexpr const char* kLptKind = "LPT";
inline constexpr const char* kReturnOnInputTitle = "Return on Input";
inline constexpr const char* kOnLineReturnPrompt = "Input On Line Return Value (Decimal or 0xHex)";
inline constexpr const char* kOffLineReturnPrompt = "Input Off line Return Value (Decimal or 0xHex)";
inline constexpr const char* kSaveTxtErrorTitle = "Save As TXT Error";
inline constexpr const char* kSaveRtfErrorTitle = "Save As RTF Error";
inline constexpr const char* kDefaultPrinterFont = "MS Sans Serif";

// Spooler.
inline constexpr const char* kSplSectionWord = "SPL";
inline constexpr const char* kSpoolerKind = "Spooler";
inline constexpr const char* kOpenPrnErrorTitle = "Open PRN Error";
inline constexpr const char* kOutputPrnErrorTitle = "Output to PRN Error";
inline constexpr const char* kNoSuchPrinter = "The Printer Name specified does not exist.";
inline constexpr const char* kPrinterJobFailed = "The printer job failed: ";
inline constexpr const char* kSpoolReturnPrompt = "Input Return Value (Decimal or 0xHex)";

// Serial port.
inline constexpr const char* kSerialSectionWord = "Serial";
inline constexpr const char* kDefaultSerialSettings = "9600,n,8,1";
inline constexpr const char* kPortErrorTitle = "Port Error";
inline constexpr const char* kInvalidPort = "Invalid Port - COM";
inline constexpr const char* kComEventBoxTitle = "Click Cancel to quit, OK to ignore.";

// Network port.
inline constexpr const char* kNetSectionWord = "NET";
inline constexpr const char* kNoNetDevices = "No NET devices availible";
inline constexpr const char* kBannerStart = "Welcome to ";
inline constexpr const char* kBannerMiddle = " Telnet as Console Device ";
inline constexpr const char* kSetTerminatorPrompt = "Input Terminating BYTE decimal value ";
inline constexpr const char* kSetTerminatorTitle = "Terminator BYTE Value";

// Cassette tape.
inline constexpr const char* kCassetteSection = "Cassette";
inline constexpr const char* kNoCassette = "No Cassette Loaded";
inline constexpr const char* kNoTape = "No Tape";
inline constexpr const char* kCassetteErrorTitle = "Cassette Error";

}  // namespace navo::texts
