// The core's own texts: the status words of its stops and halts, in one place so that the
// core, the windows and the tests share them.
#pragma once

namespace navo::texts {

// Status line. A stop shows a kind word, " @ " (or " PC=" after a watch point's value),
// then the bank and the address.
inline constexpr const char* kStatusRunning = "Running";
inline constexpr const char* kStatusStoppedAt = "Stopped @ ";
inline constexpr const char* kStatusAt = " @ ";
inline constexpr const char* kStatusPC = " PC=";
inline constexpr const char* kStatusBreakBP = "Break BP";  // followed by the breakpoint number
inline constexpr const char* kStatusHalted = "Halted";     // HALT and HLT, in slow mode
inline constexpr const char* kStatusSleeping = "Sleeping"; // SLP, in slow mode

// Data watch points: the word before address=value.
inline constexpr const char* kWatchRead = "Read ";
inline constexpr const char* kWatchReadMatch = "RMatch ";
inline constexpr const char* kWatchWrite = "Write ";
inline constexpr const char* kWatchWriteMatch = "WMatch ";

// The box that refuses a file name without one of its kind's endings: the first line, the
// name, then the endings' words ("Must be .PIO"), under this title.
inline constexpr const char* kNotProperExtension = "Not a proper file Extension";
inline constexpr const char* kRefuseTitle = "Refuse";

}  // namespace navo::texts
