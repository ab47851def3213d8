// The I/O configuration options of navo-cpmrun: a guest reads what loaded .ida, .irs and
// .pio files gave a device and a timer through the native ports; the saves write what a
// dialog filled from the live values holds; a bad file stops the run and changes nothing.

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/host/binary_io.h"
#include "ioconfig/interrupt_files.h"
#include "testkit/file_bytes.h"
#include "testkit/run_program.h"

namespace navo {
namespace {

std::string TempPath(const std::string& name) {
    return ::testing::TempDir() + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
           std::to_string(::getpid()) + "_" + name;
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

testing::RunResult RunGuest(std::vector<std::string> args) {
    args.push_back(NAVO_WIRED_GUEST);
    return testing::RunCpmRun(args, testing::RunOptions());
}

// Input ready bit 5 and output ready bit 6, both ready at level Zero, status 0Fh: a
// generic device with neither ready shows 6Fh.
const std::vector<uint8_t> kPio = {0xFC, 0x3A, 0xE6, 0x8D, 0, 0, 0, 0, 5, 0, 0, 0, 6, 0, 0, 0,
                                   0x0F, 0,    0,    0,    8, 0, 1, 0, 8, 0, 1, 0, 0, 0, 0, 0};

TEST(CpmRunIoConfig, GuestSeesTheLoadedWiringAndTheSavesWriteIt) {
    InterruptWiring w = DefaultInterruptWiring();
    w.Tx[2] = 20;
    w.Timer[0] = 21;
    StubResetValues r = DefaultStubResetValues();
    r.Vector[20] = 0xA5;
    r.Vector[21] = 0x5A;
    const std::string ida = TempPath("w.ida"), irs = TempPath("r.irs"), pio = TempPath("d.pio");
    WriteBytes(ida, EncodeAssignmentsFile(w));
    WriteBytes(irs, EncodeResetSettingsFile(r));
    WriteBytes(pio, kPio);
    const std::string ida2 = TempPath("w2.ida"), irs2 = TempPath("r2.irs"), pio2 = TempPath("d2.pio");
    const auto run = RunGuest({"--load-irs", irs, "--load-ida", ida, "--device-props", "2", pio, "--save-ida", ida2,
                               "--save-irs", irs2, "--save-device-props", "2", pio2});
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(run.Out, "A5 5A 6F");
    EXPECT_EQ(testing::FileBytes(ida2), testing::FileBytes(ida));
    EXPECT_EQ(testing::FileBytes(irs2), testing::FileBytes(irs));
    EXPECT_EQ(testing::FileBytes(pio2), kPio);

    // Without the files the guest sees the defaults: stub 37 (device 2 TX) and stub 1 at
    // vector FFh, and the USART status of a device that is not ready.
    EXPECT_EQ(RunGuest({}).Out, "FF FF 00");
}

TEST(CpmRunIoConfig, ABadFileStopsTheRunWithItsMessage) {
    InterruptWiring w = DefaultInterruptWiring();
    w.Tx[2] = 70;
    const std::string ida = TempPath("bad.ida");
    WriteBytes(ida, EncodeAssignmentsFile(w));
    const auto bad = RunGuest({"--load-ida", ida});
    EXPECT_EQ(bad.Code, 66);
    EXPECT_EQ(bad.Out, "");
    EXPECT_NE(bad.Err.find("Problem reading Interrupt Device Assignments file"), std::string::npos) << bad.Err;

    std::vector<uint8_t> pio = kPio;
    pio[20] = 9;
    const std::string badPio = TempPath("bad.pio");
    WriteBytes(badPio, pio);
    const auto props = RunGuest({"--device-props", "2", badPio});
    EXPECT_EQ(props.Code, 66);
    EXPECT_NE(props.Err.find("IO Properties file may be corrupt"), std::string::npos) << props.Err;

    EXPECT_EQ(RunGuest({"--save-ida", TempPath("x.idb")}).Code, 74);
    EXPECT_EQ(RunGuest({"--device-props", "16", "x.pio"}).Code, 64);
}

}  // namespace
}  // namespace navo
