/*
 * Turns command, status and code bytes of the disk interfaces into readable text. Bytes made of
 * flags go through BitsText, which joins one fragment per set bit, and numeric codes go through
 * Indexed, which picks one entry from a list. Fragments begin with a colon, so they can be
 * appended without separators. Nothing is stored between calls, so the caller must supply the
 * command along with a WD status byte.
 */
#include "disks/disk_decoders.h"

#include <array>
#include <string_view>

namespace navo {

namespace {

// Bit is a bit number from 0 to 7, not a mask.
struct BitText {
    uint8_t Bit;
    std::string_view Text;
};

// Fragments appear in table order, which is why the tables run from the highest bit down. Set bits
// without an entry add nothing, and a value with no listed bit gives an empty string.
template <std::size_t N>
std::string BitsText(uint8_t value, const std::array<BitText, N>& bits) {
    std::string text;
    for (const BitText& b : bits)
        if (value & (1 << b.Bit)) text += b.Text;
    return text;
}

// A code past the end of the list gives an empty string, so unknown values are harmless to look
// up.
template <std::size_t N>
std::string Indexed(uint8_t value, const std::array<std::string_view, N>& texts) {
    return value < N ? std::string(texts[value]) : std::string();
}

constexpr std::array<BitText, 2> kHeadVerify = {{{3, ":Load Head"}, {2, ":Verify"}}};
constexpr std::array<BitText, 3> kStepFlags = {{{4, ":Update Track"}, {3, ":Load Head"}, {2, ":Verify"}}};
constexpr std::array<BitText, 3> kTransferFlags = {{{4, ":Multiple"}, {3, ":IBM"}, {2, ":Delay"}}};
constexpr std::array<BitText, 4> kInterruptFlags = {{{3, ":Immediate"}, {2, ":Index"}, {1, ":Not Ready"}, {0, ":Ready"}}};

constexpr std::array<BitText, 8> kTypeOneStatus = {{{7, ":Not Ready"}, {6, ":Write Protect"}, {5, ":Head engaged"},
                                                    {4, ":Seek Error"}, {3, ":CRC Error"}, {2, ":Track0"},
                                                    {1, ":Index"}, {0, ":Busy"}}};
// Shares its bit numbers with kTypeOneStatus, but bits 5, 4, 2 and 1 mean something else after a
// transfer.
constexpr std::array<BitText, 8> kTransferStatus = {{{7, ":Not Ready"}, {6, ":Write Protect"}, {5, ":Write Fault"},
                                                     {4, ":ID/Record NotFound"}, {3, ":CRC Error"},
                                                     {2, ":Lost Data"}, {1, ":DRQ"}, {0, ":Busy"}}};

constexpr std::array<BitText, 7> kNdiCommandBits = {{{7, ":CHS Mode"}, {6, ":Fixed Bank"}, {5, ":(Write Fixed Bank)"},
                                                     {4, ":(Read Fixed Bank)"}, {3, ":Enable Interrupt"},
                                                     {1, ":Write"}, {0, ":Read"}}};

// The position is the code: entries must stay in the order of NdiResult, as kDriveTypes follows
// DiskKind and kDensities follows DiskDensity.
constexpr std::array<std::string_view, 10> kNdiResults = {
    ":OK", ":Read Error", ":Write Error", ":Illegal Drive", ":Illegal Track", ":Illegal sector", ":Seek Error",
    ":Illegal Command", ":Illegal Drive Configuration", ":Illegal Drive Configuration - Sector > 4096"};

constexpr std::array<std::string_view, 13> kDriveTypes = {
    ":Don't Care", ":Hard", ":8 inch", ":5 inch", ":3 inch", ":125khz", ":250khz",
    ":300khz", ":500khz", ":1000khz", ":2000khz", ":CustomA", ":CustomB"};

constexpr std::array<std::string_view, 3> kDensities = {":Don't Care", ":Single FM", ":Double MFM"};

// Restore, Seek, Step, Step In, Step Out and Force Interrupt report the type I bits.
bool ReportsTypeOneStatus(uint8_t command) { return (command & 0x80) == 0 || (command & 0xF0) == 0xD0; }

}  // namespace

std::string WDCommandText(uint8_t command) {
    // Commands fixed by their upper four bits are matched first; the rest fall through to the
    // second switch.
    switch (command & 0xF0) {
        case 0x00: return ":Restore" + BitsText(command, kHeadVerify);
        case 0x10: return ":Seek" + BitsText(command, kHeadVerify);
        case 0xC0: return ":Read Address";
        case 0xD0: return ":Force Interrupt" + BitsText(command, kInterruptFlags);
        case 0xE0: return ":Read Track";
        case 0xF0: return ":Write Track";
        default: break;
    }
    // Here bit 4 is a flag, so only the upper three bits name the command: 0x54 gives ":Step
    // In:Update Track:Verify", and 0x88 gives ":Read:IBM".
    switch (command & 0xE0) {
        case 0x20: return ":Step" + BitsText(command, kStepFlags);
        case 0x40: return ":Step In" + BitsText(command, kStepFlags);
        case 0x60: return ":Step Out" + BitsText(command, kStepFlags);
        case 0x80: return ":Read" + BitsText(command, kTransferFlags);
        default: return ":Write" + BitsText(command, kTransferFlags);  // 101xxxxx
    }
}

// The same byte reads differently by command: status 0x04 is ":Track0" after a Seek (0x10) but
// ":Lost Data" after a Read (0x80).
std::string WDStatusText(uint8_t command, uint8_t status) {
    return ReportsTypeOneStatus(command) ? BitsText(status, kTypeOneStatus) : BitsText(status, kTransferStatus);
}

std::string NdiRequestText(uint8_t command) { return BitsText(command, kNdiCommandBits); }
std::string NdiResultText(uint8_t status) { return Indexed(status, kNdiResults); }
std::string DriveTypeText(uint8_t kind) { return Indexed(kind, kDriveTypes); }
std::string DensityText(uint8_t density) { return Indexed(density, kDensities); }

}  // namespace navo
