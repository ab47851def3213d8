// The terminal personality of one CRT console: which ability each received code
// triggers, the custom goto layout, the switches, the screen size, colour indexes and
// cursor, the strings its keys send and the definition files last used. One record per
// device number lives for the whole run (CrtConsoleStores); it is rebuilt each run from
// the built-in values below, the default files and the window's settings.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace navo {

// Modifier index of a key: 1 Shift + 2 Ctrl + 4 Alt.
inline constexpr int kModifierCount = 8;
inline constexpr int kModShift = 1, kModCtrl = 2, kModAlt = 4;

inline constexpr int kNavigateKeyRows = 10;  // PgUp PgDn End Home Left Up Right Down, Backspace, Tab
inline constexpr int kEditKeyRows = 2;       // Insert, Delete
inline constexpr int kFunctionKeyRows = 13;  // F1 to F12, and a row no key sends

// A key string: byte codes, possibly empty (the key sends nothing).
using KeyRow = std::array<std::string, kModifierCount>;

struct CrtDefinition {
    bool LoadedBefore = false;  // a window of this device number has loaded in this run

    // Custom goto sequence: total bytes after the lead-in, bytes per coordinate, where the
    // X and Y bytes sit, their coding (0 binary, 1 decimal, 2 hexadecimal, 3 octal) and bias.
    int16_t GotoSize = 0;
    int16_t GotoSizeXY = 0;
    int16_t GotoOffsetX = 0;
    int16_t GotoOffsetY = 0;
    int16_t GotoValueType = 0;
    int16_t GotoValueOffsetX = 0;
    int16_t GotoValueOffsetY = 0;

    bool NoWrap = false;
    bool ScrollLock = false;
    int16_t Lines = 0;    // screen height, 1 to 67 once a window has loaded
    int16_t Columns = 0;  // screen width, 4 to 133 once a window has loaded
    bool Ascii = false;   // 7-bit mode
    int16_t Parity = 0;   // bit 7 of input in 7-bit mode: 0 zero, 1 one, 2 even, 3 odd
    bool ANSI = false;    // output goes through the ANSI interpreter first
    bool InsertMode = false;
    bool AutoLF = false;
    bool AutoCR = false;
    int32_t TextColorIndex = 0;
    int32_t BackColorIndex = 0;
    int16_t CursorType = 0;  // 0 to 5, as the cursor menu
    bool CursorFront = false;

    std::string LastTabFile;
    std::string LastFkyFile;
    std::string LastKbdFile;

    std::array<KeyRow, kNavigateKeyRows> NavigateKeys;
    std::array<KeyRow, kFunctionKeyRows> FunctionKeys;
    std::array<KeyRow, kEditKeyRows> EditKeys;

    // Ability code (low 8 bits used) of each received code, without and after a lead-in.
    std::array<int32_t, 256> SCC{};
    std::array<int32_t, 256> ECC{};
};

inline constexpr int kCrtConsoleCount = 16;
using CrtDefinitionTable = std::array<CrtDefinition, kCrtConsoleCount>;

// The built-in values; each routine changes only the entries its table names.
void SetDefaultSingleCodes(CrtDefinition& d);
void SetDefaultEscapeCodes(CrtDefinition& d);
void SetDefaultNavigateKeys(CrtDefinition& d);
void SetDefaultEditKeys(CrtDefinition& d);
void SetDefaultFunctionKeys(CrtDefinition& d);

// The key string that a reassignment through ESC [ prefix ; code ; "text" p replaces, or
// null for a prefix and code the PC keyboard table does not know.
std::string* KeyOfPcCode(CrtDefinition& d, int prefix, int code);

}  // namespace navo
