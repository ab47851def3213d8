// The terminal abilities a received code can trigger (0 to 122) and their names as the
// abilities list shows and stores them. Codes without a name swallow the byte.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace navo {

enum class CrtAbility : uint8_t {
    Null = 0, Bell = 1, BackSpace = 2, Tab = 3, LF = 4, CR = 5, CRLF = 6, ESC = 7,
    HomeCursor = 8, ClearScreen = 9, ClearEOS = 10, ClearEOSnext = 11, ClearEOScurrent = 12,
    ClearLine = 16, ClearEOL = 17,
    InsertLineAboveScrollDown = 20, InsertLineBelowScrollUp = 21,
    InsertCharRight = 23, InsertCharLeft = 24, DeleteLineScrollUp = 25, DeleteLineScrollDown = 26,
    EraseCharRight = 27, EraseCharLeft = 28,
    CursorUp = 31, CursorUpScroll = 32, CursorUpNoScroll = 33, CursorDown = 34, CursorDownScroll = 35,
    CursorDownNoScroll = 36, CursorLeft = 37, CursorLeftWrap = 38, CursorLeftNoWrap = 39,
    CursorRight = 40, CursorRightWrap = 41, CursorRightNoWrap = 42,
    ScrollUp = 43, ScrollDown = 44, ScrollLock = 45, ScrollUnLock = 46, ScrollLockToggle = 47,
    WrapOff = 48, WrapOn = 49, WrapToggle = 50,
    GotoXYbinary = 51, GotoCustom = 52, GotoXYbinaryPlus32 = 53, GotoYXbinary = 54, GotoYXbinaryPlus32 = 56,
    Size80x24 = 57, Size80x25 = 58,
    Dump1 = 59, Dump2 = 60, Dump8 = 66,
    SetTextHI = 67, SetTextLO = 68, SetBackHI = 69, SetBackLO = 70,
    TextColorBlack = 71, TextColorWhite = 78, BackColorBlack = 79, BackColorWhite = 86,
    DelCharRight = 87, DelCharLeft = 88,
    SaveLine = 89, SaveColumn = 90, SavePosition = 91, RestoreLine = 92, RestoreColumn = 93, RestorePosition = 94,
    InverseOn = 95, InverseOff = 96, InverseToggle = 97,
    StrikeOn = 98, StrikeOff = 99, StrikeToggle = 100,
    UnderLineOn = 101, UnderLineOff = 102, UnderLineToggle = 103,
    BoldOn = 104, BoldOff = 105, BoldToggle = 106,
    ItalicOn = 107, ItalicOff = 108, ItalicToggle = 109,
    InsertON = 110, InsertOFF = 111, SubstituteBlank = 112,
    TabNoWrap = 113, TabWrap = 114, TabFillNoWrap = 115, TabWrapScreen = 116,
    Cromemco3200Attr = 117, SetTabCurrentPos = 118, ClrTabCurrentPos = 119,
    BackTabNoWrap = 120, BackTabWrap = 121, BackTabWrapScreen = 122,
};

inline constexpr int kCrtAbilityCount = 123;

// Name of each ability code; empty for the codes without one.
inline constexpr std::array<std::string_view, kCrtAbilityCount> kCrtAbilityNames = {
    "NULL", "Bell", "BackSpace", "Tab (Obey NoWrap,ScrollLock)", "LF", "CR", "CRLF", "ESC",       // 0-7
    "HomeCursor", "ClearScreen", "ClearEOS", "ClearEOSnext", "ClearEOScurrent", "", "", "",       // 8-15
    "ClearLine", "ClearEOL", "", "", "InsertLineAboveScrollDown", "InsertLineBelowScrollUp", "",  // 16-22
    "InsertCharRight", "InsertCharLeft", "DeleteLineScrollUp", "DeleteLineScrollDown",            // 23-26
    "EraseCharRight", "EraseCharLeft", "", "",                                                   // 27-30
    "CursorUp", "CursorUpScroll", "CursorUpNoScroll", "CCursorDown", "CursorDownScroll",          // 31-35
    "CursorDownNoScroll", "CursorLeft", "CursorLeftWrap", "CursorLeftNoWrap", "CursorRight",      // 36-40
    "CursorRightWrap", "CursorRightNoWrap", "ScrollUp", "ScrollDown", "ScrollLock",               // 41-45
    "ScrollUnLock", "ScrollLockToggle", "WrapOff", "WrapOn", "WrapToggle",                        // 46-50
    "GotoXYbinary", "GotoCustom", "GotoXYbinaryPlus32", "GotoYXbinary", "", "GotoYXbinaryPlus32", // 51-56
    "80x24", "80x25", "Dump1", "Dump2", "Dump3", "Dump4", "Dump5", "Dump6", "Dump7", "Dump8",      // 57-66
    "SetTextHI", "SetTextLO", "SetBackHI", "SetBackLO",                                           // 67-70
    "TextColorBlack", "TextColorBlue", "TextColorGreen", "TextColorCyan", "TextColorRed",         // 71-75
    "TextColorMagenta", "TextColorYellow", "TextColorWhite",                                      // 76-78
    "BackColorBlack", "BackColorBlue", "CBackColorGreen", "BackColorCyan", "BackColorRed",        // 79-83
    "BackColorMagenta", "BackColorYellow", "BackColorWhite",                                      // 84-86
    "DelCharRight", "DelCharLeft", "SaveLine", "SaveColumn", "SavePosition", "RestoreLine",       // 87-92
    "RestoreColumn", "RestorePosition", "InverseOn", "InverseOff", "InverseToggle",               // 93-97
    "StrikeOn", "StrikeOff", "StrikeToggle", "UnderLineOn", "UnderLineOff", "UnderLineToggle",    // 98-103
    "BoldOn", "BoldOff", "BoldToggle", "ItalicOn", "ItalicOff", "ItalicToggle",                   // 104-109
    "InsertON", "InsertOFF", "SubstituteBlank", "TabNoWrap", "TabWrap", "TabFillNoWrap",          // 110-115
    "TabWrapScreen", "Cromemco3200Attr", "SetTabCurrentPos", "ClrTabCurrentPos",                  // 116-119
    "BackTabNoWrap", "BackTabWrap", "BackTabWrapScreen",                                          // 120-122
};

}  // namespace navo
