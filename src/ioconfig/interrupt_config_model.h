#pragma once
// The interrupt configuration dialog without its window. Tab 1 holds a text box per
// interrupt source, tab 2 the reset AckMode and vector of each stub, tab 3 the live
// AckMode, vector and status letters of each stub. Every box keeps its text; its field
// rule gives its state. OK and Save check every box, ask about stubs shared by two
// sources, and apply in a fixed order; the status letters act on the live stub at once.

#include <array>
#include <functional>
#include <string>

#include "core/platform.h"
#include "ioconfig/interrupt_fields.h"
#include "ioconfig/interrupt_targets.h"

namespace navo {

// The tab 1 boxes, by index.
enum AssignmentBox : int {
    BoxRx0 = 0,                             // RX of devices 0 to 15
    BoxTx0 = BoxRx0 + kDeviceCount,         // TX of devices 0 to 15
    BoxTimer0 = BoxTx0 + kDeviceCount,      // timers 0 to 14
    BoxNmi = BoxTimer0 + kTsTimerCount,
    BoxWD,
    BoxNdi,
    BoxIntelFDC0,
    BoxIntelFDC1,
    BoxSensA,
    BoxSensB,
    kAssignmentBoxCount
};

enum InterruptTab : int { TabAssignments = 1, TabResetSettings = 2, TabCurrent = 3 };

class InterruptConfigModel {
public:
    explicit InterruptConfigModel(InterruptTargets live) : live_(live) {}

    std::array<std::string, kAssignmentBoxCount> Assignment;
    std::array<std::string, kInterruptStubCount> ResetAckMode, ResetVector;  // tab 2
    std::array<std::string, kInterruptStubCount> AckMode, Vector;            // tab 3
    std::array<std::string, kInterruptStubCount> Letters;                    // tab 3
    bool AllowChange = false;
    int Tab = TabAssignments;

    // Every box from the live values; Allow Change off.
    void Fill();
    FieldState AssignmentState(int box) const;
    FieldState ResetAckModeState(int stub) const { return AckModeFieldState(stub, ResetAckMode[stub]); }
    FieldState ResetVectorState(int stub) const { return VectorFieldState(ResetVector[stub], ResetAckMode[stub]); }
    FieldState AckModeState(int stub) const { return AckModeFieldState(stub, AckMode[stub]); }
    FieldState VectorState(int stub) const { return VectorFieldState(Vector[stub], AckMode[stub]); }

    void ReturnAssignmentsToDefaults();
    void ReturnResetSettingsToDefaults();
    void ToggleAllowChange() { AllowChange = !AllowChange; }
    // A click on a stub's letters: the next of the eight enable/pending/in-service states
    // into the live stub (only while Allow Change is on).
    void ClickLetters(int stub);

    // OK: check, then apply; false with the "Error in Input" box. Save: as OK, then the
    // reset values and the assignments into the settings store.
    bool Ok(Platform& host);
    bool Save(Platform& host);

    // The file menu. The loads fill the boxes (nothing reaches the machine); the saves
    // check their tab first, then ask `chooseFile` for a name ("" cancels).
    bool LoadAssignments(Platform& host, const std::string& path);
    bool LoadResetSettings(Platform& host, const std::string& path);
    bool SaveAssignmentsToFile(Platform& host, const std::function<std::string()>& chooseFile);
    bool SaveResetSettingsToFile(Platform& host, const std::function<std::string()>& chooseFile);

    // The boxes as numbers, as the writers and Apply read them.
    InterruptWiring BoxWiring() const;
    StubResetValues BoxResetValues() const;

private:
    bool ValidateAll(Platform& host, std::string& errorText);
    bool ValidateAssignments(Platform& host, std::string& errorText);
    bool ValidateResetSettings(std::string& errorText) const;
    bool ValidateCurrentSettings(std::string& errorText) const;
    bool AssignmentsOverlap() const;
    void ApplyControls();
    void SetWiringBoxes(const InterruptWiring& w);

    InterruptTargets live_;
};

// The caption of a stub's status letters: M, E, P, S for Masked, Enabled, Pending and
// InService.
std::string StubLetters(const InterruptStub& s);

}  // namespace navo
