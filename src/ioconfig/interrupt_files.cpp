/*
 * Brings interrupt files from disk to a caller or into the running machine. Each load passes
 * through stages (extension test, whole-file read, parse, and for the direct loads a value check),
 * and the first stage that fails ends it with false. The direct loads collect the values in a
 * local structure, so the machine is touched only after the last stage has passed. Callers of the
 * plain reads get unchecked numbers.
 */
#include "ioconfig/interrupt_files.h"

#include <filesystem>

#include "core/file_utils.h"
#include "core/host/binary_io.h"
#include "ioconfig/extension_check.h"
#include "ioconfig/ioconfig_texts.h"

namespace navo {

namespace t = iotexts;

// The kind picks both the first line of the text and the caption; the error number and description
// follow on the next line.
void ReportInterruptFileProblem(Platform& host, InterruptFileKind kind, int errorNumber,
                                const std::string& description) {
    const bool ida = kind == InterruptFileKind::Assignments;
    host.MessageBox(std::string(ida ? t::kProblemIda : t::kProblemIrs) + "\r\n" +
                        ErrorReportText(errorNumber, t::kSource, description),
                    ida ? t::kErrorReadingIda : t::kErrorReadingIrs, MsgButtons::Ok);
}

namespace {

bool ReadInterruptFile(Platform& host, InterruptFileKind kind, const std::string& path,
                       std::vector<uint8_t>& bytes) {
    std::string error;
    if (ReadWholeFile(path, bytes, error)) return true;
    ReportInterruptFileProblem(host, kind, t::kErrFile, error);
    return false;
}

// The wrong-magic or cut-short message of a parse that did not read; true for Read.
bool ReportParseResult(Platform& host, InterruptFileKind kind, InterruptFileResult result) {
    if (result == InterruptFileResult::Read) return true;
    if (result == InterruptFileResult::WrongMagic) {
        host.MessageBox(kind == InterruptFileKind::Assignments ? t::kNotIdaFile : t::kNotIrsFile, t::kErrorReadingFile,
                        MsgButtons::Ok);
    } else {
        // What remains is CutShort, shown as a read past the end of the file.
        ReportInterruptFileProblem(host, kind, t::kErrPastEnd, t::kPastEnd);
    }
    return false;
}

}  // namespace

bool ReadAssignmentsFile(Platform& host, const std::string& path, InterruptWiring& out) {
    const InterruptFileKind kind = InterruptFileKind::Assignments;
    if (!CheckExtensionOrRefuse(host, path, kIdaFileEndings)) return false;
    std::vector<uint8_t> bytes;
    if (!ReadInterruptFile(host, kind, path, bytes)) return false;
    // The parser assigns `out` only when it returns Read, so after any failure the caller's
    // structure is as it was.
    return ReportParseResult(host, kind, ParseAssignmentsFile(bytes, out));
}

bool ReadResetSettingsFile(Platform& host, const std::string& path, StubResetValues& out) {
    const InterruptFileKind kind = InterruptFileKind::ResetSettings;
    if (!CheckExtensionOrRefuse(host, path, kIrsFileEndings)) return false;
    std::vector<uint8_t> bytes;
    if (!ReadInterruptFile(host, kind, path, bytes)) return false;
    return ReportParseResult(host, kind, ParseResetSettingsFile(bytes, out));
}

bool LoadAssignmentsDirect(Platform& host, InterruptTargets& live, const std::string& path) {
    InterruptWiring w;
    if (!ReadAssignmentsFile(host, path, w)) return false;
    // A well-formed file can still hold any 16-bit number, so the values are checked before they
    // become live stub numbers.
    if (const std::string problem = CheckInterruptWiring(w); !problem.empty()) {
        ReportInterruptFileProblem(host, InterruptFileKind::Assignments, t::kErrBadValue, std::string(t::kBadValue) + ": " + problem);
        return false;
    }
    live.ApplyWiring(w);
    return true;
}

bool LoadResetSettingsDirect(Platform& host, InterruptTargets& live, const std::string& path) {
    StubResetValues r;
    if (!ReadResetSettingsFile(host, path, r)) return false;
    // All stubs are checked before the loop below starts, so a bad value in stub 63 cannot leave
    // stubs 0 to 62 already changed.
    if (const std::string problem = CheckStubResetValues(r); !problem.empty()) {
        ReportInterruptFileProblem(host, InterruptFileKind::ResetSettings, t::kErrBadValue, std::string(t::kBadValue) + ": " + problem);
        return false;
    }
    // The values act at once and survive the next reset; the status flags stay.
    for (int s = 0; s < kInterruptStubCount; ++s) {
        InterruptStub& stub = live.M.Ints.InterruptStubs[s];
        stub.AckModeResetValue = r.AckMode[s];
        live.M.Ints.SetAckMode(s, r.AckMode[s]);
        // The current and the reset vector both get the low byte, so 0142h is stored as 42h. This
        // can only shorten the vector of an unchained stub, since a chained one has already been
        // checked to be a stub number.
        stub.Vector = stub.VectorResetValue = static_cast<uint8_t>(r.Vector[s] & 0xFF);
    }
    return true;
}

}  // namespace navo
