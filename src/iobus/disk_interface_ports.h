#pragma once
// The disks as the I/O bus reaches them: the emulator's own register-level disk interface
// (NDI), whose port ranges the maps hand over whole (the disks decode every register), and
// the resets and settings of the disk subsystem that machine initialisation calls. Null in
// the native map: the disk ports of both maps answer UnusedPortValue, their outputs are
// discarded and the resets do nothing.

#include "iobus/port_range.h"

namespace navo {

// PortRange: the native map's disk ports C8h-CAh, CCh-DFh and F0h-FCh, by port number.
class DiskInterfacePorts : public PortRange {
public:
    virtual void ResetDisks() = 0;            // drive settings reread, images and transfer files closed
    virtual void ResetDiskInterface() = 0;    // NDI registers to power-on values, 16/64FDC board reset
    virtual void ResetDiskControllers() = 0;  // Intellec, FIF and DSfdc1 controllers
    virtual void LoadIntellecFDCSettings() = 0;

    // The same interface at the D80IDE map's disk ports 10 to 17, by port number.
    virtual PortRange& D80IdeDiskPorts() = 0;
};

}  // namespace navo
