/*
 * Moves interrupt settings between text boxes, the live machine and definition files. Fill and the
 * load commands write the boxes; the validators judge their text, and BoxWiring and BoxResetValues
 * turn checked text into numbers for ApplyControls and the file writers. Edits therefore wait in
 * the boxes until Ok or Save, except for ClickLetters, which changes the live stub directly.
 * Validation has to come before conversion, since the conversions report no errors.
 */
#include "ioconfig/interrupt_config_model.h"

#include "core/file_utils.h"
#include "core/host/binary_io.h"
#include "core/util/number_format.h"
#include "core/util/number_parse.h"
#include "iobus/io_settings.h"
#include "ioconfig/extension_check.h"
#include "ioconfig/interrupt_files.h"
#include "ioconfig/ioconfig_texts.h"

namespace navo {

namespace t = iotexts;

// The letters keep a fixed order: a stub that is enabled and in service gives ES, and one with no
// state set gives an empty caption.
std::string StubLetters(const InterruptStub& s) {
    std::string letters;
    if (s.Masked()) letters += 'M';
    if (s.Enabled()) letters += 'E';
    if (s.Pending()) letters += 'P';
    if (s.InService) letters += 'S';
    return letters;
}

// Leaves the two Sens boxes to the caller, because Fill formats them with StubText and the
// defaults and loads with HexByte0x.
void InterruptConfigModel::SetWiringBoxes(const InterruptWiring& w) {
    for (int n = 0; n < kDeviceCount; ++n) {
        Assignment[BoxTx0 + n] = HexByte0x(w.Tx[n]);
        Assignment[BoxRx0 + n] = HexByte0x(w.Rx[n]);
    }
    for (int n = 0; n < kTsTimerCount; ++n) Assignment[BoxTimer0 + n] = HexByte0x(w.Timer[n]);
    Assignment[BoxWD] = HexByte0x(w.WD);
    Assignment[BoxNmi] = HexByte0x(w.Nmi);
    Assignment[BoxNdi] = HexByte0x(w.Ndi);
    Assignment[BoxIntelFDC0] = StubText(w.IntelFDC0);
    Assignment[BoxIntelFDC1] = StubText(w.IntelFDC1);
}

void InterruptConfigModel::Fill() {
    for (int s = 0; s < kInterruptStubCount; ++s) {
        const InterruptStub& stub = live_.M.Ints.InterruptStubs[s];
        Vector[s] = HexByte(stub.Vector);
        AckMode[s] = std::to_string(stub.AckMode());
        Letters[s] = StubLetters(stub);
        ResetVector[s] = HexByte(stub.VectorResetValue);
        ResetAckMode[s] = std::to_string(stub.AckModeResetValue);
    }
    const InterruptWiring w = live_.ReadWiring();
    SetWiringBoxes(w);
    Assignment[BoxSensA] = StubText(w.SensA);
    Assignment[BoxSensB] = StubText(w.SensB);
    // A refill locks the live settings again, so OK leaves the current vectors and modes alone
    // until the user turns the change on.
    AllowChange = false;
}

// Only the two Intellec boxes may stand for no stub; the others must name one.
FieldState InterruptConfigModel::AssignmentState(int box) const {
    const bool intellec = box == BoxIntelFDC0 || box == BoxIntelFDC1;
    return intellec ? StubOrNoneFieldState(Assignment[box]) : StubFieldState(Assignment[box]);
}

// Replaces box text only; the machine keeps its wiring until OK or Save.
void InterruptConfigModel::ReturnAssignmentsToDefaults() {
    const InterruptWiring w = DefaultInterruptWiring();
    SetWiringBoxes(w);
    Assignment[BoxSensA] = HexByte0x(w.SensA);
    Assignment[BoxSensB] = HexByte0x(w.SensB);
    Tab = TabAssignments;
}

void InterruptConfigModel::ReturnResetSettingsToDefaults() {
    const StubResetValues r = DefaultStubResetValues();
    for (int s = 0; s < kInterruptStubCount; ++s) {
        ResetAckMode[s] = std::to_string(r.AckMode[s]);
        ResetVector[s] = HexByte(r.Vector[s]);
    }
    Tab = TabResetSettings;
}

void InterruptConfigModel::ClickLetters(int stub) {
    if (!AllowChange || !IsValidStub(stub)) return;
    InterruptController& ic = live_.M.Ints;
    InterruptStub& s = ic.InterruptStubs[stub];
    // Packs the three states into a number, enable 4, pending 2 and in service 1, and adds one. A
    // stub that is only enabled goes from 4 to 5, enabled and in service; 7 wraps to 0.
    const int next = ((s.Enabled() ? 4 : 0) + (s.Pending() ? 2 : 0) + (s.InService ? 1 : 0) + 1) % 8;
    SetInterruptEnable(ic, stub, (next & 4) != 0);
    ic.SetPending(stub, (next & 2) != 0);  // a request poked here interrupts like any other
    s.InService = (next & 1) != 0;
    // Built from the stub and not from next, so the caption shows what the controller actually
    // took.
    Letters[stub] = std::string(s.Enabled() ? "E" : "") + (s.Pending() ? "P" : "") + (s.InService ? "S" : "");
}

// Values that are not a stub number are left out of the count, which also keeps the index inside
// the array. Two boxes naming stub 5 bring its count to 2 and end the search.
bool InterruptConfigModel::AssignmentsOverlap() const {
    std::array<int, kInterruptStubCount> count{};
    for (const std::string& text : Assignment) {
        const int32_t v = ParseNumberText(text);
        if (IsValidStub(v) && ++count[v] > 1) return true;
    }
    return false;
}

// Stops at the first box out of range, so the overlap question comes up only when all boxes are
// valid. Sharing a stub is allowed if the user answers Yes; any other answer counts as an error.
bool InterruptConfigModel::ValidateAssignments(Platform& host, std::string& errorText) {
    for (int b = 0; b < kAssignmentBoxCount; ++b) {
        if (!IsValidField(AssignmentState(b))) {
            errorText += std::string(t::kAssignmentsRange) + "63" + " (" + HexByte0x(63) + " ) )";
            return false;
        }
    }
    if (!AssignmentsOverlap()) return true;
    if (host.MessageBox(t::kOverlapQuestion, t::kOverlapTitle, MsgButtons::YesNo, MsgIcon::Question) ==
        MsgResult::Yes)
        return true;
    errorText += t::kOverlapRefused;
    return false;
}

bool InterruptConfigModel::ValidateResetSettings(std::string& errorText) const {
    // Two flags are kept so that a bad vector and a bad mode each add their own line, once,
    // however many stubs are wrong.
    bool vectors = true, modes = true;
    for (int s = 0; s < kInterruptStubCount; ++s) {
        vectors = vectors && IsValidField(ResetVectorState(s));
        modes = modes && IsValidField(ResetAckModeState(s));
    }
    if (!vectors) errorText += std::string("\r\n\r\n") + t::kResetTab + t::kVectorLine;
    if (!modes) errorText += std::string("\r\n\r\n") + t::kResetTab + t::kAckModeLine;
    return vectors && modes;
}

// Checks these boxes even while AllowChange is off, so OK needs them valid although ApplyControls
// would not use them.
bool InterruptConfigModel::ValidateCurrentSettings(std::string& errorText) const {
    bool vectors = true, modes = true;
    for (int s = 0; s < kInterruptStubCount; ++s) {
        vectors = vectors && IsValidField(VectorState(s));
        modes = modes && IsValidField(AckModeState(s));
    }
    if (!vectors) errorText += std::string("\r\n\r\n") + t::kCurrentTab + t::kVectorLine;
    if (!modes) errorText += std::string("\r\n\r\n") + t::kCurrentTab + t::kAckModeLine;
    return vectors && modes;
}

bool InterruptConfigModel::ValidateAll(Platform& host, std::string& errorText) {
    // The three checks append to the text, so anything left in it would show up again.
    errorText.clear();
    // Each check runs into its own variable before they are combined. Joining the calls with &&
    // would stop at the first failure and hide the errors of the other tabs.
    const bool a = ValidateAssignments(host, errorText);
    const bool r = ValidateResetSettings(errorText);
    const bool c = ValidateCurrentSettings(errorText);
    return a && r && c;
}

InterruptWiring InterruptConfigModel::BoxWiring() const {
    InterruptWiring w;
    for (int n = 0; n < kDeviceCount; ++n) {
        w.Rx[n] = StubBoxValue(Assignment[BoxRx0 + n]);
        w.Tx[n] = StubBoxValue(Assignment[BoxTx0 + n]);
    }
    for (int n = 0; n < kTsTimerCount; ++n) w.Timer[n] = StubBoxValue(Assignment[BoxTimer0 + n]);
    w.Nmi = StubBoxValue(Assignment[BoxNmi]);
    w.WD = StubBoxValue(Assignment[BoxWD]);
    w.Ndi = StubBoxValue(Assignment[BoxNdi]);
    w.IntelFDC0 = StubBoxValue(Assignment[BoxIntelFDC0]);
    w.IntelFDC1 = StubBoxValue(Assignment[BoxIntelFDC1]);
    w.SensA = StubBoxValue(Assignment[BoxSensA]);
    w.SensB = StubBoxValue(Assignment[BoxSensB]);
    return w;
}

// Modes are read as plain numbers and vectors as hexadecimal, so 10 in a vector box means 16. The
// text must have passed ValidateResetSettings.
StubResetValues InterruptConfigModel::BoxResetValues() const {
    StubResetValues r;
    for (int s = 0; s < kInterruptStubCount; ++s) {
        r.AckMode[s] = static_cast<int16_t>(ParseNumberText(ResetAckMode[s]));
        r.Vector[s] = static_cast<int16_t>(HexTextToValue(ResetVector[s], 2));
    }
    return r;
}

void InterruptConfigModel::ApplyControls() {
    const StubResetValues r = BoxResetValues();
    for (int s = 0; s < kInterruptStubCount; ++s) {
        InterruptStub& stub = live_.M.Ints.InterruptStubs[s];
        stub.VectorResetValue = static_cast<uint8_t>(r.Vector[s]);
        stub.AckModeResetValue = r.AckMode[s];
        // Reset values are stored in any case, but the running vector and mode change only with
        // permission.
        if (AllowChange) {
            stub.Vector = static_cast<uint8_t>(HexTextToValue(Vector[s], 2));
            live_.M.Ints.SetAckMode(s, static_cast<int16_t>(ParseNumberText(AckMode[s])));
        }
    }
    // The wiring follows after all stubs are updated and does not depend on AllowChange.
    live_.ApplyWiring(BoxWiring());
}

// All or nothing: one invalid box on any tab leaves the machine unchanged, and the collected
// errors appear in a single message.
bool InterruptConfigModel::Ok(Platform& host) {
    std::string errorText;
    if (!ValidateAll(host, errorText)) {
        host.MessageBox(errorText, t::kErrorInInput, MsgButtons::Ok);
        return false;
    }
    ApplyControls();
    return true;
}

bool InterruptConfigModel::Save(Platform& host) {
    // The save calls below read the machine and not the boxes, so the boxes must be applied first.
    // A failed check stores nothing.
    if (!Ok(host)) return false;
    SaveInterruptResetSettings(live_.M);
    SaveInterruptAssignments(live_.M, live_.Io);
    return true;
}

bool InterruptConfigModel::LoadAssignments(Platform& host, const std::string& path) {
    InterruptWiring w;
    // Reads into a local value, so a failed read leaves the boxes and the selected tab as they
    // were.
    if (!ReadAssignmentsFile(host, path, w)) return false;
    SetWiringBoxes(w);
    Assignment[BoxSensA] = HexByte0x(w.SensA);
    Assignment[BoxSensB] = HexByte0x(w.SensB);
    Tab = TabAssignments;
    return true;
}

bool InterruptConfigModel::LoadResetSettings(Platform& host, const std::string& path) {
    StubResetValues r;
    // As with the assignments, the boxes are touched only after the whole read has succeeded.
    if (!ReadResetSettingsFile(host, path, r)) return false;
    for (int s = 0; s < kInterruptStubCount; ++s) {
        ResetAckMode[s] = std::to_string(r.AckMode[s]);
        ResetVector[s] = HexByte(r.Vector[s]);
    }
    Tab = TabResetSettings;
    return true;
}

namespace {

// Gives false after showing the write error under the caller's title, so callers can return its
// result directly.
bool WriteChecked(Platform& host, const std::string& path, const std::vector<uint8_t>& bytes, const char* title) {
    std::string error;
    if (WriteFileReplacing(path, bytes, error)) return true;
    host.MessageBox(ErrorReportText(t::kErrFile, t::kSource, error), title, MsgButtons::Ok);
    return false;
}

}  // namespace

bool InterruptConfigModel::SaveAssignmentsToFile(Platform& host, const std::function<std::string()>& chooseFile) {
    std::string errorText;
    const bool valid = ValidateAssignments(host, errorText);
    // Selected before the result is tested, so the user sees the boxes that an error message is
    // about.
    Tab = TabAssignments;
    if (!valid) {
        host.MessageBox(errorText, t::kErrorInInput, MsgButtons::Ok);
        return false;
    }
    const std::string path = chooseFile();
    // A cancelled choice ends silently, while a wrong ending has already shown its own warning.
    if (path.empty() || !CheckExtensionOrRefuse(host, path, kIdaFileEndings)) return false;
    // Writes the boxes and not the live wiring, so edits that were never applied reach the file
    // and the machine stays unchanged.
    return WriteChecked(host, path, EncodeAssignmentsFile(BoxWiring()), t::kErrorSavingIda);
}

bool InterruptConfigModel::SaveResetSettingsToFile(Platform& host, const std::function<std::string()>& chooseFile) {
    std::string errorText;
    // Only this tab has to be valid; errors on the other two do not prevent the save.
    const bool valid = ValidateResetSettings(errorText);
    Tab = TabResetSettings;
    if (!valid) {
        host.MessageBox(errorText, t::kErrorInInput, MsgButtons::Ok);
        return false;
    }
    const std::string path = chooseFile();
    if (path.empty() || !CheckExtensionOrRefuse(host, path, kIrsFileEndings)) return false;
    return WriteChecked(host, path, EncodeResetSettingsFile(BoxResetValues()), t::kErrorSavingIrs);
}

}  // namespace navo
