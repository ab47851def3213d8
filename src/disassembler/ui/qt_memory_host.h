// The Qt side of the memory image and definition file commands: message boxes through
// the platform, the main window's file dialog through the function it hands in, the
// load/save dialog and the progress window.
#pragma once

#include <QPointer>
#include <functional>
#include <string>

#include "core/platform.h"
#include "disassembler/memory_file_host.h"
#include "disassembler/ui/wait_window.h"

class QWidget;

namespace navo {

struct MemoryHostHooks {
    // The file dialog: openSave "Open" or "Save", the file kind; "" when cancelled.
    std::function<std::string(std::string_view, std::string_view)> GetFileName;
    // The Save button of the load/save dialog: write the values to the settings.
    std::function<void(const LoadSaveValues&)> SaveLoadSettings;
    // After the load/save dialog closed with OK (the main window's labels).
    std::function<void()> SetLabels;
    // After a load: redraw the display window when it is shown.
    std::function<void()> RefreshDisplay;
};

class QtMemoryHost : public MemoryCommandHost {
public:
    QtMemoryHost(Platform& host, MemoryHostHooks hooks, QWidget* parent)
        : host_(host), hooks_(std::move(hooks)), parent_(parent) {}
    ~QtMemoryHost() override;

    MsgResult MessageBox(std::string_view text, std::string_view title, MsgButtons buttons, MsgIcon icon) override {
        return host_.MessageBox(text, title, buttons, icon);
    }
    void ShowProgress(std::string_view title) override;
    void SetProgressRange(int32_t minimum, int32_t maximum) override;
    void SetProgressValue(int32_t value) override;
    void CloseProgress() override;
    void Yield() override { host_.Yield(); }

    std::string GetFileName(std::string_view openSave, std::string_view kind) override;
    bool ShowLoadSave(bool justProperties, std::string_view loadSaveType, LoadSaveValues& values) override;
    void RefreshDisplay() override;

    // The progress window while one is shown (for tests).
    FormWait* Progress() const { return wait_; }

private:
    Platform& host_;
    MemoryHostHooks hooks_;
    QWidget* parent_;
    QPointer<FormWait> wait_;
};

}  // namespace navo
