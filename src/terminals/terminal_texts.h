// The terminals' own texts: settings sections, messages and prompts, shared by the
// models, the windows and the tests.
#pragma once

namespace navo::texts {

inline constexpr const char* kCrtSectionWord = "CRT";
inline constexpr const char* kTtySectionWord = "TTY";
inline constexpr const char* kCrtKind = "CRT  ";
inline constexpr const char* kTtyKind = "TTY";

inline constexpr const char* kTabsClearedMessage = "All tab stops have been cleared";
inline constexpr const char* kTabsClearedTitle = "Clear Tab Stops";
inline constexpr const char* kSetTabsTitle = "Set Tabs";
inline constexpr const char* kSetTabsWhat = "Enter spacing between tabs ";
inline constexpr const char* kCustomSizeTitle = "Custom Size";
inline constexpr const char* kNewColumnsWhat = "New Number of Columns";
inline constexpr const char* kNewLinesWhat = "New Number of Lines";
inline constexpr const char* kNewLineLengthWhat = "New Line Length";

inline constexpr const char* kInsertCaption = "Insert";
inline constexpr const char* kInsertingCaption = "Inserting";

// The help topic of the CRT window.
inline constexpr int kCrtHelpContext = 500;

}  // namespace navo::texts
