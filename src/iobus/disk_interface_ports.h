#pragma once
// The disks as the I/O bus reaches them: the emulator's own register-level disk interface
// (NDI), whose port ranges the maps hand over whole (the disks decode every register). Null
// in the native map: the disk ports of both maps answer UnusedPortValue and their outputs
// are discarded.

#include "iobus/port_range.h"

namespace navo {

// PortRange: the native map's disk ports C8h-CAh, CCh-DFh and F0h-FCh, by port number.
class DiskInterfacePorts : public PortRange {
public:
    // The same interface at the D80IDE map's disk ports 10 to 17, by port number.
    virtual PortRange& D80IdeDiskPorts() = 0;
};

}  // namespace navo
