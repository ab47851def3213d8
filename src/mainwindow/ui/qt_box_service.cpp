#include "mainwindow/ui/qt_box_service.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

#include "core/util/text_filters.h"
#include "core/util/ui/title_width.h"
#include "core/util/ui/dialog_owner.h"

namespace navo {

namespace {

QMessageBox::StandardButtons ButtonsOf(MsgButtons buttons) {
    switch (buttons) {
        case MsgButtons::Ok: return QMessageBox::Ok;
        case MsgButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
        case MsgButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
        case MsgButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case MsgButtons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
        case MsgButtons::AbortRetryIgnore: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon IconOf(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::None: return QMessageBox::NoIcon;
        case MsgIcon::Information: return QMessageBox::Information;
        case MsgIcon::Warning: return QMessageBox::Warning;
        case MsgIcon::Critical: return QMessageBox::Critical;
        case MsgIcon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

MsgResult ResultOf(int button) {
    switch (button) {
        case QMessageBox::Cancel: return MsgResult::Cancel;
        case QMessageBox::Yes: return MsgResult::Yes;
        case QMessageBox::No: return MsgResult::No;
        case QMessageBox::Retry: return MsgResult::Retry;
        case QMessageBox::Abort: return MsgResult::Abort;
        case QMessageBox::Ignore: return MsgResult::Ignore;
        default: return MsgResult::Ok;
    }
}

QString FromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QString BoxText(std::string_view text) { return FromView(LineBreaksToNewlines(text)); }


MsgResult QtBoxService::MessageBox(std::string_view text, std::string_view title, MsgButtons buttons,
                                   MsgIcon icon) {
    QMessageBox box(IconOf(icon), FromView(title), BoxText(text), ButtonsOf(buttons), OwnerOfNextDialog());
    WidenForTitle(box);
    return ResultOf(box.exec());
}

std::string QtBoxService::InputBox(std::string_view prompt, std::string_view title,
                                   std::string_view defaultAnswer) {
    QInputDialog dialog(OwnerOfNextDialog());
    dialog.setWindowTitle(FromView(title));
    dialog.setLabelText(BoxText(prompt));
    dialog.setTextValue(FromView(defaultAnswer));
    dialog.sizeHint();  // an input dialog makes its layout when first asked for its size
    WidenForTitle(dialog);
    return dialog.exec() == QDialog::Accepted ? dialog.textValue().toStdString() : std::string();
}

}  // namespace navo
