// A guest that does nothing but wait for a byte nothing can send ends the run, whatever
// console it waits on; a guest that works between its looks, or bounds its own wait, goes
// on: the rule alone over patterns of looks, and navo-cpmrun over guests and consoles.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include <pty.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "core/machine.h"
#include "cpmrun/console_waits.h"
#include "cpmrun_test_files.h"
#include "testkit/fake_platform.h"
#include "testkit/file_bytes.h"
#include "testkit/run_program.h"

namespace navo::testing {
namespace {

// The rule alone over patterns of looks: the guest's machine (its registers and memory) and
// its clock as the looks find them. Every pattern looks at devices none of which can get a
// byte, but device 5.
struct Pattern {
    const char* Name;
    std::vector<int> Devices;  // looked at in turn
    uint64_t Gap;              // T-states from one look to the next
    int Others = 0;            // other port accesses before each look; -1: each look within
                               // the access of the one before (the turns of an input wait)
    bool Quiet = false;        // a write that leads nowhere before each look
    bool Counts = false;       // a register counts on at each look (a count, or work)
    bool Stores = false;       // memory changes at each look (a count kept in memory)
    bool FoundEvery7 = false;  // every seventh look finds a byte
};

// What a pattern of `looks` looks comes to.
struct Outcome {
    int64_t EndedAt = -1;    // the look at which the host was told, -1: never
    uint16_t Devices = 0;    // the devices it was told
    uint64_t EndTime = 0;    // the guest's time at that look, from the first
    int Pauses = 0;          // the host's pauses for input
    bool Waiting = false;    // the guest only waits, at the last look
};

Outcome Watch(const Pattern& p, uint64_t looks) {
    FakePlatform host;
    Machine m(host);
    uint64_t accesses = 0, time = 0;
    Outcome o;
    int64_t look = 0;
    ConsoleWaits::Hooks hooks;
    hooks.CanArrive = [](int device) { return device == 5; };
    hooks.Ended = [&](uint16_t devices) {
        o.EndedAt = look;
        o.Devices = devices;
        o.EndTime = time;
    };
    hooks.Pause = [&](int) { ++o.Pauses; };
    ConsoleWaits waits(m, accesses, [&] { return time; }, hooks);
    for (; look < static_cast<int64_t>(looks); ++look) {
        const int device = p.Devices[static_cast<std::size_t>(look) % p.Devices.size()];
        if (p.Quiet) waits.WroteNowhere();
        if (look == 0 || p.Others >= 0) accesses += static_cast<uint64_t>(std::max(p.Others, 0)) + 1 + (p.Quiet ? 1 : 0);
        if (look > 0) time += p.Gap;
        if (p.Counts) {
            m.Cpu.SetBC(static_cast<uint16_t>(look));
            m.Cpu.SetDE(static_cast<uint16_t>(look >> 16));
        }
        if (p.Stores) m.Mem.Write(0x8000, static_cast<uint8_t>(look));
        m.Cpu.RegPC = static_cast<uint16_t>(0x100 + 2 * (look % static_cast<int64_t>(p.Devices.size())));
        waits.InputLooking(device);
        const bool found = p.FoundEvery7 && look % 7 == 6;
        o.Waiting = waits.Waiting(device);
        waits.InputLooked(device, found);
    }
    return o;
}

TEST(ConsoleWaits, EndsOnlyAWaitThatDoesNothingButWait) {
    constexpr uint64_t kTenSeconds = ConsoleWaits::kEndSeconds * 4'000'000;  // the machine's 4 MHz
    enum class Ends { Never, Soon, AtTenSeconds };
    const struct {
        Pattern P;
        uint64_t Looks;
        Ends Expected;
        bool Waiting;  // at the last look
        uint16_t Devices = 1;
    } cases[] = {
        // A loop that only looks, with a count: goes on for 10 s of its time, then ends.
        {{"a bounded tight wait", {0}, 50, 0, false, true}, kTenSeconds / 50 + 10, Ends::AtTenSeconds, true},
        // ... without a count it comes back to the same state: it ends at once.
        {{"a tight wait that cycles", {0}, 50}, 4 * ConsoleWaits::kCycleLooks, Ends::Soon, true},
        {{"the turns of an input wait", {0}, 0, -1}, 8, Ends::Soon, true},
        {{"a wait with slow looks that cycles", {0}, 1300}, 64, Ends::Soon, true},
        {{"two devices in turn", {0, 3}, 40}, 4 * ConsoleWaits::kCycleLooks, Ends::Soon, true, 0x0009},
        {{"a lamp between the looks", {0}, 60, 0, true}, 4 * ConsoleWaits::kCycleLooks, Ends::Soon, true},
        // Work between looks: never a wait, however long it goes on.
        {{"work between looks", {0}, 900, 0, false, true}, 3 * kTenSeconds / 900, Ends::Never, false},
        {{"a count in memory between slow looks", {0}, 900, 0, false, false, true}, 3 * kTenSeconds / 900,
         Ends::Never, false},
        {{"another port between looks", {0}, 50, 1}, 3 * kTenSeconds / 50, Ends::Never, false},
        {{"bytes found now and then", {0}, 50, 0, false, true, false, true}, 3 * kTenSeconds / 50, Ends::Never,
         false},
        {{"a device a byte can still reach", {0, 5}, 50}, 3 * kTenSeconds / 50, Ends::Never, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.P.Name);
        const Outcome o = Watch(c.P, c.Looks);
        EXPECT_EQ(o.Waiting, c.Waiting);
        switch (c.Expected) {
            case Ends::Never: EXPECT_EQ(o.EndedAt, -1); break;
            case Ends::Soon:  // a cycle, found after the first looks (a tight span's first kCycleLooks)
                EXPECT_GE(o.EndedAt, 0);
                EXPECT_LT(o.EndedAt, c.P.Gap > ConsoleWaits::kTightGap ? 32 : 3 * ConsoleWaits::kCycleLooks);
                break;
            case Ends::AtTenSeconds:
                EXPECT_GE(o.EndTime, kTenSeconds);
                EXPECT_LT(o.EndTime, kTenSeconds + 2 * c.P.Gap);
                break;
        }
        if (o.EndedAt >= 0) {
            EXPECT_EQ(o.Devices, c.Devices);
        }
    }
}

// A wait that a byte can still reach pauses the host for input, once a stride after the
// first kIdleLooks looks; a wait nothing can reach never does, as its end must not wait.
TEST(ConsoleWaits, PacesALongWaitThatAByteCanReach) {
    const uint64_t looks = ConsoleWaits::kIdleLooks + 3 * ConsoleWaits::kIdleStride;
    EXPECT_EQ(Watch({"reachable", {5}, 50}, looks).Pauses, 3);
    EXPECT_EQ(Watch({"reachable, with a count", {5}, 50, 0, false, true}, looks).Pauses, 3);
    EXPECT_EQ(Watch({"dead, with a count", {0}, 50, 0, false, true}, looks).Pauses, 0);
    EXPECT_EQ(Watch({"work", {5}, 900, 0, false, true}, looks).Pauses, 0);
}

// An input wait asks whether to go on: until its looks found the wait ended.
TEST(ConsoleWaits, AnInputWaitEndsOnceItsLooksFoundItEnded) {
    FakePlatform host;
    Machine m(host);
    uint64_t accesses = 1;
    bool canArrive = true;
    int ends = 0;
    ConsoleWaits::Hooks hooks;
    hooks.CanArrive = [&](int) { return canArrive; };
    hooks.Ended = [&](uint16_t) { ++ends; };
    ConsoleWaits waits(m, accesses, [] { return uint64_t{0}; }, hooks);
    const auto turn = [&] {
        waits.InputLooking(2);
        waits.InputLooked(2, false);
    };
    for (int i = 0; i < 6; ++i) turn();
    EXPECT_TRUE(waits.InWaitTurn());
    EXPECT_TRUE(waits.InputCanArrive(2));  // standard input still open
    canArrive = false;                     // ... and now at its end
    turn();
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(waits.InputCanArrive(2));
    EXPECT_TRUE(waits.InputCanArrive(7));  // a wait on another device is another wait
    ++accesses;
    EXPECT_FALSE(waits.InWaitTurn());
}

// Every kind of console a guest can wait on for a key, without a window: the run ends once
// no byte can come (exit code 0), at once for a console no byte ever reaches, with a line
// on standard error that names the device; after the bytes standard input or a paste
// brought. A console that a byte can still reach runs on, here to the instruction limit.
TEST(CpmRunTool, AWaitForAByteNothingCanSendEndsTheRun) {
    const std::string paste = TempPath("paste.txt");
    std::ofstream(paste, std::ios::binary) << "pq\n";
    const std::string keys = std::string(NAVO_GUESTS) + "/keys.com";
    const std::string d80 = std::string(NAVO_GUESTS) + "/d80_keys.com";
    const std::string tuart = std::string(NAVO_GUESTS) + "/tuart_keys.com";
    const std::string limit = "--max-instructions 3000000 ";
    const struct {
        std::string Options;
        const std::string& Guest;
        int Code;
        const char* Out;
        int Device;  // named on standard error; -1: no line
    } cases[] = {
        {"", keys, 0, "[a][b]", -1},  // standard input, at its end once the guest took it
        {"--tty 0", keys, 0, "", 0},
        {"--crt 0", keys, 0, "", 0},
        {"--console-device 5", keys, 0, "", 0},  // device 0 generic
        {"--tty 0 --paste {paste}", keys, 0, "[p][q]", 0},
        {"--crt 0 --paste {paste}", keys, 0, "[p][q]", 0},
        {"--io-map 1", d80, 0, "ab", -1},  // the D80IDE-compatible console's input wait
        {"--io-map 1 --console-device 8", d80, 0, "", 0},
        {"--io-map 6 --console-device 9", tuart, 0, "ab", -1},  // the TUART's parallel input wait
        {"--io-map 6", tuart, 0, "", 9},
        {"--io-map 6 --printer 9={dir}page.txt", tuart, 0, "", 9},
        {limit + "--tty 0 --window", keys, 3, "", -1},  // a window to type into
        {limit + "--console-device 5 --setting InterruptAssignments/ConsoleRxInterrupt0=1", keys, 3, "",
         -1},  // a timer wired to its receive request
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Options);
        std::vector<std::string> args =
            Words(Replace(Replace(c.Options, "{paste}", paste), "{dir}", ::testing::TempDir()));
        args.push_back(c.Guest);
        const RunResult r =
            RunCpmRun(args, RunOptions().Stdin("ab").Timeout(60).Env({"QT_QPA_PLATFORM=offscreen"}));
        EXPECT_EQ(r.Code, c.Code) << r.Err;
        EXPECT_EQ(r.Out, c.Out);
        const std::string line =
            "the guest waits for a byte on device " + std::to_string(c.Device) + ", which nothing can send";
        EXPECT_EQ(r.Err.find(c.Device < 0 ? "which nothing can send" : line) != std::string::npos, c.Device >= 0)
            << r.Err;
    }
    std::filesystem::remove(paste);
}


// Guests that work between their looks, bound their own waits, or only wait, with standard
// input at its end or holding keys typed ahead: each runs to its own end, keys reach only a
// guest that waits for them, and a wait that nothing can end ends the run (exit 0, with a
// line naming the devices unless only standard input's).
TEST(CpmRunTool, OnlyAGuestThatDoesNothingButWaitIsEnded) {
    const auto guest = [](const char* name) { return std::string(NAVO_GUESTS) + "/" + name + ".com"; };
    // key_or_wait with a bound of about 20 s of its machine's time instead of 2.5 s.
    std::vector<uint8_t> longer = FileBytes<std::vector<uint8_t>>(guest("key_or_wait"));
    ASSERT_GT(longer.size(), 2u);
    longer[1] = 24;
    const std::string longWait = WriteProgram("long_wait.com", longer);
    const struct {
        const char* Name;
        std::string Guest;
        std::string Options;
        const char* Input;
        int Code;
        const char* Out;
        const char* Line;  // on standard error; null: none
    } cases[] = {
        {"work between looks", guest("work_then_key"), "", "x", 0, "xDONE", nullptr},
        {"typed ahead: to the wait after the work", guest("work_then_key"), "", "xy", 0, "xDONEy", nullptr},
        {"a wait it bounds", guest("key_or_wait"), "", "", 0, "NO KEY", nullptr},
        {"a wait it bounds, nobody to type", guest("key_or_wait"), "--tty 0", "", 0, "NO KEY", nullptr},
        {"a key for the bounded wait", guest("key_or_wait"), "", "k", 0, "KEY k", nullptr},
        {"a bound past the end", longWait, "--console-device 5", "", 0, "", "waits for a byte on device 0,"},
        {"slow looks that cycle: a key", guest("slow_looks"), "", "k", 0, "k", nullptr},
        {"slow looks that cycle: no key", guest("slow_looks"), "", "", 0, "", nullptr},
        {"a lamp between the looks", guest("lamp_wait"), "", "", 0, "", nullptr},
        {"two devices in turn", guest("console_or_dev3"), "", "", 0, "", "waits for a byte on devices 0 and 3,"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::string> args = Words(c.Options);
        args.push_back(c.Guest);
        const RunResult r = RunCpmRun(args, RunOptions().Stdin(c.Input).Timeout(60));
        EXPECT_EQ(r.Code, c.Code) << r.Err;
        EXPECT_EQ(r.Out, c.Out);
        if (c.Line != nullptr) {
            EXPECT_NE(r.Err.find(c.Line), std::string::npos) << r.Err;
        } else {
            EXPECT_EQ(r.Err.find("navo-cpmrun:"), std::string::npos) << r.Err;
        }
    }
}

// The instruction limit counts every turn of an input wait: an input wait on a pipe that
// sends nothing ends at the limit, on every map.
TEST(CpmRunTool, TheInstructionLimitEndsAnInputWait) {
    SilentPipe silent;
    ASSERT_TRUE(silent.Open());
    const std::string wait = WriteProgram("in01.com", {0xDB, 0x01, 0xC3, 0x00, 0x01});  // IN A,(01h); JP 0100h
    for (const char* map : {"0", "1", "2", "3"}) {
        SCOPED_TRACE(map);
        const RunResult r = RunCpmRun({"--io-map", map, "--max-instructions", "1000", wait},
                                      RunOptions().StdinFrom(silent.Path()).Timeout(60));
        EXPECT_EQ(r.Code, 3) << r.Err;
    }
}

// Bytes that come late still reach a guest that waits for them: a slow pipe (a status loop
// and an input wait), and a serial peer that answers while the guest also looks at the
// console whose input has ended.
TEST(CpmRunTool, LateBytesReachAWaitingGuest) {
    const std::string keys = std::string(NAVO_GUESTS) + "/keys.com";
    const std::string d80 = std::string(NAVO_GUESTS) + "/d80_keys.com";
    for (const auto& [options, guest, out] :
         {std::tuple{"", keys, "[a][b]"}, std::tuple{"--io-map 1 ", d80, "ab"}}) {
        SCOPED_TRACE(options);
        const RunResult r = RunTool({"bash", "-c", std::string("(sleep 1; printf ab) | \"$0\" ") + options + "\"$1\"",
                                     NAVO_CPMRUN, guest},
                                    RunOptions().Timeout(60));
        EXPECT_EQ(r.Code, 0) << r.Err;
        EXPECT_EQ(r.Out, out);
    }

    int peer = -1, port = -1;
    char name[256] = {};
    ASSERT_EQ(::openpty(&peer, &port, name, nullptr, nullptr), 0);
    std::thread answer([peer] {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        (void)!::write(peer, "z", 1);
    });
    const RunResult r = RunCpmRun({"--serial", std::string("3=") + name, std::string(NAVO_GUESTS) + "/console_or_dev3.com"},
                                  RunOptions().Stdin("").Timeout(60));
    answer.join();
    ::close(port);
    ::close(peer);
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Out, "z");
}

}  // namespace
}  // namespace navo::testing
