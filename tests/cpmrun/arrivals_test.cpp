// What can still reach a waiting guest, read from a machine's interrupt wiring: the NMI and
// its sources, maskable stubs wired or not, interrupts on or off (and on at some instruction
// between two looks, as the ending rule asks), timers counting or not, and a held input wait.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "core/timers.h"
#include "cpmrun/arrivals.h"
#include "system/navo_system.h"
#include "testkit/fake_platform.h"

namespace navo::testing {
namespace {

using cpmrun::Arrivals;
using cpmrun::ArrivalParts;
using cpmrun::Reach;

// A console whose host side the test says: bytes come while `Sends`.
class HostConsole : public ConsoleDevice {
public:
    uint8_t InputByte() override { return 0; }
    void OutPutByte(uint8_t&) override {}
    bool IsOnLine() override { return true; }
    void SetStatus(int32_t) override {}
};

constexpr int kKeyboard = 0;  // a TTY whose host side the row says
constexpr int kModem = 3;     // a serial port: its host line can always send
constexpr int kDead = 5;      // the generic device: nothing behind it
constexpr int kTimer = 2;

struct Rig {
    FakePlatform Host;
    NavoSystem Sys{Host};
    HostConsole Keyboard, Modem;
    bool KeyboardSends = false;

    Rig() {
        Sys.InitMachine();
        DeviceLayer& d = Sys.Io.Devices;
        d.ConsoleTypes[kKeyboard] = ConsoleTTY;
        d.AttachConsole(kKeyboard, ConsoleTTY, &Keyboard);
        d.ConsoleTypes[kModem] = ConsoleComPort;
        d.AttachConsole(kModem, ConsoleComPort, &Modem);
    }
    Arrivals Make() {
        return Arrivals(ArrivalParts{.M = Sys.M,
                                     .Io = Sys.Io,
                                     .Host = &Host,
                                     .HostSends = [this](int device) { return device == kKeyboard && KeyboardSends; },
                                     .HostState = [this] { return uint64_t{!KeyboardSends}; }});
    }
    int RxStub(int device) const { return Sys.Io.Devices.DeviceTable[device].RxStub; }
    void CountTimer(bool windowTimer) {
        Sys.M.Timers.TsTimers[kTimer].Interval = 10;
        SetTsTimer(Sys.M, kTimer, true, false, true, std::nullopt, windowTimer);
    }
};

TEST(Arrivals, InterruptsFromTheWiringAsItStands) {
    using Setup = std::function<void(Rig&)>;
    const auto wireToNmi = [](int device) {
        return [device](Rig& m) { m.Sys.Io.Devices.DeviceTable[device].RxStub = 0; };
    };
    const auto enableRx = [](int device) {
        return [device](Rig& m) { m.Sys.Io.Devices.DeviceEnableRxFullInt(device, true); };
    };
    const struct {
        const char* Name;
        Setup Wire;
        Reach Off, On;  // with interrupts off, and on
    } rows[] = {
        {"nothing wired", [](Rig&) {}, Reach::Nothing, Reach::Nothing},
        {"an NMI requested", [](Rig& m) { SetInterruptRequest(m.Sys.M.Ints, 0, true); }, Reach::Clock,
         Reach::Clock},
        {"the NMI fed by a modem", wireToNmi(kModem), Reach::Host, Reach::Host},
        {"the NMI fed by a dead device", wireToNmi(kDead), Reach::Nothing, Reach::Nothing},
        {"the modem's receive stub enabled", enableRx(kModem), Reach::Nothing, Reach::Host},
        {"a dead device's receive stub enabled", enableRx(kDead), Reach::Nothing, Reach::Nothing},
        {"the modem's receive stub wired but not enabled", [](Rig&) {}, Reach::Nothing, Reach::Nothing},
        {"the modem's receive stub enabled and masked",
         [](Rig& m) {
             m.Sys.Io.Devices.DeviceEnableRxFullInt(kModem, true);
             m.Sys.M.Ints.SetMasked(m.RxStub(kModem), true);
         },
         Reach::Nothing, Reach::Nothing},
        {"an enabled stub already requested",
         [](Rig& m) {
             m.Sys.Io.Devices.DeviceEnableRxFullInt(kDead, true);
             SetInterruptRequest(m.Sys.M.Ints, m.RxStub(kDead), true);
         },
         Reach::Nothing, Reach::Clock},
        {"the modem chained into an enabled stub",
         [](Rig& m) {
             m.Sys.M.Ints.SetAckMode(m.RxStub(kModem), AckChained);
             m.Sys.M.Ints.InterruptStubs[m.RxStub(kModem)].Vector = static_cast<uint8_t>(m.RxStub(kDead));
             m.Sys.Io.Devices.DeviceEnableRxFullInt(kDead, true);
         },
         Reach::Nothing, Reach::Host},
        {"a timer counting T-states", [](Rig& m) { m.CountTimer(false); }, Reach::Nothing, Reach::Clock},
        {"a window timer running", [](Rig& m) { m.CountTimer(true); }, Reach::Nothing, Reach::Host},
        {"a timer stopped",
         [](Rig& m) {
             m.CountTimer(false);
             SetTsTimer(m.Sys.M, kTimer, false, false, true, std::nullopt, false);
         },
         Reach::Nothing, Reach::Nothing},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        Rig m;
        row.Wire(m);
        Arrivals arrivals = m.Make();
        EXPECT_EQ(arrivals.InterruptReach(false), row.Off);
        EXPECT_EQ(arrivals.InterruptReach(true), row.On);
    }
}

// A wait at devices: a byte for one of them; unless it holds its instruction, also a timer or
// an interrupt as they were at some instruction of the wait.
TEST(Arrivals, WhatReachesAWait) {
    constexpr uint16_t keyboard = 1u << kKeyboard, dead = 1u << kDead, modem = 1u << kModem;
    const struct {
        const char* Name;
        uint16_t Devices;
        bool KeyboardSends, Timer, ModemInterrupt, Held, InterruptsOn;
        Reach Expected;
    } rows[] = {
        {"the keyboard while standard input lasts", keyboard, true, false, false, false, false, Reach::Host},
        {"the keyboard at standard input's end", keyboard, false, false, false, false, false, Reach::Nothing},
        {"the modem's line", modem, false, false, false, false, false, Reach::Host},
        {"a dead device", dead, false, false, false, false, false, Reach::Nothing},
        {"a dead device beside a counting timer", dead, false, true, false, false, false, Reach::Clock},
        {"a held wait beside a counting timer", dead, false, true, false, true, false, Reach::Nothing},
        {"the modem's interrupt, interrupts off at every instruction", keyboard, false, false, true, false, false,
         Reach::Nothing},
        {"the modem's interrupt, interrupts on between the looks", keyboard, false, false, true, false, true,
         Reach::Host},
        {"the modem's interrupt, a held wait", keyboard, false, false, true, true, true, Reach::Nothing},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        Rig m;
        m.KeyboardSends = row.KeyboardSends;
        if (row.Timer) m.CountTimer(false);
        if (row.ModemInterrupt) m.Sys.Io.Devices.DeviceEnableRxFullInt(kModem, true);
        Arrivals arrivals = m.Make();
        EXPECT_EQ(arrivals.WaitReach(row.Devices, row.Held, row.InterruptsOn), row.Expected);
        EXPECT_EQ(arrivals.ByteReach(kDead), Reach::Nothing);
    }
}

// A wait whose looks found a device's output busy while the host's side still takes it (a
// serial port's full line) ends when the host has taken it: beside a dead device, at looks or
// in a loop.
TEST(Arrivals, AnOutputTheHostTakesReachesItsWait) {
    constexpr uint16_t dead = 1u << kDead;
    Rig m;
    Arrivals arrivals = m.Make();
    using cpmrun::Wait;
    for (const Wait::Kind kind : {Wait::Kind::Looks, Wait::Kind::Loop}) {
        EXPECT_EQ(arrivals.CanReach({kind, dead}), Reach::Nothing);
        EXPECT_EQ(arrivals.CanReach({kind, dead, false, false, 0, dead}), Reach::Host);
        EXPECT_EQ(arrivals.CanReach({kind, 0, false, false, 0, dead}), Reach::Host);
    }
}

// A status port that shows a board's sources beside a device's input (its "an interrupt is
// pending"): a request of one of them, raised already or one that can be, reaches a wait at
// it with interrupts off too; a held wait sees none.
TEST(Arrivals, TheRequestsALookShowsBesides) {
    const struct {
        const char* Name;
        std::function<int(Rig&)> Shown;  // sets the source up, returns its stub
        bool Held;
        Reach Expected;
    } rows[] = {
        {"the WD179x's completion", [](Rig& m) { return int{m.Sys.Io.Assignments.WDInterrupt}; }, false,
         Reach::Clock},
        {"a stopped timer's request, raised",
         [](Rig& m) {
             SetInterruptRequest(m.Sys.M.Ints, m.Sys.M.Timers.TsTimers[kTimer].InterruptStub, true);
             return int{m.Sys.M.Timers.TsTimers[kTimer].InterruptStub};
         },
         false, Reach::Clock},
        {"a stopped timer's request", [](Rig& m) { return int{m.Sys.M.Timers.TsTimers[kTimer].InterruptStub}; },
         false, Reach::Nothing},
        {"the WD179x's completion, a held wait", [](Rig& m) { return int{m.Sys.Io.Assignments.WDInterrupt}; }, true,
         Reach::Nothing},
        {"a dead device's receive stub", [](Rig& m) { return m.RxStub(kDead); }, false, Reach::Nothing},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        Rig m;
        const int stub = row.Shown(m);
        Arrivals arrivals = m.Make();
        EXPECT_EQ(arrivals.WaitReach(1u << kDead, row.Held, false, uint64_t{1} << stub), row.Expected);
        EXPECT_EQ(arrivals.WaitReach(1u << kDead, row.Held, false), Reach::Nothing);
    }
}

// What a halted processor waits for: the devices whose receive requests reach the NMI, or,
// with interrupts on, an enabled stub.
TEST(Arrivals, TheBytesAHaltWaitsFor) {
    Rig m;
    m.Sys.Io.Devices.DeviceEnableRxFullInt(kModem, true);
    m.Sys.Io.Devices.DeviceTable[kDead].RxStub = 0;
    m.CountTimer(false);  // a timer's request is no byte
    Arrivals arrivals = m.Make();
    EXPECT_EQ(arrivals.ReceiveWaits(false), 1u << kDead);
    EXPECT_EQ(arrivals.ReceiveWaits(true), (1u << kDead) | (1u << kModem));
}

// The epoch moves when the host's side or a timer changes, so a cached answer is asked again.
TEST(Arrivals, EpochFollowsTheHostAndTheTimers) {
    Rig m;
    m.KeyboardSends = true;
    Arrivals arrivals = m.Make();
    const uint64_t open = arrivals.Epoch();
    EXPECT_EQ(arrivals.Epoch(), open);
    m.KeyboardSends = false;
    const uint64_t ended = arrivals.Epoch();
    EXPECT_NE(ended, open);
    m.CountTimer(false);
    EXPECT_NE(arrivals.Epoch(), ended);
}

}  // namespace
}  // namespace navo::testing
