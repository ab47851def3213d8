// Measures mounting a large raw disk image: a sparse 4 GiB file is mounted and unmounted
// on drive A: several times, and the bench prints the slowest mount and the peak memory
// that mounting added. Budget: under 10 ms and under 1 MB; the exit code is 1 beyond it.
//
//   navo-mount-bench [FOLDER]     (default: the system's temp folder)

#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/headless_platform.h"
#include "core/machine.h"
#include "disks/disk_system.h"
#include "iobus/io_system.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int64_t kImageSize = int64_t{4} << 30;
constexpr int kMounts = 20;
constexpr double kBudgetMs = 10.0;
constexpr long kBudgetKb = 1024;

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"); -1 when unknown.
long StatusKb(const std::string& field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
    return -1;
}

// Starts a new peak: VmHWM falls back to the present VmRSS.
bool ResetPeak() {
    std::ofstream out("/proc/self/clear_refs");
    out << "5";
    return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path folder = argc > 1 ? argv[1] : std::filesystem::temp_directory_path();
    const std::filesystem::path image = folder / ("navo_mount_bench_" + std::to_string(::getpid()) + ".img");
    std::ofstream(image, std::ios::binary).close();
    std::filesystem::resize_file(image, static_cast<std::uintmax_t>(kImageSize));

    navo::HeadlessPlatform host;
    navo::Machine m(host);
    navo::IoSystem io(m);
    navo::DiskSystem disks(m, io);
    disks.SetMaxDrives(4);

    const bool peakKnown = ResetPeak();
    const long rssBefore = StatusKb("VmRSS");
    double slowestMs = 0, totalMs = 0;
    bool mounted = true;
    for (int i = 0; i < kMounts; ++i) {
        const auto start = Clock::now();
        mounted = disks.MountDrive(1, image.string(), image.filename().string(), false) && mounted;
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        disks.UnmountDrive(1);
        slowestMs = std::max(slowestMs, ms);
        totalMs += ms;
    }
    const long addedKb = peakKnown ? StatusKb("VmHWM") - rssBefore : -1;
    std::filesystem::remove(image);

    std::printf("mount of a %lld GiB sparse raw image, %d times: slowest %.3f ms, mean %.3f ms (budget %.0f ms)\n",
                static_cast<long long>(kImageSize >> 30), kMounts, slowestMs, totalMs / kMounts, kBudgetMs);
    if (addedKb >= 0) {
        std::printf("peak memory added by mounting: %ld kB (budget %ld kB)\n", addedKb, kBudgetKb);
    } else {
        std::printf("peak memory added by mounting: unknown (no /proc/self/clear_refs)\n");
    }
    if (!mounted) std::printf("a mount failed\n");
    return mounted && slowestMs < kBudgetMs && addedKb < kBudgetKb ? 0 : 1;
}
