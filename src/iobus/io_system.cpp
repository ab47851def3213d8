/*
 * Joins the bus's parts by reference; Native receives Router before Router itself is constructed.
 */
#include "iobus/io_system.h"

namespace navo {

IoSystem::IoSystem(Machine& m)
    : ClockSource(HostLocalTime),
      Devices(m),
      Native(m, Router, Devices, {Clock, ClockSource, DMA}),
      Router(m, Native),
      Wait(m, Devices) {}

}  // namespace navo
