/*
 * Holds the built-in personality of a CRT console and resolves PC extended key codes to key
 * strings. The tables are sparse lists of index and value; the default setters copy them into a
 * definition the caller passes, so what a table leaves out keeps its earlier content, except for
 * the edit keys, which are written in full. The lookup returns a pointer into that same
 * definition, so a key string can be replaced in place and the pointer lives no longer than the
 * definition.
 */
#include "terminals/crt_definition.h"

#include <string_view>

#include "terminals/crt_abilities.h"

namespace navo {

namespace {

// Code indexes SCC or ECC directly; being a uint8_t, it cannot leave their 256 entries.
struct CodeAbility {
    uint8_t Code;
    CrtAbility Ability;
};

// Indexes of SCC. Codes 0x1B and 0x7E both map to ESC.
constexpr CodeAbility kDefaultSingleCodes[] = {
    {0x07, CrtAbility::Bell},       {0x08, CrtAbility::CursorLeft}, {0x09, CrtAbility::SubstituteBlank},
    {0x0A, CrtAbility::LF},         {0x0D, CrtAbility::CR},         {0x10, CrtAbility::CursorRight},
    {0x1B, CrtAbility::ESC},        {0x7E, CrtAbility::ESC},        {0x7F, CrtAbility::Dump1},
};

constexpr CodeAbility kDefaultEscapeCodes[] = {
    {0x0B, CrtAbility::CursorDownNoScroll}, {0x0C, CrtAbility::CursorUpNoScroll},
    {0x0F, CrtAbility::ClearEOL},           {0x11, CrtAbility::GotoXYbinary},
    {0x12, CrtAbility::HomeCursor},         {0x13, CrtAbility::DeleteLineScrollUp},
    {0x18, CrtAbility::ClearEOS},           {0x19, CrtAbility::SetTextLO},
    {0x1A, CrtAbility::InsertLineAboveScrollDown}, {0x1C, CrtAbility::ClearScreen},
    {0x1F, CrtAbility::SetTextHI},
};

// Row and Modifier index the target table unchecked, so they must stay below its row count and
// kModifierCount. A hex escape swallows any hex digits after it, which is why texts such as ESC E
// are written as two adjacent literals while ESC Z needs no split.
struct KeyDefault {
    uint8_t Row;
    uint8_t Modifier;
    std::string_view Text;
};

// Navigation keys; Page Up gets all eight strings, the others only those listed.
constexpr KeyDefault kDefaultNavigateKeys[] = {
    {0, 0, "\x11"}, {0, 1, ""}, {0, 2, ""}, {0, 3, ""}, {0, 4, ""}, {0, 5, ""}, {0, 6, ""}, {0, 7, ""},
    {1, 0, "\x10"},
    {2, 0, "\x1BZ"}, {2, 1, "\x1B" "E"}, {2, 2, "\x0F"},
    {3, 0, "\x1BH"}, {3, 1, "\x1B" "B"}, {3, 2, "\x17"},
    {4, 0, "\x0C"}, {4, 1, "\x02"},
    {5, 0, "\x15"},
    {6, 0, "\x12"}, {6, 1, "\x06"},
    {7, 0, "\x04"},
    {8, 0, "\x08"},
    {9, 0, "\x09"},
};

// Insert and Delete: the first three modifiers; the rest are empty.
constexpr std::string_view kDefaultEditKeys[kEditKeyRows][3] = {
    {"\x0E", "\x0A", "\x16"},
    {"\x7F", "\x1A", ""},
};

// Row 2 is F3, row 4 F5, row 6 F7 and row 7 F8. Strings with an even modifier end in CR; those
// with Shift (odd) do not, so the line stays open: F5 sends "STAT" and CR, Shift+F5 "STAT" and a
// blank.
constexpr KeyDefault kDefaultFunctionKeys[] = {
    {2, 0, "DIR\r"},      {2, 1, "DIR "},      {2, 2, "DIR A:\r"},    {2, 3, "DIR A:"},
    {2, 4, "DIR B:\r"},   {2, 5, "DIR B:"},    {2, 6, "DIR C:\r"},    {2, 7, "DIR C:"},
    {4, 0, "STAT\r"},     {4, 1, "STAT "},     {4, 2, "STAT DSK:\r"}, {4, 3, "STAT DSK:"},
    {4, 4, "STAT VAL:\r"}, {4, 5, "STAT VAL:"}, {4, 6, "STAT DEV:\r"}, {4, 7, "STAT DEV:"},
    {6, 1, "TYPE "},
    {7, 0, "PIP\r"},      {7, 1, "PIP "},
};

template <std::size_t N>
void ApplyKeys(std::array<KeyRow, N>& table, const auto& defaults) {
    // Only listed entries are assigned: {6, 1} sets FunctionKeys[6][1] and leaves [6][0] alone. To
    // clear a string, a table has to list it with an empty text.
    for (const KeyDefault& k : defaults) table[k.Row][k.Modifier] = std::string(k.Text);
}

// The PC keyboard's extended codes (prefix 0 or E0h) and the key and modifier each names.
struct PcKey {
    uint8_t Code;
    bool AlsoE0;   // also reached under prefix 224
    bool OnlyE0;   // reached only under prefix 224
    uint8_t Table; // 0 navigation, 1 function, 2 edit
    uint8_t Row;
    uint8_t Modifier;
};
constexpr uint8_t kNav = 0, kFun = 1, kEdit = 2;
// Rows of the navigation table by the PC's key order Home, Up, PgUp, Left, Right, End, Down, PgDn.
constexpr uint8_t kHome = 3, kUp = 5, kPgUp = 0, kLeft = 4, kRight = 6, kEnd = 2, kDown = 7, kPgDn = 1;

// Each code occurs once, so the order of entries does not matter. Codes 84 to 113 are left out
// because KeyOfPcCode computes them, and plain Backspace and Tab because they arrive as a prefix.
// Example: 133 is F11, row 10, under prefix 0 only.
constexpr PcKey kPcKeys[] = {
    {14, false, false, kNav, 8, kModAlt},   // Backspace + Alt
    {15, false, false, kNav, 9, kModShift}, // Tab + Shift
    {59, false, false, kFun, 0, 0}, {60, false, false, kFun, 1, 0}, {61, false, false, kFun, 2, 0},
    {62, false, false, kFun, 3, 0}, {63, false, false, kFun, 4, 0}, {64, false, false, kFun, 5, 0},
    {65, false, false, kFun, 6, 0}, {66, false, false, kFun, 7, 0}, {67, false, false, kFun, 8, 0},
    {68, false, false, kFun, 9, 0},
    {71, true, false, kNav, kHome, 0}, {72, true, false, kNav, kUp, 0}, {73, true, false, kNav, kPgUp, 0},
    {75, true, false, kNav, kLeft, 0}, {77, true, false, kNav, kRight, 0}, {79, true, false, kNav, kEnd, 0},
    {80, true, false, kNav, kDown, 0}, {81, true, false, kNav, kPgDn, 0},
    {82, true, false, kEdit, 0, 0}, {83, true, false, kEdit, 1, 0},
    {115, true, false, kNav, kLeft, kModCtrl}, {116, true, false, kNav, kRight, kModCtrl},
    {117, true, false, kNav, kEnd, kModCtrl}, {118, true, false, kNav, kPgDn, kModCtrl},
    {119, true, false, kNav, kHome, kModCtrl},
    {127, false, false, kNav, 8, kModCtrl},
    {132, true, false, kNav, kPgUp, kModCtrl},
    {133, false, false, kFun, 10, 0}, {134, false, false, kFun, 11, 0},
    {135, false, false, kFun, 10, kModShift}, {136, false, false, kFun, 11, kModShift},
    {137, false, false, kFun, 10, kModCtrl}, {138, false, false, kFun, 11, kModCtrl},
    {139, false, false, kFun, 10, kModAlt}, {140, false, false, kFun, 11, kModAlt},
    {141, true, false, kNav, kUp, kModCtrl}, {145, true, false, kNav, kDown, kModCtrl},
    {146, true, false, kEdit, 0, kModCtrl}, {147, true, false, kEdit, 1, kModCtrl},
    {148, false, false, kNav, 9, kModCtrl},
    {165, false, false, kNav, 9, kModAlt},
    {151, false, true, kNav, kHome, kModAlt}, {152, false, true, kNav, kUp, kModAlt},
    {153, false, true, kNav, kPgUp, kModAlt}, {155, false, true, kNav, kLeft, kModAlt},
    {157, false, true, kNav, kRight, kModAlt}, {159, false, true, kNav, kEnd, kModAlt},
    {160, false, true, kNav, kDown, kModAlt}, {161, false, true, kNav, kPgDn, kModAlt},
    {162, false, true, kEdit, 0, kModAlt}, {163, false, true, kEdit, 1, kModAlt},
};

}  // namespace

void SetDefaultSingleCodes(CrtDefinition& d) {
    for (const CodeAbility& c : kDefaultSingleCodes) d.SCC[c.Code] = static_cast<int32_t>(c.Ability);
}

void SetDefaultEscapeCodes(CrtDefinition& d) {
    for (const CodeAbility& c : kDefaultEscapeCodes) d.ECC[c.Code] = static_cast<int32_t>(c.Ability);
}

void SetDefaultNavigateKeys(CrtDefinition& d) { ApplyKeys(d.NavigateKeys, kDefaultNavigateKeys); }

void SetDefaultEditKeys(CrtDefinition& d) {
    // Writes all 16 strings, unlike the setters built on ApplyKeys. The test m < 3 keeps the index
    // inside the three-column default table; modifiers 3 to 7 become empty.
    for (int r = 0; r < kEditKeyRows; ++r)
        for (int m = 0; m < kModifierCount; ++m) d.EditKeys[r][m] = m < 3 ? std::string(kDefaultEditKeys[r][m]) : "";
}

void SetDefaultFunctionKeys(CrtDefinition& d) { ApplyKeys(d.FunctionKeys, kDefaultFunctionKeys); }

std::string* KeyOfPcCode(CrtDefinition& d, int prefix, int code) {
    // Here the prefix itself is the key's code, and `code` is ignored.
    if (prefix == 8) return &d.NavigateKeys[8][0];  // Backspace
    if (prefix == 9) return &d.NavigateKeys[9][0];  // Tab
    if (prefix != 0 && prefix != 224) return nullptr;
    // F1 to F10 with Shift, Ctrl and Alt: three blocks of ten.
    if (prefix == 0 && code >= 84 && code <= 113) {
        static constexpr int kBlockModifier[3] = {kModShift, kModCtrl, kModAlt};
        // The tens pick the modifier and the units the key: 97 - 84 = 13 gives block 1 and row 3,
        // Ctrl+F4; the last code, 113, gives 29, Alt+F10.
        const int block = (code - 84) / 10;
        return &d.FunctionKeys[(code - 84) % 10][kBlockModifier[block]];
    }
    for (const PcKey& k : kPcKeys) {
        if (k.Code != code) continue;
        // Under prefix 224 a key needs one of the two flags; under prefix 0 all but the OnlyE0
        // keys match. So 59 (F1) is unknown after 224, and 151 (Alt+Home) after 0.
        const bool reached = prefix == 224 ? (k.AlsoE0 || k.OnlyE0) : !k.OnlyE0;
        if (!reached) continue;
        switch (k.Table) {
            case kNav: return &d.NavigateKeys[k.Row][k.Modifier];
            case kFun: return &d.FunctionKeys[k.Row][k.Modifier];
            default: return &d.EditKeys[k.Row][k.Modifier];
        }
    }
    return nullptr;
}

}  // namespace navo
