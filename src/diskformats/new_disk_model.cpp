/*
 * Keeps the state behind the image dialog and writes the image itself. Typed text goes through
 * SetText, which stores the parsed number and leaves its verdict in the box's text colour; the two
 * create clicks look at those colours before RunWriter asks for a path and starts a writer.
 * WritingImage is the shared switch: RunWriter raises it, both writers loop only while it is up,
 * and ClickCancel, reached during the yield in Tick, lowers it. Finish reads it last to choose
 * between discarding and committing the output.
 */
#include "diskformats/new_disk_model.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/file_utils.h"
#include "core/util/number_parse.h"
#include "core/util/text_box_check.h"
#include "diskformats/disk_format_texts.h"
#include "diskformats/imd_image.h"
#include "core/host/replacing_file.h"

namespace navo {
namespace {

namespace t = format_texts;

constexpr std::string_view kSection = "NewDisk";
// The sources the failure reports name.
constexpr std::string_view kRawSource = "WriteRawImage";
constexpr std::string_view kImdSource = "WriteIMDImage";
constexpr int32_t kRecord = 128;
// A multiple of kRecord: the largest image is exactly 4194304 records, and both the byte and the
// record count fit int32_t.
constexpr int32_t kMaxImageSize = 0x20000000;  // 512 MiB
// Records per block of the raw writer: 256 KiB, a few hundred microseconds of writing.
constexpr int32_t kRecordsPerBlock = 2048;

void Apply(ControlState& box, const TextBoxCheck& check) {
    box.ForeColour = check.ForeColour;
    // A check that brings no background colour leaves the box's present one alone.
    if (check.BackColour) box.BackColour = *check.BackColour;
}

}  // namespace

NewDiskModel::NewDiskModel(DriveTable& drives, DrivePropsModel& props, DrivePropsPresenter& presenter,
                           Platform& host, FileNameService* files)
    : drives_(drives), props_(props), presenter_(presenter), host_(host), files_(files) {
    for (ControlState& b : boxes_) b.BackColour = kColourWhite;
}

DialogPlacement NewDiskModel::Load() {
    DialogPlacement placement;
    ReadSection(host_, kSection, DialogPlacementFields(placement), kDialogPosition);
    // Whatever window state was stored, the dialog opens in state 0.
    placement.WindowState = 0;
    closed_ = false;
    WritingImage = false;
    createEnabled_ = true;
    progress_ = 0;
    for (ControlState& b : boxes_) {
        // This also empties Text, so a default left in the box from the last time does not hit the
        // unchanged-text exit of SetText and is parsed and coloured again.
        b = ControlState{};
        b.BackColour = kColourWhite;
    }
    SetText(DiskSizeBox, t::kDefaultDiskSize);
    SetText(FillByteBox, t::kDefaultFillByte);
    lblCount_.clear();
    return placement;
}

void NewDiskModel::Unload(const DialogPlacement& placement) {
    // An absent state counts as 0; a placement in another state is not stored, so the earlier
    // stored position stays.
    if (placement.WindowState.value_or(0) != 0) return;
    WriteSection(host_, kSection, DialogPlacementFields(placement), kDialogPosition);
}

void NewDiskModel::SetText(Box b, std::string_view text) {
    ControlState& box = boxes_[b];
    if (box.Text == text) return;
    box.Text = std::string(text);
    if (b == DiskSizeBox) {
        ImageSize = ParseNumberText(box.Text);
        lblDiskSize_ = std::to_string(ImageSize);
        // The lower bound is needed besides the remainder, because 0 and -128 also divide evenly.
        // 1000 fails with 104 left over; 1474560 passes as 11520 records.
        const bool valid = ImageSize % kRecord == 0 && ImageSize >= kRecord && ImageSize <= kMaxImageSize;
        Apply(box, MarkTextBoxError(box.Text, valid));
    } else {
        FillValue = ParseNumberText(box.Text);
        lblFillByte_ = std::to_string(FillValue);
        Apply(box, CheckTextBoxRange(box.Text, 0, 255, 0, 0x7FFFFFFF));
    }
}

bool NewDiskModel::CheckRawInputs(std::string& message) const {
    message.clear();
    // The colour set by SetText is the verdict, so the number is not judged again. Both boxes are
    // looked at, and one message can carry both complaints.
    if (boxes_[DiskSizeBox].ForeColour != kColourBlack) message += std::string(t::kBadDiskSize) + std::string(t::kCrLf);
    if (boxes_[FillByteBox].ForeColour != kColourBlack) message += std::string(t::kBadFillByte) + std::string(t::kCrLf);
    return message.empty();
}

bool NewDiskModel::CheckIMDInputs(std::string& message) const {
    message = CheckIMDTemplate(drives_[kTemplateDrive]);
    // The fill byte of every sector must be one.
    if (boxes_[FillByteBox].ForeColour != kColourBlack) message += std::string(t::kBadFillByte) + std::string(t::kCrLf);
    return message.empty();
}

void NewDiskModel::ClickDiskSize() {
    props_.DriveIndex = kTemplateDrive;
    presenter_.ShowDriveProps(props_);
    if (props_.DriveDialogResult == -1) return;
    // Set directly too, because SetText returns without parsing when the box already shows this
    // text.
    ImageSize = props_.NewDiskSize;
    SetText(DiskSizeBox, std::to_string(ImageSize));
}

std::string NewDiskModel::ChooseImagePath() {
    return files_ != nullptr ? files_->GetFileName("", "SaveAs", "img", "Default") : std::string();
}

void NewDiskModel::ClickCreateRaw() {
    std::string message;
    if (!CheckRawInputs(message)) {
        host_.MessageBox(message, t::kErrorInInput, MsgButtons::Ok);
        return;
    }
    RunWriter(false);
}

void NewDiskModel::ClickCreateIMD() {
    std::string message;
    if (!CheckIMDInputs(message)) {
        host_.MessageBox(message, t::kErrorInInput, MsgButtons::Ok);
        return;
    }
    RunWriter(true);
}

void NewDiskModel::RunWriter(bool imd) {
    NewImagePath = ChooseImagePath();
    // No path, which is also what a missing file service gives, ends the click before the writing
    // flag or the create buttons change.
    if (NewImagePath.empty()) return;
    // Must be raised before the writer starts: with it down the writer's loop does not run and
    // Finish discards the file.
    WritingImage = true;
    createEnabled_ = false;
    const bool done = imd ? WriteIMDImage() : WriteRawImage(ImageSize / kRecord);
    createEnabled_ = true;
    WritingImage = false;
    if (done) closed_ = true;
}

void NewDiskModel::ClickCancel() {
    if (!WritingImage) {
        closed_ = true;
        return;
    }
    // closed_ stays false on this path; the writer notices the lowered flag once the yield
    // returns.
    WritingImage = false;
    lblCount_.clear();
    progress_ = 0;
}

void NewDiskModel::ShowProgress(int64_t done, int64_t total, int64_t bytes) {
    if (bytes >= 0) lblCount_ = std::to_string(done) + "/" + std::to_string(bytes);
    // An empty job counts as 100 instead of dividing by zero. Under default rounding halves go to
    // the even number, so 1 of 8 tracks is 12.5 and shows 12.
    progress_ = total <= 0 ? 100 : static_cast<int>(std::nearbyint(100.0 * static_cast<double>(done) / total));
}

void NewDiskModel::Tick(int64_t done, int64_t total, int64_t bytes) {
    const auto now = std::chrono::steady_clock::now();
    if (now - lastYield_ < YieldInterval) return;
    ShowProgress(done, total, bytes);
    if (Refresh) Refresh();
    host_.Yield();
    // The clock is read again so that time spent in the yield is not charged to the next stretch
    // of writing.
    lastYield_ = std::chrono::steady_clock::now();
}

bool NewDiskModel::Finish(ReplacingFile& out, std::string_view source, std::string_view errorTitle) {
    // A cancel seen in the yield after the last block still wins, since Commit has not run yet.
    if (!WritingImage) {
        out.Discard();
        return false;
    }
    if (out.Commit()) return true;
    const ReplaceError& e = out.Error();
    host_.MessageBox(ErrorReportText(e.Number, source, e.Text), errorTitle, MsgButtons::Ok);
    return false;
}

bool NewDiskModel::WriteRawImage(int32_t records) {
    const std::vector<uint8_t> block(static_cast<std::size_t>(kRecordsPerBlock) * kRecord,
                                     static_cast<uint8_t>(FillValue & 0xFF));
    progress_ = 0;
    lastYield_ = std::chrono::steady_clock::now();
    ReplacingFile out;
    bool ok = out.Create(NewImagePath);
    int64_t count = 0;
    while (ok && WritingImage && count < records) {
        // The last block may be short: 11520 records go out as five blocks of 2048 and one of
        // 1280.
        const int64_t n = std::min<int64_t>(kRecordsPerBlock, records - count);
        ok = out.Write(std::span(block).first(static_cast<std::size_t>(n * kRecord)));
        if (!ok) break;
        count += n;
        Tick(count, records, count * kRecord);
    }
    if (!ok) {
        const ReplaceError& e = out.Error();
        host_.MessageBox(ErrorReportText(e.Number, kRawSource, e.Text), t::kRawWriteErrorTitle, MsgButtons::Ok);
        return false;
    }
    // Tick may have skipped the last block because of its interval, so the final count is shown
    // here, unless a cancel has just cleared the display.
    if (WritingImage) ShowProgress(count, records, count * kRecord);
    return Finish(out, kRawSource, t::kRawWriteErrorTitle);
}

bool NewDiskModel::WriteIMDImage() {
    progress_ = 0;
    lastYield_ = std::chrono::steady_clock::now();
    const DriveRecord& r = drives_[kTemplateDrive];
    const ImdImagePlan plan = PlanImdImage(r);
    const uint8_t fill = static_cast<uint8_t>(FillValue & 0xFF);
    ReplacingFile out;
    bool ok = out.Create(NewImagePath) && out.Write(ImdHeader(Version, ImdDateText(Now()), r.DiskFormatName));
    std::vector<uint8_t> track;
    const int64_t total = plan.TotalTracks();
    for (int64_t t = 0; ok && WritingImage && t < total; ++t) {
        BuildImdTrack(plan.LayoutOfTrack(t), t, plan.Heads, fill, track);
        ok = out.Write(track);
        // Track t is already written, hence t + 1; the -1 leaves the count label untouched.
        if (ok) Tick(t + 1, total, -1);
    }
    if (!ok) {
        const ReplaceError& e = out.Error();
        host_.MessageBox(ErrorReportText(e.Number, kImdSource, e.Text), t::kImdWriteErrorTitle, MsgButtons::Ok);
        return false;
    }
    if (WritingImage) ShowProgress(total, total, -1);
    return Finish(out, kImdSource, t::kImdWriteErrorTitle);
}

}  // namespace navo
