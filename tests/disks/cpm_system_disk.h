#pragma once
// Builds a bootable CP/M 2.2 system disk for the native map in a scratch folder: the test
// disk's boot loader and BIOS, the CCP and BDOS of the test data on track 0, and files
// put on it with cpmtools ("navo144": 160 tracks of 72 sectors of 128 bytes, one system
// track). Also runs cpmtools and libdsk commands there.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "disk_fixture.h"

namespace navo::testing {

inline constexpr std::size_t kCpmDiskSize = 160 * 72 * 128;
inline constexpr const char* kCpmFormat = "navo144";

inline std::string TestDataFile(const std::string& name) { return std::string(NAVO_TESTDATA_DIR) + "/" + name; }

// Runs a shell command in the folder; its standard output and error go to `log` (the
// folder's "command.log"). True when it exits with 0.
inline bool RunIn(const ScratchDir& dir, const std::string& command, std::string* log = nullptr,
                  const std::string& environment = "") {
    const std::string logFile = dir.File("command.log");
    const std::string line = "cd '" + dir.File("") + "' && " + environment + " " + command + " >'" + logFile + "' 2>&1";
    const int rc = std::system(line.c_str());
    if (log != nullptr) {
        const auto bytes = ScratchDir::Read(logFile);
        log->assign(bytes.begin(), bytes.end());
    }
    return rc == 0;
}

// Track 0: sectors 1 to 5 empty, the loader in sector 6, CCP and BDOS from sector 7, the
// BIOS from sector 51.
inline std::vector<uint8_t> CpmBootTrack() {
    std::vector<uint8_t> track(72 * 128, 0xE5);
    auto place = [&](const std::string& file, std::size_t sector) {
        const auto bytes = ScratchDir::Read(file);
        EXPECT_FALSE(bytes.empty()) << file;
        std::copy(bytes.begin(), bytes.end(), track.begin() + static_cast<std::ptrdiff_t>((sector - 1) * 128));
    };
    place(NAVO_CPM_LOADER, 6);
    place(TestDataFile("cpm22/ccpbdos.bin"), 7);
    place(NAVO_CPM_BIOS, 51);
    return track;
}

// A system disk `name` in the folder holding the given host files (copied into the
// folder first when they live elsewhere). False, with cpmtools' words in `log`, on failure.
inline bool BuildCpmSystemDisk(const ScratchDir& dir, const std::string& name, const std::vector<std::string>& files,
                               std::string& log) {
    std::filesystem::copy_file(NAVO_CPM_DISKDEFS, dir.File("diskdefs"),
                               std::filesystem::copy_options::overwrite_existing);
    dir.Write("boot.bin", CpmBootTrack());
    if (!RunIn(dir, "mkfs.cpm -f navo144 -b boot.bin '" + name + "'", &log)) return false;
    auto image = ScratchDir::Read(dir.File(name));
    image.resize(kCpmDiskSize, 0xE5);
    dir.Write(name, image);
    std::string names;
    for (const std::string& f : files) names += " '" + f + "'";
    return files.empty() || RunIn(dir, "cpmcp -f navo144 '" + name + "'" + names + " 0:", &log);
}

}  // namespace navo::testing
