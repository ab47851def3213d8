#pragma once
// The disk report: what a failed disk command (or every command in disk debug mode) shows
// and asks. The caller fills a DiskReport, the model turns it into the texts and buttons
// of the window, and a DiskReportView shows them modally and gives the answer. The WD179x
// lines come from the floppy controller through WdReportSource.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "disks/image_file.h"
#include "disks/ndi_request.h"

namespace navo {

// Answers, taken from the caption of the pressed button.
enum ReportAnswers : int16_t {
    AnswerNone = 0,
    AnswerOk = 1,  // "Ok", "Continue"
    AnswerCancel = 2,
    AnswerStop = 3,  // "Abort", "Stop"
    AnswerRetry = 4,
    AnswerIgnore = 5,
    AnswerYes = 6,
    AnswerNo = 7,
};

// Button sets.
enum ReportButtonSets : int16_t { ButtonsOk = 0, ButtonsContinueStop = 1, ButtonsYesNoStop = 3 };
// Which request the drive and request lines describe.
enum ReportKinds : int16_t { ReportNdi = 0, ReportWd = 1 };

struct DiskReport {
    int16_t ButtonSet = ButtonsOk;
    int16_t ReportKind = ReportNdi;
    bool DebugReport = false;
    std::string ReportMessage;
    std::string ReportTitle;
    bool ShowFileInfo = false;
    bool ShowRequestInfo = false;
    bool ShowDriveInfo = false;
};

// The WD179x controller's registers as the report shows them.
class WdReportSource {
public:
    virtual ~WdReportSource() = default;
    virtual uint8_t WdCommandRegister() const = 0;
    virtual uint8_t WdStatusRegister() const = 0;
    virtual uint8_t WdSectorRegister() const = 0;
    virtual uint8_t WdSide() const = 0;
    virtual int WdCurrentDrive() const = 0;       // 1 to 16
    virtual uint8_t WdHeadPosition(int drive) const = 0;
};

// What the window shows: empty optionals are hidden lines.
struct DiskReportContent {
    std::string Caption;
    std::string Message;
    std::optional<std::string> DriveInfo;
    std::optional<std::string> RequestInfo;
    std::optional<std::string> FileInfo;
    std::optional<std::string> Question;
    std::optional<std::string> Comments;
    std::vector<std::string> Buttons;  // captions, left to right
};

struct DiskReportState {
    const NdiRequest& Request;
    const WdReportSource* Wd = nullptr;
    const HostError* Error = nullptr;
    bool DiskDebugMode = false;
    std::string ProfileName;
};

DiskReportContent BuildDiskReport(const DiskReport& report, const DiskReportState& state);
// The answer of a button caption (compared exactly); AnswerNone for any other caption.
int16_t ReportAnswerOfCaption(std::string_view caption);
// Left edge of button k (1-based) of n, centred in n equal columns of the inner width.
float ReportButtonLeft(int k, int n, float innerWidth, float buttonWidth);

// Shows a report modally and gives the answer.
class DiskReportView {
public:
    virtual ~DiskReportView() = default;
    virtual int16_t ShowDiskReport(const DiskReportContent& content) = 0;
};

// Without windows: the report's lines on standard error, answered "Continue" (or "Yes").
class StderrDiskReport : public DiskReportView {
public:
    int16_t ShowDiskReport(const DiskReportContent& content) override;
};

}  // namespace navo
