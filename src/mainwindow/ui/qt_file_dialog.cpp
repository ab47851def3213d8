#include "mainwindow/ui/qt_file_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QScreen>
#include <QStyle>
#include <QTreeView>
#include <algorithm>
#include <array>
#include <memory>

#include "core/host/save_target.h"
#include "core/settings_table.h"
#include "core/util/ui/dialog_owner.h"
#include "iobus/console_window_common.h"

namespace navo {

namespace {

constexpr const char* kSection = "FileDialog";
// Room for a name of about this many characters beside the other columns.
constexpr int kNameColumnChars = 32;

// The width a column of the detail view needs for the widest of these texts.
int ColumnWidth(const QTreeView& view, std::initializer_list<QString> texts) {
    const QFontMetrics metrics(view.font());
    int widest = 0;
    for (const QString& t : texts) widest = std::max(widest, metrics.horizontalAdvance(t));
    // The cell's margins and the header's sort arrow.
    const int margin = 2 * view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 2;
    const int arrow = view.style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, &view);
    return widest + 2 * margin + arrow;
}

// Widens each column of the detail view to at least `widths` (the user's wider columns,
// which Qt's dialog keeps between runs, stay).
void WidenColumns(QHeaderView& header, const std::array<int, 4>& widths) {
    for (int c = 0; c < static_cast<int>(widths.size()) && c < header.count(); ++c)
        header.resizeSection(c, std::max(header.sectionSize(c), widths[static_cast<std::size_t>(c)]));
}

std::array<SettingsField, 2> SizeFields(std::optional<int32_t>& width, std::optional<int32_t>& height) {
    return {SettingsField{"Width", SettingForm::Decimal, width}, SettingsField{"Height", SettingForm::Decimal, height}};
}

}  // namespace

NavoFileDialog::NavoFileDialog(const FileDialogRequest& request, QWidget* parent, std::optional<QSize> size)
    : QFileDialog(parent) {
    setObjectName(QStringLiteral("CommonDialog1"));
    setOption(QFileDialog::DontUseNativeDialog, true);
    setWindowTitle(QString::fromStdString(request.Title));
    const bool open = request.DialogMode == FileDialogRequest::Mode::Open;
    setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // A filter reads "description (patterns)": the list shows the description alone.
    setOption(QFileDialog::HideNameFilterDetails, true);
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
    view_ = findChild<QTreeView*>(QStringLiteral("treeView"));
    nameEdit_ = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")); buttons != nullptr && open)
        openButton_ = buttons->button(QDialogButtonBox::Open);
    if (nameEdit_ != nullptr && openButton_ != nullptr) {
        // After Qt's own look at the typed text (connected before), and whenever Qt greys the
        // button again (a folder read, a selection changed).
        connect(nameEdit_, &QLineEdit::textChanged, this, &NavoFileDialog::OpenTypedPath);
        openButton_->installEventFilter(this);
    }
    FitColumns();
    if (size) resize(*size);
    widenOnShow_ = !size.has_value();
}

void NavoFileDialog::FitColumns() {
    if (view_ == nullptr) return;
    // What the file system model writes: sizes and dates as the locale has them.
    const QLocale locale = QLocale::system();
    const QDateTime late(QDate(2026, 12, 28), QTime(23, 59, 58));
    WidenColumns(*view_->header(),
                 {ColumnWidth(*view_, {QString(kNameColumnChars, QLatin1Char('x'))}),
                  ColumnWidth(*view_, {locale.formattedDataSize(1023), locale.formattedDataSize(1023 * 1024 + 1023),
                                       locale.formattedDataSize(qint64{1023} << 30 | 1023 << 20)}),
                  ColumnWidth(*view_, {QStringLiteral("Folder"), QStringLiteral("plain text document")}),
                  ColumnWidth(*view_, {locale.toString(late, QLocale::ShortFormat)})});
    // The first folder read: its own texts (a type the samples did not foresee) widen the
    // columns, and the dialog with them while it has its first size.
    auto* model = qobject_cast<QFileSystemModel*>(view_->model());
    if (model == nullptr) return;
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = connect(model, &QFileSystemModel::directoryLoaded, this, [this, once] {
        disconnect(*once);
        const QAbstractItemView* items = view_;
        std::array<int, 4> contents{};
        for (int c = 1; c < static_cast<int>(contents.size()); ++c)
            contents[static_cast<std::size_t>(c)] = items->sizeHintForColumn(c);
        WidenColumns(*view_->header(), contents);
        if (widenOnShow_ && shownSize_.isValid() && size() == shownSize_) {
            WidenToColumns();
            shownSize_ = size();
        }
    });
}

void NavoFileDialog::WidenToColumns() {
    if (view_ == nullptr) return;
    const int lacking = view_->header()->length() + view_->verticalScrollBar()->sizeHint().width() -
                        view_->viewport()->width();
    if (lacking <= 0) return;
    QSize wider(width() + lacking, height());
    if (const QScreen* s = screen()) wider = wider.boundedTo(s->availableGeometry().size());
    resize(wider);
}

void NavoFileDialog::OpenTypedPath() {
    if (openButton_->isEnabled() || nameEdit_->text().isEmpty()) return;
    // What Enter takes (QFileDialog::accept): every chosen path exists, the typed one with a
    // leading ~ as the home folder's.
    const QStringList files = selectedFiles();
    const bool taken = !files.isEmpty() && std::all_of(files.begin(), files.end(), [](const QString& f) {
        return QFileInfo::exists(f);
    });
    if (taken) openButton_->setEnabled(true);
}

bool NavoFileDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == openButton_ && event->type() == QEvent::EnabledChange && !openButton_->isEnabled())
        OpenTypedPath();
    return QFileDialog::eventFilter(watched, event);
}

void NavoFileDialog::accept() {
    const QStringList files = selectedFiles();
    if (acceptMode() == QFileDialog::AcceptSave && !files.isEmpty() && !QFileInfo(files.front()).isDir()) {
        // Before Qt's own look (a folder opens, an existing file asks before it is replaced).
        const QString path = QFileInfo(files.front()).absoluteFilePath();
        const SaveTarget target = CheckSaveTarget(QFile::encodeName(path).toStdString());
        if (target != SaveTarget::Writable) {
            QMessageBox::warning(this, windowTitle(), QString::fromStdString(SaveTargetRefusal(target, path.toStdString())));
            return;
        }
    }
    QFileDialog::accept();
}

void NavoFileDialog::showEvent(QShowEvent* event) {
    QFileDialog::showEvent(event);
    if (shownSize_.isValid()) return;
    // Laid out by now: at the first size, wider by what the detail view lacks for its
    // columns.
    if (widenOnShow_) WidenToColumns();
    shownSize_ = size();
}

FileDialogAnswer NavoFileDialog::Answer() const {
    FileDialogAnswer answer;
    const QStringList files = selectedFiles();
    if (!files.isEmpty()) answer.Path = files.front().toStdString();
    answer.ReadOnly = readOnly_ != nullptr && readOnly_->isChecked();
    return answer;
}

std::optional<FileDialogAnswer> QtFileDialogRunner::Run(const FileDialogRequest& request) {
    std::optional<int32_t> width, height;
    ReadSection(host_, kSection, SizeFields(width, height));
    std::optional<QSize> kept;
    if (width && height && *width > 0 && *height > 0) kept = QSize(*width / kTwipsPerPixel, *height / kTwipsPerPixel);
    NavoFileDialog dialog(request, OwnerOfNextDialog(), kept);
    const int result = dialog.exec();
    // A size the user gave it stays for the next file dialog.
    const bool normal = (dialog.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) == 0;
    if (normal && dialog.ShownSize().isValid() && dialog.size() != dialog.ShownSize()) {
        width = dialog.width() * kTwipsPerPixel;
        height = dialog.height() * kTwipsPerPixel;
        WriteSection(host_, kSection, SizeFields(width, height));
    }
    if (result != QDialog::Accepted) return std::nullopt;
    return dialog.Answer();
}

}  // namespace navo
