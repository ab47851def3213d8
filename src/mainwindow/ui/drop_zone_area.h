// The main window's drop area (picDropZone): host files dropped on it go to the drop zone
// in the order delivered (a text drop is ignored); a double click lists what it holds and
// can empty it. Its user-number list (cmboUserNumber) gives dropped files without a typed
// user number their CP/M user number.
#pragma once

#include <QComboBox>
#include <QFrame>
#include <QStringList>

#include "disks/drop_zone.h"

namespace navo {

class DropZoneArea : public QFrame {
    Q_OBJECT
public:
    DropZoneArea(DropZone& zone, QWidget* parent = nullptr);

    // The local files of a drop, in order; empty for a drop without files.
    static QStringList LocalFiles(const QMimeData* data);
    // What a drop of these host paths does (also the tests' way in).
    void DropFiles(const QStringList& paths);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    DropZone& zone_;
    QComboBox* userNumber_;
};

}  // namespace navo
