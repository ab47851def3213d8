#pragma once
// The drop zone's and the transfer files' own texts, word for word: prompts, message boxes
// and stream failure reports, shared by the models, the windows and the tests.

#include <array>
#include <string_view>

namespace navo::texts {

// Naming styles, as the "DropZone Format" items are captioned.
inline constexpr std::array<std::string_view, 5> kDropForCaptions = {"Generic", "CPM 1", "CPM 2", "CPM3", "ISIS"};

// Name prompts.
inline constexpr std::string_view kInvalidNameTitle = "Invalid ";
inline constexpr std::string_view kNameTitleEnd = " Name";
inline constexpr std::string_view kBadName = "Bad Name - ";
inline constexpr std::string_view kSuggestedName = "Suggested Name is ";
inline constexpr std::string_view kInputNewValid = "Input New Valid ";
inline constexpr std::string_view kCancelToSkip = " Name or click Cancel to skip..";
inline constexpr std::string_view kAlreadyInList = " File is Already in List";
inline constexpr std::string_view kFileExists = "File Exists - ";

// Host file boxes.
inline constexpr std::string_view kTitleFileSize = "Error Getting File Size";
inline constexpr std::string_view kTitleOpenDropFile = "Error Opening Drop File";

// Dropping and listing.
inline constexpr std::string_view kTitleDropZone = "Drop Zone";
inline constexpr std::string_view kDropZoneInUse = "Drop Zone is in USE";
inline constexpr std::string_view kTitleTooManyFiles = "Can NOT process any more files";
inline constexpr std::string_view kTooManyFiles = "Dropped Files Exceeds Maximum Allowed - ";
inline constexpr std::string_view kTitleDirectory = "Can NOT process directories";
inline constexpr std::string_view kEncounteredDirectory = "Encountered directory - ";
inline constexpr std::string_view kFilesOnly = "Please select files only";
inline constexpr std::string_view kTitleSpecialFile = "Can NOT process special files";
inline constexpr std::string_view kEncounteredSpecialFile = "Encountered special file - ";
inline constexpr std::string_view kTitleTooLarge = "Can NOT process large files";
inline constexpr std::string_view kFileTooLarge = "File is too large for the Drop Zone - ";
inline constexpr std::string_view kLargestFile = "The largest file it takes has ";
inline constexpr std::string_view kDropzone = "Dropzone ";
inline constexpr std::string_view kDropZoneWord = "DropZone ";
inline constexpr std::string_view kIsEmpty = " is Empty";
inline constexpr std::string_view kIsInUse = " is in USE";
inline constexpr std::string_view kCancelToEmpty = " - CANCEL to EMPTY";

// Stream failures (the disk report's message and title).
inline constexpr std::string_view kTitleDownloadError = "Download Error";
inline constexpr std::string_view kTitleUploadError = "Upload Error";
inline constexpr std::string_view kReadDropFile = "Unable to Read DropZone File ";
inline constexpr std::string_view kStatusDropFile = "Unable to Get Status of DropZone File ";
inline constexpr std::string_view kReadDownload = "Unable to Read Download File ";
inline constexpr std::string_view kStatusDownload = "Unable to Get Status of Download File ";
inline constexpr std::string_view kRewindDownload = "Unable to Rewind Download File ";
inline constexpr std::string_view kRewindUpload = "Unable to rewind uload file ";
inline constexpr std::string_view kStatusUpload = "Unable to get status of uload file ";
inline constexpr std::string_view kWriteUpload = "Unable to write uload file ";
// The transfer files as a failure names them in a sentence.
inline constexpr std::string_view kDownloadFileName = "the download file";
inline constexpr std::string_view kUploadFileName = "the upload file";
inline constexpr std::string_view kDroppedFileName = "the dropped file ";  // followed by its host path

// Transfer file items and boxes.
inline constexpr std::string_view kDloadCaption = "Dload to Emulator";
inline constexpr std::string_view kUloadCaption = "Uload to Host";
inline constexpr std::string_view kCloseDload = "Close Dload=";
inline constexpr std::string_view kCloseUload = "Close Uload=";
inline constexpr std::string_view kTitleOpenDload = "Error Opening Dload File";

}  // namespace navo::texts
