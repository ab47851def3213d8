/*
 * Bundles the dialogs as callbacks for a CRT window; each asks for its owner when it is called,
 * not when it is created.
 */
#include "terminals/ui/crt_dialogs.h"

#include "core/util/ui/dialog_owner.h"
#include "terminals/ui/crt_abilities_dialog.h"
#include "terminals/ui/crt_colors_dialog.h"
#include "terminals/ui/key_definitions_dialog.h"

namespace navo {

CrtDialogs StandardCrtDialogs(Platform& host, ConsoleWindowServices& services) {
    CrtDialogs d;
    // The callbacks hold host and services by reference, so both must outlive them.
    d.EditAbilities = [&host](CrtConsole& c) { EditCrtAbilities(c, host, OwnerOfNextDialog()); };
    d.EditKeyDefinitions = [&host](CrtConsole& c) { EditCrtKeyDefinitions(c, host, OwnerOfNextDialog()); };
    d.EditColours = [&host, &services](CrtConsole& c) {
        EditCrtColours(c, host, services, OwnerOfNextDialog());
    };
    return d;
}

}  // namespace navo
