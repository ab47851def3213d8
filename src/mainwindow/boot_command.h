// The Boot button: drive A:'s boot with the front panel's status and caption, the "Boot
// Error" boxes, and the start at the execution address with the system console in front
// (a generic device 0 becomes a TTY console first); in single-step mode the machine waits
// at the execution address for the run button.
#pragma once

#include "disks/disk_boot.h"

namespace navo {

class FrontPanelModel;
class FrontPanelView;
class NavoSystem;
struct MainSettings;

// cmdBoot's click. Gives the outcome; a failure has shown its box and left "Stopped".
BootResult BootClick(FrontPanelModel& panel, FrontPanelView& view, NavoSystem& sys, const MainSettings& s);

}  // namespace navo
