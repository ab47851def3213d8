#pragma once
// The codes of the disk side: drive kinds and clocks, densities, the result byte and the
// status bits of the native disk interface (NDI), and its command bits.

#include <cstdint>

namespace navo {

// A zone's drive kind or data clock, and what a request names (0 = any).
enum DiskKind : uint8_t {
    KindDontCare = 0,
    KindHard = 1,
    Kind8Inch = 2,
    Kind5Inch = 3,
    Kind3Inch = 4,
    Kind125kHz = 5,
    Kind250kHz = 6,
    Kind300kHz = 7,
    Kind500kHz = 8,
    Kind1000kHz = 9,
    Kind2000kHz = 10,
    KindCustomA = 11,
    KindCustomB = 12,
};

// A zone's recording density, and what a request names (0 = any).
enum DiskDensity : uint8_t { DensityDontCare = 0, DensitySingleFM = 1, DensityDoubleMFM = 2 };

// Status0: the result of the last command.
enum NdiResult : uint8_t {
    NdiOk = 0,
    NdiReadError = 1,
    NdiWriteError = 2,
    NdiIllegalDrive = 3,
    NdiIllegalTrack = 4,
    NdiIllegalSector = 5,
    NdiSeekError = 6,
    NdiIllegalCommand = 7,
    NdiIllegalConfiguration = 8,
    NdiIllegalSectorSizes = 9,
};

// Status1 bits.
inline constexpr uint8_t kStatus1RecordNotFound = 0x10;
inline constexpr uint8_t kStatus1WriteFault = 0x20;
inline constexpr uint8_t kStatus1WriteProtected = 0x40;
inline constexpr uint8_t kStatus1NotReady = 0x80;
// Status2 bits.
inline constexpr uint8_t kStatus2SectorNotFound = 0x01;
inline constexpr uint8_t kStatus2HeadRange = 0x02;
inline constexpr uint8_t kStatus2CylinderRange = 0x04;
inline constexpr uint8_t kStatus2TrackRange = 0x08;
inline constexpr uint8_t kStatus2ClockMismatch = 0x10;
inline constexpr uint8_t kStatus2DensityMismatch = 0x20;
// Status3 bits: the disk definition errors.
inline constexpr uint8_t kStatus3PhysicalSize = 0x02;
inline constexpr uint8_t kStatus3LogicalSize = 0x04;
inline constexpr uint8_t kStatus3DiskSize = 0x10;
inline constexpr uint8_t kStatus3SystemTracks = 0x20;
inline constexpr uint8_t kStatus3HeadsModulo = 0x40;
inline constexpr uint8_t kStatus3TrackCount = 0x80;

// Command byte bits.
inline constexpr uint8_t kCommandRead = 0x01;
inline constexpr uint8_t kCommandWrite = 0x02;
inline constexpr uint8_t kCommandLogin = 0x04;
inline constexpr uint8_t kCommandInterrupt = 0x08;
inline constexpr uint8_t kCommandReadFixedBank = 0x10;
inline constexpr uint8_t kCommandWriteFixedBank = 0x20;
inline constexpr uint8_t kCommandFixedBank = 0x40;
inline constexpr uint8_t kCommandChs = 0x80;

// What a command byte asks for.
enum class NdiOperation : uint8_t { CheckOnly, Read, Write, Login, ReadFixedBank, WriteFixedBank, NoOperation, Illegal };

constexpr NdiOperation OperationOfCommand(uint8_t command) {
    switch (command) {
        case 0: case 128: return NdiOperation::CheckOnly;
        case 1: case 9: case 129: case 137: return NdiOperation::Read;
        case 2: case 10: case 130: case 138: return NdiOperation::Write;
        case 4: return NdiOperation::Login;
        case 16: case 24: case 65: case 73: case 144: case 152: case 193: case 201:
            return NdiOperation::ReadFixedBank;
        case 32: case 40: case 66: case 74: case 160: case 168: case 194: case 202:
            return NdiOperation::WriteFixedBank;
        case 127: case 255: return NdiOperation::NoOperation;
        default: return NdiOperation::Illegal;
    }
}

// Drive table indexes.
inline constexpr int kTemplateDrive = 0;
inline constexpr int kFirstDrive = 1;
inline constexpr int kLastDrive = 16;
inline constexpr int kDownloadFile = 17;
inline constexpr int kUploadFile = 18;
inline constexpr int kDriveTableSize = 19;

// Sector size codes: 128 << code for codes 0 to 7; any other size is -1, any other code 0.
constexpr int SectorSizeCode(int64_t bytes) {
    for (int code = 0; code < 8; ++code)
        if ((int64_t{128} << code) == bytes) return code;
    return -1;
}
constexpr int32_t SectorSizeFromCode(int code) { return code >= 0 && code < 8 ? 128 << code : 0; }

}  // namespace navo
