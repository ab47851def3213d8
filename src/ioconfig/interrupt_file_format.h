#pragma once
// The interrupt wiring files. Little-endian, 16-bit signed fields:
//   .irs (1028 bytes): magic 34BF2D6Fh, then per stub 0 to 63 its reset AckMode and reset
//        vector, then 192 pairs 0 and 255 for stubs the controller does not have.
//   .ida (146 bytes): magic 56AF3D5Ah, RX and TX stub of devices 0 to 15, 16 reserved
//        zeros, timers 0 to 14, one reserved zero, WD179x, NMI, NDI, TUART sense A and B,
//        Intellec controllers 0 and 1 (-1 none). The older magic 21AEC2E5h ends before
//        the Intellec entries (142 bytes); both controllers then have no stub.

#include <cstdint>
#include <span>
#include <vector>

#include "ioconfig/interrupt_fields.h"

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

}  // namespace navo
