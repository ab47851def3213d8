// The runtime folder a program gives Qt when XDG_RUNTIME_DIR is not set: where it is made,
// that it is the user's own with mode 0700 whatever stood under its name, and that a set
// XDG_RUNTIME_DIR is left as it is. That Qt then says nothing on standard error is held by
// the program tests (navo-cpmrun's and navo's).
#include "core/host/runtime_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

namespace navo {
namespace {

namespace fs = std::filesystem;

// The variable's value, or none when it is unset.
std::optional<std::string> Env(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::nullopt : std::optional<std::string>(value);
}

void SetEnv(const char* name, const std::optional<std::string>& value) {
    if (value) ::setenv(name, value->c_str(), 1);
    else ::unsetenv(name);
}

// The variables the folder depends on, given back as they were when the test ends.
class KeptEnvironment {
public:
    ~KeptEnvironment() {
        for (const auto& [name, value] : kept_) SetEnv(name, value);
    }

private:
    std::pair<const char*, std::optional<std::string>> kept_[4] = {
        {"XDG_RUNTIME_DIR", Env("XDG_RUNTIME_DIR")},
        {"XDG_CACHE_HOME", Env("XDG_CACHE_HOME")},
        {"HOME", Env("HOME")},
        {"TMPDIR", Env("TMPDIR")},
    };
};

// Mode bits and owner of the path itself (a link is not followed).
struct Owned {
    bool Folder = false;
    mode_t Mode = 0;
    uid_t Owner = 0;
};
Owned StatOf(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return {};
    return {S_ISDIR(st.st_mode), static_cast<mode_t>(st.st_mode & 07777), st.st_uid};
}

TEST(RuntimeFolder, TheUsersOwnPrivateFolderWhenNoneIsSet) {
    const KeptEnvironment kept;
    const std::string root = ::testing::TempDir() + "runtime_folder_" + std::to_string(::getpid());
    fs::remove_all(root);
    fs::create_directories(root + "/tmp");
    const std::string cache = root + "/cache", ours = cache + "/navo-test-runtime";
    const std::string elsewhere = root + "/elsewhere", given = root + "/given";
    ::setenv("TMPDIR", (root + "/tmp").c_str(), 1);
    ::setenv("HOME", root.c_str(), 1);

    enum Where { None, Cache, Temporary };
    struct Case {
        const char* What;
        std::optional<std::string> Runtime;  // XDG_RUNTIME_DIR before the call
        std::optional<std::string> CacheHome;
        std::function<void()> Prepare;
        Where Made;
    };
    const auto nothing = [] {};
    const Case cases[] = {
        {"unset: the cache's folder", std::nullopt, cache, nothing, Cache},
        {"empty counts as unset", "", cache, nothing, Cache},
        {"set: left alone", given, cache, nothing, None},
        {"under $HOME/.cache without XDG_CACHE_HOME", std::nullopt, std::nullopt, nothing, Cache},
        {"a relative XDG_CACHE_HOME is no cache", std::nullopt, "cache", nothing, Cache},
        {"a folder of the name open to all is made private", std::nullopt, cache,
         [&] {
             fs::create_directories(ours);
             ::chmod(ours.c_str(), 0777);
         },
         Cache},
        {"a link in the folder's place is not followed", std::nullopt, cache,
         [&] {
             fs::create_directories(cache);
             fs::create_directories(elsewhere);
             ::chmod(elsewhere.c_str(), 0777);
             fs::create_directory_symlink(elsewhere, ours);
         },
         Temporary},
        {"a cache that cannot be made", std::nullopt, root + "/file/cache",
         [&] { std::ofstream(root + "/file") << "x"; }, Temporary},
        {"no cache and no home", std::nullopt, std::nullopt, [] { ::unsetenv("HOME"); }, Temporary},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        fs::remove_all(cache);
        fs::remove_all(root + "/.cache");
        fs::remove_all(elsewhere);
        fs::remove(root + "/file");
        ::setenv("HOME", root.c_str(), 1);
        SetEnv("XDG_RUNTIME_DIR", c.Runtime);
        SetEnv("XDG_CACHE_HOME", c.CacheHome);
        c.Prepare();

        const std::string folder = ProvideRuntimeFolder("navo-test");
        switch (c.Made) {
            case None:
                EXPECT_EQ(folder, "");
                EXPECT_EQ(Env("XDG_RUNTIME_DIR"), c.Runtime);
                EXPECT_FALSE(fs::exists(ours));
                continue;
            case Cache:
                EXPECT_EQ(folder, c.CacheHome == cache ? ours : root + "/.cache/navo-test-runtime");
                break;
            case Temporary:
                EXPECT_EQ(folder.rfind(root + "/tmp/navo-test-runtime-", 0), 0u) << folder;
                break;
        }
        EXPECT_EQ(Env("XDG_RUNTIME_DIR"), folder);
        const Owned made = StatOf(folder);
        EXPECT_TRUE(made.Folder);
        EXPECT_EQ(made.Mode, 0700u);
        EXPECT_EQ(made.Owner, ::geteuid());
        if (fs::exists(elsewhere)) {
            EXPECT_EQ(StatOf(elsewhere).Mode, 0777u) << "the link's target was changed";
        }
    }

    // Another user's folder under the name: only root can make one.
    if (::geteuid() != 0) return;
    fs::remove_all(cache);
    fs::create_directories(ours);
    ASSERT_EQ(::chown(ours.c_str(), 65534, 65534), 0);
    ::unsetenv("XDG_RUNTIME_DIR");
    ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    const std::string folder = ProvideRuntimeFolder("navo-test");
    EXPECT_EQ(folder.rfind(root + "/tmp/navo-test-runtime-", 0), 0u) << folder;
    EXPECT_EQ(StatOf(ours).Owner, 65534u);
}

}  // namespace
}  // namespace navo
