// The boundary of one command of the program (a menu item, a button, a dropped file): an
// allocation that fails inside it, for a host file too large to hold say, ends that
// command with a message box, never the program.
#pragma once

#include <functional>

#include "mainwindow/box_service.h"

namespace navo {

// Runs the command and gives its result; after a failed allocation shows the "Error" box
// ("Out of memory", error 7) and gives `onFailure`.
bool RunGuarded(BoxService& boxes, const std::function<bool()>& command, bool onFailure = false);

}  // namespace navo
