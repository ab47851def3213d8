// Every option group of navo-cpmrun, in the order --help lists them.
#include "cpmrun/options.h"

namespace navo::cpmrun {

void AddAllOptions(OptionTable& table, Session& session) {
    AddCoreOptions(table, session);
    AddTerminalOptions(table, session);
    AddDiskOptions(table, session);
    AddDropZoneOptions(table, session);
    AddPanelOptions(table, session);
    AddDisassemblerOptions(table, session);
    AddBoardOptions(table, session);
    AddFloppyOptions(table, session);
    AddDebuggerOptions(table, session);
    AddDeviceOptions(table, session);
    AddIoConfigOptions(table, session);
}

}  // namespace navo::cpmrun
