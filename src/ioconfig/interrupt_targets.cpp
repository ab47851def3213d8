/*
 * Copies the interrupt wiring between one plain structure and the places where the running system
 * keeps it. ReadWiring and ApplyWiring cover the same fields, so a new interrupt source has to be
 * added to both. Neither checks a number; that has to happen before ApplyWiring is called.
 */
#include "ioconfig/interrupt_targets.h"

#include "iobus/tuart_board.h"

namespace navo {

InterruptWiring InterruptTargets::ReadWiring() const {
    // Starting from the defaults gives the two sense inputs a value (18 and 26) when there is no
    // TUART to read them from.
    InterruptWiring w = DefaultInterruptWiring();
    for (int n = 0; n < kDeviceCount; ++n) {
        w.Rx[n] = Io.Devices.DeviceTable[n].RxStub;
        w.Tx[n] = Io.Devices.DeviceTable[n].TxStub;
    }
    for (int n = 0; n < kTsTimerCount; ++n) w.Timer[n] = M.Timers.TsTimers[n].InterruptStub;
    w.Nmi = Io.Assignments.NmiDevInterrupt;
    w.WD = Io.Assignments.WDInterrupt;
    w.Ndi = Io.Assignments.NdiInterrupt;
    w.IntelFDC0 = Io.Assignments.IntelFDC0Interrupt;
    w.IntelFDC1 = Io.Assignments.IntelFDC1Interrupt;
    if (Tuart != nullptr) {
        w.SensA = Tuart->Channels[TUARTChannelA].SensInterrupt;
        w.SensB = Tuart->Channels[TUARTChannelB].SensInterrupt;
    }
    return w;
}

void InterruptTargets::ApplyWiring(const InterruptWiring& w) {
    for (int n = 0; n < kDeviceCount; ++n) {
        Io.Devices.DeviceTable[n].TxStub = w.Tx[n];
        Io.Devices.DeviceTable[n].RxStub = w.Rx[n];
    }
    for (int n = 0; n < kTsTimerCount; ++n) M.Timers.TsTimers[n].InterruptStub = w.Timer[n];
    Io.Assignments.WDInterrupt = w.WD;
    Io.Assignments.NmiDevInterrupt = w.Nmi;
    Io.Assignments.NdiInterrupt = w.Ndi;
    // -1 really removes a controller's stub.
    Io.Assignments.IntelFDC0Interrupt = w.IntelFDC0;
    Io.Assignments.IntelFDC1Interrupt = w.IntelFDC1;
    // Without a board the sense values are dropped, and a later ReadWiring returns the defaults
    // for them.
    if (Tuart != nullptr) {
        Tuart->Channels[TUARTChannelA].SensInterrupt = w.SensA;
        Tuart->Channels[TUARTChannelB].SensInterrupt = w.SensB;
    }
}

}  // namespace navo
