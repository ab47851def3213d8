/*
 * Turns each question into a modal Qt box or dialog and hands the answer back as a plain string.
 * Opening a file is one pass through RunFileDialog; saving loops over the same dialog, the check
 * of the target and a yes/no question until a name is accepted or the dialog is cancelled.
 * RunFileDialog and AskYesNo are virtual, so a subclass can supply the answers while the save loop
 * still runs.
 */
#include "qt_perin_prompter.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "core/host/save_target.h"

namespace perin {

namespace {

const QString kTextFilter = QStringLiteral("Text (*.txt)");
const QString kAllFilesFilter = QStringLiteral("All Files (*)");

}  // namespace

void QtPerinPrompter::ShowMessage(const QString& title, const QString& text)
{
    // A CR LF pair becomes one line feed, so "a\r\nb" is shown as two lines; a lone CR stays.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(QMessageBox::NoIcon, title, shown, QMessageBox::Ok, parent_);
    box.exec();
}

QString QtPerinPrompter::AskOpenFileName(const FileDialogRequest& request)
{
    return RunFileDialog(request, false);
}

QString QtPerinPrompter::AskSaveFileName(const FileDialogRequest& request)
{
    // The loop changes the suggested name, so it works on a copy; title and folder stay as asked.
    FileDialogRequest ask = request;
    for (;;) {
        const QString chosen = RunFileDialog(ask, true);
        // Cancelling is the only way out of the loop without an accepted name.
        if (chosen.isEmpty())
            return {};
        // A refused or declined name brings the dialog back with that name.
        ask.FileName = chosen;
        const QFileInfo file(chosen);
        const QString name = QDir::toNativeSeparators(file.absoluteFilePath());
        // A read-only file or folder, or a folder that does not exist, is refused.
        if (const navo::SaveTarget target = navo::CheckSaveTarget(QFile::encodeName(file.absoluteFilePath()).toStdString());
            target != navo::SaveTarget::Writable) {
            ShowMessage(request.Title, QString::fromStdString(navo::SaveTargetRefusal(target, name.toStdString())));
            continue;
        }
        // Asked only for a writable target, so a Yes is the last step.
        const QString question =
            file.exists() ? name + QStringLiteral(" already exists.\nDo you want to replace it?")
                          : name + QStringLiteral("\nThis file does not exist.\nDo you want to create it?");
        if (AskYesNo(request.Title, question))
            return chosen;
    }
}

QString QtPerinPrompter::RunFileDialog(const FileDialogRequest& request, bool save)
{
    QFileDialog dialog(parent_, request.Title, request.Folder);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // AnyFile lets the user type a name that does not exist yet, which the create question above
    // relies on.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The save questions come after the dialog, in one place.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setNameFilters({kTextFilter, kAllFilesFilter});
    // Must follow setNameFilters, because it picks one of the filters already set.
    dialog.selectNameFilter(kAllFilesFilter);
    if (!request.FileName.isEmpty())
        dialog.selectFile(request.FileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

bool QtPerinPrompter::AskYesNo(const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Yes | QMessageBox::No, parent_);
    // Enter pressed without reading must not replace a file, so No is the default.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

}  // namespace perin
