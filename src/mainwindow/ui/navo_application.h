// The program's application object: every event it delivers (menu commands, buttons,
// drops, timers) runs as a guarded command, so a failed allocation ends that command
// with a message box instead of ending the program with its settings unsaved. From its
// start it follows which window is active, so that a box belongs to the window the user
// was in. The program makes it through the start every Qt program makes (qt_program.h).
#pragma once

#include <QApplication>

namespace navo {

class NavoApplication : public QApplication {
public:
    NavoApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace navo
