#include "disassembler/ui/qt_memory_host.h"

#include "disassembler/ui/load_save_dialog.h"

namespace navo {

QtMemoryHost::~QtMemoryHost() { CloseProgress(); }

void QtMemoryHost::ShowProgress(std::string_view title) {
    CloseProgress();
    wait_ = new FormWait(parent_);
    wait_->setAttribute(Qt::WA_DeleteOnClose);
    wait_->setWindowTitle(QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())));
    wait_->show();
}

void QtMemoryHost::SetProgressRange(int32_t minimum, int32_t maximum) {
    if (wait_) wait_->SetMinMAx(minimum, maximum);
}

void QtMemoryHost::SetProgressValue(int32_t value) {
    if (wait_) wait_->SetValue(value);
}

void QtMemoryHost::CloseProgress() {
    if (wait_) wait_->Unload();
    wait_ = nullptr;
}

std::string QtMemoryHost::GetFileName(std::string_view openSave, std::string_view kind) {
    return hooks_.GetFileName ? hooks_.GetFileName(openSave, kind) : std::string();
}

bool QtMemoryHost::ShowLoadSave(bool justProperties, std::string_view loadSaveType, LoadSaveValues& values) {
    DialogLoadSave dialog(host_, hooks_.SaveLoadSettings, parent_);
    dialog.JustProperties = justProperties;
    dialog.LoadSaveType = std::string(loadSaveType);
    const bool ok = dialog.ShowLoadSave(values) != 0;
    if ((ok || justProperties) && hooks_.SetLabels) hooks_.SetLabels();
    return ok;
}

void QtMemoryHost::RefreshDisplay() {
    if (hooks_.RefreshDisplay) hooks_.RefreshDisplay();
}

}  // namespace navo
