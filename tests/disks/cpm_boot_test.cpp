// A CP/M 2.2 system disk booted from drive A: through the machine's run loop: the prompt,
// DIR, TYPE, SAVE and PIP, on the Z80 and on the 8080, and what the guest wrote read back
// with cpmtools.

#include <gtest/gtest.h>

#include "core/port_bus.h"
#include "core/run_loop.h"
#include "cpm_system_disk.h"
#include "disks/disk_boot.h"
#include "iobus/machine_init.h"

namespace navo {
namespace {

using testing::BuildCpmSystemDisk;
using testing::RunIn;
using testing::ScratchDir;
using testing::TestDataFile;

// Counts the machine's OUT instructions on the way to the bus.
class OutCounter : public PortBus {
public:
    explicit OutCounter(PortBus& next) : next_(next) {}
    uint8_t InPort(uint8_t port) override { return next_.InPort(port); }
    void OutPort(uint8_t port, uint8_t value) override {
        ++Outs;
        next_.OutPort(port, value);
    }
    uint64_t Outs = 0;

private:
    PortBus& next_;
};

// The console of device 0 as a typist who waits for the guest: the next byte is offered
// only after four status reads with no OUT or input between them (a guest that prints reads the
// status at most twice per byte); once the script is typed and the
// guest waits again, the machine stops.
class TypistConsole : public DeviceConsole {
public:
    TypistConsole(DeviceLayer& devices, Machine& m, const OutCounter& outs, std::string script)
        : DeviceConsole(devices), m_(m), outs_(outs), script_(std::move(script)) {}

    uint8_t StatusByte() override {
        if (outs_.Outs != lastOuts_) {
            lastOuts_ = outs_.Outs;
            polls_ = 0;
        }
        if (++polls_ >= 4) {
            if (next_ < script_.size()) {
                if (!DeviceConsole::IsInputReady()) SetStatus(StatusRxFull);
            } else {
                WaitedAtEnd = true;
                m_.Run.Running = false;
            }
        }
        return DeviceConsole::StatusByte();
    }
    uint8_t InputByte() override {
        polls_ = 0;
        return next_ < script_.size() ? static_cast<uint8_t>(script_[next_++]) : 0x1A;
    }
    void OutPutByte(uint8_t value) override {
        Output.push_back(static_cast<char>(value));
        SetStatus(StatusTxEmpty);
    }

    std::string Output;
    bool WaitedAtEnd = false;

private:
    Machine& m_;
    const OutCounter& outs_;
    std::string script_;
    std::size_t next_ = 0;
    uint64_t lastOuts_ = 0;
    int polls_ = 0;
};

class OneConsole : public ConsoleWindowFactory {
public:
    explicit OneConsole(ConsoleDevice& c) : c_(c) {}
    ConsoleDevice* ConsoleWindow(int type, int device) override {
        return type == ConsoleTTY && device == 0 ? &c_ : nullptr;
    }

private:
    ConsoleDevice& c_;
};

class CpmBootTest : public testing::DiskTest, public ::testing::WithParamInterface<int16_t> {
protected:
    // Boots the disk and types the script; returns what the console printed.
    std::string BootAndType(const std::string& disk, const std::string& script) {
        OutCounter outs(io.Router);
        TypistConsole console(io.Devices, m, outs, script);
        OneConsole windows(console);
        io.Devices.ConsoleWindows = &windows;
        io.Devices.ConsoleTypes[0] = ConsoleTTY;
        m.AttachPorts(&outs);
        InitMachine(m, io);
        m.InstructionSet = GetParam();
        EXPECT_TRUE(disks.MountDrive(1, disk, "sys.dsk", false));
        const BootOutcome boot = BootDriveA(m, io, disks, BootValues{});
        EXPECT_EQ(boot.Result, BootResult::Loaded) << boot.Message;
        m.Run.Running = true;
        uint64_t passes = 0;
        while (m.Run.Running && passes < 400'000'000) passes += RunWhileRunning(m, 1u << 22);
        EXPECT_TRUE(console.WaitedAtEnd) << console.Output;
        m.AttachPorts(&io.Router);
        io.Devices.ConsoleWindows = nullptr;
        disks.UnmountDrive(1);
        return console.Output;
    }
};

TEST_P(CpmBootTest, BootsToThePromptAndRunsCommands) {
    dir.Write("HELLO.TXT", std::vector<uint8_t>{'H', 'e', 'l', 'l', 'o', ' ', 'f', 'r', 'o', 'm', ' ', 'A',
                                                ':', '\r', '\n', 0x1A});
    std::filesystem::copy_file(TestDataFile("cpm22/pip.com"), dir.File("PIP.COM"));
    std::filesystem::copy_file(TestDataFile("cpm22/stat.com"), dir.File("STAT.COM"));
    std::string log;
    ASSERT_TRUE(BuildCpmSystemDisk(dir, "sys.dsk", {"PIP.COM", "STAT.COM", "HELLO.TXT"}, log)) << log;

    const std::string out = BootAndType(dir.File("sys.dsk"),
                                        "DIR\rTYPE HELLO.TXT\rSAVE 1 S.COM\rPIP X.COM=STAT.COM\r");
    EXPECT_NE(out.find("A>"), std::string::npos) << out;
    EXPECT_NE(out.find("PIP      COM"), std::string::npos) << out;
    EXPECT_NE(out.find("HELLO    TXT"), std::string::npos) << out;
    EXPECT_NE(out.find("Hello from A:"), std::string::npos) << out;
    EXPECT_EQ(out.find("NO FILE"), std::string::npos) << out;

    // PIP's copy and SAVE's page, read back with cpmtools.
    ASSERT_TRUE(RunIn(dir, "cpmcp -f navo144 sys.dsk 0:X.COM 0:S.COM .", &log)) << log << out;
    EXPECT_EQ(ScratchDir::Read(dir.File("x.com")), ScratchDir::Read(TestDataFile("cpm22/stat.com")));
    // SAVE 1 wrote 0100h to 01FFh: the boot sector, then memory the boot left at 0.
    const std::vector<uint8_t> track = testing::CpmBootTrack();
    std::vector<uint8_t> page(track.begin() + 5 * 128, track.begin() + 6 * 128);
    page.resize(256, 0);
    EXPECT_EQ(ScratchDir::Read(dir.File("s.com")), page);
}

INSTANTIATE_TEST_SUITE_P(BothProcessors, CpmBootTest, ::testing::Values(InstructionSetZ80, InstructionSet8080),
                         [](const auto& info) { return info.param == InstructionSetZ80 ? "Z80" : "I8080"; });

}  // namespace
}  // namespace navo
