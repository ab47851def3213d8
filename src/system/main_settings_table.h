#pragma once
// The main settings as one table: every key of the sections "Main", "Devices", "Drives",
// "Disk" and "DropZone", each row bound to its live value in the assembled machine (a
// field, or a getter and a setter where the part acts on a change), with its form, its
// default, the group that reads it and the one that writes it (core/main_settings.h).
// Reading a group applies the stored values to the machine; writing one stores what the
// machine holds now. A new key is one row.

#include <vector>

#include "core/settings_table.h"

namespace navo {

class NavoSystem;

// The rows in the order the window reads them; each names its own section.
std::vector<SettingsField> MainSettingsFields(NavoSystem& sys);

}  // namespace navo
