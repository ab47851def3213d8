/*
 * Converts a CRT definition to and from three binary file kinds, for abilities, keyboard and
 * function keys, each starting with a magic number that tells the kind. A load checks the path,
 * reads the whole file into memory and parses it into temporaries, and the definition changes only
 * once the complete content has passed, so a failed load leaves it as it was. A save encodes
 * everything in memory first and then writes it in one call. Failures are shown through the host's
 * message box and also returned. Fields carry no tags, so encoder and parser must keep the same
 * order.
 */
#include "terminals/crt_definition_files.h"

#include <filesystem>
#include <functional>
#include <system_error>

#include "core/file_utils.h"
#include "core/host/binary_io.h"

namespace navo {

namespace {

constexpr std::string_view kErrorSource = "Navo";
// A file that cannot be read or written ("Path/File access error").
constexpr int kErrFileAccess = 75;

// True is stored as -1, all bits set; StoreAbilitiesFile takes any nonzero value as true.
int16_t Flag(bool b) { return b ? -1 : 0; }

// NotThisKind is a complete message for a wrong magic; Corrupt is only a first line, which
// CorruptMessage completes with the reason.
struct FileTexts {
    const char* NotThisKind;
    const char* Corrupt;
};
constexpr FileTexts kTabTexts = {"File is NOT a Terminal Abilities File", "Terminal Abilities may be corrupt because"};
constexpr FileTexts kKbdTexts = {"File is NOT a Keyboard Definition File", "Keyboard Definitions may be corrupt because"};
constexpr FileTexts kFkyTexts = {"File is NOT a Function Key Definition File",
                                 "Function Key Definitions may be corrupt because"};

const FileDamage kPastEnd = {62, "Input past end of file"};
const FileDamage kBadLength = {59, "Bad record length"};

// Reads `count` key strings after the magic into `out`; the file is damaged when a length
// is negative or runs past the end.
DefinitionFileStatus ParseKeyStrings(std::span<const uint8_t> data, uint32_t magic, std::size_t count,
                                     std::vector<std::string>& out, FileDamage& damage) {
    ByteReader r(data);
    // The size is checked before the magic is read, so a file under four bytes counts as damaged,
    // not as the wrong kind.
    if (data.size() < 4) {
        damage = kPastEnd;
        return DefinitionFileStatus::Damaged;
    }
    if (r.U32() != magic) return DefinitionFileStatus::WrongKind;
    out.assign(count, std::string());
    for (std::string& s : out) {
        if (r.Remaining() < 4) {
            damage = kPastEnd;
            return DefinitionFileStatus::Damaged;
        }
        const int32_t length = r.I32();
        // Must come before the cast to size_t below: -1 would turn into a huge length and be
        // reported as past the end instead of as a bad length.
        if (length < 0) {
            damage = kBadLength;
            return DefinitionFileStatus::Damaged;
        }
        // Checked before the bytes are fetched, so a corrupt length cannot ask for more than the
        // file holds.
        if (static_cast<std::size_t>(length) > r.Remaining()) {
            damage = kPastEnd;
            return DefinitionFileStatus::Damaged;
        }
        const std::vector<uint8_t> bytes = r.Bytes(static_cast<std::size_t>(length));
        s.assign(bytes.begin(), bytes.end());
    }
    // Bytes left over after the last string are ignored.
    return DefinitionFileStatus::Ok;
}

// A four-byte length and then the raw bytes, without a terminator, so a string may contain any
// byte code. "DIR" with CR takes 4 + 4 bytes, an empty string just the four of its length.
void WriteKeyString(ByteWriter& w, const std::string& s) {
    w.I32(static_cast<int32_t>(s.size()));
    w.Bytes(std::span(reinterpret_cast<const uint8_t*>(s.data()), s.size()));
}

// A missing file is skipped silently, and so is a folder: a folder is no file at the path.
// Anything else there is read, so that a pipe or a device is refused with its reason.
bool FileIsThere(const std::string& path) {
    // With an error code, status() does not throw. A failure other than "not found" yields a type
    // that passes the test below, so the read is tried and can report the reason.
    std::error_code ec;
    const std::filesystem::file_type type = std::filesystem::status(path, ec).type();
    return !path.empty() && type != std::filesystem::file_type::not_found &&
           type != std::filesystem::file_type::directory;
}

std::string CorruptMessage(const FileTexts& texts, const FileDamage& damage) {
    return std::string(texts.Corrupt) + "\r\n" + ErrorReportText(damage.ErrorNumber, kErrorSource, damage.Description);
}

// Reads the file and parses it; the messages for each failure. Returns whether it parsed.
bool ReadDefinitionFile(Platform& host, const std::string& path, const FileTexts& texts,
                        const std::function<DefinitionFileStatus(std::span<const uint8_t>, FileDamage&)>& parse) {
    // False without a message: the caller cannot tell a missing file from one that failed.
    if (!FileIsThere(path)) return false;
    std::vector<uint8_t> data;
    std::string error;
    if (!ReadWholeFile(path, data, error)) {
        host.MessageBox(CorruptMessage(texts, {kErrFileAccess, error}), "Error");
        return false;
    }
    FileDamage damage;
    switch (parse(data, damage)) {
        case DefinitionFileStatus::Ok: return true;
        case DefinitionFileStatus::WrongKind: host.MessageBox(texts.NotThisKind, "Error Reading File"); return false;
        case DefinitionFileStatus::Damaged: host.MessageBox(CorruptMessage(texts, damage), "Error"); return false;
    }
    return false;
}

bool WriteDefinitionFile(Platform& host, const std::string& path, const std::vector<uint8_t>& data) {
    std::string error;
    if (WriteFileReplacing(path, data, error)) return true;
    host.MessageBox(ErrorReportText(kErrFileAccess, kErrorSource, error), "Error");
    return false;
}

}  // namespace

DefinitionFileStatus ParseAbilitiesFile(std::span<const uint8_t> data, AbilitiesFile& out, FileDamage& damage) {
    if (data.size() < 4) {
        damage = kPastEnd;
        return DefinitionFileStatus::Damaged;
    }
    ByteReader r(data);
    // Filled locally and copied to `out` at the end, so `out` is untouched on every failure.
    AbilitiesFile f;
    f.Magic = r.U32();
    // The size each magic demands: 4 for the magic, 512 for the two code tables and 20 for ten
    // 16-bit fields make 536; seven switches add 14, giving 550; the Y bias adds 2 more. A longer
    // file is accepted and its tail ignored.
    std::size_t needed = 0;
    switch (f.Magic) {
        case kTabMagic: needed = kTabFileSize; break;
        case kTabMagicNoOffsetY: needed = 550; break;
        case kTabMagicSizeOnly: needed = 536; break;
        default: return DefinitionFileStatus::WrongKind;
    }
    if (data.size() < needed) {
        damage = kPastEnd;
        return DefinitionFileStatus::Damaged;
    }
    for (uint8_t& e : f.SCC) e = r.U8();
    for (uint8_t& e : f.ECC) e = r.U8();
    // The order of this list is the file layout; EncodeAbilitiesFile writes the same sequence.
    for (int16_t* field : {&f.GotoSize, &f.GotoSizeXY, &f.GotoOffsetX, &f.GotoOffsetY, &f.GotoValueType,
                           &f.GotoValueOffsetX, &f.NoWrap, &f.ScrollLock, &f.Lines, &f.Columns})
        *field = r.I16();
    if (f.HasSwitches())
        for (int16_t* field : {&f.AutoCR, &f.AutoLF, &f.ANSI, &f.Ascii, &f.Parity, &f.CursorType, &f.CursorFront})
            *field = r.I16();
    // The Y bias sits at the very end, after the switches and apart from the other goto fields.
    if (f.HasOffsetY()) f.GotoValueOffsetY = r.I16();
    out = f;
    return DefinitionFileStatus::Ok;
}

// Writes the full layout under kTabMagic, 552 bytes, whichever layout the definition was loaded
// from.
std::vector<uint8_t> EncodeAbilitiesFile(const CrtDefinition& d) {
    ByteWriter w;
    w.U32(kTabMagic);
    // The cast keeps the low 8 bits of an ability code, the part that is in use.
    for (int32_t e : d.SCC) w.U8(static_cast<uint8_t>(e));
    for (int32_t e : d.ECC) w.U8(static_cast<uint8_t>(e));
    // The braced list needs a single element type, so Flag has to return int16_t like the other
    // fields.
    for (int16_t v : {d.GotoSize, d.GotoSizeXY, d.GotoOffsetX, d.GotoOffsetY, d.GotoValueType, d.GotoValueOffsetX,
                      Flag(d.NoWrap), Flag(d.ScrollLock), d.Lines, d.Columns, Flag(d.AutoCR), Flag(d.AutoLF),
                      Flag(d.ANSI), Flag(d.Ascii), d.Parity, d.CursorType, Flag(d.CursorFront), d.GotoValueOffsetY})
        w.I16(v);
    return w.Data();
}

// Lines and Columns are not copied here; the caller gets them from the AbilitiesFile that
// LoadTerminalAbilities returns.
void StoreAbilitiesFile(const AbilitiesFile& f, CrtDefinition& d) {
    for (int c = 0; c < 256; ++c) {
        d.SCC[c] = f.SCC[c];
        d.ECC[c] = f.ECC[c];
    }
    d.GotoSize = f.GotoSize;
    d.GotoSizeXY = f.GotoSizeXY;
    d.GotoOffsetX = f.GotoOffsetX;
    d.GotoOffsetY = f.GotoOffsetY;
    d.GotoValueType = f.GotoValueType;
    d.GotoValueOffsetX = f.GotoValueOffsetX;
    // A file without a Y bias uses the X bias for both: with X = 32, Y becomes 32 too.
    d.GotoValueOffsetY = f.HasOffsetY() ? f.GotoValueOffsetY : f.GotoValueOffsetX;
    d.NoWrap = f.NoWrap != 0;
    d.ScrollLock = f.ScrollLock != 0;
    // Without switches in the file, the definition keeps its current ones.
    if (f.HasSwitches()) {
        d.AutoCR = f.AutoCR != 0;
        d.AutoLF = f.AutoLF != 0;
        d.ANSI = f.ANSI != 0;
        d.Ascii = f.Ascii != 0;
        d.Parity = f.Parity;
        d.CursorType = f.CursorType;
        d.CursorFront = f.CursorFront != 0;
    }
}

DefinitionFileStatus ParseKeyboardFile(std::span<const uint8_t> data, CrtDefinition& d, FileDamage& damage) {
    std::vector<std::string> strings;
    const DefinitionFileStatus status =
        ParseKeyStrings(data, kKbdMagic, (kNavigateKeyRows + kEditKeyRows) * kModifierCount, strings, damage);
    // Leaves before any string is moved, so a damaged file cannot replace half of the keys.
    if (status != DefinitionFileStatus::Ok) return status;
    // One index runs through both loops: strings 0 to 79 fill the ten navigation rows, 80 to 95
    // the two edit rows.
    std::size_t i = 0;
    for (KeyRow& row : d.NavigateKeys)
        for (std::string& s : row) s = std::move(strings[i++]);
    for (KeyRow& row : d.EditKeys)
        for (std::string& s : row) s = std::move(strings[i++]);
    return status;
}

std::vector<uint8_t> EncodeKeyboardFile(const CrtDefinition& d) {
    ByteWriter w;
    w.U32(kKbdMagic);
    for (const KeyRow& row : d.NavigateKeys)
        for (const std::string& s : row) WriteKeyString(w, s);
    for (const KeyRow& row : d.EditKeys)
        for (const std::string& s : row) WriteKeyString(w, s);
    return w.Data();
}

// Expects 13 x 8 = 104 strings, including those of the row no key sends.
DefinitionFileStatus ParseFunctionKeysFile(std::span<const uint8_t> data, CrtDefinition& d, FileDamage& damage) {
    std::vector<std::string> strings;
    const DefinitionFileStatus status =
        ParseKeyStrings(data, kFkyMagic, kFunctionKeyRows * kModifierCount, strings, damage);
    if (status != DefinitionFileStatus::Ok) return status;
    std::size_t i = 0;
    for (KeyRow& row : d.FunctionKeys)
        for (std::string& s : row) s = std::move(strings[i++]);
    return status;
}

std::vector<uint8_t> EncodeFunctionKeysFile(const CrtDefinition& d) {
    ByteWriter w;
    w.U32(kFkyMagic);
    for (const KeyRow& row : d.FunctionKeys)
        for (const std::string& s : row) WriteKeyString(w, s);
    return w.Data();
}

std::optional<AbilitiesFile> LoadTerminalAbilities(Platform& host, const std::string& path, CrtDefinition& d) {
    // Declared outside the lambda, which fills it by reference, because it is still needed after
    // parsing.
    AbilitiesFile f;
    if (!ReadDefinitionFile(host, path, kTabTexts,
                            [&](std::span<const uint8_t> data, FileDamage& damage) { return ParseAbilitiesFile(data, f, damage); }))
        return std::nullopt;
    StoreAbilitiesFile(f, d);
    return f;
}

// The parser gets `d` itself, yet moves strings into it only after all 96 have been read.
bool LoadKeyboardDefinitions(Platform& host, const std::string& path, CrtDefinition& d) {
    return ReadDefinitionFile(host, path, kKbdTexts, [&](std::span<const uint8_t> data, FileDamage& damage) {
        return ParseKeyboardFile(data, d, damage);
    });
}

bool LoadFunctionKeyDefinitions(Platform& host, const std::string& path, CrtDefinition& d) {
    return ReadDefinitionFile(host, path, kFkyTexts, [&](std::span<const uint8_t> data, FileDamage& damage) {
        return ParseFunctionKeysFile(data, d, damage);
    });
}

bool SaveTerminalAbilities(Platform& host, const std::string& path, const CrtDefinition& d) {
    return WriteDefinitionFile(host, path, EncodeAbilitiesFile(d));
}

bool SaveKeyboardDefinitions(Platform& host, const std::string& path, const CrtDefinition& d) {
    return WriteDefinitionFile(host, path, EncodeKeyboardFile(d));
}

bool SaveFunctionKeyDefinitions(Platform& host, const std::string& path, const CrtDefinition& d) {
    return WriteDefinitionFile(host, path, EncodeFunctionKeysFile(d));
}

}  // namespace navo
