#pragma once
// The controls of the three zones of a disk format, side by side: data tracks (no
// suffix), track 0 (T0) and system tracks (SYS), in the order the checks visit them.

#include <array>
#include <string_view>

#include "diskformats/disk_format_texts.h"
#include "diskformats/drive_props_controls.h"

namespace navo {

enum Zone : int { ZoneData = 0, ZoneTrack0 = 1, ZoneSystem = 2 };

struct ZoneControls {
    Ctl Spt, LogSize, PhySize;
    Ctl SectorPre, SectorPost, TrackPre, TrackPost;
    Ctl Kind, Density;
    int SptMinimum;  // the data zone needs at least one sector per track
    std::string_view SptRule, SptModRule, LogRule, PhyGeLogRule, PhyRangeRule;
};

inline constexpr std::array<ZoneControls, 3> kZones = {{
    {Ctl::txtSectorsPerTrack, Ctl::lstLogSecSize, Ctl::comboPhySecSize, Ctl::txtSectorPreAmble,
     Ctl::txtSectorPostAmble, Ctl::txtTrackPreAmble, Ctl::txtTrackPostAmble, Ctl::comboDiskKind, Ctl::comboDData, 1,
     format_texts::kRuleSpt, format_texts::kRuleSptMod, format_texts::kRuleLogSize,
     format_texts::kRulePhyGeLog, format_texts::kRulePhyRange},
    {Ctl::txtSectorsPerTrack0, Ctl::lstLogSecSizeT0, Ctl::comboPhySecSizeT0, Ctl::txtSectorPreAmbleT0,
     Ctl::txtSectorPostAmbleT0, Ctl::txtTrackPreAmbleT0, Ctl::txtTrackPostAmbleT0, Ctl::comboDiskKindT0,
     Ctl::comboDT0, 0, format_texts::kRuleSpt0, format_texts::kRuleSpt0Mod,
     format_texts::kRuleLogSizeT0, format_texts::kRulePhyGeLogT0,
     format_texts::kRulePhyRangeT0},
    {Ctl::txtSectorsPerSystemTrack, Ctl::lstLogSecSizeSYS, Ctl::comboPhySecSizeSYS, Ctl::txtSectorPreAmbleSYS,
     Ctl::txtSectorPostAmbleSYS, Ctl::txtTrackPreAmbleSYS, Ctl::txtTrackPostAmbleSYS, Ctl::comboDiskKindSYS,
     Ctl::comboDSYS, 0, format_texts::kRuleSptSys, format_texts::kRuleSptSysMod,
     format_texts::kRuleLogSizeSys, format_texts::kRulePhyGeLogSys,
     format_texts::kRulePhyRangeSys},
}};

}  // namespace navo
