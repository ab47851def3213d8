// The two rules a headless run's console keeps, over patterns of looks: when the next byte of
// standard input is offered (the console on a pipe with its InputOffer and ScreenPosition), and
// when a wait can never end (GuestWaits alone). Each table holds what the rule must let
// through as well as what it stops.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "core/machine.h"
#include "cpmrun/guest_waits.h"
#include "cpmrun/input_offer.h"
#include "cpmrun/screen_position.h"
#include "cpmrun/stdio_console.h"
#include "system/navo_system.h"
#include "testkit/fake_platform.h"

namespace navo::testing {
namespace {

using cpmrun::Reach;

ScreenPosition After(const std::string& output, ScreenPosition at = {}) {
    for (const char ch : output) at.Put(static_cast<uint8_t>(ch));
    return at;
}

TEST(ScreenPosition, FollowsTheCursorThroughTextAndItsSequences) {
    const struct {
        const char* Output;
        int64_t Line, Column;
    } cases[] = {
        {"abc", 0, 3},
        {"abc\b\b", 0, 1},
        {"\b\b", 0, 0},
        {"ab\r", 0, 0},
        {"a\tb", 0, 9},
        {"x\r\ny\r\n", 2, 0},
        {"\a\x7f\x01", 0, 0},           // control characters and DEL leave it
        {"\x1b[5;10H", 4, 9},           // ANSI: row and column from 1
        {"\x1b[H", 0, 0},
        {"\r\n\r\n\r\n\x1b[2A\x1b[3C", 1, 3},
        {"\x1b[?25lab", 0, 2},          // a private mode: no move, then text
        {"ab\x1b[K", 0, 2},             // erase to the line's end
        {"\r\n\r\nab\x1b[2J", 0, 0},      // the CRT's clear screen homes
        {"ab\x1b[sxyz\x1b[u", 0, 2},   // save and restore
        {"\x1b=!*", 1, 10},             // ADM-3A: ESC = row+32 col+32
        {"\r\n\r\nab\x0b\x0c", 1, 3},  // ADM-3A: up, right
        {"\r\nab\x1e", 0, 0},          // ADM-3A: home
        {"\r\nab\x1a", 0, 0},          // ADM-3A: clear screen and home
        {"\x1bY  x", 0, 1},             // VT52
        {"\r\n\r\nab\x1b" "A\x1b" "D", 1, 1},  // VT52: up, left
        {"\r\nab\x1b" "B\x1b" "C", 2, 3},       // VT52: down, right
        {"\r\nab\x1bH", 0, 0},         // VT52: home
        {"\r\n\r\n\x1bI", 1, 0},       // VT52: reverse line feed
        {"ab\x10", 0, 3},               // the CRT's table: right
        {"\r\nab\x1b\x12", 0, 0},      // ... home after its lead-in
        {"\r\nab~\x12", 0, 0},         // ... also after ~
        {"\r\n\x1b\x0b\x1b\x0b\x1b\x0c", 2, 0},  // ... down, down, up
        {"\x1b\x11\x05\x03", 3, 5},     // ... column then row, binary
        {"\r\nab\x1b\x1c", 0, 0},      // ... clear screen and home
        {"a~b", 0, 3},                  // a tilde before text is a character
        {"\x1b" "Eab", 0, 2},           // another two-byte sequence
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Output);
        const ScreenPosition p = After(c.Output);
        EXPECT_EQ(p.Line(), c.Line);
        EXPECT_EQ(p.Column(), c.Column);
    }
    // What a waiting guest redraws in place, with any terminal's codes, leaves the cursor
    // where it was.
    for (const char* redraw : {"-\b", "\\\b", "\r 9 s", "\x1b[1;70H12:34:56", "\x1b[H0001", "\x1b[s 9 s\x1b[u",
                               "\x1b=  0", "\x1bH0001", "\r\n\x1b" "A0001", "\x1e" "0001", "\x1a" "0001",
                               "\r\n\x0b" "0001", "\x1b\x12" "0001", "~\x12" "0001", "\x1b\x11\x46\x01" "0001"}) {
        SCOPED_TRACE(redraw);
        const ScreenPosition once = After(redraw, After("PRESS A KEY "));
        EXPECT_EQ(After(redraw, once), once);
    }
}

// A guest's console as the offering rule sees it: every `gap` T-states a look (a read of the
// status port), with `output` written to the console and `work` done (disk commands,
// printer bytes...) at the look before.
struct Looks {
    const char* Name;
    uint64_t Gap;         // T-states before each look
    std::string Output;   // after each look
    bool Work = false;    // after each look
    int WorkEvery = 1;    // ... every this many looks
    int WorkLooks = -1;   // the looks with work or output after them; -1: all of them
    bool Held = false;    // the turns of an input wait (no time passes)
    uint64_t FirstGap = 0;  // T-states before the first look instead of Gap (a silent stretch); 0: Gap
};

// Standard input's console on device 3 of a machine, fed by a pipe that holds a byte.
class PipedConsole {
public:
    PipedConsole() : sys_(host_) {
        if (::pipe(pipe_) != 0 || ::write(pipe_[1], "k", 1) != 1) return;
        out_ = std::tmpfile();
        if (out_ == nullptr) return;
        writer_.emplace(::fileno(out_));
        console_.emplace(sys_.M, sys_.Io.Devices, sys_.Io.Wait, pipe_[0], *writer_);
        factory_.emplace(*console_, ConsoleTTY, kDevice);
        sys_.Io.Devices.ConsoleWindows = &*factory_;
        sys_.Io.Devices.ConsoleTypes[kDevice] = ConsoleTTY;
        sys_.InitMachine();
    }
    ~PipedConsole() {
        for (const int fd : pipe_)
            if (fd >= 0) ::close(fd);
        if (out_ != nullptr) std::fclose(out_);
    }
    bool Ready() const { return console_.has_value(); }
    NavoSystem& System() { return sys_; }
    StdioConsole& Console() { return *console_; }

    void Pass(uint64_t tStates) { sys_.M.Run.TStatesThisSecond += tStates; }
    void Write(const std::string& text) {
        for (const char ch : text) sys_.Io.Devices.DeviceWriteRegister(kDevice, DeviceData, static_cast<uint8_t>(ch));
    }
    // A look at the status port: whether it found the byte.
    bool Look() { return (sys_.Io.Native.NavoIn(kStatusPort) & 0x02) != 0; }
    // An input wait's turns (cancelled after a few): whether the byte came.
    bool Wait() {
        int turns = 0;
        host_.OnYield = [&] {
            if (++turns > 3) sys_.Io.Wait.InputWaitActive = false;
        };
        sys_.Io.Wait.WaitForInput(kDevice);
        host_.OnYield = nullptr;
        return sys_.Io.Devices.GenericIsInputReady(kDevice);
    }

    static constexpr int kDevice = 3;
    static constexpr uint8_t kDataPort = 0x2C, kStatusPort = 0x2D;

private:
    FakePlatform host_;
    NavoSystem sys_;
    int pipe_[2] = {-1, -1};
    std::FILE* out_ = nullptr;
    std::optional<StandardOutput> writer_;
    std::optional<StdioConsole> console_;
    std::optional<StdioConsoleFactory> factory_;
};

// The first look at which the byte is offered, or -1 within `looks`.
int64_t FirstOffer(const Looks& l, int64_t looks) {
    PipedConsole run;
    if (!run.Ready()) return -2;
    run.Write("A>");
    for (int64_t look = 0; look < looks; ++look) {
        const bool working = l.WorkLooks < 0 || look < l.WorkLooks;
        if (working) {
            run.Write(l.Output);
            if (l.Work && look % l.WorkEvery == 0) run.System().M.NoteDeviceWork();
        }
        if (!l.Held) run.Pass(look == 0 && l.FirstGap > 0 ? l.FirstGap : l.Gap);
        if (l.Held ? run.Wait() : run.Look()) return look;
    }
    return -1;
}

TEST(InputOffer, OffersAScriptsByteOnceTheGuestStopsShowingWork) {
    // The look of a wait that comes once the quiet time has passed, looks `gap` T-states apart,
    // counted from the first look after the last work, look 0.
    constexpr auto quiet = [](uint64_t gap) {
        return static_cast<int64_t>((InputOffer::kQuietTStates + gap - 1) / gap);
    };
    const struct {
        Looks L;
        int64_t Count;  // looks taken
        int64_t First;  // the first look offered a byte; -1: none
    } cases[] = {
        // Waits, however they look: offered once quiet.
        {{"a tight wait", 40, ""}, 100'000, quiet(40)},
        {{"a slow wait", 5'000, ""}, 1'000, quiet(5'000)},
        {{"a spinner drawn over itself", 60, "-\b"}, 100'000, quiet(60)},
        {{"a count redrawn in place", 400, "\r 9 s"}, 100'000, quiet(400)},
        {{"a clock redrawn after the ADM-3A's home", 400, "\x1e" "12:00"}, 100'000, quiet(400)},
        {{"a clock redrawn after the VT52's home", 400, "\x1bH12:00"}, 100'000, quiet(400)},
        // A silent stretch before the first look after work counts for nothing, however long:
        // that look is a break check, as the BDOS's before the first character it prints.
        {{"one look after each silent stretch", 660'000, "WORKING\r\n"}, 100, -1},
        {{"one look after each silent disk command", 660'000, "", true}, 100, -1},
        {{"a line, a silent stretch, then a tight wait", 40, "DONE\r\n", false, 1, 1, false, 4'000'000},
         100'000, quiet(40)},
        // Work shown between the looks: never, however long it goes on.
        {{"a listing", 300, "x"}, 100'000, -1},
        {{"a listing of lines", 300, "NAME.COM\r\n"}, 100'000, -1},
        {{"disk work", 2'000, "", true}, 10'000, -1},
        {{"a copy's records, looks between", 1'000, "", true, 100}, 100'000, -1},
        // ... until it stops: then once quiet.
        {{"a listing that ends", 300, "x", false, 1, 500}, 100'000, 499 + quiet(300)},  // its last at look 499
        // The turns of an input wait, at once.
        {{"an input wait after a listing", 300, "x", false, 1, 1, true}, 10, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.L.Name);
        EXPECT_EQ(FirstOffer(c.L, c.Count), c.First);
    }
}

// A guest that takes its keys by interrupt makes no look: with the device's receive
// interrupt on, the byte goes into the device, raising its receive request, once the guest
// waits (halted, held, in a loop that changes nothing), however long it has been quiet; with
// it off, the byte waits for a look.
TEST(InputOffer, ABytePutIntoADeviceWhoseReceiveInterruptIsOnOnceTheGuestWaits) {
    for (const bool on : {false, true}) {
        for (const bool waits : {false, true}) {
            SCOPED_TRACE(std::string(on ? "receive interrupt on" : "off") + (waits ? ", waits" : ", works"));
            PipedConsole run;
            ASSERT_TRUE(run.Ready());
            DeviceLayer& devices = run.System().Io.Devices;
            devices.DeviceEnableRxFullInt(PipedConsole::kDevice, on);
            run.Write("GO\r\n");
            run.Pass(10 * InputOffer::kQuietTStates);
            EXPECT_EQ(run.Console().WantsToArrive(), on);
            run.Console().ArriveByInterrupt(waits);
            EXPECT_EQ(devices.GenericIsInputReady(PipedConsole::kDevice), on && waits);
            if (on && waits) {
                EXPECT_TRUE(run.System().M.Ints.IntPending());
                EXPECT_FALSE(run.Console().WantsToArrive());  // the byte is in the device
                EXPECT_EQ(run.System().Io.Native.NavoIn(PipedConsole::kDataPort), 'k');
                EXPECT_FALSE(devices.GenericIsInputReady(PipedConsole::kDevice));
            }
        }
    }
}

// The ending rule over patterns of looks: the guest's machine (its registers and memory)
// as the looks find it. Every pattern looks at devices none of which can get a byte, but
// device 5; what else can reach a wait is the pattern's.
struct Pattern {
    const char* Name;
    std::vector<int> Devices;  // looked at in turn
    int Others = 0;            // other port accesses before each look; -1: each look within
                               // the access of the one before, held by an input wait (its turns)
    bool Nowhere = false;      // an access that leads nowhere before each look (a lamp, a
                               // port nothing serves)
    bool Counts = false;       // a register counts on at each access (a count, or work)
    bool Stores = false;       // memory changes at each look (a 32-bit count kept in memory)
    bool FoundEvery7 = false;  // every seventh look finds a byte
    bool Timer = false;        // a timer counts
    bool Source = false;       // an interrupt source can raise an enabled stub
    enum Interrupts { Off, On, OnBetween } Ints = Off;  // IFF1 at the looks; OnBetween: off
                               // at each look, turned on (EI) between two looks
    int PerAccess = 1;         // looks within each access (a status port that shows several
                               // devices), none held
    bool CountsR = false;      // the refresh register counts on at each look, nothing else
    bool StoresByte = false;   // an 8-bit count in memory, which comes round every 256 looks
    enum Output { NoOutput, OutputAlone, OutputWithInput } Drains = NoOutput;  // each look finds the
                               // device's output busy while the host takes it: a look at the
                               // output alone (a transmitter-ready port), or within the input
                               // look's read (a status register)
};

struct Outcome {
    int64_t EndedAt = -1;  // the look at which the host was told, -1: never
    uint16_t Devices = 0;  // the devices it was told
    int64_t Idle = 0;      // the looks the host was told idle
    int64_t Asked = 0;     // the questions of what can reach the wait
    bool OnlyWaits = false;  // at the last look
};

Outcome Watch(const Pattern& p, uint64_t looks) {
    FakePlatform host;
    Machine m(host);
    uint64_t accesses = 0;
    Outcome o;
    int64_t look = 0;
    int device = -1;
    GuestWaits::Hooks hooks;
    hooks.CanReach = [&](const Wait& w) {
        ++o.Asked;
        if ((w.Devices & (1u << 5)) != 0 || w.Drains != 0) return Reach::Host;
        if (w.Held) return Reach::Nothing;
        if (p.Timer || (p.Source && w.InterruptsOn)) return Reach::Clock;
        return Reach::Nothing;
    };
    hooks.HeldFor = [&] { return p.Others < 0 ? device : -1; };
    hooks.Ended = [&](uint16_t devices) {
        o.EndedAt = look;
        o.Devices = devices;
    };
    hooks.Idle = [&](uint32_t) { ++o.Idle; };
    GuestWaits waits(m, accesses, hooks);
    m.Ints.IFF1 = p.Ints == Pattern::On ? 1 : 0;
    for (; look < static_cast<int64_t>(looks); ++look) {
        device = p.Devices[static_cast<std::size_t>(look) % p.Devices.size()];
        const int64_t access = look / p.PerAccess;
        if (look == 0 || (p.Others >= 0 && look % p.PerAccess == 0)) {
            accesses += static_cast<uint64_t>(std::max(p.Others, 0)) + (p.Nowhere ? 1 : 0) + 1;
            if (p.Nowhere) ++m.AccessesLedNowhere;
        }
        if (p.Ints == Pattern::OnBetween && look > 0) ++m.Ints.Enables;  // EI; ... DI before the look
        if (p.Counts) {
            m.Cpu.SetBC(static_cast<uint16_t>(access));
            m.Cpu.SetDE(static_cast<uint16_t>(access >> 16));
        }
        if (p.CountsR) m.Cpu.RegR = static_cast<uint8_t>(look & 0x7F);
        for (int i = 0; p.Stores && i < 4; ++i)
            m.Mem.Write(static_cast<uint16_t>(0x8000 + i), static_cast<uint8_t>(look >> (8 * i)));
        if (p.StoresByte) m.Mem.Write(0x8000, static_cast<uint8_t>(look));
        m.Cpu.RegPC = static_cast<uint16_t>(0x100 + 2 * (look % static_cast<int64_t>(p.Devices.size())));
        if (p.Drains == Pattern::OutputAlone) {
            waits.OutputDraining(device);
        } else {
            waits.InputLooking(device, 0);
            if (p.Drains == Pattern::OutputWithInput) waits.OutputDraining(device);
            const bool found = p.FoundEvery7 && look % 7 == 6;
            waits.InputLooked(device, found);
        }
        o.OnlyWaits = waits.OnlyWaits();
    }
    return o;
}

TEST(GuestWaits, EndsOnlyAWaitAtLooksThatCanNeverEnd) {
    constexpr uint64_t kMany = 1'000'000;
    constexpr int64_t kSoon = 4 * GuestWaits::kCompareFrom;
    using P = Pattern;
    const struct {
        Pattern P;
        bool Ends;
        bool OnlyWaits;  // at the last look
        uint16_t Devices = 1;
        uint64_t Looks = 0;  // looks taken; 0: soon where it ends, else many
    } cases[] = {
        // The same state at each look, nothing to reach it: ends soon.
        {{"a loop that only looks", {0}}, true, true},
        {{"the turns of an input wait", {0}, -1}, true, true},
        {{"two devices in turn", {0, 3}}, true, true, 0x0009},
        {{"a lamp, or a port nothing serves, between the looks", {0}, 0, true}, true, true},
        {{"an input wait beside a timer: nothing runs while it holds", {0}, -1, false, false, false, false, true},
         true, true},
        {{"an interrupt source, interrupts off", {0}, 0, false, false, false, false, false, true}, true, true},
        {{"two looks within each access", {0}, 0, false, false, false, false, false, false, P::Off, 2}, true, true},
        // Work or a count between looks: never, however long it goes on.
        {{"a count in a register", {0}, 0, false, true}, false, false},
        {{"a count in memory", {0}, 0, false, false, true}, false, false},
        {{"another port between looks", {0}, 1}, false, false},
        {{"bytes found now and then", {0}, 0, false, true, false, true}, false, false},
        // Two looks within one access are no turn of an input wait: a count between the
        // accesses goes on.
        {{"two looks within each access, a count between", {0}, 0, false, true, false, false, false, false, P::Off, 2},
         false, false},
        // R counts on: the state has not come back while R has not (128 looks here).
        {{"only R counts", {0}, 0, false, false, false, false, false, false, P::Off, 1, true}, false, false, 1, 250},
        // A count that comes round brings the whole state back: a wait.
        {{"an 8-bit count in memory", {0}, 0, false, false, false, false, false, false, P::Off, 1, false, true}, true,
         true, 1, 2000},
        // Only waits, but could go on: never ended.
        {{"a device a byte can still reach", {0, 5}}, false, true},
        {{"beside a timer", {0}, 0, false, false, false, false, true}, false, true},
        {{"an interrupt source, interrupts on", {0}, 0, false, false, false, false, false, true, P::On}, false, true},
        {{"an interrupt source, interrupts turned on between the looks", {0}, 0, false, false, false, false, false,
          true, P::OnBetween},
         false, true},
        // A busy transmitter whose host still takes its bytes, polled alone or in a status
        // register beside a dead input: the host ends it.
        {{"a busy transmitter polled alone", {0}, 0, false, false, false, false, false, false, P::Off, 1, false,
          false, P::OutputAlone},
         false, true},
        {{"a busy transmitter in a status register", {0}, 0, false, false, false, false, false, false, P::Off, 1,
          false, false, P::OutputWithInput},
         false, true},
        // ... but work between the looks is no wait at all.
        {{"a busy transmitter polled alone, a count between", {0}, 0, false, true, false, false, false, false, P::Off,
          1, false, false, P::OutputAlone},
         false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.P.Name);
        const Outcome o = Watch(c.P, c.Looks > 0 ? c.Looks : c.Ends ? kSoon : kMany);
        EXPECT_EQ(o.OnlyWaits, c.OnlyWaits);
        EXPECT_EQ(o.EndedAt >= 0, c.Ends) << o.EndedAt;
        if (c.Ends) {
            EXPECT_EQ(o.Devices, c.Devices);
        }
        // What can reach the wait is asked once for its span, not at each look.
        if (c.OnlyWaits) {
            EXPECT_EQ(o.Asked, 1);
        }
    }
    // ... and R that comes back at last, with nothing else changed, is a wait.
    EXPECT_GE(Watch({"only R counts", {0}, 0, false, false, false, false, false, false, P::Off, 1, true}, kMany).EndedAt,
              128);
}

// A guest that only waits for what the host's side can bring is idle at each look, so the
// host may rest; one that works, that nothing can reach, or that the machine's own clock can
// move on is never told idle.
TEST(GuestWaits, IsIdleOnlyWhereOnlyTheHostCanBringSomething) {
    const uint64_t looks = 10 * GuestWaits::kCompareFrom;
    EXPECT_GT(Watch({"reachable", {5}}, looks).Idle, static_cast<int64_t>(looks / 2));
    EXPECT_GT(Watch({"reachable, an input wait", {5}, -1}, looks).Idle, static_cast<int64_t>(looks / 2));
    EXPECT_EQ(Watch({"reachable, with a count", {5}, 0, false, true}, looks).Idle, 0);
    EXPECT_EQ(Watch({"beside a timer", {0}, 0, false, false, false, false, true}, looks).Idle, 0);
    EXPECT_EQ(Watch({"dead", {0}}, looks).Idle, 0);
    using P = Pattern;
    EXPECT_GT(Watch({"a busy transmitter the host takes", {0}, 0, false, false, false, false, false, false, P::Off, 1,
                     false, false, P::OutputAlone},
                    looks)
                  .Idle,
              static_cast<int64_t>(looks / 2));
}

// An input wait asks whether to go on: until its looks found it can never end. What can reach
// it is asked again once the host's side changed (standard input found its end).
TEST(GuestWaits, AnInputWaitEndsOnceItsLooksFoundItEndless) {
    FakePlatform host;
    Machine m(host);
    uint64_t accesses = 1;
    bool canArrive = true;
    int ends = 0;
    GuestWaits::Hooks hooks;
    hooks.CanReach = [&](const Wait&) { return canArrive ? Reach::Host : Reach::Nothing; };
    hooks.Epoch = [&] { return uint64_t{canArrive}; };
    hooks.HeldFor = [] { return 2; };
    hooks.Ended = [&](uint16_t) { ++ends; };
    GuestWaits waits(m, accesses, hooks);
    const auto turn = [&] {
        waits.InputLooking(2, 0);
        waits.InputLooked(2, false);
    };
    for (int i = 0; i < 6; ++i) turn();
    EXPECT_TRUE(waits.InputCanArrive(2));  // standard input still open
    canArrive = false;                     // ... and now at its end
    turn();
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(waits.InputCanArrive(2));
    EXPECT_TRUE(waits.InputCanArrive(7));  // a wait on another device is another wait
}

}  // namespace
}  // namespace navo::testing
