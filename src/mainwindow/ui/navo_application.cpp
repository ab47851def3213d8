#include "mainwindow/ui/navo_application.h"

#include "mainwindow/command_guard.h"
#include "mainwindow/ui/qt_box_service.h"

namespace navo {

bool NavoApplication::notify(QObject* receiver, QEvent* event) {
    QtBoxService boxes;
    return RunGuarded(boxes, [&] { return QApplication::notify(receiver, event); });
}

}  // namespace navo
