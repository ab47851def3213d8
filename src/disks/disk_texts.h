#pragma once
// The disk side's own texts: report titles and messages, the mount and IMD prompts and
// the boot's messages, word for word, shared by the models, the windows and the tests.

#include <string_view>

namespace navo::texts {

inline constexpr std::string_view kSetByBios = "Set by BIOS";
inline constexpr std::string_view kCrLf = "\r\n";

// Disk report titles and messages.
inline constexpr std::string_view kTitleSelectError = "Select Error";
inline constexpr std::string_view kTitleDefinitionError = "Disk Definition Error";
inline constexpr std::string_view kTitleTchError = "T/CH Error";
inline constexpr std::string_view kTitleRequestError = "Request Error";
inline constexpr std::string_view kTitleDiskError = "Disk Error";
inline constexpr std::string_view kTitleImageFileError = "Image File Error";
inline constexpr std::string_view kTitleWriteError = "Write Error";
inline constexpr std::string_view kTitleDebugMode = "Debug Mode";
inline constexpr std::string_view kInvalidDrive = "Invalid Drive - Max = ";
inline constexpr std::string_view kUnableToRead = "Unable to read Drive ";
inline constexpr std::string_view kWhileReading = "While attempting to read Drive ";
inline constexpr std::string_view kReadOnly = "R/O";
inline constexpr std::string_view kUnableToWrite = "Unable to Write Drive ";
inline constexpr std::string_view kUnableToWriteFixed = "Unable to write Drive ";
// A drive's image as a failure names it in a sentence, followed by the drive's letter and ":".
inline constexpr std::string_view kImageOfDrive = "the image of drive ";
// After that name: a drive read-only though the user did not mount it so.
inline constexpr std::string_view kMountedReadOnly = " (read-only)";
inline constexpr std::string_view kCommandProcessed = "Disk Interface command processed";
inline constexpr std::string_view kNotInImage = " is not in the IMD image";
inline constexpr std::string_view kBeyondDisk = " is beyond the disk the geometry defines";

// Mounting.
inline constexpr std::string_view kOpenedReadOnly = "Opened file as R/O - ";
inline constexpr std::string_view kNoWriteAccess = "File has no write access";
inline constexpr std::string_view kTitleError = "Error";
inline constexpr std::string_view kHiddenOrSystem = "File may be Hidden or System";
inline constexpr std::string_view kNetworkShareFault =
    "A fault of the platform prevents opening files on a network share that is not marked for FULL control (Windows NT and later)";
inline constexpr std::string_view kNetworkShareFullControl =
    "The network share MUST be Read and Writable (FULL control) even if you open the file as R/O";
// A mount refused since the image is open elsewhere: the path, where it is open, the rule.
inline constexpr std::string_view kTitleImageInUse = "Disk Image in Use";
inline constexpr std::string_view kOpenForWriting = "is open for writing ";
inline constexpr std::string_view kOpenReadOnly = "is open read-only ";
inline constexpr std::string_view kOnDrive = "on drive ";
inline constexpr std::string_view kAsUploadFile = "as the upload file";
inline constexpr std::string_view kInAnotherProgram = "in another program";
inline constexpr std::string_view kOneWriter =
    "A disk image is open for writing in one place at a time, or read-only in any number while nothing writes it.";

// The IMD prompt.
inline constexpr std::string_view kImdTitle = "IMD File will Open ";
inline constexpr std::string_view kImdReadOnly = "READ ONLY";
inline constexpr std::string_view kImdReadWrite = "Read/Write";
inline constexpr std::string_view kImdNoBootInfo = "IMD files do NOT contain Boot Info";
inline constexpr std::string_view kImdCompressed = "Files with compressed sector data will be opened as R/O";
inline constexpr std::string_view kImdYes = "YES    to process IMD file";
inline constexpr std::string_view kImdNo = "NO     to set Disk Preamble ONLY to ";
inline constexpr std::string_view kImdCancel = "CANCEL to do nothing";
inline constexpr std::string_view kImdTestError = "Error Testing for IMD file";
inline constexpr std::string_view kImdInfoError = "Error Getting IMD file info";
inline constexpr std::string_view kImdProcessError = "Error Proccessing for IMD file";

// The boot.
inline constexpr std::string_view kStatusBooting = "Booting";
inline constexpr std::string_view kTitleBootError = "Boot Error";
inline constexpr std::string_view kBootReadFailed = "Not able to read Sector ";
inline constexpr std::string_view kBootOfDriveA = " of Disk in Drive A:";
inline constexpr std::string_view kBootSector = "Sector ";
inline constexpr std::string_view kBootNotBootable = " of Disk in Drive A: is not bootable";
inline constexpr std::string_view kBootUnable = "Unable to Boot";

}  // namespace navo::texts
