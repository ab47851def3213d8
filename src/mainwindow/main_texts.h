// The main window's own texts: status words, captions, box titles and messages, in one
// place so that the windows and the tests share them. The status words the core also
// shows come from the core's table.
#pragma once

#include "core/core_texts.h"

namespace navo::texts {

// Program title; also the first part of the settings application name.
inline constexpr const char* kAppTitle = "Navo";
// Caption prefix when no profile was chosen.
inline constexpr const char* kNoProfileCaption = "Emulator";

// Status label.
inline constexpr const char* kStatusInitializing = "Initializing";
inline constexpr const char* kCaptionReady = "Ready";
inline constexpr const char* kStatusStopped = "Stopped";
inline constexpr const char* kStatusReseting = "Reseting";    // the reset button
inline constexpr const char* kStatusResetting = "Resetting";  // the whole-machine reset

// Run button captions, one for each RunButton state (run_button_text.h).
inline constexpr const char* kRun = "Run";
inline constexpr const char* kStep = "Step";
inline constexpr const char* kCont = "Cont";
inline constexpr const char* kStop = "Stop";
inline constexpr const char* kWait = "Wait";  // while a single step runs

// Field checks of the front panel.
inline constexpr const char* kParameterError = "Parameter Error";
inline constexpr const char* kStepCountInvalid = "Step Count is invalid - ";
inline constexpr const char* kExecutionAddressInvalid = "Execution Address is invalid - ";
inline constexpr const char* kExecutionBankInvalid = "Execution Bank is invalid - ";

// The operating-system check at start-up.
inline constexpr const char* kOperatingSystemTitle = "Operating System";
inline constexpr const char* kThisSystemIs = "This system is ";
inline constexpr const char* kSystemVersion = ", ver. ";
inline constexpr const char* kUnknownSystem = "Unknown";
inline constexpr const char* kSystemRequirement = "This program requires Linux";

// About box and help.
inline constexpr const char* kAboutCaption = "About Navo";
inline constexpr const char* kSysInfoUnavailable = "System Information Is Unavailable At This Time";
inline constexpr const char* kHelpPageName = "navo-help.html";
inline constexpr const char* kHelpNotInstalled = "Help is not installed.";
inline constexpr const char* kHelpTitle = "Help";
// Followed by the page's path: the desktop found no program to show it.
inline constexpr const char* kHelpNoViewer = "No web browser could be started to show the help page ";

// The settings store.
inline constexpr const char* kSettingsNotSaved = "The settings could not be saved to ";

// The user's copy of the system disk (user_system_disk.h): the shipped image's place from
// the program's folder, the copy's name in the user's data folder, and the start-up's
// words on standard error when the copy cannot be made (followed by the cause).
inline constexpr const char* kShippedSystemDisk = "../disks/cpm22.dsk";
inline constexpr const char* kUserSystemDiskName = "cpm22.dsk";
inline constexpr const char* kUserSystemDiskFailed = "no copy of the system disk for you to boot: ";

}  // namespace navo::texts
