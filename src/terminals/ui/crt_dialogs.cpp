#include "terminals/ui/crt_dialogs.h"

#include <QApplication>

#include "terminals/ui/crt_abilities_dialog.h"
#include "terminals/ui/crt_colors_dialog.h"
#include "terminals/ui/key_definitions_dialog.h"

namespace navo {

CrtDialogs StandardCrtDialogs(Platform& host, ConsoleWindowServices& services) {
    CrtDialogs d;
    d.EditAbilities = [&host](CrtConsole& c) { EditCrtAbilities(c, host, QApplication::activeWindow()); };
    d.EditKeyDefinitions = [&host](CrtConsole& c) { EditCrtKeyDefinitions(c, host, QApplication::activeWindow()); };
    d.EditColours = [&host, &services](CrtConsole& c) {
        EditCrtColours(c, host, services, QApplication::activeWindow());
    };
    return d;
}

}  // namespace navo
