#pragma once
// The interrupt wiring files. Little-endian, 16-bit signed fields:
//   .irs (1028 bytes): magic 34BF2D6Fh, then per stub 0 to 63 its reset AckMode and reset
//        vector, then 192 pairs 0 and 255 for stubs the controller does not have.
//   .ida (146 bytes): magic 56AF3D5Ah, RX and TX stub of devices 0 to 15, 16 reserved
//        zeros, timers 0 to 14, one reserved zero, WD179x, NMI, NDI, TUART sense A and B,
//        Intellec controllers 0 and 1 (-1 none). The older magic 21AEC2E5h ends before
//        the Intellec entries (142 bytes); both controllers then have no stub.
// The direct loads put a file into the machine only when the whole file passes the field
// rules; a file that fails changes nothing.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/platform.h"
#include "ioconfig/interrupt_fields.h"
#include "ioconfig/interrupt_targets.h"

namespace navo {

inline constexpr uint32_t kResetSettingsMagic = 0x34BF2D6F;
inline constexpr uint32_t kAssignmentsMagic = 0x56AF3D5A;
inline constexpr uint32_t kOldAssignmentsMagic = 0x21AEC2E5;
inline constexpr std::size_t kResetSettingsFileSize = 1028;
inline constexpr std::size_t kAssignmentsFileSize = 146;
inline constexpr std::size_t kOldAssignmentsFileSize = 142;

enum class InterruptFileResult { Read, WrongMagic, CutShort };

std::vector<uint8_t> EncodeResetSettingsFile(const StubResetValues& r);
std::vector<uint8_t> EncodeAssignmentsFile(const InterruptWiring& w);
// On anything but Read the output is left as it was. Vectors are kept as stored (a
// direct load takes their low byte).
InterruptFileResult ParseResetSettingsFile(std::span<const uint8_t> bytes, StubResetValues& r);
InterruptFileResult ParseAssignmentsFile(std::span<const uint8_t> bytes, InterruptWiring& w);

// Reads a whole file, showing the reader's messages. `kind` picks the texts.
enum class InterruptFileKind { Assignments, ResetSettings };
bool ReadInterruptFile(Platform& host, InterruptFileKind kind, const std::string& path,
                       std::vector<uint8_t>& bytes);
// The "Problem reading ..." box of a file that fails its read or its checks.
void ReportInterruptFileProblem(Platform& host, InterruptFileKind kind, int errorNumber,
                                const std::string& description);

// The wrong-magic or cut-short message of a parse that did not read; true for Read.
bool ReportParseResult(Platform& host, InterruptFileKind kind, InterruptFileResult result);

// The main window's direct loads: extension test, whole-file read and check, then every
// value at once into the machine. False (after a message) changes nothing.
bool LoadAssignmentsDirect(Platform& host, InterruptTargets& live, const std::string& path);
bool LoadResetSettingsDirect(Platform& host, InterruptTargets& live, const std::string& path);

}  // namespace navo
