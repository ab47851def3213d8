// The dialogs a CRT window opens from its menus: colours, key definitions and abilities,
// each modal over the active window.
#pragma once

#include "terminals/ui/crt_window.h"

namespace navo {

CrtDialogs StandardCrtDialogs(Platform& host, ConsoleWindowServices& services);

}  // namespace navo
