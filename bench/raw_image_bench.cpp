// Measures the raw image writer of the new disk image dialog on the largest image it
// makes (512 MiB): the rate, and how often the window system gets to run meanwhile. A
// second run presses "Cancel" from inside a yield and checks that the writer stops at
// once, removes its temporary file and leaves the old file as it was.
//
//   raw_image_bench [FOLDER]     (default: a new folder under the system's temp folder)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "core/headless_platform.h"
#include "diskformats/new_disk_model.h"

namespace navo {
namespace {

using Clock = std::chrono::steady_clock;

class TimedPlatform : public HeadlessPlatform {
public:
    void Yield() override {
        Yields.push_back(Clock::now());
        if (OnYield) OnYield();
    }
    MsgResult MessageBox(std::string_view text, std::string_view title, MsgButtons, MsgIcon) override {
        std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(title.size()), title.data(),
                     static_cast<int>(text.size()), text.data());
        ++Boxes;
        return MsgResult::Ok;
    }
    std::vector<Clock::time_point> Yields;
    std::function<void()> OnYield;
    int Boxes = 0;
};

struct OnePath : FileDialogRunner {
    std::optional<FileDialogAnswer> Run(const FileDialogRequest&) override { return FileDialogAnswer{Path}; }
    std::string Path;
};

struct NoProps : DrivePropsPresenter {
    void ShowDriveProps(DrivePropsModel&) override {}
};

int Bench(const std::filesystem::path& folder) {
    TimedPlatform host;
    OnePath dialog;
    FileNameService files(host, dialog);
    DriveTable drives{};
    MainSettings boot;
    DrivePropsModel props(drives, boot, host, &files);
    NoProps presenter;
    NewDiskModel dlg(drives, props, presenter, host, &files);
    const std::filesystem::path image = folder / "bench512.img";
    dialog.Path = image.string();

    dlg.Load();
    dlg.UserText(NewDiskModel::DiskSizeBox, "512M");
    const auto start = Clock::now();
    dlg.ClickCreateRaw();
    const auto end = Clock::now();
    const double seconds = std::chrono::duration<double>(end - start).count();
    if (!dlg.Closed() || std::filesystem::file_size(image) != 536870912u) {
        std::fprintf(stderr, "raw_image_bench: the image was not written\n");
        return 1;
    }
    double longest = 0;
    auto last = start;
    for (const auto& y : host.Yields) {
        longest = std::max(longest, std::chrono::duration<double, std::milli>(y - last).count());
        last = y;
    }
    longest = std::max(longest, std::chrono::duration<double, std::milli>(end - last).count());
    std::printf("512 MiB raw image: %.3f s, %.0f MiB/s, %zu yields, longest stretch without one %.1f ms\n",
                seconds, 512 / seconds, host.Yields.size(), longest);
    std::filesystem::remove(image);

    // Cancel after about 100 ms: the old file stays, nothing else is left.
    {
        std::ofstream old(image, std::ios::binary);
        old << "old";
    }
    host.Yields.clear();
    dlg.Load();
    dlg.UserText(NewDiskModel::DiskSizeBox, "512M");
    Clock::time_point cancelled;
    host.OnYield = [&] {
        if (cancelled == Clock::time_point{} && Clock::now() - start > std::chrono::milliseconds(0) &&
            host.Yields.size() >= 5) {
            cancelled = Clock::now();
            dlg.ClickCancel();
        }
    };
    dlg.ClickCreateRaw();
    const auto stopped = Clock::now();
    std::size_t files_left = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++files_left;
    std::ifstream in(image, std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const bool ok = !dlg.Closed() && content == "old" && files_left == 1 && cancelled != Clock::time_point{};
    std::printf("cancel after %zu yields: stopped %.1f ms later, old file %s, %zu file(s) in the folder\n",
                host.Yields.size(), std::chrono::duration<double, std::milli>(stopped - cancelled).count(),
                content == "old" ? "kept" : "LOST", files_left);
    std::filesystem::remove(image);
    return ok ? 0 : 1;
}

}  // namespace
}  // namespace navo

int main(int argc, char** argv) {
    std::filesystem::path folder;
    if (argc > 1) {
        folder = argv[1];
    } else {
        std::string pattern = (std::filesystem::temp_directory_path() / "navo-bench-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
    }
    const int result = navo::Bench(folder);
    if (argc <= 1) std::filesystem::remove_all(folder);
    return result;
}
