#pragma once
// The CP/M 2.2 system disk that ships in the tests, as the build wrote it from disks/: the
// tests' own copy (build/tests/disks/cpm22.dsk, beside the shipped build/disks/cpm22.dsk,
// so that files a user put on that never reach a test). Its track 0, and a copy in a
// scratch folder with more files put on with cpmtools ("navo144": 160 tracks of 72 sectors
// of 128 bytes, one system track), for tests whose guests write; Digital Research's files
// it holds, as disks/cpm22/ keeps them. Also runs cpmtools and libdsk programs, and
// navo-cpmrun, there.

#include <filesystem>
#include <string>
#include <vector>

#include "disk_fixture.h"
#include "testkit/run_program.h"

namespace navo::testing {

inline constexpr std::size_t kCpmDiskSize = 160 * 72 * 128;
inline constexpr const char* kCpmFormat = "navo144";
inline constexpr const char* kSystemDisk = NAVO_SYSTEM_DISK;

inline std::string CpmSystemFile(const std::string& name) { return std::string(NAVO_CPM22_DIR) + "/" + name; }

// Runs a program in the folder, with the extra NAME=value environment; its standard
// output and error go to `log`. True when it exits with 0.
inline bool RunIn(const ScratchDir& dir, const std::vector<std::string>& argv, std::string* log = nullptr,
                  const std::vector<std::string>& environment = {}) {
    const RunResult r = RunTool(argv, RunOptions().StderrToStdout().In(dir.File("")).Env(environment));
    if (log != nullptr) *log = r.Out + (r.Code < 0 ? r.Err : "");
    return r.Code == 0;
}

#ifdef NAVO_CPMRUN
// Runs navo-cpmrun in the folder with the typed input on standard input.
inline RunResult CpmRun(const ScratchDir& dir, const std::vector<std::string>& args, const std::string& typed) {
    return RunCpmRun(args, RunOptions().Stdin(typed).In(dir.File("")));
}
#endif

// Track 0 of the shipped disk: sectors 1 to 5 empty, the loader in sector 6, CCP and BDOS
// from sector 7, the BIOS from sector 51.
inline std::vector<uint8_t> CpmBootTrack() {
    std::vector<uint8_t> image = ScratchDir::Read(kSystemDisk);
    EXPECT_EQ(image.size(), kCpmDiskSize) << kSystemDisk;
    image.resize(72 * 128);
    return image;
}

// A copy of the shipped disk named `name` in the folder, with the disk's cpmtools format
// and the given host files added (copied into the folder first when they live elsewhere).
// False, with cpmtools' words in `log`, on failure.
inline bool CopySystemDisk(const ScratchDir& dir, const std::string& name, const std::vector<std::string>& files,
                           std::string& log) {
    std::filesystem::copy_file(NAVO_SYSTEM_DISK_DISKDEFS, dir.File("diskdefs"),
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(kSystemDisk, dir.File(name), std::filesystem::copy_options::overwrite_existing);
    std::vector<std::string> cpmcp = {"cpmcp", "-f", kCpmFormat, name};
    cpmcp.insert(cpmcp.end(), files.begin(), files.end());
    cpmcp.push_back("0:");
    return files.empty() || RunIn(dir, cpmcp, &log);
}

}  // namespace navo::testing
