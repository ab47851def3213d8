// Every port through which a map or a board shows that its console has a key, polled by a
// guest for three keys, piped and typed on a pseudo-terminal: each gets them in order. The
// boards' serial status shows their interrupt sources too: a poll for one of those goes on
// after standard input's end, a poll for the key alone ends there.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "cpmrun_test_files.h"
#include "pty_run.h"
#include "testkit/run_program.h"

namespace navo::testing {
namespace {

struct StatusPort {
    const char* Name;
    std::string Options;  // the map and the console's device
    uint8_t Status, Bits, Ready, Data;
    uint8_t SetUpPort = 0, SetUpByte = 0;  // written first (port 0: nothing)
};

// The guest status_keys with its ports, and the limit a guest that never gets a key ends at.
std::vector<std::string> Args(const StatusPort& p) {
    const std::vector<uint8_t> ports = {p.Status, p.Bits, p.Ready, p.Data, p.SetUpPort, p.SetUpByte};
    std::vector<std::string> args = Words(p.Options);
    args.insert(args.end(), {"--max-instructions", "50000000", "--load-address", "300", "--load",
                             WriteProgram("ports.bin", ports), std::string(NAVO_GUESTS) + "/status_keys.com"});
    return args;
}

// What the guest showed on its terminal: the screen without the runner's own lines there
// (the file it loaded, its closing count).
std::string GuestShown(std::string shown) {
    if (const std::size_t loaded = shown.find("navo-cpmrun: loaded"); loaded != std::string::npos)
        shown.erase(loaded, shown.find('\n', loaded) + 1 - loaded);
    if (const std::size_t count = shown.find("navo-cpmrun: instructions="); count != std::string::npos)
        shown.erase(count);
    return shown;
}

TEST(ConsoleStatusPorts, EveryPortThatShowsAKeyGetsThemInOrder) {
    const StatusPort ports[] = {
        {"native, device 0", "--io-map 5", 0x21, 0x02, 0x02, 0x20},
        {"native, device 7", "--io-map 5 --console-device 7", 0x3D, 0x02, 0x02, 0x3C},
        {"native, device 15", "--io-map 5 --console-device 15", 0x5D, 0x02, 0x02, 0x5C},
        {"native 71h, device 14", "--io-map 5 --console-device 14", 0x71, 0x02, 0x02, 0x70},
        {"native 73h, device 15", "--io-map 5 --console-device 15", 0x73, 0x02, 0x02, 0x72},
        {"native 7Bh, device 1", "--io-map 5 --console-device 1", 0x7B, 0x02, 0x02, 0x7A},
        {"native 7Dh, device 0, bit 7 flipping", "--io-map 5", 0x7D, 0x02, 0x02, 0x7C},
        {"native 7Fh, device 8", "--io-map 5 --console-device 8", 0x7F, 0x02, 0x02, 0x7E},
        {"D80IDE console", "--io-map 1", 0, 0xFF, 0xFF, 1},
        {"D80IDE auxiliary, shown by 00h", "--io-map 1 --console-device 14", 4, 0xFF, 0x00, 5},
        {"D80IDE serial 40, device 1", "--io-map 1 --console-device 1", 40, 0x01, 0x01, 41},
        {"D80IDE serial 42, device 2", "--io-map 1 --console-device 2", 42, 0x01, 0x01, 43},
        {"D80IDE serial 44, device 3", "--io-map 1 --console-device 3", 44, 0x01, 0x01, 45},
        {"D80IDE serial 46, device 4", "--io-map 1 --console-device 4", 46, 0x01, 0x01, 47},
        {"D80IDE serial 48, device 6", "--io-map 1 --console-device 6", 48, 0x01, 0x01, 51},
        {"D80IDE serial 49, device 6", "--io-map 1 --console-device 6", 49, 0x01, 0x01, 51},
        {"D80IDE serial 50, device 6", "--io-map 1 --console-device 6", 50, 0x01, 0x01, 51},
        {"MIO serial", "--io-map 6", 3, 0x02, 0x02, 2},
        {"MIO parallel ONE", "--io-map 6 --console-device 8", 3, 0x10, 0x10, 1, 3, 0x40},
        {"MIO parallel TWO", "--io-map 6 --console-device 9", 3, 0x10, 0x10, 1, 3, 0xC0},
        {"16/64FDC serial", "--io-map 6", 16, 0x40, 0x40, 17},
        {"TUART channel A", "--io-map 6 --console-device 1", 32, 0x40, 0x40, 33},
        {"TUART channel B", "--io-map 6 --console-device 2", 128, 0x40, 0x40, 129},
        {"4PIO pair 1", "--io-map 6 --console-device 10", 96, 0x80, 0x80, 97},
        {"4PIO pair 2", "--io-map 6 --console-device 11", 100, 0x80, 0x80, 101},
        {"4PIO pair 3", "--io-map 6 --console-device 12", 104, 0x80, 0x80, 105},
        {"4PIO pair 4", "--io-map 6 --console-device 13", 108, 0x80, 0x80, 109},
        // The mixed maps reach the same ports by range.
        {"map 0, D80IDE console", "--io-map 0", 0, 0xFF, 0xFF, 1},
        {"map 2, 16/64FDC serial", "--io-map 2", 16, 0x40, 0x40, 17},
        {"map 3, D80IDE serial 40", "--io-map 3 --console-device 1", 40, 0x01, 0x01, 41},
        {"map 4, 4PIO pair 1", "--io-map 4 --console-device 10", 96, 0x80, 0x80, 97},
    };
    for (const StatusPort& p : ports) {
        SCOPED_TRACE(p.Name);
        const std::vector<std::string> args = Args(p);
        {
            SCOPED_TRACE("piped");
            const RunResult r = RunCpmRun(args, RunOptions().Stdin("abc"));
            EXPECT_EQ(r.Code, 0) << r.Err;
            EXPECT_EQ(r.Out, "abc");
        }
        {
            SCOPED_TRACE("typed");
            PtyRun run(args);
            ASSERT_TRUE(run.Started());
            ASSERT_TRUE(run.Taken());
            run.Type("abc");
            const std::string shown = run.ShownToTheEnd(kPatience);
            const int status = run.Status();
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown;
            EXPECT_EQ(GuestShown(shown), "abc") << shown;
        }
    }
}

// The TUART's channel status and the 16/64FDC's serial status show in bit 5 that an enabled
// source of the board has a request: a guest polling that bit with interrupts off, standard
// input empty, gets its timer or the WD179x's Force Interrupt at the next index pulse; the
// same ports polled for a key alone end the run as a wait for a byte at input's end.
TEST(ConsoleStatusPorts, ABoardsOtherSourcesEndAPollAtItsStatus) {
    const std::string image = TempPath("status_event.img");
    std::ofstream(image, std::ios::binary) << std::string(80 * 2 * 72 * 128, '\0');  // drive A:'s geometry
    using Writes = std::vector<std::pair<uint8_t, uint8_t>>;
    const struct {
        const char* Name;
        std::string Options;
        uint8_t Status, Bits;
        Writes SetUp;
        const char* Shows;  // on standard output or error
    } rows[] = {
        {"TUART A, timer 1", "--console-device 1", 32, 0x20, {{35, 0x01}, {37, 0xFF}}, "FIRED"},
        {"TUART B, timer 4", "--console-device 2", 128, 0x20, {{131, 0x40}, {136, 0xFF}}, "FIRED"},
        {"16/64FDC, timer 2", "", 16, 0x20, {{19, 0x02}, {22, 0xFF}}, "FIRED"},
        {"16/64FDC, the WD179x at the index pulse", "--drive A=" + image, 16, 0x20,
         {{12, 0x00}, {19, 0x04}, {8, 0xD4}}, "FIRED"},
        {"TUART A, the key alone", "--console-device 1", 32, 0x40, {},
         "waits for a byte on device 1, which nothing can send"},
        {"16/64FDC, the key alone", "", 16, 0x40, {},
         "waits for a byte on device 0, which nothing can send"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        std::vector<uint8_t> params = {row.Status, row.Bits, static_cast<uint8_t>(row.SetUp.size())};
        for (const auto& [port, byte] : row.SetUp) params.insert(params.end(), {port, byte});
        std::vector<std::string> args = Words("--io-map 6 " + row.Options);
        args.insert(args.end(), {"--max-instructions", "50000000", "--load-address", "300", "--load",
                                 WriteProgram("event.bin", params), std::string(NAVO_GUESTS) + "/status_event.com"});
        const RunResult r = RunCpmRun(args, RunOptions().Stdin(""));
        EXPECT_EQ(r.Code, 0) << r.Err;
        EXPECT_NE((r.Out + r.Err).find(row.Shows), std::string::npos) << r.Out << r.Err;
    }
}

}  // namespace
}  // namespace navo::testing
