#include "ioconfig/interrupt_files.h"

#include <filesystem>

#include "core/file_utils.h"
#include "core/util/binary_io.h"
#include "ioconfig/extension_check.h"
#include "ioconfig/ioconfig_texts.h"

namespace navo {

namespace t = iotexts;

std::vector<uint8_t> EncodeResetSettingsFile(const StubResetValues& r) {
    ByteWriter w;
    w.U32(kResetSettingsMagic);
    for (int s = 0; s < kInterruptStubCount; ++s) {
        w.I16(r.AckMode[s]);
        w.I16(r.Vector[s]);
    }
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
    if (r.U32() != kResetSettingsMagic || !r.Ok()) return InterruptFileResult::WrongMagic;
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

void ReportInterruptFileProblem(Platform& host, InterruptFileKind kind, int errorNumber,
                                const std::string& description) {
    const bool ida = kind == InterruptFileKind::Assignments;
    host.MessageBox(std::string(ida ? t::kProblemIda : t::kProblemIrs) + "\r\n" +
                        ErrorReportText(errorNumber, t::kSource, description),
                    ida ? t::kErrorReadingIda : t::kErrorReadingIrs, MsgButtons::Ok);
}

bool ReadInterruptFile(Platform& host, InterruptFileKind kind, const std::string& path,
                       std::vector<uint8_t>& bytes) {
    std::string error;
    if (ReadWholeFile(path, bytes, error)) return true;
    ReportInterruptFileProblem(host, kind, t::kErrFile, error);
    return false;
}

bool ReportParseResult(Platform& host, InterruptFileKind kind, InterruptFileResult result) {
    if (result == InterruptFileResult::Read) return true;
    if (result == InterruptFileResult::WrongMagic) {
        host.MessageBox(kind == InterruptFileKind::Assignments ? t::kNotIdaFile : t::kNotIrsFile, t::kErrorReadingFile,
                        MsgButtons::Ok);
    } else {
        ReportInterruptFileProblem(host, kind, t::kErrPastEnd, t::kPastEnd);
    }
    return false;
}

bool LoadAssignmentsDirect(Platform& host, InterruptTargets& live, const std::string& path) {
    const InterruptFileKind kind = InterruptFileKind::Assignments;
    if (!CheckExtensionOrRefuse(host, path, ".ida", t::kMustBeIda)) return false;
    std::vector<uint8_t> bytes;
    if (!ReadInterruptFile(host, kind, path, bytes)) return false;
    InterruptWiring w;
    if (!ReportParseResult(host, kind, ParseAssignmentsFile(bytes, w))) return false;
    if (const std::string problem = CheckInterruptWiring(w); !problem.empty()) {
        ReportInterruptFileProblem(host, kind, t::kErrBadValue, std::string(t::kBadValue) + ": " + problem);
        return false;
    }
    live.ApplyWiring(w);
    return true;
}

bool LoadResetSettingsDirect(Platform& host, InterruptTargets& live, const std::string& path) {
    const InterruptFileKind kind = InterruptFileKind::ResetSettings;
    if (!CheckExtensionOrRefuse(host, path, ".irs", t::kMustBeIrs)) return false;
    std::vector<uint8_t> bytes;
    if (!ReadInterruptFile(host, kind, path, bytes)) return false;
    StubResetValues r;
    if (!ReportParseResult(host, kind, ParseResetSettingsFile(bytes, r))) return false;
    if (const std::string problem = CheckStubResetValues(r); !problem.empty()) {
        ReportInterruptFileProblem(host, kind, t::kErrBadValue, std::string(t::kBadValue) + ": " + problem);
        return false;
    }
    // The values act at once and survive the next reset; the status flags stay.
    for (int s = 0; s < kInterruptStubCount; ++s) {
        InterruptStub& stub = live.M.Ints.InterruptStubs[s];
        stub.AckMode = stub.AckModeResetValue = r.AckMode[s];
        stub.Vector = stub.VectorResetValue = static_cast<uint8_t>(r.Vector[s] & 0xFF);
    }
    return true;
}

}  // namespace navo
