#pragma once
// Where the interrupt wiring lives: the stubs and timers of the machine, the device
// records and assignments of the I/O system, and the TUART's two sense inputs (absent
// when the real-hardware map is not attached).

#include "core/machine.h"
#include "iobus/io_system.h"
#include "ioconfig/interrupt_fields.h"

namespace navo {

class TUART;

struct InterruptTargets {
    Machine& M;
    IoSystem& Io;
    TUART* Tuart = nullptr;  // null: no TUART board

    InterruptWiring ReadWiring() const;
    void ApplyWiring(const InterruptWiring& w);
};

}  // namespace navo
