#pragma once
// The new disk image dialog without its window: a raw image of a chosen size filled with
// one byte, or an empty IMD image of the new-image template's format (drive record 0,
// edited through the drive properties dialog). The image is written under a temporary
// name and put in place only when complete: a cancel or a failure leaves any old file as
// it was and the dialog open. While it writes, the model lets the window system run
// about every 20 ms, so "Cancel" (or closing the window) is seen.
//
//   NewDiskModel dlg(drives, props, presenter, host, &files);
//   dlg.Load();  dlg.UserText(NewDiskModel::DiskSizeBox, "512M");  dlg.ClickCreateRaw();

#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

#include "core/platform.h"
#include "disks/drive_record.h"
#include "diskformats/drive_props_controls.h"
#include "diskformats/drive_props_model.h"
#include "core/file_name_service.h"

namespace navo {

class ReplacingFile;

// Shows the drive properties dialog modally for the model's DriveIndex: loads it, runs
// it and unloads it.
class DrivePropsPresenter {
public:
    virtual ~DrivePropsPresenter() = default;
    virtual void ShowDriveProps(DrivePropsModel& props) = 0;
};

class NewDiskModel {
public:
    enum Box { DiskSizeBox, FillByteBox };

    NewDiskModel(DriveTable& drives, DrivePropsModel& props, DrivePropsPresenter& presenter, Platform& host,
                 FileNameService* files);

    // ---- Window life ---------------------------------------------------------------------
    DialogPlacement Load();
    void Unload(const DialogPlacement& placement);
    // True once a finished image or "Cancel" has closed the dialog.
    bool Closed() const { return closed_; }

    // ---- State the window shows --------------------------------------------------------------
    const ControlState& operator[](Box b) const { return boxes_[b]; }
    const std::string& DiskSizeLabel() const { return lblDiskSize_; }
    const std::string& FillByteLabel() const { return lblFillByte_; }
    const std::string& CountLabel() const { return lblCount_; }
    int Progress() const { return progress_; }
    bool CreateEnabled() const { return createEnabled_; }

    int32_t ImageSize = -1;
    int32_t FillValue = 0;
    std::string NewImagePath;
    bool WritingImage = false;

    // ---- User actions ----------------------------------------------------------------------
    void UserText(Box b, std::string_view text) { SetText(b, text); }
    void ClickCreateRaw();
    void ClickCreateIMD();
    void ClickDiskSize();
    void ClickCancel();
    // The window's close box: a cancel while an image is written, else a close.
    void CloseBox() { ClickCancel(); }

    bool CheckRawInputs(std::string& message) const;
    bool CheckIMDInputs(std::string& message) const;
    bool WriteRawImage(int32_t records);
    bool WriteIMDImage();

    // Called before every yield so the window can show the progress.
    std::function<void()> Refresh;
    // How long the writers run between two yields; 0 yields after every block or track.
    std::chrono::milliseconds YieldInterval{20};
    // The program version and the clock of the IMD header.
    std::string Version;
    std::function<std::time_t()> Now = [] { return std::time(nullptr); };

private:
    void SetText(Box b, std::string_view text);
    void ShowProgress(int64_t done, int64_t total, int64_t bytes);
    // Between blocks: shows the progress and yields when the interval has passed.
    void Tick(int64_t done, int64_t total, int64_t bytes);
    bool Finish(ReplacingFile& out, std::string_view source, std::string_view errorTitle);
    void RunWriter(bool imd);
    std::string ChooseImagePath();

    DriveTable& drives_;
    DrivePropsModel& props_;
    DrivePropsPresenter& presenter_;
    Platform& host_;
    FileNameService* files_;

    ControlState boxes_[2];
    std::string lblDiskSize_, lblFillByte_, lblCount_;
    int progress_ = 0;
    bool createEnabled_ = true;
    bool closed_ = false;
    std::chrono::steady_clock::time_point lastYield_;
};

}  // namespace navo
