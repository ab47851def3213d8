// The file dialog as Qt shows it: Qt's own dialog (the same on every desktop), with an
// "Open as read-only" box added to Open dialogs.
#pragma once

#include <QFileDialog>

#include "core/file_name_service.h"

class QCheckBox;

namespace navo {

// The dialog set up from a request, not yet shown (tests look at it; Run shows it).
class NavoFileDialog : public QFileDialog {
    Q_OBJECT
public:
    NavoFileDialog(const FileDialogRequest& request, QWidget* parent = nullptr);
    // The chosen path and read-only box, once accepted.
    FileDialogAnswer Answer() const;

private:
    QCheckBox* readOnly_ = nullptr;
};

class QtFileDialogRunner : public FileDialogRunner {
public:
    std::optional<FileDialogAnswer> Run(const FileDialogRequest& request) override;
};

}  // namespace navo
