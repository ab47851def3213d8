// Every kind of console a guest can wait on, piped: a wait on consoles no byte can reach any
// more ends the run, a console that a byte can still reach keeps it going, and bytes that
// come late reach the guest; the instruction limit counts each turn of an input wait.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <pty.h>
#include <unistd.h>

#include "cpmrun_test_files.h"
#include "testkit/run_program.h"

namespace navo::testing {
namespace {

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
        {"", keys, 0, "[a][b]", 0},  // standard input, at its end once the guest took it
        {"--tty 0", keys, 0, "", 0},
        {"--crt 0", keys, 0, "", 0},
        {"--console-device 5", keys, 0, "", 0},  // device 0 generic
        {"--tty 0 --paste {paste}", keys, 0, "[p][q][\r]", 0},  // the line end typed as Enter
        {"--crt 0 --paste {paste}", keys, 0, "[p][q][\r]", 0},
        {"--io-map 1", d80, 0, "ab", 0},  // the D80IDE-compatible console's input wait
        {"--io-map 1 --console-device 8", d80, 0, "", 0},
        {"--io-map 6 --console-device 9", tuart, 0, "ab", 9},  // the TUART's parallel input wait
        {"--io-map 6", tuart, 0, "", 9},
        {"--io-map 6 --printer 9={dir}page.txt", tuart, 0, "", 9},
        {limit + "--tty 0 --window", keys, 3, "", -1},  // a window to type into
        // Another source wired to its receive request: a console window to type into, and a
        // timer that does not run, which can never raise it.
        {limit + "--console-device 5 --tty 3 --window --setting InterruptAssignments/ConsoleRxInterrupt0=38", keys,
         3, "", -1},
        {limit + "--console-device 5 --setting InterruptAssignments/ConsoleRxInterrupt0=1", keys, 0, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Options);
        std::vector<std::string> args =
            Words(Replace(Replace(c.Options, "{paste}", paste), "{dir}", ::testing::TempDir()));
        args.push_back(c.Guest);
        const RunResult r =
            RunCpmRun(args, RunOptions().Stdin("ab").Env({"QT_QPA_PLATFORM=offscreen"}));
        EXPECT_EQ(r.Code, c.Code) << r.Err;
        EXPECT_EQ(r.Out, c.Out);
        const std::string line =
            "the guest waits for a byte on device " + std::to_string(c.Device) + ", which nothing can send";
        EXPECT_EQ(r.Err.find(c.Device < 0 ? "which nothing can send" : line) != std::string::npos, c.Device >= 0)
            << r.Err;
    }
    std::filesystem::remove(paste);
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
                                      RunOptions().StdinFrom(silent.Path()));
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
                                    RunOptions());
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
                                  RunOptions().Stdin(""));
    answer.join();
    ::close(port);
    ::close(peer);
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Out, "z");
}

}  // namespace
}  // namespace navo::testing
