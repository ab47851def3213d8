/*
 * Converts the wiring and the reset values to and from their fixed binary layouts. The order of
 * the writer and reader calls is the format, so a change in an encoder needs the same change in
 * its parser. The parsers test magic and length first, fill a local structure and assign the
 * output last. They do not check the range of the values.
 */
#include "ioconfig/interrupt_file_format.h"

#include "core/host/binary_io.h"

namespace navo {

std::vector<uint8_t> EncodeResetSettingsFile(const StubResetValues& r) {
    ByteWriter w;
    w.U32(kResetSettingsMagic);
    for (int s = 0; s < kInterruptStubCount; ++s) {
        w.I16(r.AckMode[s]);
        w.I16(r.Vector[s]);
    }
    // 64 real pairs and 192 filler pairs of 4 bytes, plus the magic, give the 1028 bytes that the
    // parser demands.
    for (int k = 0; k < 256 - kInterruptStubCount; ++k) {
        w.I16(0);
        w.I16(255);
    }
    return w.Data();
}

std::vector<uint8_t> EncodeAssignmentsFile(const InterruptWiring& a) {
    ByteWriter w;
    w.U32(kAssignmentsMagic);
    for (int n = 0; n < kDeviceCount; ++n) {
        w.I16(a.Rx[n]);
        w.I16(a.Tx[n]);
    }
    for (int k = 0; k < 16; ++k) w.I16(0);
    for (int n = 0; n < kTsTimerCount; ++n) w.I16(a.Timer[n]);
    w.I16(0);
    for (int16_t v : {a.WD, a.Nmi, a.Ndi, a.SensA, a.SensB, a.IntelFDC0, a.IntelFDC1}) w.I16(v);
    return w.Data();
}

InterruptFileResult ParseResetSettingsFile(std::span<const uint8_t> bytes, StubResetValues& out) {
    ByteReader r(bytes);
    // Input too short to hold a magic is also reported as WrongMagic, not as CutShort.
    if (r.U32() != kResetSettingsMagic || !r.Ok()) return InterruptFileResult::WrongMagic;
    // Only a minimum: extra bytes at the end are ignored, and the filler pairs must be present but
    // are not read.
    if (bytes.size() < kResetSettingsFileSize) return InterruptFileResult::CutShort;
    StubResetValues v;
    for (int s = 0; s < kInterruptStubCount; ++s) {
        v.AckMode[s] = r.I16();
        v.Vector[s] = r.I16();
    }
    out = v;
    return InterruptFileResult::Read;
}

InterruptFileResult ParseAssignmentsFile(std::span<const uint8_t> bytes, InterruptWiring& out) {
    ByteReader r(bytes);
    const uint32_t magic = r.U32();
    if (!r.Ok() || (magic != kAssignmentsMagic && magic != kOldAssignmentsMagic)) return InterruptFileResult::WrongMagic;
    if (bytes.size() < (magic == kAssignmentsMagic ? kAssignmentsFileSize : kOldAssignmentsFileSize))
        return InterruptFileResult::CutShort;
    InterruptWiring w = DefaultInterruptWiring();
    for (int n = 0; n < kDeviceCount; ++n) {
        w.Rx[n] = r.I16();
        w.Tx[n] = r.I16();
    }
    // Skips the 16 reserved 16-bit fields so that the timers are read from the right place.
    r.Bytes(32);
    for (int n = 0; n < kTsTimerCount; ++n) w.Timer[n] = r.I16();
    r.I16();
    w.WD = r.I16();
    w.Nmi = r.I16();
    w.Ndi = r.I16();
    w.SensA = r.I16();
    w.SensB = r.I16();
    w.IntelFDC0 = magic == kAssignmentsMagic ? r.I16() : int16_t{-1};
    w.IntelFDC1 = magic == kAssignmentsMagic ? r.I16() : int16_t{-1};
    out = w;
    return InterruptFileResult::Read;
}

}  // namespace navo
