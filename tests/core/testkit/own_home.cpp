// Linked into every test program: before anything else of the program runs, HOME, the
// XDG folders and TMPDIR point into a fresh folder of its own under NAVO_TEST_HOMES (in the
// build tree), so that the program, Qt and every program it starts (navo-cpmrun, cpmtools)
// write nothing into the user's home or the shared temporary folder, and no test sees
// another's settings. The folder is removed when the program ends; one left by a crash
// stays in the build tree. A death test's child (the test program started again to run one
// case, which ends without its exit steps) lives in the home of the program that started
// it, and makes none of its own.
#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Whether this program was started by GoogleTest to run one death test: its command line
// holds the flag that names the case.
bool DeathTestChild() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string line{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return line.find("--gtest_internal_run_death_test") != std::string::npos;
}

class OwnHome {
public:
    OwnHome() : owner_(::getpid()) {
        if (DeathTestChild()) return;
        std::error_code error;
        std::filesystem::create_directories(NAVO_TEST_HOMES, error);
        std::string pattern = std::string(NAVO_TEST_HOMES) + "/" + program_invocation_short_name + ".XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) Refuse(pattern, errno);
        folder_ = pattern;
        const struct {
            const char* Name;
            const char* Sub;
        } folders[] = {{"HOME", ""},
                       {"XDG_CONFIG_HOME", "/.config"},
                       {"XDG_DATA_HOME", "/.local/share"},
                       {"XDG_STATE_HOME", "/.local/state"},
                       {"XDG_CACHE_HOME", "/.cache"},
                       {"XDG_RUNTIME_DIR", "/runtime"},
                       {"TMPDIR", "/tmp"}};
        for (const auto& f : folders) {
            const std::string path = folder_ + f.Sub;
            std::filesystem::create_directories(path, error);
            if (error) Refuse(path, error.value());
            ::setenv(f.Name, path.c_str(), 1);
        }
        // Qt takes a runtime folder only when nobody else may enter it.
        ::chmod((folder_ + "/runtime").c_str(), 0700);
    }
    ~OwnHome() {
        // Not in a child that a fork made and that ends through exit(), nor in one that
        // made no home.
        if (::getpid() != owner_ || folder_.empty()) return;
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
    }
    OwnHome(const OwnHome&) = delete;
    OwnHome& operator=(const OwnHome&) = delete;

private:
    // A test program never runs in the user's own home.
    [[noreturn]] static void Refuse(const std::string& path, int number) {
        std::fprintf(stderr, "%s: cannot make the test's own home %s: %s\n", program_invocation_short_name,
                     path.c_str(), std::strerror(number));
        std::_Exit(1);
    }

    pid_t owner_;
    std::string folder_;
};

// Made before any other object of the program, removed after all of them.
__attribute__((init_priority(101))) OwnHome ownHome;

}  // namespace
