#pragma once
// A machine with the I/O bus and the disk side on a fake host, a scratch folder for image
// files, a report window that records what it was shown, and a builder of small IMD images.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "disks/disk_system.h"
#include "iobus/io_system.h"
#include "testkit/file_bytes.h"
#include "testkit/machine_fixture.h"

namespace navo::testing {

// Records every report and answers from `Answer`.
class RecordingReports : public DiskReportView {
public:
    int16_t ShowDiskReport(const DiskReportContent& content) override {
        Shown.push_back(content);
        return Answer;
    }
    std::vector<DiskReportContent> Shown;
    int16_t Answer = AnswerYes;
};

class RecordingDiskWindow : public DiskWindow {
public:
    void StopExe() override { ++Stops; }
    void ShowDiskDebugMode(bool on) override { DebugMarks.push_back(on); }
    void ShowDisplayDiskErrMsg(bool on) override { ErrorMarks.push_back(on); }
    void DriveCaptionChanged(int drive) override { Captions.push_back(drive); }
    void SetBootLabels() override { ++BootLabels; }
    int ShowDriveProps(int drive) override {
        PropsShown.push_back(drive);
        return PropsResult;
    }
    int Stops = 0, BootLabels = 0, PropsResult = -1;
    std::vector<bool> DebugMarks, ErrorMarks;
    std::vector<int> Captions, PropsShown;
};

class RecordingControllers : public DiskControllers {
public:
    void ResetFDC16Board() override { Calls.push_back("ResetFDC16Board"); }
    void DriveReadyChanged(int drive, bool ready) override {
        Calls.push_back("Ready " + std::to_string(drive) + (ready ? " on" : " off"));
    }
    std::vector<std::string> Calls;
};

// A scratch folder removed with the test.
class ScratchDir {
public:
    ScratchDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path() /
                ("navo_disks_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
                 std::to_string(::getpid()));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(path_, ec);
    }
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        const std::string p = File(name);
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return p;
    }
    static std::vector<uint8_t> Read(const std::string& path) { return FileBytes(path); }

private:
    std::filesystem::path path_;
};

// The read and write system calls this process has made so far (the host's own count).
struct SystemCalls {
    long Reads = -1, Writes = -1;
};
inline SystemCalls CountSystemCalls() {
    std::ifstream io("/proc/self/io");
    SystemCalls calls;
    std::string key;
    long value = 0;
    while (io >> key >> value) {
        if (key == "syscr:") calls.Reads = value;
        if (key == "syscw:") calls.Writes = value;
    }
    return calls;
}

// A raw image whose every byte tells where it is: byte i = (i / 128 + i) & 255, so each
// 128-byte sector has its own pattern.
inline std::vector<uint8_t> PatternImage(std::size_t size) {
    std::vector<uint8_t> b(size);
    for (std::size_t i = 0; i < size; ++i) b[i] = static_cast<uint8_t>(i / 128 * 7 + i);
    return b;
}

// One track record of an IMD image.
struct ImdTrackSpec {
    uint8_t Mode = 0;
    uint8_t Cylinder = 0;
    uint8_t Head = 0;  // the whole head byte (map flags included)
    uint8_t SizeCode = 0;
    std::vector<uint8_t> Ids;
    std::vector<uint8_t> CylinderMap, HeadMap;
    // One per sector: the type byte and, for data records, the data (filled to size) or,
    // for compressed records, the fill byte.
    std::vector<std::pair<uint8_t, uint8_t>> Records;  // type, fill or data seed
};

inline std::vector<uint8_t> BuildImd(const std::string& comment, const std::vector<ImdTrackSpec>& tracks) {
    std::vector<uint8_t> b(comment.begin(), comment.end());
    b.push_back(0x1A);
    for (const ImdTrackSpec& t : tracks) {
        b.push_back(t.Mode);
        b.push_back(t.Cylinder);
        b.push_back(t.Head);
        b.push_back(static_cast<uint8_t>(t.Ids.size()));
        b.push_back(t.SizeCode);
        b.insert(b.end(), t.Ids.begin(), t.Ids.end());
        b.insert(b.end(), t.CylinderMap.begin(), t.CylinderMap.end());
        b.insert(b.end(), t.HeadMap.begin(), t.HeadMap.end());
        const int size = 128 << t.SizeCode;
        for (auto [type, seed] : t.Records) {
            b.push_back(type);
            if (type == 1 || type == 3 || type == 5 || type == 7)
                for (int i = 0; i < size; ++i) b.push_back(static_cast<uint8_t>(seed + i));
            else if (type == 2 || type == 4 || type == 6 || type == 8)
                b.push_back(seed);
        }
    }
    return b;
}

// A track of n data sectors numbered from `firstId`, sector k's data seeded with seed + k.
inline ImdTrackSpec DataTrack(uint8_t cylinder, uint8_t head, int n, uint8_t firstId, uint8_t sizeCode = 0,
                              uint8_t seed = 0, uint8_t mode = 0) {
    ImdTrackSpec t;
    t.Mode = mode;
    t.Cylinder = cylinder;
    t.Head = head;
    t.SizeCode = sizeCode;
    for (int k = 0; k < n; ++k) {
        t.Ids.push_back(static_cast<uint8_t>(firstId + k));
        t.Records.push_back({1, static_cast<uint8_t>(seed + k * 16)});
    }
    return t;
}

// What the disk tests do with a machine and its disks, whoever assembled them: a scratch
// folder for images, mounting bytes, reading memory and the interrupt stubs.
class DiskHelpers {
protected:
    DiskHelpers(Machine& machine, DiskSystem& diskSystem) : machine_(machine), diskSystem_(diskSystem) {}

    // Mounts bytes written to a scratch file on a drive.
    std::string MountBytes(int drive, const std::string& name, const std::vector<uint8_t>& bytes,
                           bool readOnly = false) {
        const std::string path = dir.Write(name, bytes);
        EXPECT_TRUE(diskSystem_.MountDrive(drive, path, name, readOnly));
        return path;
    }
    std::vector<uint8_t> MemoryAt(uint32_t address, std::size_t n, int bank = 0) {
        std::vector<uint8_t> out(n);
        for (std::size_t i = 0; i < n; ++i)
            out[i] = machine_.Mem.At(static_cast<uint32_t>(address + i) & 0xFFFF, bank);
        return out;
    }
    bool Pending(int stub) const { return machine_.Ints.InterruptStubs[stub].Pending(); }
    bool Enabled(int stub) const { return machine_.Ints.InterruptStubs[stub].Enabled(); }

    ScratchDir dir;

private:
    Machine& machine_;
    DiskSystem& diskSystem_;
};

class DiskTest : public MachineTest, protected DiskHelpers {
protected:
    DiskTest() : DiskHelpers(m, disks), io(m), disks(m, io) {
        m.AttachPorts(&io.Router);
        io.Native.Ndi = &disks;
        disks.AttachReports(&reports);
        disks.AttachWindow(&window);
        disks.AttachControllers(&controllers);
        disks.SetMaxDrives(4);
    }
    ~DiskTest() override { m.AttachPorts(nullptr); }

    // The request's drive, track and sector.
    void Ask(int drive, int track, int sector, int dma = 0x1000, int bank = 255) {
        disks.Request.Drive = static_cast<uint8_t>(drive);
        disks.Request.Track = track;
        disks.Request.Sector = sector;
        disks.Request.DMAAddress = dma;
        disks.Request.DMABank = static_cast<uint8_t>(bank);
    }
    IoSystem io;
    DiskSystem disks;
    RecordingReports reports;
    RecordingDiskWindow window;
    RecordingControllers controllers;
};

}  // namespace navo::testing
