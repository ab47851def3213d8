/*
 * Turns register reads and writes of two identical channels into operations on the machine's
 * interrupt stubs and timers and on the devices. A channel keeps only its register bytes and the
 * numbers of what it is bound to; small helpers translate those numbers into stubs, with -1 for a
 * source that is not there. Command and mask writes store the byte first and then push it out to
 * the stubs, since the later steps read it back. Status and vector reads gather what the stubs
 * show, and a vector read also acknowledges the timer it reports.
 */
#include "iobus/tuart_board.h"

#include <array>
#include <string>
#include <vector>

#include "core/settings_table.h"
#include "core/timers.h"
#include "iobus/device_layer.h"
#include "iobus/input_wait.h"
#include "iobus/io_settings.h"

namespace navo {

namespace {

constexpr std::array<char, 2> kChannelLetters = {'A', 'B'};
// The mask bit and vector of timers 1 to 5.
constexpr std::array<int, 5> kTimerMaskBits = {0, 1, 3, 6, 7};

// Microseconds per timer count: 8 with command bit 4 set, else 64.
constexpr int32_t TimerUnit(uint8_t command) { return (command & 0x10) != 0 ? 8 : 64; }

constexpr bool Bit(uint8_t v, int n) { return ((v >> n) & 1) != 0; }

// The defaults of each channel's sense stub and first timer (the device numbers' are the settings').
constexpr std::array<int16_t, 2> kDefaultSensInterrupt = {18, 26};
constexpr std::array<int16_t, 2> kDefaultFirstTimer = {5, 10};

bool IsDevice(int device) { return device >= 0 && device < kDeviceCount; }

}  // namespace

TUART::TUART(Machine& m, DeviceLayer& devices, InputWait& wait) : m_(m), devices_(devices), wait_(wait) {
    const TUARTIOSettings defaults;
    for (int ch = 0; ch < 2; ++ch) {
        TUARTChannel& c = Channels[ch];
        c.SerialDev = defaults.SerialDev[ch];
        c.ParDev = defaults.ParDev[ch];
        c.SensInterrupt = kDefaultSensInterrupt[ch];
        for (int n = 0; n < 5; ++n) c.Timer[n] = static_cast<int16_t>(kDefaultFirstTimer[ch] + n);
    }
    Reset();
}

// Timers are numbered from 1 but stored from 0, so timer 3 of channel B is Timer[2], index 12 by
// default. An index outside the timer table gives -1.
int TUART::TimerStub(int ch, int n) const {
    const int t = Channels[ch].Timer[n - 1];
    return IsValidTsTimer(t) ? m_.Timers.TsTimers[t].InterruptStub : -1;
}
// The range check keeps a bad device number from indexing the table; IsPending and EnabledSources
// take the -1 as no source.
int TUART::SerialRxStub(int ch) const {
    const int d = Channels[ch].SerialDev;
    return IsDevice(d) ? devices_.DeviceTable[d].RxStub : -1;
}
int TUART::SerialTxStub(int ch) const {
    const int d = Channels[ch].SerialDev;
    return IsDevice(d) ? devices_.DeviceTable[d].TxStub : -1;
}
int TUART::ParRxStub(int ch) const {
    const int d = Channels[ch].ParDev;
    return IsDevice(d) ? devices_.DeviceTable[d].RxStub : -1;
}
int TUART::ParTxStub(int ch) const {
    const int d = Channels[ch].ParDev;
    return IsDevice(d) ? devices_.DeviceTable[d].TxStub : -1;
}
// Mask and enable writes act on the one stub chosen here, while the status and the vector look at
// both candidates.
int TUART::SenseStub(int ch) const { return Channels[ch].ParPortUsesSens ? ParTxStub(ch) : Channels[ch].SensInterrupt; }

bool TUART::IsPending(int stub) const { return IsValidStub(stub) && m_.Ints.InterruptStubs[stub].Pending(); }

bool TUART::Active(int stub) const { return IsPending(stub) && m_.Ints.InterruptStubs[stub].Enabled(); }

bool TUART::ChannelInterruptPending(int ch) const {
    bool any = Active(SerialRxStub(ch)) || Active(SerialTxStub(ch)) || Active(ParTxStub(ch)) ||
               Active(Channels[ch].SensInterrupt);
    for (int n = 1; n <= 5; ++n) any = any || Active(TimerStub(ch, n));
    return any;
}

// Collects the same sources as ChannelInterruptPending, but without asking for a request. The two
// lists must stay alike, or a wait could end on a source the status does not show. Two sources on
// one stub share one bit.
uint64_t TUART::EnabledSources(int ch) const {
    uint64_t stubs = 0;
    const auto add = [&](int stub) {
        if (IsValidStub(stub) && m_.Ints.InterruptStubs[stub].Enabled()) stubs |= StubBit(stub);
    };
    add(SerialRxStub(ch));
    add(SerialTxStub(ch));
    add(ParTxStub(ch));
    add(Channels[ch].SensInterrupt);
    for (int n = 1; n <= 5; ++n) add(TimerStub(ch, n));
    return stubs;
}

void TUART::AcknowledgeTimer(int ch, int n) { ClearTsTimerFired(m_, Channels[ch].Timer[n - 1]); }

uint8_t TUART::ChannelStatus(int ch) {
    // Bit 2 is set in each answer. With a byte waiting, the transmitter ready and no active source
    // the result is 0x04 | 0x40 | 0x80 = 0xC4.
    uint8_t status = 0x04;
    // A byte has arrived: a look at the serial input, first, so the rest shows what it brought.
    // The look names the sources bit 5 shows: a timer of the channel can end a wait here too.
    if (devices_.DeviceInputArrived(Channels[ch].SerialDev, EnabledSources(ch))) status |= 0x40;
    // The transmitter can take a byte: a look at the serial output.
    if (devices_.DeviceTransmitterEmpty(Channels[ch].SerialDev)) status |= 0x80;
    if (ChannelInterruptPending(ch)) status |= 0x20;
    Channels[ch].Status = status;
    return status;
}

uint8_t TUART::RxData(int ch) { return devices_.DeviceReadRegister(Channels[ch].SerialDev, DeviceData); }

void TUART::TxData(int ch, uint8_t v) { devices_.DeviceWriteRegister(Channels[ch].SerialDev, DeviceData, v); }

void TUART::WriteCommand(int ch, uint8_t v) {
    Channels[ch].Command = v;
    // The reset comes before the enable, so 0x09 resets the channel and then unmasks it. Bits 2
    // and 4 change nothing here; they are read at the next mask write and the next interval write.
    if (Bit(v, 0)) ResetChannel(ch);
    ApplyInterruptEnable(ch);
}

// The first active source in the list wins and the others keep their requests. With timer 2 and
// the serial receiver active, one read returns 0xCF and acknowledges timer 2; the next returns
// 0xE7 if nothing higher has come up. Sources other than timers are not cleared here.
uint8_t TUART::ChannelInterruptVector(int ch) {
    // Levels in priority order; the timers are acknowledged when their level answers.
    if (Active(TimerStub(ch, 1))) {
        AcknowledgeTimer(ch, 1);
        return 0xC7;
    }
    if (Active(TimerStub(ch, 2))) {
        AcknowledgeTimer(ch, 2);
        return 0xCF;
    }
    if (Active(ParTxStub(ch)) || Active(Channels[ch].SensInterrupt)) return 0xD7;
    if (Active(TimerStub(ch, 3))) {
        AcknowledgeTimer(ch, 3);
        return 0xDF;
    }
    if (Active(SerialRxStub(ch))) return 0xE7;
    if (Active(SerialTxStub(ch))) return 0xEF;
    if (Active(TimerStub(ch, 4))) {
        AcknowledgeTimer(ch, 4);
        return 0xF7;
    }
    // 0xFF answers both for timer 5 and for no active source, so only the acknowledgement depends
    // on the test.
    if (Active(TimerStub(ch, 5))) AcknowledgeTimer(ch, 5);
    return 0xFF;
}

void TUART::WriteInterruptMask(int ch, uint8_t v) {
    Channels[ch].InterruptMask = v;
    ApplyInterruptMask(ch);
}

uint8_t TUART::ParallelInData(int ch) {
    const int device = Channels[ch].ParDev;
    wait_.WaitForInput(device);
    return devices_.DeviceReadRegister(device, DeviceData);
}

void TUART::ParallelOutData(int ch, uint8_t v) {
    // A byte with bit 7 set is dropped: 0x41 reaches the device, 0xC1 does not.
    if (!Bit(v, 7)) devices_.DeviceWriteRegister(Channels[ch].ParDev, DeviceData, v);
}

void TUART::WriteTimerInterval(int ch, int n, uint8_t v) {
    const TUARTChannel& c = Channels[ch];
    const int t = c.Timer[n - 1];
    if (!IsValidTsTimer(t)) return;
    // With v = 100 this is 800 microseconds at the short unit and 6400 at the long one; the
    // largest is 255 * 64 = 16320. A later change of the unit does not rescale it.
    m_.Timers.TsTimers[t].Interval = TimerUnit(c.Command) * v;
    SetTsTimer(m_, t, true, true, Bit(c.InterruptMask, kTimerMaskBits[n - 1]), std::nullopt, false, true);
}

// The command and mask bytes stay as they are; only timers and requests change.
void TUART::ResetChannel(int ch) {
    for (int n = 0; n < 5; ++n) SetTsTimer(m_, Channels[ch].Timer[n], false, true, false, std::nullopt, true, true);
    SetInterruptRequest(m_.Ints, SerialRxStub(ch), false);
    SetInterruptRequest(m_.Ints, SerialTxStub(ch), true);  // the transmitter is empty
    SetInterruptRequest(m_.Ints, ParTxStub(ch), false);
    SetInterruptRequest(m_.Ints, Channels[ch].SensInterrupt, false);
}

// Sets the stubs' masked state and leaves the enables to the mask register, so toggling command
// bit 3 does not rewrite the mask.
void TUART::ApplyInterruptEnable(int ch) {
    const bool masked = !Bit(Channels[ch].Command, 3);
    auto mask = [&](int stub) { m_.Ints.SetMasked(stub, masked); };
    for (int n = 1; n <= 5; ++n) mask(TimerStub(ch, n));
    mask(SenseStub(ch));
    mask(SerialRxStub(ch));
    mask(SerialTxStub(ch));
}

void TUART::ApplyInterruptMask(int ch) {
    const uint8_t v = Channels[ch].InterruptMask;
    InterruptController& ic = m_.Ints;
    auto timer = [&](int n, int bit) {
        SetInterruptEnable(ic, TimerStub(ch, n), Bit(v, bit));
        // Switching a timer off also drops an expiry that has not been answered yet.
        if (!Bit(v, bit)) AcknowledgeTimer(ch, n);
    };
    timer(1, 0);
    timer(2, 1);
    SetInterruptEnable(ic, SenseStub(ch), Bit(v, 2));
    timer(3, 3);
    SetInterruptEnable(ic, SerialRxStub(ch), Bit(v, 4));
    SetInterruptEnable(ic, SerialTxStub(ch), Bit(v, 5));
    timer(4, 6);
    // Mask bit 7 serves timer 5 or the parallel input, as command bit 2 says. The timer branch
    // also disables the parallel stub, which an earlier mask write may have enabled.
    if (Bit(Channels[ch].Command, 2)) {
        SetInterruptEnable(ic, ParRxStub(ch), Bit(v, 7));
    } else {
        timer(5, 7);
        SetInterruptEnable(ic, ParRxStub(ch), false);
    }
}

void TUART::Reset() {
    for (TUARTChannel& c : Channels) {
        c.Status = 0x80;
        c.InterruptMask = 0x00;
    }
}

void TUART::LoadTUARTSettings() {
    // Section "CTUART": the timers behind each channel's timers 1 to 5 ("CTUARTTimer1A").
    std::vector<SettingsField> timers;
    for (int ch = 0; ch < 2; ++ch) {
        for (int n = 0; n < 5; ++n) {
            const std::string key = "CTUARTTimer" + std::to_string(n + 1) + kChannelLetters[ch];
            timers.push_back(
                SettingsField{key, SettingForm::Decimal, Channels[ch].Timer[n], kDefaultFirstTimer[ch] + n}.Range(
                    0, kTsTimerCount - 1));
        }
    }
    ReadSection(m_.Host, "CTUART", timers);
    const TUARTIOSettings io = ReadIOSettings(m_.Host).TUART;
    for (int ch = 0; ch < 2; ++ch) {
        Channels[ch].SerialDev = io.SerialDev[ch];
        Channels[ch].ParDev = io.ParDev[ch];
        Channels[ch].ParPortUsesSens = io.ParPortUsesSens[ch];
    }
}

void TUART::SaveTUARTSettings() {
    TUARTIOSettings io;
    for (int ch = 0; ch < 2; ++ch) {
        io.SerialDev[ch] = Channels[ch].SerialDev;
        io.ParDev[ch] = Channels[ch].ParDev;
        io.ParPortUsesSens[ch] = Channels[ch].ParPortUsesSens;
    }
    SaveTUARTIOSettings(m_.Host, io);
}

namespace {

// The stubs (-1 none, 0 to 63) of the sense inputs in section "InterruptAssignments".
template <typename Channels>
std::array<SettingsField, 2> SensFields(Channels& channels) {
    // Loading and saving share these rows, so key and default cannot drift apart; channel A gives
    // "CTUARTSensAInterrupt0" with default 18.
    const auto row = [&](int ch) {
        return StubField(std::string("CTUARTSens") + kChannelLetters[ch] + "Interrupt0", channels[ch].SensInterrupt,
                         kDefaultSensInterrupt[ch]);
    };
    return {row(0), row(1)};
}

}  // namespace

void TUART::LoadTUARTInterrupts() { ReadSection(m_.Host, "InterruptAssignments", SensFields(Channels)); }

void TUART::SaveTUARTInterrupts() { WriteSection(m_.Host, "InterruptAssignments", SensFields(Channels)); }

}  // namespace navo
