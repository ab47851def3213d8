// A guest that waits for a byte nothing can send ends the run, whatever console it waits
// on: the rule alone over patterns of looks, and navo-cpmrun over every kind of console a
// guest can wait on.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cpmrun/console_waits.h"
#include "cpmrun_test_files.h"
#include "testkit/run_program.h"

namespace navo::testing {
namespace {

// One look of the guest at a device's input.
struct Look {
    int Device;
    int Others;  // port accesses since the last look besides this one's own; -1: within the
                 // same access (a turn of an input wait)
    bool Ready = false;
};

// Looks at `device` in a row, each in an access of its own, finding no byte.
std::vector<Look> Waiting(int device, int count, int others = 0) {
    std::vector<Look> looks;
    for (int i = 0; i < count; ++i) looks.push_back({device, i == 0 ? others : 0});
    return looks;
}

std::vector<Look> Then(std::vector<Look> a, const std::vector<Look>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(ConsoleWaits, EndsAWaitOnADeviceNothingCanReach) {
    const std::vector<Look> turns = {{0, 0}, {0, -1}, {0, -1}, {0, -1}};
    const std::vector<Look> twoAtOnce = {{0, 0}, {3, -1}, {0, 0}, {3, -1}, {0, 0}, {3, -1}, {0, 0}, {3, -1}};
    const struct {
        const char* Name;
        std::vector<Look> Looks;
        std::vector<int> Ends;  // the looks (counted from 0) at which the host is told
    } cases[] = {
        {"four looks in a row", Waiting(0, 4), {3}},
        {"three are no wait yet", Waiting(0, 3), {}},
        {"told once however long it waits", Waiting(0, 12), {3}},
        {"the turns of an input wait", turns, {3}},
        {"another port between starts the count again", Then(Waiting(0, 3), Waiting(0, 3, 1)), {}},
        {"... and four after it end it", Then(Waiting(0, 3), Waiting(0, 4, 1)), {6}},
        {"a byte found between", Then(Then(Waiting(0, 3), {{0, 0, true}}), Waiting(0, 4)), {7}},
        {"two devices in turn", Then(Then(Waiting(0, 1), Waiting(3, 1)), Then(Waiting(0, 1), Waiting(3, 1))), {}},
        {"two devices in one access", twoAtOnce, {}},
        {"a device a byte can still reach", Waiting(5, 8), {}},
        {"another device after it", Then(Waiting(5, 5), Waiting(6, 4)), {8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        uint64_t accesses = 0;
        std::vector<int> ends, devices;
        int look = 0;
        ConsoleWaits waits(
            accesses, [](int device) { return device == 5; },
            [&](int device) {
                ends.push_back(look);
                devices.push_back(device);
            });
        for (const Look& l : c.Looks) {
            accesses += static_cast<uint64_t>(l.Others + 1);
            waits.InputLooked(l.Device, l.Ready);
            ++look;
        }
        EXPECT_EQ(ends, c.Ends);
        for (int device : devices) EXPECT_EQ(device, c.Looks.back().Device);
    }
}

// An input wait asks whether to go on: until its looks found the wait ended, and again
// once a byte came.
TEST(ConsoleWaits, AnInputWaitEndsOnceItsLooksFoundItEnded) {
    uint64_t accesses = 1;
    bool canArrive = true;
    int ends = 0;
    ConsoleWaits waits(accesses, [&](int) { return canArrive; }, [&](int) { ++ends; });
    for (int i = 0; i < 6; ++i) waits.InputLooked(2, false);
    EXPECT_TRUE(waits.InputCanArrive(2));  // standard input still open
    canArrive = false;                     // ... and now at its end
    waits.InputLooked(2, false);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(waits.InputCanArrive(2));
    EXPECT_TRUE(waits.InputCanArrive(7));  // a wait on another device is another wait
    ++accesses;
    waits.InputLooked(2, true);
    EXPECT_TRUE(waits.InputCanArrive(2));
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

}  // namespace
}  // namespace navo::testing
