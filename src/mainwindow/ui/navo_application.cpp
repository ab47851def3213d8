#include "mainwindow/ui/navo_application.h"

#include "core/util/ui/dialog_owner.h"
#include "mainwindow/command_guard.h"
#include "mainwindow/ui/qt_box_service.h"

namespace navo {

NavoApplication::NavoApplication(int& argc, char** argv) : QApplication(argc, argv) {
    FollowActiveWindows();
}

bool NavoApplication::notify(QObject* receiver, QEvent* event) {
    QtBoxService boxes;
    return RunGuarded(boxes, [&] { return QApplication::notify(receiver, event); });
}

}  // namespace navo
