// The two rules a headless run's console keeps, each alone over patterns of looks: when the
// next byte of standard input is offered (InputOffer, with ScreenPosition), and when a wait
// can never end (EndlessWaits). Each table holds what the rule must let through as well as
// what it stops.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/machine.h"
#include "cpmrun/endless_waits.h"
#include "cpmrun/input_offer.h"
#include "cpmrun/screen_position.h"
#include "testkit/fake_platform.h"

namespace navo::testing {
namespace {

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
        {"\x1b=!*", 1, 10},             // ADM-3A: ESC = row+32 col+32
        {"\x1bY  x", 0, 1},             // VT52
        {"\x1b" "Eab", 0, 2},           // another two-byte sequence
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Output);
        const ScreenPosition p = After(c.Output);
        EXPECT_EQ(p.Line(), c.Line);
        EXPECT_EQ(p.Column(), c.Column);
    }
    // What a waiting guest redraws in place leaves the cursor where it was.
    for (const char* redraw : {"-\b", "\\\b", "\r 9 s", "\x1b[1;70H12:34:56", "\x1b=  0"}) {
        SCOPED_TRACE(redraw);
        const ScreenPosition once = After(redraw, After("PRESS A KEY "));
        EXPECT_EQ(After(redraw, once), once);
    }
}

// A guest's looks as the offering rule sees them: every `gap` T-states a look, with `output`
// written to the console and `work` done (disk commands, printer bytes...) before each.
struct Looks {
    const char* Name;
    uint64_t Gap;
    std::string Output;   // before each look
    int Work = 0;         // before each look
    int WorkEvery = 1;    // ... every this many looks
    int WorkLooks = -1;   // the looks with work or output; -1: all of them
    bool Terminal = false;
    bool Held = false;    // the turns of an input wait (no time passes)
};

// The first look at which a byte is offered, or -1 within `looks`.
int64_t FirstOffer(const Looks& l, int64_t looks) {
    InputOffer offer(l.Terminal);
    ScreenPosition screen = After("A>");
    uint64_t now = 10'000, work = 0;
    for (int64_t look = 0; look < looks; ++look) {
        const bool working = l.WorkLooks < 0 || look < l.WorkLooks;
        if (working) {
            screen = After(l.Output, screen);
            if (look % l.WorkEvery == 0) work += static_cast<uint64_t>(l.Work);
        }
        if (!l.Held) now += l.Gap;
        if (offer.Offers(now, work, screen, l.Held)) return look;
    }
    return -1;
}

TEST(InputOffer, OffersAScriptsByteOnceTheGuestStopsShowingWork) {
    // The looks a wait takes to be quiet, `gap` T-states apart.
    constexpr auto quiet = [](uint64_t gap) { return static_cast<int64_t>((InputOffer::kQuietTStates + gap - 1) / gap); };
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
        // Work shown between the looks: never, however long it goes on.
        {{"a listing", 300, "x"}, 100'000, -1},
        {{"a listing of lines", 300, "NAME.COM\r\n"}, 100'000, -1},
        {{"disk work", 2'000, "", 1}, 10'000, -1},
        {{"a copy's records, looks between", 1'000, "", 1, 100}, 100'000, -1},
        // ... until it stops: then once quiet.
        {{"a listing that ends", 300, "x", 0, 1, 500}, 100'000, 499 + quiet(300)},
        // A key from a terminal, and the turns of an input wait, at once.
        {{"a listing on a terminal", 300, "x", 0, 1, -1, true}, 10, 0},
        {{"an input wait after a listing", 300, "x", 0, 1, 1, false, true}, 10, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.L.Name);
        EXPECT_EQ(FirstOffer(c.L, c.Count), c.First);
    }
}

// The ending rule over patterns of looks: the guest's machine (its registers and memory)
// as the looks find it. Every pattern looks at devices none of which can get a byte, but
// device 5.
struct Pattern {
    const char* Name;
    std::vector<int> Devices;  // looked at in turn
    int Others = 0;            // other port accesses before each look; -1: each look within
                               // the access of the one before (the turns of an input wait)
    bool Quiet = false;        // a write that leads nowhere before each look
    bool Counts = false;       // a register counts on at each look (a count, or work)
    bool Stores = false;       // memory changes at each look (a count kept in memory)
    bool FoundEvery7 = false;  // every seventh look finds a byte
    bool Moves = false;        // a timer counts or an interrupt can come
};

struct Outcome {
    int64_t EndedAt = -1;  // the look at which the host was told, -1: never
    uint16_t Devices = 0;  // the devices it was told
    int64_t Idle = 0;      // the looks the host was told idle
    bool OnlyWaits = false;  // at the last look
};

Outcome Watch(const Pattern& p, uint64_t looks) {
    FakePlatform host;
    Machine m(host);
    uint64_t accesses = 0;
    Outcome o;
    int64_t look = 0;
    EndlessWaits::Hooks hooks;
    hooks.CanArrive = [](int device) { return device == 5; };
    hooks.MachineMoves = [&] { return p.Moves; };
    hooks.Ended = [&](uint16_t devices) {
        o.EndedAt = look;
        o.Devices = devices;
    };
    hooks.Idle = [&](uint32_t) { ++o.Idle; };
    EndlessWaits waits(m, accesses, hooks);
    for (; look < static_cast<int64_t>(looks); ++look) {
        const int device = p.Devices[static_cast<std::size_t>(look) % p.Devices.size()];
        if (p.Quiet) waits.WroteNowhere();
        if (look == 0 || p.Others >= 0) accesses += static_cast<uint64_t>(std::max(p.Others, 0)) + 1 + (p.Quiet ? 1 : 0);
        if (p.Counts) {
            m.Cpu.SetBC(static_cast<uint16_t>(look));
            m.Cpu.SetDE(static_cast<uint16_t>(look >> 16));
        }
        if (p.Stores) m.Mem.Write(0x8000, static_cast<uint8_t>(look));
        m.Cpu.RegPC = static_cast<uint16_t>(0x100 + 2 * (look % static_cast<int64_t>(p.Devices.size())));
        waits.InputLooking(device);
        const bool found = p.FoundEvery7 && look % 7 == 6;
        waits.InputLooked(device, found);
        o.OnlyWaits = waits.OnlyWaits();
    }
    return o;
}

TEST(EndlessWaits, EndsOnlyAWaitThatCanNeverEnd) {
    constexpr uint64_t kMany = 1'000'000;
    constexpr int64_t kSoon = 4 * EndlessWaits::kCompareFrom;
    const struct {
        Pattern P;
        bool Ends;
        bool OnlyWaits;  // at the last look
        uint16_t Devices = 1;
    } cases[] = {
        // The same state at each look, nothing to reach it: ends soon.
        {{"a loop that only looks", {0}}, true, true},
        {{"the turns of an input wait", {0}, -1}, true, true},
        {{"two devices in turn", {0, 3}}, true, true, 0x0009},
        {{"a lamp between the looks", {0}, 0, true}, true, true},
        // Work or a count between looks: never, however long it goes on.
        {{"a count in a register", {0}, 0, false, true}, false, false},
        {{"a count in memory", {0}, 0, false, false, true}, false, false},
        {{"another port between looks", {0}, 1}, false, false},
        {{"bytes found now and then", {0}, 0, false, true, false, true}, false, false},
        // Only waits, but could go on: never ended.
        {{"a device a byte can still reach", {0, 5}}, false, true},
        {{"beside a timer or an interrupt", {0}, 0, false, false, false, false, true}, false, true},
        {{"an input wait beside a timer", {0}, -1, false, false, false, false, true}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.P.Name);
        const Outcome o = Watch(c.P, c.Ends ? kSoon : kMany);
        EXPECT_EQ(o.OnlyWaits, c.OnlyWaits);
        EXPECT_EQ(o.EndedAt >= 0, c.Ends) << o.EndedAt;
        if (c.Ends) EXPECT_EQ(o.Devices, c.Devices);
    }
}

// A guest that only waits for a byte that can come is idle at each look, so the host may rest
// (beside a timer too: resting only slows its clock against the host's); one that works, or
// that nothing can reach, is never told idle.
TEST(EndlessWaits, IsIdleOnlyWhereAByteCanStillCome) {
    const uint64_t looks = 10 * EndlessWaits::kCompareFrom;
    EXPECT_GT(Watch({"reachable", {5}}, looks).Idle, static_cast<int64_t>(looks / 2));
    EXPECT_GT(Watch({"reachable, an input wait", {5}, -1}, looks).Idle, static_cast<int64_t>(looks / 2));
    EXPECT_EQ(Watch({"reachable, with a count", {5}, 0, false, true}, looks).Idle, 0);
    EXPECT_GT(Watch({"reachable, beside a timer", {5}, 0, false, false, false, false, true}, looks).Idle,
              static_cast<int64_t>(looks / 2));
    EXPECT_EQ(Watch({"dead", {0}}, looks).Idle, 0);
}

// An input wait asks whether to go on: until its looks found it can never end.
TEST(EndlessWaits, AnInputWaitEndsOnceItsLooksFoundItEndless) {
    FakePlatform host;
    Machine m(host);
    uint64_t accesses = 1;
    bool canArrive = true;
    int ends = 0;
    EndlessWaits::Hooks hooks;
    hooks.CanArrive = [&](int) { return canArrive; };
    hooks.Ended = [&](uint16_t) { ++ends; };
    EndlessWaits waits(m, accesses, hooks);
    const auto turn = [&] {
        waits.InputLooking(2);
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
