// Every test program runs in a home of its own (testkit/own_home.cpp): HOME and the XDG
// folders lie in one fresh folder under the build tree's test homes, where Qt keeps what
// it writes, and the programs a test starts inherit them.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QStandardPaths>
#include <QString>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "testkit/run_program.h"

namespace navo::testing {
namespace {

namespace fs = std::filesystem;

bool Inside(const std::string& path, const std::string& folder) {
    const std::string p = fs::weakly_canonical(path).string(), f = fs::weakly_canonical(folder).string();
    return p.size() > f.size() && p.compare(0, f.size(), f) == 0 && p[f.size()] == '/';
}

TEST(OwnHome, HomeXdgFoldersQtAndChildrenStayInIt) {
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(Inside(home, NAVO_TEST_HOMES)) << home;
    EXPECT_TRUE(fs::is_directory(home)) << home;
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const char* folder = std::getenv(name);
        ASSERT_NE(folder, nullptr) << name;
        EXPECT_TRUE(Inside(folder, home)) << name << "=" << folder;
        EXPECT_TRUE(fs::is_directory(folder)) << name << "=" << folder;
    }
    struct stat runtime {};
    ASSERT_EQ(::stat(std::getenv("XDG_RUNTIME_DIR"), &runtime), 0);
    EXPECT_EQ(runtime.st_mode & 0777, 0700u);

    for (const auto location : {QStandardPaths::GenericConfigLocation, QStandardPaths::GenericDataLocation,
                                QStandardPaths::GenericCacheLocation, QStandardPaths::RuntimeLocation}) {
        const std::string folder = QStandardPaths::writableLocation(location).toStdString();
        EXPECT_TRUE(Inside(folder, home)) << folder;
    }

    const RunResult child = RunTool({"sh", "-c", "printf %s \"$HOME:$XDG_CONFIG_HOME\""});
    EXPECT_EQ(child.Out, std::string(home) + ":" + std::getenv("XDG_CONFIG_HOME"));
}

}  // namespace
}  // namespace navo::testing
