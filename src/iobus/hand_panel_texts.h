#pragma once
// The texts of the hand-operated panels: window and dialog captions, menu items, messages
// and the keys of their settings sections.

namespace navo::texts {

inline constexpr const char* kHandIOCaption = "Blinking Lights and Flipping Switches";
inline constexpr const char* kStatusFrameCaption = "Wait   R /  W";
inline constexpr const char* kInputAddressCaption = "Input Port Address";
inline constexpr const char* kOutputAddressCaption = "Output Port Address";
inline constexpr const char* kUnUsedPanel = "UnUsed Panel";  // followed by the record's index
inline constexpr const char* kDefaultPanelCaption = "Output ";  // followed by the panel in hex

// Menus of the panel window and the panels' pop-up menu.
inline constexpr const char* kMenuFile = "&File";
inline constexpr const char* kMenuOpen = "Load From File ...";
inline constexpr const char* kMenuSave = "Save to File ...";
inline constexpr const char* kMenuEdit = "&Edit";
inline constexpr const char* kMenuCreatePanel = "Create New Panel";
inline constexpr const char* kMenuDeleteAllPanels = "Delete All Panels";
inline constexpr const char* kMenuLocked = "Panel Move Locked";
inline constexpr const char* kMenuProperties = "Properties";
inline constexpr const char* kMenuAllowModify = "Allow Modify";

// Messages.
inline constexpr const char* kTooManyPanels = "You already have the Maximum allowed I/O Panels";
inline constexpr const char* kCanNotCreateMore = "Can not create more than ";
inline constexpr const char* kTooManyPanelsTitle = "Too Many I/O Panels";
inline constexpr const char* kNotPanelFile = "File is NOT a I/O Panel File";
inline constexpr const char* kErrorReadingFile = "Error Reading File";
inline constexpr const char* kFailedToLoadPanels = "Failed to load Panels";
inline constexpr const char* kErrorTitle = "Error";

// The properties dialog.
inline constexpr const char* kPanelPropsCaption = "Panel Properties";
inline constexpr const char* kPortRangeError = "0 <= PanelPort <= FF (Hex Only)";
inline constexpr const char* kCaptionLengthError = "0 <= Caption Length <= 15 ";
inline constexpr const char* kErrorInInput = "Error in Input";

// Settings sections.
inline constexpr const char* kHandIOSection = "HandIO";
inline constexpr const char* kPanelPropsSection = "PanelProperties";

}  // namespace navo::texts
