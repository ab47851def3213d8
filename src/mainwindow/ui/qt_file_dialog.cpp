#include "mainwindow/ui/qt_file_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>

namespace navo {

NavoFileDialog::NavoFileDialog(const FileDialogRequest& request, QWidget* parent) : QFileDialog(parent) {
    setObjectName(QStringLiteral("CommonDialog1"));
    setOption(QFileDialog::DontUseNativeDialog, true);
    setWindowTitle(QString::fromStdString(request.Title));
    const bool open = request.DialogMode == FileDialogRequest::Mode::Open;
    setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    QStringList filters;
    for (const std::string& f : request.NameFilters) filters << QString::fromStdString(f);
    setNameFilters(filters);
    if (!filters.isEmpty()) selectNameFilter(filters.front());
    if (!request.DefaultExt.empty()) setDefaultSuffix(QString::fromStdString(request.DefaultExt));
    if (!request.InitialDir.empty()) setDirectory(QString::fromStdString(request.InitialDir));
    if (!request.SuggestedName.empty()) selectFile(QString::fromStdString(request.SuggestedName));
    if (request.ShowReadOnlyBox) {
        readOnly_ = new QCheckBox(QStringLiteral("Open as read-only"), this);
        readOnly_->setObjectName(QStringLiteral("chkReadOnly"));
        // Qt's own dialog lays itself out on a grid: the box goes under the file type row.
        if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
            grid->addWidget(readOnly_, grid->rowCount(), 0, 1, grid->columnCount());
        }
    }
}

FileDialogAnswer NavoFileDialog::Answer() const {
    FileDialogAnswer answer;
    const QStringList files = selectedFiles();
    if (!files.isEmpty()) answer.Path = files.front().toStdString();
    answer.ReadOnly = readOnly_ != nullptr && readOnly_->isChecked();
    return answer;
}

std::optional<FileDialogAnswer> QtFileDialogRunner::Run(const FileDialogRequest& request) {
    NavoFileDialog dialog(request, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Answer();
}

}  // namespace navo
