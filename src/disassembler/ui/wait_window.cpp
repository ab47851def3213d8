#include "disassembler/ui/wait_window.h"

#include <QCloseEvent>
#include <QProgressBar>
#include <QVBoxLayout>

namespace navo {

FormWait::FormWait(QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("formWait"));
    setWindowTitle(QStringLiteral("Wait"));
    setWindowModality(Qt::ApplicationModal);
    pbWait_ = new QProgressBar;
    pbWait_->setObjectName(QStringLiteral("pbWait"));
    pbWait_->setMinimumWidth(360);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pbWait_);
    ShowRange();
}

bool FormWait::SetMinMAx(int32_t minimum, int32_t maximum) {
    const bool taken = range_.SetMinMAx(minimum, maximum);
    ShowRange();
    return taken;
}

void FormWait::SetValue(int32_t value) {
    range_.SetValue(value);
    ShowRange();
}

void FormWait::ShowRange() {
    pbWait_->setRange(range_.Minimum, range_.Maximum);
    pbWait_->setValue(range_.Value);
}

void FormWait::Unload() {
    unloading_ = true;
    close();
}

void FormWait::closeEvent(QCloseEvent* event) {
    if (unloading_) {
        event->accept();
    } else {
        event->ignore();
    }
}

}  // namespace navo
