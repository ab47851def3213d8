#pragma once
// The TUART board: two identical channels A and B, each with a serial port and a parallel
// port bound to device numbers, five interval timers counting emulated microseconds, a
// sense interrupt input, an eight-source interrupt system with a mask register and an
// enable bit, and a vector port that answers with the RST instruction of the
// highest-priority active source. The real-hardware map reaches channel A at ports 32-41
// and channel B at 128-137.

#include <array>
#include <cstdint>

#include "core/machine.h"

namespace navo {

class DeviceLayer;
class InputWait;

enum TUARTChannels : int { TUARTChannelA = 0, TUARTChannelB = 1 };

// One channel's registers and bindings.
struct TUARTChannel {
    uint8_t Command = 0;        // bit 0 resets, bit 2 gives level 7 to the parallel input,
                                // bit 3 enables interrupts, bit 4 selects the 8 us timer unit
    uint8_t Status = 0x80;      // recomputed on every read
    uint8_t InterruptMask = 0;
    bool ParPortUsesSens = true;  // the sense input is the parallel device's transmit interrupt
    int16_t SensInterrupt = 18;   // interrupt stub of the sense input
    int16_t SerialDev = 1;        // device numbers of the serial and parallel ports
    int16_t ParDev = 9;
    std::array<int16_t, 5> Timer = {5, 6, 7, 8, 9};  // TsTimers index of timers 1 to 5
};

class TUART {
public:
    TUART(Machine& m, DeviceLayer& devices, InputWait& wait);
    TUART(const TUART&) = delete;
    TUART& operator=(const TUART&) = delete;

    // Registers of channel ch (TUARTChannelA or B); v is the byte written.
    uint8_t ChannelStatus(int ch);
    uint8_t RxData(int ch);
    void TxData(int ch, uint8_t v);
    void WriteCommand(int ch, uint8_t v);
    uint8_t ChannelInterruptVector(int ch);
    void WriteInterruptMask(int ch, uint8_t v);
    // Waits for input while the "ioWait Enabled" option is on, then reads the parallel device.
    uint8_t ParallelInData(int ch);
    void ParallelOutData(int ch, uint8_t v);
    // Timer n (1 to 5): interval v in the unit the command register selects, started.
    void WriteTimerInterval(int ch, int n, uint8_t v);

    // Status 80h and mask 00h on both channels; timers, stubs and requests are reset by the
    // machine reset around it.
    void Reset();

    // Section "CTUART" (timer indexes, only read) and the six keys of section "IO".
    void LoadTUARTSettings();
    void SaveTUARTSettings();
    // The sense stubs of section "InterruptAssignments".
    void LoadTUARTInterrupts();
    void SaveTUARTInterrupts();

    // The bindings change only through the settings and the configuration dialogs; a new
    // binding takes effect at the next register access.
    std::array<TUARTChannel, 2> Channels;

private:
    // Stub numbers of the sources; -1 when the binding names no stub, device or timer.
    int TimerStub(int ch, int n) const;
    int SerialRxStub(int ch) const;
    int SerialTxStub(int ch) const;
    int ParRxStub(int ch) const;
    int ParTxStub(int ch) const;
    int SenseStub(int ch) const;
    bool Active(int stub) const;
    bool IsPending(int stub) const;
    bool ChannelInterruptPending(int ch) const;
    // The stubs (StubBit) of the channel's enabled sources: those its status shows once requested.
    uint64_t EnabledSources(int ch) const;
    void AcknowledgeTimer(int ch, int n);
    void ResetChannel(int ch);
    void ApplyInterruptEnable(int ch);
    void ApplyInterruptMask(int ch);

    Machine& m_;
    DeviceLayer& devices_;
    InputWait& wait_;
};

}  // namespace navo
