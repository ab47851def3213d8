/*
 * Holds the fixed wording and the reader error numbers that the I/O configuration dialogs share.
 * Everything is an inline constant, so many sources can include the header and still refer to one
 * object for each name. Some texts are whole messages or captions, while others are openings that
 * stop at a comma, a space or an open bracket and need more text appended.
 */
#pragma once
// Messages, captions and settings names of the I/O configuration dialogs.

namespace navo::iotexts {

inline constexpr const char* kSource = "Navo";
// The board dialog passes this as the second argument of MessageBox, after the message its model
// built, when validation fails.
inline constexpr const char* kErrorInInput = "Error in Input";
inline constexpr const char* kErrorReadingFile = "Error Reading File";

// I/O properties.
inline constexpr const char* kStatusRangeLine = "0 <= Initial Status Value <= FF (Hex Only)";
inline constexpr const char* kNotPropsFile = "File is NOT a IO Properties File";
inline constexpr const char* kPropsCorrupt = "IO Properties file may be corrupt because";
inline constexpr const char* kErrorReadingProps = "Error Reading I/O Properties";
inline constexpr const char* kErrorSavingProps = "Error Saving I/O Properties";

// Interrupts.
inline constexpr const char* kAssignmentsRange = " On Interrupt Assignment tab, Values MUST be ( 0 (0x00) - ";
inline constexpr const char* kOverlapTitle = "Overlap Detected";
// The adjacent literals join into one string; the line breaks are CR LF pairs inside the text.
inline constexpr const char* kOverlapQuestion =
    "One or more devices are assigned the same interrupt stub.\r\n\r\n"
    "Normally, this is NOT done; but, is allowable, if you know what you are doing. \r\n\r\n\r\n"
    "Do you want overlap?";
inline constexpr const char* kOverlapRefused = "On the Assignments tab, There's Overlap! ";
// An opening fragment: the closing comma and space expect a further line, such as the vector or
// AckMode rule below.
inline constexpr const char* kResetTab = "On Interrupt Reset Settings tab, ";
inline constexpr const char* kCurrentTab = " On Interrupt Settings tab, ";
inline constexpr const char* kVectorLine = "Vector MUST be 8 bit Hex Value.";
inline constexpr const char* kAckModeLine = "AckMode MUST be 0, 1, 2, 3 or 4 (0 or 1 for stub 00).";
inline constexpr const char* kNotIdaFile = "File is NOT a Interrupt Device Assignments File";
inline constexpr const char* kNotIrsFile = "File is NOT a Interrupt Reset Setttings File";
inline constexpr const char* kProblemIda = "Problem reading Interrupt Device Assignments file ";
inline constexpr const char* kProblemIrs = "Problem reading Interrupt Reset Settings file ";
inline constexpr const char* kErrorReadingIda = "Error Reading Interrupt Device Assignments";
inline constexpr const char* kErrorReadingIrs = "Error Reading Interrupt Reset Settings";
inline constexpr const char* kErrorSavingIda = "Error Saving Interrupt Device Assignments";
inline constexpr const char* kErrorSavingIrs = "Error Saving Interrupt Reset Settings";

// Device assignment.
inline constexpr const char* kTooManyCrts = "You have specified too many CRTs - Current Maximum is ";
inline constexpr const char* kTooManyCrtsTitle = "Warning - CRT count too high";

// Error numbers and descriptions of the readers.
inline constexpr int kErrPastEnd = 62;
// Describes kErrPastEnd; each number and its text form a pair, so change both together.
inline constexpr const char* kPastEnd = "Input past end of file";
inline constexpr int kErrNoElement = 340;
inline constexpr const char* kNoElement = "Control array element does not exist";
inline constexpr int kErrBadValue = 380;
inline constexpr const char* kBadValue = "Invalid property value";
// Unlike the three numbers above, this one has no fixed description beside it.
inline constexpr int kErrFile = 75;

}  // namespace navo::iotexts
