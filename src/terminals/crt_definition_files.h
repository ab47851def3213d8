// The three definition files of a CRT console: terminal abilities (.tab: the two ability
// tables, the custom goto layout, switches, size and cursor), keyboard definitions (.kbd:
// the navigation and edit key strings) and function keys (.fky). Little-endian; each
// begins with a 32-bit magic that gives kind and version; key strings are a 32-bit length
// and that many bytes.
//
// A reader checks the whole file before it changes anything: a string length below 0 or
// beyond the bytes left, or a file short for its version, is a damaged file. A writer
// writes a new file and renames it over the old one.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/platform.h"
#include "terminals/crt_definition.h"

namespace navo {

inline constexpr uint32_t kTabMagic = 0x8525DC2E;       // 552 bytes
inline constexpr uint32_t kTabMagicNoOffsetY = 0xE6819AD1;  // 550 bytes: no GotoValueOffsetY
inline constexpr uint32_t kTabMagicSizeOnly = 0x5F3D2A9C;   // 536 bytes: nothing after Columns
inline constexpr uint32_t kKbdMagic = 0x9E7C3F2A;
inline constexpr uint32_t kFkyMagic = 0x4F6A1C8B;
inline constexpr std::size_t kTabFileSize = 552;

enum class DefinitionFileStatus { Ok, WrongKind, Damaged };

// What is wrong with a damaged file, as its message reports it.
struct FileDamage {
    int ErrorNumber = 0;
    std::string Description;
};

// The fields of a terminal abilities file.
struct AbilitiesFile {
    uint32_t Magic = kTabMagic;
    std::array<uint8_t, 256> SCC{};
    std::array<uint8_t, 256> ECC{};
    int16_t GotoSize = 0, GotoSizeXY = 0, GotoOffsetX = 0, GotoOffsetY = 0, GotoValueType = 0,
            GotoValueOffsetX = 0;
    int16_t NoWrap = 0, ScrollLock = 0, Lines = 0, Columns = 0;
    // Versions E6819AD1h and 8525DC2Eh:
    int16_t AutoCR = 0, AutoLF = 0, ANSI = 0, Ascii = 0, Parity = 0, CursorType = 0, CursorFront = 0;
    // Version 8525DC2Eh:
    int16_t GotoValueOffsetY = 0;

    bool HasSwitches() const { return Magic != kTabMagicSizeOnly; }
    bool HasOffsetY() const { return Magic == kTabMagic; }
};

DefinitionFileStatus ParseAbilitiesFile(std::span<const uint8_t> data, AbilitiesFile& out, FileDamage& damage);
std::vector<uint8_t> EncodeAbilitiesFile(const CrtDefinition& d);
// The file's fields into the definition (its size is for the window to apply).
void StoreAbilitiesFile(const AbilitiesFile& f, CrtDefinition& d);

// The key string files change the definition only when the whole file is sound.
// 96 strings: navigation rows 0-9, then edit rows 0-1, each with modifiers 0-7.
DefinitionFileStatus ParseKeyboardFile(std::span<const uint8_t> data, CrtDefinition& d, FileDamage& damage);
std::vector<uint8_t> EncodeKeyboardFile(const CrtDefinition& d);
// 104 strings: function key rows 0-12, each with modifiers 0-7.
DefinitionFileStatus ParseFunctionKeysFile(std::span<const uint8_t> data, CrtDefinition& d, FileDamage& damage);
std::vector<uint8_t> EncodeFunctionKeysFile(const CrtDefinition& d);

// The console's readers and writers, with their messages. A reader does nothing when no
// file is at the path (a folder there counts as none); otherwise it refuses a file of another kind with "File is NOT a
// ..." and a damaged one with "... may be corrupt because", leaving the definition as it
// was. LoadTerminalAbilities returns the file when it was taken (the caller applies its
// switches and size to the window).
std::optional<AbilitiesFile> LoadTerminalAbilities(Platform& host, const std::string& path, CrtDefinition& d);
bool LoadKeyboardDefinitions(Platform& host, const std::string& path, CrtDefinition& d);
bool LoadFunctionKeyDefinitions(Platform& host, const std::string& path, CrtDefinition& d);
bool SaveTerminalAbilities(Platform& host, const std::string& path, const CrtDefinition& d);
bool SaveKeyboardDefinitions(Platform& host, const std::string& path, const CrtDefinition& d);
bool SaveFunctionKeyDefinitions(Platform& host, const std::string& path, const CrtDefinition& d);

}  // namespace navo
