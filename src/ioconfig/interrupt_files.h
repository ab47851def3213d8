#pragma once
// Reading and writing the interrupt wiring files (interrupt_file_format.h) with the
// program's messages. The direct loads put a file into the machine only when the whole
// file passes the field rules; a file that fails changes nothing.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/platform.h"
#include "ioconfig/interrupt_fields.h"
#include "ioconfig/interrupt_file_format.h"
#include "ioconfig/interrupt_targets.h"

namespace navo {

enum class InterruptFileKind { Assignments, ResetSettings };
// The "Problem reading ..." box of a file that fails its read or its checks.
void ReportInterruptFileProblem(Platform& host, InterruptFileKind kind, int errorNumber,
                                const std::string& description);

// Extension test, whole-file read and parse; false after the failure's message. The
// values are not checked against the field rules here.
bool ReadAssignmentsFile(Platform& host, const std::string& path, InterruptWiring& out);
bool ReadResetSettingsFile(Platform& host, const std::string& path, StubResetValues& out);

// The main window's direct loads: extension test, whole-file read and check, then every
// value at once into the machine. False (after a message) changes nothing.
bool LoadAssignmentsDirect(Platform& host, InterruptTargets& live, const std::string& path);
bool LoadResetSettingsDirect(Platform& host, InterruptTargets& live, const std::string& path);

}  // namespace navo
