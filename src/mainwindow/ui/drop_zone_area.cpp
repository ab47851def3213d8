#include "mainwindow/ui/drop_zone_area.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QUrl>

namespace navo {

DropZoneArea::DropZoneArea(DropZone& zone, QWidget* parent) : QFrame(parent), zone_(zone) {
    setObjectName(QStringLiteral("picDropZone"));
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setAcceptDrops(true);
    setToolTip(tr("Drop host files here for the guest; double-click to list them"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 2, 6, 2);
    auto* label = new QLabel(tr("Drop Zone"), this);
    label->setObjectName(QStringLiteral("lblDropZone"));
    row->addWidget(label, 1);
    auto* userLabel = new QLabel(tr("User"), this);
    row->addWidget(userLabel);
    userNumber_ = new QComboBox(this);
    userNumber_->setObjectName(QStringLiteral("cmboUserNumber"));
    for (int n = 0; n <= 15; ++n) userNumber_->addItem(QString::number(n));
    userNumber_->setCurrentIndex(0);
    userLabel->setBuddy(userNumber_);
    row->addWidget(userNumber_);
    zone_.Naming.UserNumber = 0;
    connect(userNumber_, &QComboBox::currentIndexChanged, this, [this](int index) { zone_.Naming.UserNumber = index; });
}

QStringList DropZoneArea::LocalFiles(const QMimeData* data) {
    QStringList paths;
    if (data == nullptr || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) paths.push_back(QFileInfo(url.toLocalFile()).absoluteFilePath());
    return paths;
}

void DropZoneArea::DropFiles(const QStringList& paths) {
    std::vector<std::string> list;
    list.reserve(static_cast<std::size_t>(paths.size()));
    for (const QString& p : paths) list.push_back(p.toStdString());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    zone_.TakeDrop(list);
    QApplication::restoreOverrideCursor();
}

void DropZoneArea::dragEnterEvent(QDragEnterEvent* event) {
    if (!LocalFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void DropZoneArea::dragMoveEvent(QDragMoveEvent* event) {
    if (!LocalFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void DropZoneArea::dropEvent(QDropEvent* event) {
    const QStringList paths = LocalFiles(event->mimeData());
    if (paths.isEmpty()) return;  // text and other drops are ignored
    event->acceptProposedAction();
    DropFiles(paths);
}

void DropZoneArea::mouseDoubleClickEvent(QMouseEvent* event) {
    QFrame::mouseDoubleClickEvent(event);
    zone_.ShowList();
}

}  // namespace navo
