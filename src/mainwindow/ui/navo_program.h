// The emulator program: start-up and the run loop.
#pragma once

#include <QStringList>

#include "core/machine.h"

namespace navo {

class QtPlatform;

// Start-up: the profile from the first word of the arguments, the main window loaded and
// shown with the status "Initializing", the machine initialised, "Ready", the throttle at
// its fastest and the halt factor at 8; then the run loop until the window closes.
// SIGTERM, SIGHUP and SIGINT close the window as File > Exit does, without questions
// (EndSignals, EndWithoutQuestions). Returns the exit code. Needs a QApplication.
int RunNavo(const QStringList& arguments);

// The run loop: passes while the machine runs; while it is stopped, waits for window
// events (woken at least every few milliseconds) instead of spinning, and settles the
// devices' output after each (what a command of the debug console wrote, say). Returns
// when the main window has closed.
void RunMainLoop(Machine& m, QtPlatform& host);

}  // namespace navo
